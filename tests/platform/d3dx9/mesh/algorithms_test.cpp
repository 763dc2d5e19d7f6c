// Tests of the mesh algorithms on plain arrays: welding, adjacency, validation, cleaning,
// normals and vertex-cache order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>

#include "platform/d3d9.h"
#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/clean.h"
#include "platform/d3dx9/mesh/normals.h"
#include "platform/d3dx9/mesh/topology.h"
#include "platform/d3dx9/mesh/validate.h"
#include "platform/d3dx9/mesh/vertex_cache.h"
#include "platform/d3dx9/mesh/vertex_layout.h"
#include "platform/d3dx9/mesh/weld.h"

namespace corvane::mesh {
namespace {

// Position, normal, diffuse colour, one set of two texture coordinates.
struct WeldVertex {
    // Raw bytes of this struct are read through kWeldFVF, so field order and sizes must match that
    // format: normal at byte 12, colour at 24, texture coordinates at 28, 36 bytes in all.
    float x, y, z, nx, ny, nz;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kWeldFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Points at the vector's own storage, so the vector must outlive the view and must not grow while
// it is in use.
VertexArray View(const std::vector<WeldVertex>& v)
{
    return {reinterpret_cast<const uint8_t*>(v.data()), uint32_t(v.size()), sizeof(WeldVertex)};
}

struct PositionOnly {
    float x, y, z;
};
VertexArray View(const std::vector<PositionOnly>& v)
{
    return {reinterpret_cast<const uint8_t*>(v.data()), uint32_t(v.size()), sizeof(PositionOnly)};
}

TEST(VertexLayoutTest, LaysOutComponentsInFormatOrder)
{
    const VertexLayout layout = LayoutOfFVF(kWeldFVF);
    EXPECT_EQ(layout.size, sizeof(WeldVertex));
    EXPECT_EQ(layout.normalOffset, 12);
    EXPECT_EQ(layout.texcoordOffset, 28);
    ASSERT_EQ(layout.components.size(), 4u);
    EXPECT_EQ(layout.components[2].kind, ComponentKind::kColor);
}

TEST(VertexLayoutTest, SizesOfFormats)
{
    // A size of 0 is the answer for a format that cannot be laid out. In the blend weight case the
    // four packed indices take the place of the fourth float, so the weights fill 16 bytes. A
    // TEXCOORDSIZE bit changes its own set alone: set 0 keeps 8 bytes while set 1 takes 12.
    struct Case {
        uint32_t fvf, size;
    } cases[] = {
        {D3DFVF_XYZ, 12},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, 12 + 16 + 12},
        {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1), 12 + 8 + 12},
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE1(0), 16},
        {0, 0},                                    // no position
        {D3DFVF_NORMAL, 0},                        // no position
        {D3DFVF_XYZ | 0x900, 0},                   // nine coordinate sets
        {D3DFVF_XYZ | D3DFVF_TEXCOORDSIZE3(2), 0}, // size bits of a set not in use
        {D3DFVF_XYZ | D3DFVF_LASTBETA_UBYTE4, 0},  // packed indices without blend weights
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutOfFVF(c.fvf).size, c.size) << std::hex << c.fvf;
    }
}

WeldOptions Tolerances(float all)
{
    WeldOptions options;
    std::fill_n(options.tolerances, kToleranceCount, all);
    return options;
}

TEST(WeldTest, WeldJoinsExactlyTheVerticesWithinEveryTolerance)
{
    const VertexLayout layout = LayoutOfFVF(kWeldFVF);
    const WeldVertex base{1, 2, 3, 0, 0, 1, 0xFF808080u, 0.5f, 0.5f};
    // Offsets of 0.0009 and 0.0011 stay clear of the 0.001 limit, where float rounding could tip
    // the result. One colour step is 1 / 255, about 0.0039, and so counts as beyond. The NaN
    // normal does not match, since a comparison with NaN is false.
    struct Case {
        const char* what;
        WeldVertex other;
        bool joined;
    } cases[] = {
        {"identical", base, true},
        {"x within", {1.0009f, 2, 3, 0, 0, 1, 0xFF808080u, 0.5f, 0.5f}, true},
        {"x beyond", {1.0011f, 2, 3, 0, 0, 1, 0xFF808080u, 0.5f, 0.5f}, false},
        {"z beyond below", {1, 2, 2.9989f, 0, 0, 1, 0xFF808080u, 0.5f, 0.5f}, false},
        {"normal within", {1, 2, 3, 0.0009f, 0, 1, 0xFF808080u, 0.5f, 0.5f}, true},
        {"normal beyond", {1, 2, 3, 0.0011f, 0, 1, 0xFF808080u, 0.5f, 0.5f}, false},
        {"u beyond", {1, 2, 3, 0, 0, 1, 0xFF808080u, 0.5011f, 0.5f}, false},
        {"v within", {1, 2, 3, 0, 0, 1, 0xFF808080u, 0.5f, 0.5009f}, true},
        {"colour channel beyond", {1, 2, 3, 0, 0, 1, 0xFF808180u, 0.5f, 0.5f}, false},
        {"normal not a number", {1, 2, 3, NAN, 0, 1, 0xFF808080u, 0.5f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        const std::vector<WeldVertex> vertices = {base, c.other};
        const std::vector<uint32_t> map = WeldMap(View(vertices), layout, Tolerances(0.001f));
        // WeldMap gives for a vertex the index of the one it joins, or its own index if it stays.
        EXPECT_EQ(map[1] == 0, c.joined) << c.what;
    }
}

TEST(WeldTest, ColourToleranceIsInChannelUnits)
{
    const VertexLayout layout = LayoutOfFVF(kWeldFVF);
    const std::vector<WeldVertex> vertices = {{0, 0, 0, 0, 0, 1, 0xFF808080u, 0, 0},
                                              {0, 0, 0, 0, 0, 1, 0xFF808180u, 0, 0}};
    WeldOptions options = Tolerances(0.001f);
    // Channels are compared on a scale from 0 to 1, so 1 / 255 lets the green values 0x80 and 0x81
    // meet.
    options.tolerances[kToleranceDiffuse] = 1.0f / 255.0f;
    EXPECT_EQ(WeldMap(View(vertices), layout, options)[1], 0u);
}

TEST(WeldTest, WeldAllJoinsByPositionAlone)
{
    const VertexLayout layout = LayoutOfFVF(kWeldFVF);
    const std::vector<WeldVertex> vertices = {{0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0.9f, 0}};
    WeldOptions options = Tolerances(0.001f);
    // The normals are at right angles and u differs by 0.9, far past the tolerance; this flag
    // takes them out of the comparison.
    options.positionOnly = true;
    EXPECT_EQ(WeldMap(View(vertices), layout, options)[1], 0u);
}

TEST(WeldTest, EveryVertexJoinsItsLowestMatchNotAChain)
{
    // 0 and 2 are 0.0016 apart: each is within 0.001 of 1 but not of each other.
    const VertexLayout layout = LayoutOfFVF(D3DFVF_XYZ);
    const std::vector<PositionOnly> vertices = {{0, 0, 0}, {0.0008f, 0, 0}, {0.0016f, 0, 0}, {5, 5, 5}};
    const std::vector<uint32_t> map = WeldMap(View(vertices), layout, Tolerances(0.001f));
    // Vertex 1 joins 0 and is no longer kept, so vertex 2 has just 0 to compare with and stays,
    // although 1 is near it.
    EXPECT_EQ(map, (std::vector<uint32_t>{0, 0, 2, 3}));
}

TEST(WeldTest, EveryVertexJoinsTheFirstKeptVertexItMatches)
{
    // Many vertices of one position with a few normals and texture coordinates, positions
    // moved by less and by more than the tolerance, some not finite; against the plain
    // rule, vertex by vertex over the kept ones.
    const VertexLayout layout = LayoutOfFVF(kWeldFVF);
    std::mt19937 random(11);
    std::vector<WeldVertex> vertices;
    for (int i = 0; i < 2000; ++i) {
        // Only 4 * 3 * 2 = 24 base combinations serve 2000 vertices, which makes for crowded
        // positions.
        WeldVertex v{float(random() % 4), float(random() % 3), 0, 0, 0, 1, 0xFF808080u, float(random() % 2), 0};
        if (random() % 3 == 0) {
            // 0.0006 falls inside the larger tolerance and 0.002 outside it. The normal steps of
            // 0.0015 further down keep different normals apart under both tolerances.
            v.x += random() % 2 ? 0.0006f : 0.002f;
        }
        if (random() % 4 == 0) {
            v.nx = 0.0015f * float(random() % 3);
        }
        if (random() % 150 == 0) {
            v.z = NAN;
        }
        vertices.push_back(v);
    }
    // False when a or b is NaN, so the loop below needs no test for b; a is checked up front to
    // skip the search.
    auto within = [](float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; };
    for (const float tolerance : {0.0f, 0.001f}) {
        WeldOptions options = Tolerances(tolerance);
        std::vector<uint32_t> expected(vertices.size());
        for (uint32_t v = 0; v < vertices.size(); ++v) {
            const WeldVertex& a = vertices[v];
            expected[v] = v;
            for (uint32_t k = 0; k < v && std::isfinite(a.z); ++k) {
                const WeldVertex& b = vertices[k];
                // expected[k] == k picks out the kept vertices. Just the fields the generator
                // varies are compared, and the break at the first hit makes it the lowest kept
                // match.
                if (expected[k] == k && within(a.x, b.x, tolerance) && within(a.y, b.y, tolerance) &&
                    within(a.z, b.z, tolerance) && within(a.nx, b.nx, tolerance) && within(a.u, b.u, tolerance)) {
                    expected[v] = k;
                    break;
                }
            }
        }
        EXPECT_EQ(WeldMap(View(vertices), layout, options), expected) << "tolerance " << tolerance;
    }
}

TEST(WeldTest, NonFinitePositionsStayAlone)
{
    const VertexLayout layout = LayoutOfFVF(D3DFVF_XYZ);
    // Equal infinities do not meet either, as their difference is NaN.
    const std::vector<PositionOnly> vertices = {{NAN, 0, 0}, {NAN, 0, 0}, {INFINITY, 0, 0}, {INFINITY, 0, 0}};
    EXPECT_EQ(WeldMap(View(vertices), layout, Tolerances(1.0f)), (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST(WeldTest, LargeToleranceAndFarCoordinatesStayLinear)
{
    const VertexLayout layout = LayoutOfFVF(D3DFVF_XYZ);
    std::vector<PositionOnly> vertices;
    for (int i = 0; i < 2000; ++i) {
        // Vertex v has the x of vertex v % 7, and z differs by less than 2000, nothing beside a
        // tolerance of 1e30. The y of -3e38 is close to the float limit of about 3.4e38, so
        // arithmetic on it can overflow.
        vertices.push_back({1e30f * float(i % 7), -3e38f, float(i)});
    }
    const std::vector<uint32_t> map = WeldMap(View(vertices), layout, Tolerances(1e30f));
    for (uint32_t v = 0; v < vertices.size(); ++v) {
        // Neighbouring x values lie about one tolerance apart, so rounding decides whether they
        // join; a target below 7 holds either way.
        EXPECT_LT(map[v], 7u);
    }
}

// A closed octahedron: 6 vertices, 8 faces, every edge shared by two faces.
struct Octahedron {
    std::vector<PositionOnly> vertices = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<uint32_t> indices = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    TriangleArray Triangles() const { return {indices.data(), uint32_t(indices.size() / 3)}; }
};

TEST(AdjacencyTest, ClosedMeshHasEveryEdgeLinkedBothWays)
{
    const Octahedron mesh;
    std::vector<uint32_t> adjacency(mesh.indices.size());
    AdjacencyFromPointReps(mesh.Triangles(), PointRepsByPosition(View(mesh.vertices), 0.0f), adjacency.data());
    for (uint32_t f = 0; f < 8; ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            // Entry 3 * f + e is the face across the edge from corner e to corner e + 1, wrapping
            // after 2.
            const uint32_t g = adjacency[3 * f + e];
            // Must stop here on a missing neighbour, because g is used as an index below.
            ASSERT_LT(g, 8u);
            // g shares exactly the edge's two vertices and names f back across it.
            const uint32_t a = mesh.indices[3 * f + e], b = mesh.indices[3 * f + (e + 1) % 3];
            bool found = false;
            for (uint32_t k = 0; k < 3; ++k) {
                // Face 0 has the edge 0 to 2 and face 4, (2, 0, 5), has it as 2 to 0, so they must
                // name one another.
                found |=
                    mesh.indices[3 * g + k] == b && mesh.indices[3 * g + (k + 1) % 3] == a && adjacency[3 * g + k] == f;
            }
            EXPECT_TRUE(found) << "face " << f << " edge " << e;
        }
    }
}

TEST(AdjacencyTest, EpsilonJoinsSplitVerticesAndZeroDoesNot)
{
    // Two triangles sharing an edge whose second copy is 0.0005 away.
    const std::vector<PositionOnly> vertices = {{0, 0, 0},       {1, 0, 0},       {0, 1, 0},
                                                {1.0005f, 0, 0}, {0, 1.0005f, 0}, {1, 1, 0}};
    // Face 0 has the edge 1 to 2 at entry 1, and face 1 has 4 to 3 at entry 3. Under the tolerance
    // 3 stands for 1 and 4 for 2, which makes them one edge seen from both sides.
    const std::vector<uint32_t> indices = {0, 1, 2, 4, 3, 5};
    std::vector<uint32_t> adjacency(6);
    AdjacencyFromPointReps({indices.data(), 2}, PointRepsByPosition(View(vertices), 0.001f), adjacency.data());
    EXPECT_EQ(adjacency[1], 1u);
    EXPECT_EQ(adjacency[3], 0u);
    AdjacencyFromPointReps({indices.data(), 2}, PointRepsByPosition(View(vertices), 0.0f), adjacency.data());
    EXPECT_EQ(adjacency, std::vector<uint32_t>(6, kNoNeighbour));
}

TEST(AdjacencyTest, EachEdgePairsWithTheNextUnpairedEdgeTheOtherWay)
{
    // Random faces over few points: edges shared by many faces in both directions, faces
    // with two corners at one point, and one point of very many edges (past the length
    // at which a bucket is sorted); against the plain rule over all corners.
    std::mt19937 random(5);
    std::vector<uint32_t> reps(40);
    for (uint32_t v = 0; v < reps.size(); ++v) {
        reps[v] = v < 30 ? v : v - 30; // vertices 30..39 are further vertices of points 0..9
    }
    std::vector<uint32_t> indices;
    for (int f = 0; f < 600; ++f) {
        // Every third face starts at vertex 0, which puts at least 200 of the 600 faces at one
        // point.
        const uint32_t hub = f % 3 == 0 ? 0 : uint32_t(random() % 40);
        indices.insert(indices.end(), {hub, uint32_t(random() % 40), uint32_t(random() % 40)});
    }
    const TriangleArray triangles{indices.data(), uint32_t(indices.size() / 3)};
    std::vector<uint32_t> adjacency(indices.size());
    AdjacencyFromPointReps(triangles, reps, adjacency.data());

    std::vector<uint32_t> expected(indices.size(), kNoNeighbour);
    // Gives the two points of the edge starting at corner c. c - c % 3 is the face's first corner
    // and the rest wraps: corner 5 continues at 3.
    auto ends = [&](size_t c) { return std::pair{reps[indices[c]], reps[indices[c - c % 3 + (c % 3 + 1) % 3]]}; };
    for (size_t x = 0; x < indices.size(); ++x) {
        const auto [a, b] = ends(x);
        // Edges whose ends are one point have no direction and stay without a neighbour.
        if (a == b || expected[x] != kNoNeighbour) {
            continue;
        }
        for (size_t y = x + 1; y < indices.size(); ++y) {
            const auto [c, d] = ends(y);
            // Searching forward is enough: an earlier edge free to pair with x would already have
            // taken it or one before it. The last condition keeps a face from becoming its own
            // neighbour.
            if (c == b && d == a && expected[y] == kNoNeighbour && y / 3 != x / 3) {
                expected[x] = uint32_t(y / 3);
                expected[y] = uint32_t(x / 3);
                break;
            }
        }
    }
    EXPECT_EQ(adjacency, expected);
}

TEST(AdjacencyTest, SaysWhenThePairingDependsOnTheFaceOrder)
{
    // A fan of 20 faces around point 0 (its edges go past the bucket length that is
    // sorted) and a lone face over points 21..23; then repeats of one face of each.
    std::vector<uint32_t> fan;
    for (uint32_t k = 0; k < 20; ++k) {
        // For k = 19 the last corner wraps to 1, closing the fan with (0, 20, 1).
        fan.insert(fan.end(), {0, 1 + k, 1 + (k + 1) % 20});
    }
    fan.insert(fan.end(), {21, 22, 23});
    std::vector<uint32_t> reps(24);
    std::iota(reps.begin(), reps.end(), 0u);
    // The result is false in the cases where two edges run between the same points in the same
    // direction. Face (0, 1, 21) repeats 0 to 1 from the first fan face. Face (0, 22, 21) runs 22
    // to 21 against the lone face's 21 to 22, and its other edges are new, so there is one choice
    // of partner.
    struct Case {
        const char* what;
        std::vector<uint32_t> extra;
        bool followsFaces;
    } cases[] = {
        {"a closed fan and a lone face", {}, true},
        {"the back of the lone face", {23, 22, 21}, true},
        {"a repeat of the lone face", {22, 23, 21}, false},
        {"a repeat of a face of the fan", {0, 1, 2}, false},
        {"a second face on a spoke of the fan, the same way", {0, 1, 21}, false},
        {"a face from the hub to the lone face, against it", {0, 22, 21}, true},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> indices = fan;
        indices.insert(indices.end(), c.extra.begin(), c.extra.end());
        std::vector<uint32_t> adjacency(indices.size());
        EXPECT_EQ(AdjacencyFromPointReps({indices.data(), uint32_t(indices.size() / 3)}, reps, adjacency.data()),
                  c.followsFaces)
            << c.what;
    }
}

TEST(AdjacencyTest, PointRepsAreTheFirstEarlierPointWithinTheTolerance)
{
    // Positions on a coarse lattice (many exact repeats, -0 among them), some moved by
    // less and some by more than the tolerance, a few not finite.
    std::mt19937 random(3);
    std::vector<PositionOnly> positions;
    for (int i = 0; i < 3000; ++i) {
        // Multiplying by 0.0f leaves z at zero, so points vary in x and y. -0 has other bits than
        // 0 but compares equal and must not split a point.
        PositionOnly p{float(random() % 6), float(random() % 5) - 2.0f, float(random() % 4) * 0.0f};
        if (random() % 4 == 0) {
            p.z = -0.0f;
        }
        if (random() % 3 == 0) {
            // A shift of 0.06 lies within the tolerance 0.1 and 0.2 lies past it, while 0.25
            // covers both and 0 covers neither.
            p.x += (random() % 2 ? 0.06f : 0.2f) * (random() % 2 ? 1.0f : -1.0f);
        }
        if (random() % 200 == 0) {
            p.y = NAN;
        }
        positions.push_back(p);
    }
    for (float tolerance : {0.0f, 0.1f, 0.25f}) {
        const std::vector<uint32_t> reps = PointRepsByPosition(View(positions), tolerance);
        std::vector<uint32_t> expected(positions.size());
        std::vector<uint32_t> found; // points so far
        for (uint32_t v = 0; v < positions.size(); ++v) {
            const PositionOnly& p = positions[v];
            expected[v] = v;
            if (!std::isfinite(p.y)) { // stands alone, found by no one
                continue;
            }
            for (uint32_t r : found) {
                const PositionOnly& q = positions[r];
                // Distance is taken per axis, not along the diagonal, and found is in index order,
                // so the first hit is the lowest.
                if (std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance &&
                    std::fabs(p.z - q.z) <= tolerance) {
                    expected[v] = r;
                    break;
                }
            }
            // Joined vertices do not become points, so matches cannot chain through them.
            if (expected[v] == v) {
                found.push_back(v);
            }
        }
        EXPECT_EQ(reps, expected) << "tolerance " << tolerance;
    }
}

TEST(AdjacencyTest, PointRepsFromAdjacencyJoinTheEndsOfSharedEdges)
{
    const std::vector<uint32_t> indices = {0, 1, 2, 4, 3, 5};
    // Face 0 at entry 1 and face 1 at entry 3 name each other, across the edges 1 to 2 and 4 to 3.
    // The ends meet crosswise: 3 joins 1 and 4 joins 2.
    const std::vector<uint32_t> adjacency = {kNoNeighbour, 1, kNoNeighbour, 0, kNoNeighbour, kNoNeighbour};
    const std::vector<uint32_t> reps = PointRepsFromAdjacency({indices.data(), 2}, 6, adjacency.data());
    EXPECT_EQ(reps, (std::vector<uint32_t>{0, 1, 2, 1, 2, 5}));
}

TEST(AdjacencyTest, GarbageAdjacencyIsIgnored)
{
    const std::vector<uint32_t> indices = {0, 1, 2, 2, 1, 3};
    // 7, 0xFFFFFFF0 and 99 are beyond the two faces. Face 0 names face 1 at its third edge but
    // gets no link back, and face 1 names itself, so no ends are joined.
    const std::vector<uint32_t> adjacency = {7, 0xFFFFFFF0u, 1, 1, 1, 99};
    const std::vector<uint32_t> reps = PointRepsFromAdjacency({indices.data(), 2}, 4, adjacency.data());
    EXPECT_EQ(reps, (std::vector<uint32_t>{0, 1, 2, 3}));
}

// A bowtie: two triangles that touch only at vertex 0.
struct Bowtie {
    std::vector<PositionOnly> vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}};
    std::vector<uint32_t> indices = {0, 1, 2, 0, 3, 4};
    TriangleArray Triangles() const { return {indices.data(), 2}; }
};

// Links faces by equal positions, with a tolerance of 0, and returns three entries per face.
std::vector<uint32_t> Adjacency(const VertexArray& vertices, const TriangleArray& triangles)
{
    std::vector<uint32_t> adjacency(size_t(triangles.count) * 3);
    AdjacencyFromPointReps(triangles, PointRepsByPosition(vertices, 0.0f), adjacency.data());
    return adjacency;
}

TEST(ValidateTest, ValidMeshHasNoProblems)
{
    const Octahedron mesh;
    EXPECT_EQ(DescribeMeshProblems(View(mesh.vertices), mesh.Triangles(),
                                   Adjacency(View(mesh.vertices), mesh.Triangles()).data()),
              "");
}

TEST(ValidateTest, FindsEachKindOfProblem)
{
    const std::vector<PositionOnly> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {NAN, 0, 0}};
    // expected is a piece of the message, not the full text. (1, 2, 0) is (0, 1, 2) rotated and
    // keeps its turn, while (0, 2, 1) reverses it.
    struct Case {
        const char* what;
        std::vector<uint32_t> indices;
        const char* expected;
    } cases[] = {
        {"index beyond the vertices", {0, 1, 9}, "beyond"},    {"not-a-number position", {0, 1, 4}, "finite"},
        {"degenerate face", {0, 1, 1}, "degenerate"},          {"duplicate face", {0, 1, 2, 1, 2, 0}, "duplicate"},
        {"two-sided pair", {0, 1, 2, 0, 2, 1}, "back-facing"},
    };
    for (const Case& c : cases) {
        const TriangleArray triangles{c.indices.data(), uint32_t(c.indices.size() / 3)};
        const std::vector<uint32_t> adjacency(c.indices.size(), kNoNeighbour);
        EXPECT_NE(DescribeMeshProblems(View(positions), triangles, adjacency.data()).find(c.expected),
                  std::string::npos)
            << c.what;
    }
}

TEST(ValidateTest, RepeatedFacesAreJudgedAgainstTheFirstFaceOfTheirPoints)
{
    // Vertices 4 and 5 are further vertices of points 0 and 1.
    const std::vector<uint32_t> reps = {0, 1, 2, 3, 0, 1};
    const std::vector<uint32_t> indices = {
        0, 1, 2, // first of its points
        1, 2, 0, // the same turn, rotated
        2, 1, 0, // the back of the first
        4, 2, 5, // the back again, through the other vertices: a repeat of that back
        0, 2, 3, // other points
        0, 4, 3, // two corners at point 0: degenerate, never a repeat
        3, 2, 0, // the back of the face over 0, 2, 3
    };
    // Points 3, 2, 0 can be read from 0 as 0, 3, 2, the reverse of 0, 2, 3, hence the last entry.
    const std::vector<FaceRepeat> expected = {FaceRepeat::kUnique,    FaceRepeat::kDuplicate, FaceRepeat::kBackFacing,
                                              FaceRepeat::kDuplicate, FaceRepeat::kUnique,    FaceRepeat::kUnique,
                                              FaceRepeat::kBackFacing};
    EXPECT_EQ(FindRepeatedFaces({indices.data(), uint32_t(indices.size() / 3)}, reps), expected);
}

TEST(ValidateTest, FindsBowtieAndInconsistentAdjacency)
{
    const Bowtie mesh;
    // The two faces share a corner but no edge, so no links are made and nothing leads from one
    // face around vertex 0 to the other.
    const std::vector<uint32_t> adjacency = Adjacency(View(mesh.vertices), mesh.Triangles());
    EXPECT_NE(DescribeMeshProblems(View(mesh.vertices), mesh.Triangles(), adjacency.data()).find("bowtie"),
              std::string::npos);
    const std::vector<uint32_t> oneWay = {1, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour};
    EXPECT_NE(DescribeMeshProblems(View(mesh.vertices), mesh.Triangles(), oneWay.data()).find("Adjacency"),
              std::string::npos);
}

TEST(CleanTest, SplitsBowtieIntoTwoFans)
{
    const Bowtie mesh;
    const std::vector<uint32_t> adjacency = Adjacency(View(mesh.vertices), mesh.Triangles());
    const CleanedMesh cleaned = CleanTriangles(mesh.Triangles(), 5, adjacency.data(), {true, true});
    ASSERT_EQ(cleaned.vertexSource.size(), 6u);
    EXPECT_EQ(cleaned.vertexSource[5], 0u); // the copy is of the shared vertex
    // The first face keeps vertex 0 and the second is moved to the copy, 5; face order and the
    // other corners stay.
    EXPECT_EQ(cleaned.indices, (std::vector<uint32_t>{0, 1, 2, 5, 3, 4}));
    EXPECT_TRUE(NumberFans({cleaned.indices.data(), 2}, std::vector<uint32_t>{0, 1, 2, 3, 4, 5},
                           cleaned.adjacency.data()) == std::vector<uint32_t>(6, 0));
}

TEST(CleanTest, SplitsTwoSidedSurfaceIntoSheetsAndDropsBadFaces)
{
    // A two-sided quad (front 0-1-2, 0-2-3; back 0-2-1, 0-3-2), a duplicate and a degenerate face.
    const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2, 1, 2, 0, 3, 3, 1};
    const TriangleArray triangles{indices.data(), 6};
    const std::vector<PositionOnly> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<uint32_t> adjacency = Adjacency(View(positions), triangles);
    const CleanedMesh cleaned = CleanTriangles(triangles, 4, adjacency.data(), {true, true});
    // Faces 4 and 5 are gone: (1, 2, 0) repeats face 0 and (3, 3, 1) uses one vertex twice.
    EXPECT_EQ(cleaned.faceSource, (std::vector<uint32_t>{0, 1, 2, 3}));
    ASSERT_EQ(cleaned.vertexSource.size(), 8u); // the back sheet has vertices of its own
    std::set<uint32_t> front(cleaned.indices.begin(), cleaned.indices.begin() + 6);
    std::set<uint32_t> back(cleaned.indices.begin() + 6, cleaned.indices.end());
    for (uint32_t v : back) {
        EXPECT_EQ(front.count(v), 0u);
    }
    // Each sheet is linked inside itself across its diagonal and nowhere else.
    EXPECT_EQ(std::count(cleaned.adjacency.begin(), cleaned.adjacency.end(), kNoNeighbour), 8);
    // vertexSource leads from a new vertex back to the old one it copies, which gives the
    // positions needed to check the cleaned mesh.
    std::vector<uint32_t> positionsOfCopies(8);
    for (uint32_t v = 0; v < 8; ++v) {
        positionsOfCopies[v] = cleaned.vertexSource[v];
    }
    const std::vector<PositionOnly> copied = {positions[positionsOfCopies[0]], positions[positionsOfCopies[1]],
                                              positions[positionsOfCopies[2]], positions[positionsOfCopies[3]],
                                              positions[positionsOfCopies[4]], positions[positionsOfCopies[5]],
                                              positions[positionsOfCopies[6]], positions[positionsOfCopies[7]]};
    EXPECT_EQ(DescribeMeshProblems(View(copied), {cleaned.indices.data(), 4}, cleaned.adjacency.data()), "");
}

TEST(NormalsTest, SharedPointsGetTheAverageOfTheirFaces)
{
    // Two faces folded by 90 degrees along the x axis; vertex 4 repeats vertex 1's position.
    struct V {
        float x, y, z, nx, ny, nz;
    };
    // Vertex 5 is in no face and starts with 9s, so a normal left unwritten would show.
    std::vector<V> vertices = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0},
                               {0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {5, 5, 5, 9, 9, 9}};
    const std::vector<uint32_t> indices = {0, 1, 2, 0, 3, 4};
    const VertexArray view{reinterpret_cast<const uint8_t*>(vertices.data()), 6, sizeof(V)};
    ComputeVertexNormals(reinterpret_cast<uint8_t*>(vertices.data()), 6, sizeof(V), 12, {indices.data(), 2},
                         PointRepsByPosition(view, 0.0f));
    // Face 0 has normal +z and face 1 has +y; their sum (0, 1, 1) scaled to unit length has 0.7071
    // in y and z.
    const float s = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(vertices[0].nz, s, 1e-6);
    EXPECT_NEAR(vertices[0].ny, s, 1e-6);
    EXPECT_NEAR(vertices[4].nz, s, 1e-6); // joined with vertex 1 by position
    EXPECT_NEAR(vertices[2].nz, 1.0f, 1e-6);
    EXPECT_EQ(vertices[5].nx, 0.0f); // unused vertices get a zero normal
}

TEST(VertexCacheTest, SortsByAttributeAndKeepsEveryFaceOnce)
{
    std::vector<uint32_t> indices;
    std::vector<uint32_t> attributes;
    for (uint32_t i = 0; i < 200; ++i) {
        indices.insert(indices.end(), {i % 50, (i * 7 + 1) % 50, (i * 13 + 2) % 50});
        attributes.push_back(i % 3);
    }
    const std::vector<uint32_t> order = FaceOrder({indices.data(), 200}, attributes.data(), 50, true);
    // Sorted, the order must be 0 to 199, which rules out lost and repeated faces.
    std::vector<uint32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint32_t> all(200);
    std::iota(all.begin(), all.end(), 0u);
    EXPECT_EQ(sorted, all);
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_LE(attributes[order[i - 1]], attributes[order[i]]);
    }
}

TEST(VertexCacheTest, OrderLowersMissRatioOfAGrid)
{
    // A 64 x 64 grid in a scattered face order.
    std::vector<uint32_t> indices;
    for (uint32_t y = 0; y < 63; ++y) {
        for (uint32_t x = 0; x < 63; ++x) {
            const uint32_t a = y * 64 + x;
            // A cell's two triangles share the diagonal from a + 1 to a + 64; 63 * 63 cells give
            // 7938 faces.
            indices.insert(indices.end(), {a, a + 64, a + 1, a + 1, a + 64, a + 65});
        }
    }
    const uint32_t faces = uint32_t(indices.size() / 3);
    std::vector<uint32_t> scattered(indices.size());
    for (uint32_t f = 0; f < faces; ++f) {
        // A step of 7919 modulo 7938 is a step of 19 back, so successive faces lie about ten cells
        // apart and have no vertex in common.
        const uint32_t from = (f * 7919u) % faces;
        std::copy_n(indices.begin() + 3 * from, 3, scattered.begin() + 3 * f);
    }
    // The scrambling above is a permutation because 7919 and the face count are coprime.
    const std::vector<uint32_t> attributes(faces, 0);
    const std::vector<uint32_t> order = FaceOrder({scattered.data(), faces}, attributes.data(), 4096, true);
    std::vector<uint32_t> ordered(indices.size());
    for (uint32_t f = 0; f < faces; ++f) {
        std::copy_n(scattered.begin() + 3 * order[f], 3, ordered.begin() + 3 * f);
    }
    // The ratio is cache misses per face, at most 3. With 4096 vertices loaded at least once for
    // 7938 faces it cannot fall under about 0.52, so 0.8 is close to the floor.
    EXPECT_GT(AverageCacheMissRatio({scattered.data(), faces}, 4096, 16), 2.0);
    EXPECT_LT(AverageCacheMissRatio({ordered.data(), faces}, 4096, 16), 0.8);
    // The ten extra vertices are in no face and must be left out, which is why 4096 remain.
    const std::vector<uint32_t> vertices = VertexOrderOfFirstUse({ordered.data(), faces}, 4096 + 10, true);
    EXPECT_EQ(vertices.size(), 4096u);
    EXPECT_EQ(vertices[0], ordered[0]);
}

} // namespace
} // namespace corvane::mesh
