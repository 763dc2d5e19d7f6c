// Tests of progressive meshes: levels of a scanned mesh in both directions, faces that
// never turn over, and borders, attribute boundaries and texture seams that stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/support/ObjReader.h"
#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/progressive_levels.h"
#include "platform/d3dx9/mesh/simplify.h"
#include "platform/d3dx9/mesh/vertex_cache.h"
#include "tests/support/MeshTestSupport.h"

namespace corvane::testing {
namespace {

// Builds meshes from a bunny model and from generated flat grids, turns them into progressive
// meshes, then changes the level and inspects the index, vertex and attribute data read back. Two
// fixtures each offer a Progressive() helper that hands the caller an owned mesh, and the tests
// compare what they read against values captured at full detail or known from the grid's geometry.
// One bunny test goes below the D3DX interface and drives the simplifier and its level table
// directly, because it has to follow a single face from the full mesh to a coarse level.
constexpr DWORD kObjFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

ObjMesh Bunny()
{
    ObjMesh obj;
    EXPECT_TRUE(ReadObj(std::string(CORVANE_SHARED_DIR) + "/data/meshes/stanford-bunny.obj", &obj));
    return obj;
}

// The result is left unnormalised: its length is twice the face's area, so a face without area
// gives a zero vector. Callers may rely on its sign in a dot product and on that zero, not on its
// length.
mesh::Vec3 Normal(const std::vector<ObjVertex>& v, const uint32_t* face)
{
    const mesh::Vec3 a{v[face[0]].x, v[face[0]].y, v[face[0]].z};
    const mesh::Vec3 b{v[face[1]].x, v[face[1]].y, v[face[1]].z};
    const mesh::Vec3 c{v[face[2]].x, v[face[2]].y, v[face[2]].z};
    return mesh::Cross(b - a, c - a);
}

// The model is read once for the suite and shared through a static pointer, so tests must leave it
// unchanged. The device and the recorded expectations belong to the fixture object and start fresh
// for each test.
class BunnyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bunny_ = new ObjMesh(Bunny()); }
    static void TearDownTestSuite() { delete bunny_; }

    // The bunny cleaned for simplification, then made progressive down to 50 faces.
    ID3DXPMesh* Progressive()
    {
        ID3DXMesh* mesh = MakeMesh(&device_, kObjFVF, bunny_->vertices, bunny_->indices, {}, D3DXMESH_MANAGED);
        // Adjacency takes one entry per face edge, three per face, which is the same count as the
        // indices.
        std::vector<DWORD> adjacency(bunny_->indices.size()), cleanedAdjacency(adjacency.size());
        EXPECT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), S_OK);
        ID3DXMesh* cleaned = nullptr;
        EXPECT_EQ(
            D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, mesh, adjacency.data(), &cleaned, cleanedAdjacency.data(), nullptr),
            S_OK);
        mesh->Release();
        // Cleaning may change the faces, so the expected count and triangles come from the cleaned
        // mesh, not from the model, and must be taken before it is released.
        cleanedFaces_ = cleaned->GetNumFaces();
        cleanedTriangles_ = PositionTriangles(cleaned);
        ID3DXPMesh* pmesh = nullptr;
        // The 50 is a floor and not a promise: simplification can run out of permitted collapses
        // earlier, which is why the test accepts a minimum from 50 to 199 faces.
        EXPECT_EQ(D3DXGeneratePMesh(cleaned, cleanedAdjacency.data(), nullptr, nullptr, 50, D3DXMESHSIMP_FACE, &pmesh),
                  S_OK);
        cleaned->Release();
        return pmesh;
    }

    // Every face as its three corner positions, rotated to start at the smallest.
    static std::multiset<std::array<float, 9>> PositionTriangles(ID3DXBaseMesh* mesh)
    {
        const std::vector<ObjVertex> v = VerticesOf<ObjVertex>(mesh);
        const std::vector<uint32_t> indices = IndicesOf(mesh);
        std::multiset<std::array<float, 9>> out;
        for (size_t f = 0; f < indices.size() / 3; ++f) {
            std::array<std::array<float, 3>, 3> c;
            for (int k = 0; k < 3; ++k) {
                c[k] = {v[indices[3 * f + k]].x, v[indices[3 * f + k]].y, v[indices[3 * f + k]].z};
            }
            // Rotating instead of sorting keeps the winding. Corners with x of 3, 1, 2 start at
            // the second and are stored as 1, 2, 3, while the reversed face 3, 2, 1 is stored as
            // 1, 3, 2 and so compares as different.
            const int first = int(std::min_element(c.begin(), c.end()) - c.begin());
            std::array<float, 9> t;
            for (int k = 0; k < 3; ++k) {
                std::copy(c[(first + k) % 3].begin(), c[(first + k) % 3].end(), t.begin() + 3 * k);
            }
            out.insert(t);
        }
        return out;
    }

    static ObjMesh* bunny_;
    RecordingDevice device_;
    DWORD cleanedFaces_ = 0;
    std::multiset<std::array<float, 9>> cleanedTriangles_;
};
ObjMesh* BunnyTest::bunny_ = nullptr;

TEST_F(BunnyTest, GoesToItsMinimumAndBackToTheIdenticalFullMesh)
{
    ID3DXPMesh* pmesh = Progressive();
    ASSERT_NE(pmesh, nullptr);
    EXPECT_EQ(pmesh->GetMaxFaces(), cleanedFaces_);
    EXPECT_EQ(pmesh->GetNumFaces(), pmesh->GetMaxFaces()); // made at full detail
    // Compared by position because the progressive mesh may number its vertices and order its
    // faces differently from the cleaned mesh. The multiset still notices a lost or doubled face.
    EXPECT_EQ(PositionTriangles(pmesh), cleanedTriangles_);
    EXPECT_GE(pmesh->GetMinFaces(), 50u);
    EXPECT_LT(pmesh->GetMinFaces(), 200u);
    const std::vector<uint32_t> full = IndicesOf(pmesh);
    const std::vector<D3DXATTRIBUTERANGE> fullTable = TableOf(pmesh);

    // Zero lies below the minimum, so this checks that the request is clamped and still succeeds;
    // the 0xFFFFFFFF further down checks the same at the upper end.
    ASSERT_EQ(pmesh->SetNumFaces(0), S_OK);
    EXPECT_EQ(pmesh->GetNumFaces(), pmesh->GetMinFaces());
    EXPECT_EQ(pmesh->GetNumVertices(), pmesh->GetMinVertices());
    for (uint32_t index : IndicesOf(pmesh)) {
        ASSERT_LT(index, pmesh->GetNumVertices());
    }
    ASSERT_EQ(pmesh->SetNumFaces(0xFFFFFFFFu), S_OK);
    EXPECT_EQ(IndicesOf(pmesh), full);
    EXPECT_EQ(pmesh->GetNumVertices(), pmesh->GetMaxVertices());
    ASSERT_EQ(TableOf(pmesh).size(), fullTable.size());

    // Down by vertices in steps and back up: every level uses only its own vertices.
    for (DWORD n = pmesh->GetMaxVertices(); n > pmesh->GetMinVertices(); n /= 2) {
        ASSERT_EQ(pmesh->SetNumVertices(n), S_OK);
        // The level may hold fewer vertices than asked for, since one collapse can take several
        // vertices that share a point. The index check below therefore uses the count read back,
        // not n.
        EXPECT_LE(pmesh->GetNumVertices(), n);
        const DWORD vertices = pmesh->GetNumVertices();
        for (uint32_t index : IndicesOf(pmesh)) {
            ASSERT_LT(index, vertices);
        }
        // The mesh was made without attribute ids, so the first range has to cover the whole level
        // and must shrink along with it.
        EXPECT_EQ(TableOf(pmesh)[0].FaceCount, pmesh->GetNumFaces());
    }
    ASSERT_EQ(pmesh->SetNumVertices(pmesh->GetMaxVertices()), S_OK);
    EXPECT_EQ(IndicesOf(pmesh), full);
    pmesh->Release();
}

TEST_F(BunnyTest, NeverTurnsAFaceOverDownToATenthOfItsFaces)
{
    const ObjMesh& obj = *bunny_;
    const mesh::TriangleArray triangles{obj.indices.data(), uint32_t(obj.indices.size() / 3)};
    const mesh::VertexArray vertices{reinterpret_cast<const uint8_t*>(obj.vertices.data()),
                                     uint32_t(obj.vertices.size()), sizeof(ObjVertex)};
    // The simplifier needs faces with three distinct points; the bunny has none else.
    const std::vector<uint32_t> reps = mesh::PointRepsByPosition(vertices, 0.0f);
    const mesh::VertexLayout layout = mesh::LayoutOfFVF(kObjFVF);
    const std::vector<uint32_t> attributes(triangles.count, 0);
    mesh::SimplifyInput input;
    input.vertices = vertices;
    input.layout = &layout;
    input.triangles = triangles;
    input.attributes = attributes.data();
    input.pointReps = &reps;
    input.minFaces = triangles.count / 10;
    const mesh::CollapseSequence sequence = mesh::Simplify(input);
    const mesh::ProgressiveLevels levels(sequence, vertices.count, triangles.count);
    const uint32_t last = levels.LevelCount() - 1;
    // The floor must hold exactly, but the last collapse may stop just above it: for 10000 faces
    // the coarsest level may have 1000 to 1002.
    EXPECT_LE(levels.FacesAt(last), triangles.count / 10 + 2);
    EXPECT_GE(levels.FacesAt(last), triangles.count / 10);

    // Vertices in level order, faces in that numbering.
    std::vector<ObjVertex> ordered(vertices.count);
    std::vector<uint32_t> newIndex(vertices.count);
    for (uint32_t v = 0; v < vertices.count; ++v) {
        ordered[v] = obj.vertices[levels.VertexOrder()[v]];
        // This is the inverse of the level order. With the order 2, 0, 1, old vertex 2 becomes 0,
        // old 0 becomes 1 and old 1 becomes 2; without it the old indices would point into the
        // reordered vertices wrongly.
        newIndex[levels.VertexOrder()[v]] = v;
    }
    std::vector<uint32_t> full(obj.indices.size()), atLevel(obj.indices.size());
    for (size_t i = 0; i < full.size(); ++i) {
        full[i] = newIndex[obj.indices[i]];
    }
    for (uint32_t level : {last / 4, last / 2, last}) {
        // Faces keep their slots at each level, so slot f in both arrays is the same face before
        // and after. Slots of removed faces mean nothing here and are skipped through FaceAlive.
        levels.IndicesAt(level, full.data(), atLevel.data());
        uint32_t alive = 0;
        for (uint32_t f = 0; f < triangles.count; ++f) {
            if (!levels.FaceAlive(f, level)) {
                continue;
            }
            ++alive;
            const mesh::Vec3 before = Normal(ordered, &full[3 * f]);
            const mesh::Vec3 after = Normal(ordered, &atLevel[3 * f]);
            // A face without area has no direction to compare. It is counted before this skip, so
            // that the total below still matches FacesAt.
            if (mesh::Dot(before, before) == 0) {
                continue;
            }
            // The strict comparison also fails a living face that has collapsed to zero area, not
            // just one turned by 90 degrees or more.
            ASSERT_GT(mesh::Dot(before, after), 0.0f) << "face " << f << " at level " << level;
        }
        EXPECT_EQ(alive, levels.FacesAt(level));
    }
}

// A flat 20 x 20 grid of unit squares in the z = 0 plane.
struct Grid {
    std::vector<TexturedVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DWORD> attributes;
};

// Left half attribute 0, right half attribute 1; or, with splitSeam, one attribute and a
// texture seam at x = 10: the right half's vertices have u shifted by 1.5, and the seam's
// vertices are doubled so that each side has its own.
Grid FlatGrid(bool splitSeam)
{
    Grid g;
    for (int y = 0; y <= 20; ++y) {
        for (int x = 0; x <= 20; ++x) {
            // Unshifted u on the left reaches at most 10 / 40 = 0.25, while the shifted side
            // starts at 1.75, so a test can tell the sides apart by u alone.
            g.vertices.push_back({float(x), float(y), 0, x / 40.0f + (splitSeam && x > 10 ? 1.5f : 0.0f), y / 20.0f});
        }
    }
    std::vector<uint32_t> rightCopy(g.vertices.size());
    // The bound is the size of rightCopy, which stays at 441, because the loop appends 21 seam
    // copies to g.vertices. A row has 21 vertices, so v % 21 is the x position.
    for (uint32_t v = 0; v < rightCopy.size(); ++v) {
        rightCopy[v] = v;
        if (splitSeam && v % 21 == 10) {
            rightCopy[v] = uint32_t(g.vertices.size());
            TexturedVertex copy = g.vertices[v];
            copy.u += 1.5f;
            g.vertices.push_back(copy);
        }
    }
    for (uint32_t y = 0; y < 20; ++y) {
        for (uint32_t x = 0; x < 20; ++x) {
            const bool right = x >= 10;
            const uint32_t a = y * 21 + x, b = a + 1, c = a + 21, d = c + 1;
            // In a square right of the seam just a and c can lie at x = 10, so b and d need no
            // replacement. The first square has a = 0, b = 1, c = 21, d = 22 and yields the faces
            // 0, 21, 1 and 1, 21, 22.
            const uint32_t a2 = right ? rightCopy[a] : a, c2 = right ? rightCopy[c] : c;
            g.indices.insert(g.indices.end(), {a2, c2, b, b, c2, d});
            g.attributes.insert(g.attributes.end(), 2, right && !splitSeam ? 1u : 0u);
        }
    }
    return g;
}

// Area of a face, positive for the clockwise (front-facing) turn of the grid's faces.
double Area(const std::vector<TexturedVertex>& v, const uint32_t* f)
{
    const double ax = v[f[1]].x - v[f[0]].x, ay = v[f[1]].y - v[f[0]].y;
    const double bx = v[f[2]].x - v[f[0]].x, by = v[f[2]].y - v[f[0]].y;
    // For the corners (0,0), (0,1), (1,0) this gives 0.5 * (1 * 1 - 0 * 0) = 0.5. Summed over a
    // connected half, signed areas depend on its outline alone, so the sum shows whether the
    // border moved, not whether an inner face flipped.
    return 0.5 * (ay * bx - ax * by);
}

class FlatGridTest : public ::testing::Test {
protected:
    ID3DXPMesh* Progressive(const Grid& grid)
    {
        ID3DXMesh* mesh = MakeMesh(&device_, kTexturedFVF, grid.vertices, grid.indices, grid.attributes);
        std::vector<DWORD> adjacency(grid.indices.size());
        mesh->GenerateAdjacency(0.0f, adjacency.data());
        EXPECT_EQ(D3DXValidMesh(mesh, adjacency.data(), nullptr), S_OK);
        ID3DXPMesh* pmesh = nullptr;
        // A floor of one face lets simplification go as far as the borders and boundaries allow.
        EXPECT_EQ(D3DXGeneratePMesh(mesh, adjacency.data(), nullptr, nullptr, 1, D3DXMESHSIMP_FACE, &pmesh), S_OK);
        mesh->Release();
        return pmesh;
    }
    RecordingDevice device_;
};

TEST_F(FlatGridTest, KeepsTheBorderAndTheAttributeBoundary)
{
    ID3DXPMesh* pmesh = Progressive(FlatGrid(false));
    ASSERT_NE(pmesh, nullptr);
    EXPECT_LT(pmesh->GetMinFaces(), 40u); // the flat halves collapse to a few faces
    // Down to a tenth the flat interior goes first: no border point has moved yet. Below
    // that, border points may move along the border, but no face crosses the boundary.
    for (DWORD faces = pmesh->GetMaxFaces(); faces >= pmesh->GetMinFaces(); faces = faces * 2 / 3) {
        pmesh->SetNumFaces(faces);
        const std::vector<TexturedVertex> v = VerticesOf<TexturedVertex>(pmesh);
        const std::vector<uint32_t> indices = IndicesOf(pmesh);
        double area[2] = {0, 0};
        for (const D3DXATTRIBUTERANGE& range : TableOf(pmesh)) {
            for (DWORD f = range.FaceStart; f < range.FaceStart + range.FaceCount; ++f) {
                area[range.AttribId] += Area(v, &indices[3 * f]);
                for (int k = 0; k < 3; ++k) {
                    const float x = v[indices[3 * f + k]].x;
                    // Points at x = 10 belong to both halves, so both comparisons include it.
                    ASSERT_TRUE(range.AttribId == 0 ? x <= 10 : x >= 10) << "face crosses the boundary";
                }
            }
        }
        if (faces >= pmesh->GetMaxFaces() / 10) {
            EXPECT_NEAR(area[0], 200.0, 1e-3) << faces;
            EXPECT_NEAR(area[1], 200.0, 1e-3) << faces;
        }
        // Ends the loop even for a minimum of zero, where faces would stay at zero and the
        // unsigned condition would hold forever.
        if (faces == pmesh->GetMinFaces()) {
            break;
        }
    }
    pmesh->Release();
}

TEST_F(FlatGridTest, KeepsEachSideOfATextureSeamOnItsOwnVertices)
{
    ID3DXPMesh* pmesh = Progressive(FlatGrid(true));
    ASSERT_NE(pmesh, nullptr);
    pmesh->SetNumFaces(pmesh->GetMaxFaces() / 10);
    const std::vector<TexturedVertex> v = VerticesOf<TexturedVertex>(pmesh);
    const std::vector<uint32_t> indices = IndicesOf(pmesh);
    double leftArea = 0;
    for (size_t f = 0; f < indices.size() / 3; ++f) {
        int shifted = 0;
        for (int k = 0; k < 3; ++k) {
            shifted += v[indices[3 * f + k]].u >= 1.5f;
        }
        // A face with corners from both sides would stretch the texture across the 1.5 jump in u.
        ASSERT_TRUE(shifted == 0 || shifted == 3) << "face mixes both sides of the seam";
        if (shifted == 0) {
            leftArea += Area(v, &indices[3 * f]);
        }
    }
    EXPECT_NEAR(leftArea, 200.0, 1e-3);
    pmesh->Release();
}

TEST_F(FlatGridTest, OptimizeBaseLODReordersOnlyTheShownFaces)
{
    ID3DXPMesh* pmesh = Progressive(FlatGrid(false));
    const std::vector<uint32_t> before = IndicesOf(pmesh);
    std::vector<DWORD> remap(pmesh->GetMaxFaces());
    ASSERT_EQ(pmesh->OptimizeBaseLOD(D3DXMESHOPT_VERTEXCACHE, remap.data()), S_OK);
    const std::vector<uint32_t> after = IndicesOf(pmesh);
    for (size_t f = 0; f < after.size() / 3; ++f) {
        for (int k = 0; k < 3; ++k) {
            // The remap gives the old face for each new position. Corner order and vertex numbers
            // must match too, so whole faces move and nothing inside them changes.
            EXPECT_EQ(after[3 * f + k], before[3 * remap[f] + k]);
        }
    }
    EXPECT_LE(mesh::AverageCacheMissRatio({after.data(), uint32_t(after.size() / 3)}, pmesh->GetNumVertices(), 16),
              mesh::AverageCacheMissRatio({before.data(), uint32_t(before.size() / 3)}, pmesh->GetNumVertices(), 16));
    // Going down and back up shows that the new order has become the mesh's full-detail order and
    // is not lost at the next change of level.
    pmesh->SetNumFaces(0);
    pmesh->SetNumFaces(pmesh->GetMaxFaces());
    EXPECT_EQ(IndicesOf(pmesh), after);
    // At a coarser level the remap covers the faces of that level.
    pmesh->SetNumFaces(pmesh->GetMaxFaces() / 2);
    // Sized from the count read back, as the level may hold fewer faces than requested.
    std::vector<DWORD> levelRemap(pmesh->GetNumFaces());
    EXPECT_EQ(pmesh->OptimizeBaseLOD(D3DXMESHOPT_VERTEXCACHE, levelRemap.data()), S_OK);
    std::vector<DWORD> sorted = levelRemap;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Sorted, a valid remap reads 0, 1, 2 and so on. A repeated face such as 2, 0, 2 sorts to
        // 0, 2, 2 and fails at the second entry.
        EXPECT_EQ(sorted[i], i);
    }
    pmesh->Release();
}

TEST_F(FlatGridTest, RejectsUnknownSimplificationTargets)
{
    const Grid grid = FlatGrid(false);
    ID3DXMesh* mesh = MakeMesh(&device_, kTexturedFVF, grid.vertices, grid.indices, grid.attributes);
    ID3DXPMesh* pmesh = nullptr;
    // No target, both targets at once, and a bit that names neither. The null adjacency is not
    // what gets these calls refused, since the VERTEX call below succeeds with it.
    for (DWORD options : {0u, 3u, 0x100u}) {
        EXPECT_EQ(D3DXGeneratePMesh(mesh, nullptr, nullptr, nullptr, 1, options, &pmesh), D3DERR_INVALIDCALL);
    }
    EXPECT_EQ(D3DXGeneratePMesh(mesh, nullptr, nullptr, nullptr, 1, D3DXMESHSIMP_FACE, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGeneratePMesh(nullptr, nullptr, nullptr, nullptr, 1, D3DXMESHSIMP_FACE, &pmesh), D3DERR_INVALIDCALL);
    void* object = nullptr;
    ASSERT_EQ(D3DXGeneratePMesh(mesh, nullptr, nullptr, nullptr, 1, D3DXMESHSIMP_VERTEX, &pmesh), S_OK);
    EXPECT_EQ(pmesh->QueryInterface(IID_ID3DXMesh, &object), E_NOINTERFACE);
    EXPECT_EQ(pmesh->QueryInterface(IID_ID3DXPMesh, &object), S_OK);
    // Two releases: one for the reference from creation and one for the reference the successful
    // QueryInterface added.
    pmesh->Release();
    pmesh->Release();
    mesh->Release();
}

} // namespace
} // namespace corvane::testing
