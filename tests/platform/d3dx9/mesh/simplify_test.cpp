// Tests of the simplifier on plain arrays: its fan lists against a plain rebuild, and
// every collapse of whole simplifications replayed against the rules of the point that
// moves, with the point classified afresh from the faces left at that step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "platform/d3d9.h"
#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/point_fans.h"
#include "platform/d3dx9/mesh/simplify.h"
#include "tests/support/ObjReader.h"

namespace corvane::mesh {
namespace {

TEST(PointFansTest, MergesAndRemovalsMatchAPlainRebuild)
{
    // 60 faces over 40 points, then random collapses of one point into another and
    // removals of faces; after each, every list holds exactly the live corners it should.
    constexpr uint32_t kFaces = 60, kPoints = 40;
    std::mt19937 random(7);
    std::vector<uint32_t> pointOfCorner(kFaces * 3);
    for (uint32_t& p : pointOfCorner) {
        p = random() % kPoints;
    }
    PointFans fans(kFaces, kPoints, [&](uint32_t c) { return pointOfCorner[c]; });
    std::vector<bool> alive(kFaces, true);
    for (int round = 0; round < 200; ++round) {
        if (random() % 3 == 0) {
            const uint32_t f = random() % kFaces;
            fans.RemoveFace(f);
            alive[f] = false;
        } else {
            const uint32_t from = random() % kPoints, to = random() % kPoints;
            fans.Merge(from, to);
            for (uint32_t& p : pointOfCorner) {
                p = p == from ? to : p;
            }
        }
        for (uint32_t p = 0; p < kPoints; ++p) {
            std::multiset<uint32_t> listed, expected;
            fans.ForEach(p, [&](uint32_t c) { listed.insert(c); });
            for (uint32_t c = 0; c < kFaces * 3; ++c) {
                if (alive[c / 3] && pointOfCorner[c] == p) {
                    expected.insert(c);
                }
            }
            ASSERT_EQ(listed, expected) << "point " << p << " after round " << round;
        }
    }
}

// Position and one texture coordinate pair: D3DFVF_XYZ | D3DFVF_TEX1.
struct Vertex {
    float x, y, z, u, v;
};

struct Surface {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> attributes; // per face
};

// A bumpy 16 x 16 grid with an open border all round, attribute 1 in one corner, and a
// texture seam along x = 8 that ends inside the surface at y = 10; a fin (a face on an
// interior edge, standing upright) makes two points non-manifold.
Surface SeamedGrid()
{
    Surface s;
    auto vertex = [](int x, int y, float shift) {
        const float z = 0.3f * float((x * 7 + y * 3) % 5) / 5.0f;
        return Vertex{float(x), float(y), z, x / 16.0f + shift, y / 16.0f};
    };
    for (int y = 0; y <= 16; ++y) {
        for (int x = 0; x <= 16; ++x) {
            s.vertices.push_back(vertex(x, y, 0));
        }
    }
    std::map<int, uint32_t> rightOfSeam; // grid index -> copy used by the faces right of the seam
    for (int y = 0; y < 10; ++y) {
        rightOfSeam[y * 17 + 8] = uint32_t(s.vertices.size());
        s.vertices.push_back(vertex(8, y, 0.5f));
    }
    auto right = [&](int index) { return rightOfSeam.count(index) ? rightOfSeam[index] : uint32_t(index); };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int a = y * 17 + x, b = a + 1, c = a + 17, d = c + 1;
            const bool east = x >= 8;
            const uint32_t pa = east ? right(a) : a, pc = east ? right(c) : c;
            s.indices.insert(s.indices.end(), {pa, pc, uint32_t(b), uint32_t(b), pc, uint32_t(d)});
            const uint32_t id = x < 5 && y >= 11 ? 1 : 0;
            s.attributes.insert(s.attributes.end(), {id, id});
        }
    }
    const uint32_t top = uint32_t(s.vertices.size());
    s.vertices.push_back({3.5f, 3.5f, 2.0f, 0, 0});
    s.indices.insert(s.indices.end(), {3 * 17 + 4, 4 * 17 + 3, top});
    s.attributes.push_back(0);
    return s;
}

// The spot model's texture seams on a real surface.
Surface Spot()
{
    corvane::testing::ObjMesh obj;
    EXPECT_TRUE(corvane::testing::ReadObj(std::string(CORVANE_SHARED_DIR) + "/data/meshes/spot.obj", &obj));
    Surface s;
    for (const corvane::testing::ObjVertex& v : obj.vertices) {
        s.vertices.push_back({v.x, v.y, v.z, v.u, v.v});
    }
    s.indices = obj.indices;
    s.attributes.assign(obj.indices.size() / 3, 0);
    return s;
}

enum class Kind { kInterior, kBorder, kSeam, kLocked };

// Replays a collapse sequence step by step on its own copy of the faces.
class Replay {
public:
    Replay(const Surface& surface, const std::vector<uint32_t>& points)
        : surface_(surface), points_(points), corners_(surface.indices), alive_(surface.attributes.size(), true)
    {}

    // The point's class from the faces alive now, and its neighbours along open or seam
    // edges: an edge is open when one face uses it, a seam when two faces do with
    // different vertices at either end or different attribute ids; a third face makes
    // the point locked.
    Kind Classify(uint32_t point, std::set<uint32_t>* along) const
    {
        struct Use {
            uint32_t face, here, there;
        };
        std::map<uint32_t, std::vector<Use>> edges; // other point -> faces using the edge
        for (uint32_t f = 0; f < alive_.size(); ++f) {
            if (!alive_[f]) {
                continue;
            }
            for (uint32_t k = 0; k < 3; ++k) {
                if (points_[corners_[3 * f + k]] != point) {
                    continue;
                }
                for (uint32_t other : {corners_[3 * f + (k + 1) % 3], corners_[3 * f + (k + 2) % 3]}) {
                    edges[points_[other]].push_back({f, corners_[3 * f + k], other});
                }
            }
        }
        uint32_t open = 0, seams = 0;
        bool manifold = true;
        for (const auto& [other, uses] : edges) {
            if (uses.size() == 1) {
                ++open;
                along->insert(other);
            } else if (uses.size() > 2) {
                manifold = false;
            } else if (uses[0].here != uses[1].here || uses[0].there != uses[1].there ||
                       surface_.attributes[uses[0].face] != surface_.attributes[uses[1].face]) {
                ++seams;
                along->insert(other);
            }
        }
        if (!manifold) {
            return Kind::kLocked;
        }
        if (open == 0 && seams == 0) {
            return Kind::kInterior;
        }
        if (open == 2 && seams == 0) {
            return Kind::kBorder;
        }
        if (open == 0 && seams == 2) {
            return Kind::kSeam;
        }
        return Kind::kLocked;
    }

    // Checks step `step` against the faces of now, then applies it.
    void Step(const CollapseSequence& sequence, uint32_t step)
    {
        std::set<uint32_t> fromPoints, toPoints;
        std::map<uint32_t, uint32_t> moved; // vertex -> parent
        for (uint32_t v = 0; v < sequence.vertexStep.size(); ++v) {
            if (sequence.vertexStep[v] != step) {
                continue;
            }
            moved[v] = sequence.parent[v];
            fromPoints.insert(points_[v]);
            toPoints.insert(points_[sequence.parent[v]]);
        }
        ASSERT_EQ(fromPoints.size(), 1u) << "step " << step;
        ASSERT_EQ(toPoints.size(), 1u) << "step " << step;
        const uint32_t from = *fromPoints.begin(), to = *toPoints.begin();
        std::set<uint32_t> along;
        const Kind kind = Classify(from, &along);
        ASSERT_NE(kind, Kind::kLocked) << "step " << step << " moves a locked point";
        if (kind != Kind::kInterior) {
            ASSERT_TRUE(along.count(to)) << "step " << step << " leaves the border or seam";
        }
        for (uint32_t f = 0; f < alive_.size(); ++f) {
            if (!alive_[f]) {
                continue;
            }
            bool hasFrom = false, hasTo = false;
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t v = corners_[3 * f + k];
                hasFrom |= points_[v] == from;
                hasTo |= points_[v] == to;
                if (points_[v] == from) {
                    ASSERT_TRUE(moved.count(v)) << "step " << step << " leaves a vertex of the point behind";
                }
            }
            ASSERT_EQ(hasFrom && hasTo, sequence.faceStep[f] == step) << "step " << step << " face " << f;
        }
        for (uint32_t f = 0; f < alive_.size(); ++f) {
            if (!alive_[f]) {
                continue;
            }
            if (sequence.faceStep[f] == step) {
                alive_[f] = false;
                continue;
            }
            for (uint32_t k = 0; k < 3; ++k) {
                auto it = moved.find(corners_[3 * f + k]);
                if (it != moved.end()) {
                    corners_[3 * f + k] = it->second;
                }
            }
        }
    }

private:
    const Surface& surface_;
    const std::vector<uint32_t>& points_;
    std::vector<uint32_t> corners_;
    std::vector<bool> alive_;
};

TEST(SimplifyTest, CollapsesFollowTheRulesOfTheirPointsDownToTheLockedOnes)
{
    // Down to one face asked: what stays is held by the points that may not move (where
    // seams and borders meet or end), a few faces; a point whose class went stale would
    // hold many more.
    struct Case {
        Surface surface;
        uint32_t mostFacesLeft;
    };
    for (const auto& [surface, mostFacesLeft] : {Case{SeamedGrid(), 8}, Case{Spot(), 48}}) {
        const VertexArray vertices{reinterpret_cast<const uint8_t*>(surface.vertices.data()),
                                   uint32_t(surface.vertices.size()), sizeof(Vertex)};
        const std::vector<uint32_t> points = PointRepsByPosition(vertices, 0.0f);
        const VertexLayout layout = LayoutOfFVF(D3DFVF_XYZ | D3DFVF_TEX1);
        SimplifyInput input;
        input.vertices = vertices;
        input.layout = &layout;
        input.triangles = {surface.indices.data(), uint32_t(surface.indices.size() / 3)};
        input.attributes = surface.attributes.data();
        input.pointReps = &points;
        input.minFaces = 1;
        const CollapseSequence sequence = Simplify(input);
        const uint32_t left = uint32_t(std::count(sequence.faceStep.begin(), sequence.faceStep.end(), kNeverRemoved));
        EXPECT_LE(left, mostFacesLeft);
        Replay replay(surface, points);
        for (uint32_t step = 0; step < sequence.stepCount; ++step) {
            replay.Step(sequence, step);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

} // namespace
} // namespace corvane::mesh
