// The triangles and vertices a world surface adds to a world mesh: strips, lists and fans,
// indexed or not, short sequences, two-sided surfaces, indices beyond 16 bits or beyond
// the surface, positions that are not finite, and the texture coordinates taken.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "scene/Scene.h"
#include "tests/scene/SceneTestSupport.h"
#include "worldfile/WorldRecords.h"

namespace corvane::testing {
namespace {

using Triangle = std::array<uint32_t, 3>;

// Builds MeshSurface values in memory and passes them to the static Scene functions that append a
// surface's triangles and vertices to a Mesh, so neither a device nor a Scene object is needed.
// Fill turns a SurfaceSpec into a surface, InspectedMesh shows the triangles and face ids the mesh
// has gathered, and two tables pair inputs with expected results. Indices are offset by the
// vertices already in the mesh, so a surface's indices have to go in before its own vertices.
constexpr uint8_t STRIP = 0x04, LIST = 0x08, FAN = 0x10;

class InspectedMesh : public Mesh {
public:
    // Position, normal and one texture coordinate set: the last test reads the vertices back as
    // WorldVertex.
    InspectedMesh() { SetDataFormat(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 2); }
    std::vector<Triangle> Triangles() const
    {
        std::vector<Triangle> out;
        // Indices are read as 16-bit values, three to a face: face 2 is entries 6, 7 and 8.
        const uint16_t* faces = reinterpret_cast<const uint16_t*>(indices);
        for (uint32_t f = 0; f < faceCount; ++f) {
            out.push_back({faces[3 * f], faces[3 * f + 1], faces[3 * f + 2]});
        }
        return out;
    }
    std::vector<uint32_t> Ids() const { return std::vector<uint32_t>(faceAttributes, faceAttributes + faceCount); }
};

// A surface of vertexCount vertices (vertex i at x = i), with the indices given (none: the
// vertices are the sequence) and primitive in the index flags or the vertex list.
struct SurfaceSpec {
    uint32_t vertexCount;
    // Values may exceed 16 bits, as 70000 does below, but the number of entries may not, since
    // Fill narrows it to uint16_t.
    std::vector<uint32_t> indices;
    uint8_t primitive;
};

// A failed ASSERT in here ends only Fill, not the test that called it.
void Fill(MeshSurface& surface, const SurfaceSpec& spec)
{
    if (spec.vertexCount > 0) {
        ASSERT_EQ(surface.AddVertices(uint16_t(spec.vertexCount)), 0);
    }
    for (uint32_t i = 0; i < spec.vertexCount; ++i) {
        surface.vertices[i].position[0] = float(i);
    }
    if (spec.indices.empty()) {
        // Without indices the primitive goes into the vertex list's field and the index fields
        // keep their defaults.
        surface.vertexPrimitive = spec.primitive;
        return;
    }
    ASSERT_EQ(surface.AddIndices(uint16_t(spec.indices.size())), 0);
    for (size_t i = 0; i < spec.indices.size(); ++i) {
        surface.indices[i] = spec.indices[i];
    }
    surface.indexFlags = spec.primitive;
    surface.indexListType = 1;
}

struct TriangulationCase {
    const char* name;
    SurfaceSpec surface;
    uint32_t base; // vertices in the mesh before the surface's
    bool twoSided;
    std::vector<Triangle> triangles;
};

// A strip swaps the last two corners of its odd triangles, giving 1, 3, 2 instead of 1, 2, 3, so
// that all of them face the same way. Index 70000 is taken as 70000 - 65536 = 4464, which exists
// among 5000 vertices but not among 100. In that smaller surface index 100 is also out, as the
// last vertex is 99, so two of the four triangles remain.
const TriangulationCase TRIANGULATION_CASES[] = {
    {"IndexedStripTurnsItsOddTriangles", {5, {0, 1, 2, 3, 4}, STRIP}, 0, false, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}}},
    {"IndexedFanSharesItsFirstIndex", {5, {0, 1, 2, 3, 4}, FAN}, 0, false, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
    {"ListIgnoresTheIndicesLeftOver", {7, {0, 1, 2, 3, 4, 5, 6}, LIST}, 0, false, {{0, 1, 2}, {3, 4, 5}}},
    {"UnindexedStripIsOffsetByTheVerticesBefore", {4, {}, STRIP}, 10, false, {{10, 11, 12}, {11, 13, 12}}},
    {"UnindexedListAndFan", {6, {}, LIST | 0x01}, 0, false, {{0, 1, 2}, {3, 4, 5}}},
    {"IndexFlagWidthBitsAreNotPartOfThePrimitive", {4, {3, 2, 1, 0}, FAN | 0x03}, 0, false, {{3, 2, 1}, {3, 1, 0}}},
    {"TwoSidedSurfaceHasEachTriangleInBothWindings", {3, {0, 1, 2}, LIST}, 5, true, {{5, 6, 7}, {7, 6, 5}}},
    {"StripOfTwoEntriesMakesNothing", {2, {0, 1}, STRIP}, 0, false, {}},
    {"FanOfTwoEntriesMakesNothing", {2, {}, FAN}, 0, false, {}},
    {"ListOfTwoEntriesMakesNothing", {3, {0, 1}, LIST}, 0, false, {}},
    {"EmptyStripMakesNothing", {0, {}, STRIP}, 0, false, {}},
    {"UnknownPrimitiveMakesNothing", {3, {0, 1, 2}, 0x20}, 0, false, {}},
    {"AnIndexIsTakenAsItsLow16Bits", {5000, {70000, 1, 2}, LIST}, 0, false, {{4464, 1, 2}}},
    {"TrianglesNamingVerticesBeyondTheSurfaceAreLeftOut",
     {100, {70000, 1, 2, 3, 4, 5, 6, 7, 100, 8, 9, 10}, LIST},
     0,
     false,
     {{3, 4, 5}, {8, 9, 10}}},
    {"IndicesWithoutVerticesMakeNothing", {0, {0, 1, 2}, LIST}, 0, false, {}},
};

TEST(SurfaceTriangulationTest, Triangles)
{
    for (const TriangulationCase& c : TRIANGULATION_CASES) {
        SCOPED_TRACE(c.name);
        InspectedMesh mesh;
        // Only the number of earlier vertices matters here, so they are added without data.
        ASSERT_GE(mesh.AddVertices(c.base, nullptr), 0);
        MeshSurface surface;
        Fill(surface, c.surface);
        // The 7 is the face id that every added triangle must carry, checked through Ids below.
        ASSERT_TRUE(Scene::AddSurfaceIndices(&mesh, &surface, 7, false));
        // The second call adds the same triangles turned round: with a base of 5, {5, 6, 7} is
        // followed by {7, 6, 5}.
        if (c.twoSided) {
            ASSERT_TRUE(Scene::AddSurfaceIndices(&mesh, &surface, 7, true));
        }
        EXPECT_EQ(mesh.Triangles(), c.triangles);
        EXPECT_EQ(mesh.Ids(), std::vector<uint32_t>(c.triangles.size(), 7u));
        // The count covers one side, hence the doubling. It must leave out the same triangles as
        // AddSurfaceIndices, or the two would disagree in the cases with indices out of range.
        EXPECT_EQ(Scene::CountSurfaceTriangles(&surface) * (c.twoSided ? 2 : 1), c.triangles.size());
        EXPECT_EQ(mesh.GetNumVertices(), c.base) << "indices add no vertex";
    }
}

TEST(SurfaceTriangulationTest, TrianglesThroughAPositionThatIsNotFiniteAreLeftOut)
{
    MeshSurface surface;
    Fill(surface, {6, {}, STRIP});
    // The bad values sit in y and z, so a check of x alone would miss them. The strip's triangles
    // are {0, 1, 2}, {1, 3, 2}, {2, 3, 4} and {3, 5, 4}: vertex 2 spoils the first three and
    // vertex 5 the last.
    surface.vertices[2].position[1] = std::numeric_limits<float>::quiet_NaN();
    surface.vertices[5].position[2] = std::numeric_limits<float>::infinity();
    InspectedMesh mesh;
    ASSERT_TRUE(Scene::AddSurfaceIndices(&mesh, &surface, 0, false));
    EXPECT_EQ(mesh.Triangles(), std::vector<Triangle>()) << "every triangle of the strip touches vertex 2 or 5";
    // 1e38 fits in a float but its square does not, so a check by squared length would wrongly
    // drop these triangles. Vertex 5 is still infinite, which keeps the fourth triangle out.
    surface.vertices[2].position[1] = 1e38f;
    InspectedMesh again;
    ASSERT_TRUE(Scene::AddSurfaceIndices(&again, &surface, 0, false));
    EXPECT_EQ(again.Triangles(), (std::vector<Triangle>{{0, 1, 2}, {1, 3, 2}, {2, 3, 4}})) << "huge is still finite";
}

TEST(SurfaceTriangulationTest, ASurfaceTheMeshCanNoLongerAddressIsRefused)
{
    MeshSurface surface;
    Fill(surface, {3, {0, 1, 2}, LIST});
    InspectedMesh mesh;
    // Leaves room for exactly three vertices, which get the numbers 65533 to 65535, the last that
    // 16 bits can hold.
    ASSERT_GE(mesh.AddVertices(SCENE_MAX_MESH_VERTICES - 3, nullptr), 0);
    EXPECT_TRUE(Scene::AddSurfaceIndices(&mesh, &surface, 0, false));
    EXPECT_EQ(mesh.Triangles().back(), (Triangle{65533, 65534, 65535}));
    // This fills the mesh, so both calls that follow must refuse the surface, and the vertex count
    // must stay at the limit.
    EXPECT_TRUE(Scene::AddSurfaceVertices(&mesh, &surface));
    EXPECT_FALSE(Scene::AddSurfaceIndices(&mesh, &surface, 0, false));
    EXPECT_FALSE(Scene::AddSurfaceVertices(&mesh, &surface));
    EXPECT_EQ(mesh.GetNumVertices(), SCENE_MAX_MESH_VERTICES);
    EXPECT_FALSE(Scene::AddSurfaceIndices(nullptr, &surface, 0, false));
    EXPECT_FALSE(Scene::AddSurfaceIndices(&mesh, nullptr, 0, false));
    EXPECT_FALSE(Scene::AddSurfaceVertices(nullptr, &surface));
    EXPECT_FALSE(Scene::AddSurfaceVertices(&mesh, nullptr));
}

// Texture coordinates: the surface's layout (from its last vertex list) and each vertex's
// own sets, which an earlier list may have laid out otherwise.
struct CoordinateCase {
    const char* name;
    std::vector<uint8_t> surfaceDims;
    std::vector<uint8_t> vertexDims; // empty: the vertex has no sets
    bool taken;
};

// In the rows that are taken, the vertex's sets match the surface's one for one and the first set
// has exactly two values. A first set of three is passed over rather than cut to two.
const CoordinateCase COORDINATE_CASES[] = {
    {"OneSetOfTwo", {2}, {2}, true},
    {"FirstOfTwoSets", {2, 3}, {2, 3}, true},
    {"FirstSetAfterAnEmptyOne", {2, 0, 1}, {2, 0, 1}, true},
    {"NoSetInTheSurface", {}, {2}, false},
    {"FirstSetOfThree", {3}, {3}, false},
    {"VertexWithoutSets", {2}, {}, false},
    {"VertexOfAnotherSetCount", {2}, {2, 2}, false},
    {"VertexWhoseFirstSetIsEmpty", {2, 2}, {0, 2}, false},
    {"VertexWhoseFirstSetIsSmaller", {2, 2}, {1, 2}, false},
    {"VertexWithAnEmptySetWhereTheSurfaceHasOne", {2, 2}, {2, 0}, false},
};

TEST(SurfaceTriangulationTest, VerticesTakeTheFirstTwoCoordinatesOnlyFromASetThatHoldsThem)
{
    for (const CoordinateCase& c : COORDINATE_CASES) {
        SCOPED_TRACE(c.name);
        MeshSurface surface;
        ASSERT_EQ(surface.AddVertices(1), 0);
        surface.texCoordSetCount = uint8_t(c.surfaceDims.size());
        if (!c.surfaceDims.empty()) {
            // The test does not free this buffer itself; it is left to the surface. With an empty
            // layout the pointer stays as it was.
            surface.texCoordDims = static_cast<uint8_t*>(std::malloc(c.surfaceDims.size()));
            std::memcpy(surface.texCoordDims, c.surfaceDims.data(), c.surfaceDims.size());
        }
        SurfaceVertex& vertex = surface.vertices[0];
        vertex.position[0] = 1;
        vertex.position[1] = 2;
        vertex.position[2] = 3;
        vertex.normal[1] = 1;
        if (!c.vertexDims.empty()) {
            ASSERT_TRUE(vertex.AllocTexCoordSets(uint8_t(c.vertexDims.size()), c.vertexDims.data()));
            for (uint8_t s = 0; s < c.vertexDims.size(); ++s) {
                for (uint8_t k = 0; k < c.vertexDims[s]; ++k) {
                    // Each set gets its own values: set 0 holds 0.25 and 1.25, set 1 starts at
                    // 0.5, so reading the wrong set would show. These fractions are exact in
                    // binary, which allows the comparison with EXPECT_EQ.
                    vertex.texCoordSets[s][k] = 0.25f * float(s + 1) + float(k);
                }
            }
        }
        InspectedMesh mesh;
        // Two vertices come first, so the surface's vertex must be appended at position 2 and not
        // written over them.
        ASSERT_GE(mesh.AddVertices(2, nullptr), 0);
        ASSERT_TRUE(Scene::AddSurfaceVertices(&mesh, &surface));
        ASSERT_EQ(mesh.GetNumVertices(), 3u);
        const WorldVertex& out = static_cast<const WorldVertex*>(mesh.GetVertices())[2];
        EXPECT_EQ(out.x + out.y + out.z, 6.0f);
        EXPECT_EQ(out.ny, 1.0f);
        EXPECT_EQ(out.u, c.taken ? 0.25f : 0.0f);
        EXPECT_EQ(out.v, c.taken ? 1.25f : 0.0f);
    }
}

} // namespace
} // namespace corvane::testing
