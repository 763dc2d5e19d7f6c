// Quadric-error simplification in passes over fans that stay current: every point is
// classified once, and again only when a collapse changes what its class rests on; each
// pass takes the cheapest allowed collapse of every point whose fan or quadric changed,
// sorts them and performs them, cheapest first, up to 1.5 times the cost at the 40%
// quantile, skipping collapses whose points an earlier collapse of the pass touched.
#include "platform/d3dx9/mesh/simplify.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "platform/d3dx9/mesh/point_fans.h"

namespace corvane::mesh {

namespace {

// Weight of the planes that hold open borders in place: 0.5 x edge length x mesh extent.
constexpr double kBorderPlaneWeight = 0.5;
// Seams lie inside the surface, where a point that leaves the seam line moves the surface
// little; held as firmly as borders, seam points outlive the interior around them and the
// interior pays for it in distance (on the beast, a third of the points left at a tenth of
// the faces were seam points).
constexpr double kSeamPlaneWeight = 0.05;
// A face may turn by at most about 84 degrees in one collapse: near-upright turns make the
// slivers that stick out furthest from the surface.
constexpr double kMinTurnCosine = 0.1;
constexpr float kPassCostFactor = 1.5f;
constexpr double kPassQuantile = 0.4;

// Weighted squared distances to a set of planes, and the face area they stand for.
struct Quadric {
    double a00 = 0, a01 = 0, a02 = 0, a11 = 0, a12 = 0, a22 = 0, b0 = 0, b1 = 0, b2 = 0, c = 0;
    double area = 0; // of the faces whose planes were added; border and seam planes add none

    void AddPlane(double nx, double ny, double nz, double d, double w)
    {
        a00 += w * nx * nx;
        a01 += w * nx * ny;
        a02 += w * nx * nz;
        a11 += w * ny * ny;
        a12 += w * ny * nz;
        a22 += w * nz * nz;
        b0 += w * nx * d;
        b1 += w * ny * d;
        b2 += w * nz * d;
        c += w * d * d;
    }
    void Add(const Quadric& q)
    {
        a00 += q.a00;
        a01 += q.a01;
        a02 += q.a02;
        a11 += q.a11;
        a12 += q.a12;
        a22 += q.a22;
        b0 += q.b0;
        b1 += q.b1;
        b2 += q.b2;
        c += q.c;
        area += q.area;
    }
    double Error(Vec3 p) const
    {
        const double x = p.x, y = p.y, z = p.z;
        const double e = x * (a00 * x + 2 * a01 * y + 2 * a02 * z) + y * (a11 * y + 2 * a12 * z) + a22 * z * z +
                         2 * (b0 * x + b1 * y + b2 * z) + c;
        return e > 0 ? e : 0;
    }
};

enum class PointKind : uint8_t { kInterior, kBorder, kSeam, kLocked };

// What a point may do: its kind and, on a border or seam, its two neighbours along it.
struct PointClass {
    PointKind kind = PointKind::kLocked;
    uint32_t ends[2] = {kNoNeighbour, kNoNeighbour};
};

// One edge of a fan seen from its point: the neighbour point, the face, and the vertices
// (wedges) of both ends in that face.
struct FanEdge {
    uint32_t point, face, wedge, otherWedge;
};

// Edges of one fan to or from one neighbour, counted while the fan is classified.
struct EdgeTally {
    uint32_t stamp = 0; // the classification that counted them
    uint32_t in = 0, out = 0;
    uint32_t twin = 0; // the last incoming edge from the neighbour
};

struct Candidate {
    float cost;
    uint32_t from, to; // points
};

constexpr uint32_t kNextCorner[3] = {1, 2, 0};
constexpr uint32_t kPreviousCorner[3] = {2, 0, 1};

class Simplifier {
public:
    explicit Simplifier(const SimplifyInput& input);
    CollapseSequence Run();

private:
    Vec3 PointPosition(uint32_t point) const { return positions_[point]; }
    Vec3 FaceNormal(uint32_t f, uint32_t movedPoint, Vec3 movedTo) const;
    // Fills the outgoing and incoming edge lists of the point's current fan.
    void GatherEdges(uint32_t point);
    // Classifies a point from its current fan (and leaves its edge lists filled).
    PointClass Classify(uint32_t point);
    bool SeamBetween(const FanEdge& in, const FanEdge& out) const;
    void AddBoundaryPlanes();
    // attributes: what moving the point's vertices onto the target's costs per squared step.
    double CollapseCost(uint32_t point, uint32_t target, double attributes) const;
    bool BestCollapse(uint32_t point, Candidate* best);
    double AttributeDistance(uint32_t a, uint32_t b) const;
    void CollectWeightedComponents();
    uint32_t NextStamp();
    bool Collapse(uint32_t from, uint32_t to);

    const SimplifyInput& in_;
    uint32_t vertexCount_, faceCount_, pointCount_ = 0;
    std::vector<uint32_t> pointOf_;  // vertex -> point
    std::vector<Vec3> positions_;    // point -> position
    std::vector<Quadric> quadrics_;  // point
    std::vector<float> pointWeight_; // point: largest vertex weight of its wedges
    std::vector<uint32_t> corners_;  // current vertex of every corner, three per face
    // Read together for every face a collapse moves, so kept side by side.
    struct FaceNormals {
        Vec3 now, original;
    };
    std::vector<FaceNormals> normals_;  // face
    PointFans fans_;                    // point -> corners at the point
    std::vector<uint32_t> cornerCount_; // point -> corners of faces still alive
    std::vector<PointClass> class_;     // point
    std::vector<uint32_t> live_;        // points with faces, ascending
    std::vector<uint32_t> touchedPass_; // point -> last pass that collapsed onto or from it
    std::vector<Candidate> best_;       // point -> its cheapest collapse (to kNoNeighbour: none)
    std::vector<uint32_t> refused_;     // points whose best collapse was refused
    std::vector<uint8_t> stale_;        // point -> its fan or quadric changed since best_
    std::vector<FanEdge> outgoing_, incoming_;
    struct WeightedComponent {
        VertexComponent component;
        double weight;
    };
    std::vector<WeightedComponent> weighted_; // components whose distance costs something
    std::vector<uint32_t> neighbours_;        // points of the faces of a collapsing point, but itself
    std::vector<uint32_t> fromCorners_;       // corners of a collapsing point
    std::vector<Vec3> movedNormals_;          // the normals its faces would have
    std::vector<uint32_t> mark_;              // point -> a stamp while it is in a set being built
    uint32_t stamp_ = 0;
    std::vector<EdgeTally> tally_; // neighbour point -> its edges in the fan being classified
    uint32_t tallyStamp_ = 0;
    double extent_ = 0;
    uint32_t pass_ = 0, step_ = 0, aliveFaces_ = 0, aliveVertices_ = 0;
    CollapseSequence out_;
};

Simplifier::Simplifier(const SimplifyInput& input)
    : in_(input), vertexCount_(input.vertices.count), faceCount_(input.triangles.count)
{
    const std::vector<uint32_t>& reps = *input.pointReps;
    std::vector<uint32_t> pointOfRep(vertexCount_, kNoNeighbour);
    pointOf_.resize(vertexCount_);
    for (uint32_t v = 0; v < vertexCount_; ++v) {
        uint32_t& p = pointOfRep[reps[v]];
        if (p == kNoNeighbour) {
            p = pointCount_++;
            positions_.push_back(input.vertices.Position(reps[v]));
        }
        pointOf_[v] = p;
    }
    quadrics_.resize(pointCount_);
    pointWeight_.assign(pointCount_, 0.0f);
    for (uint32_t v = 0; v < vertexCount_; ++v) {
        const float w = input.vertexWeights ? input.vertexWeights[v] : 1.0f;
        pointWeight_[pointOf_[v]] = std::max(pointWeight_[pointOf_[v]], std::isfinite(w) ? w : 1.0f);
    }
    corners_.assign(input.triangles.indices, input.triangles.indices + size_t(faceCount_) * 3);
    fans_ = PointFans(faceCount_, pointCount_, [&](uint32_t c) { return pointOf_[corners_[c]]; });
    cornerCount_.assign(pointCount_, 0);
    for (uint32_t v : corners_) {
        ++cornerCount_[pointOf_[v]];
    }
    normals_.resize(faceCount_);
    for (uint32_t f = 0; f < faceCount_; ++f) {
        const Vec3 a = PointPosition(pointOf_[corners_[3 * f]]);
        const Vec3 b = PointPosition(pointOf_[corners_[3 * f + 1]]);
        const Vec3 c = PointPosition(pointOf_[corners_[3 * f + 2]]);
        const Vec3 n = Cross(b - a, c - a);
        normals_[f] = {n, n};
        const double length = Length(n);
        if (!(length > 0) || !std::isfinite(length)) {
            continue;
        }
        const double nx = n.x / length, ny = n.y / length, nz = n.z / length;
        const double d = -(nx * a.x + ny * a.y + nz * a.z);
        const double area = 0.5 * length;
        for (uint32_t k = 0; k < 3; ++k) {
            Quadric& q = quadrics_[pointOf_[corners_[3 * f + k]]];
            q.AddPlane(nx, ny, nz, d, area * double(in_.weights.position));
            q.area += area;
        }
    }
    touchedPass_.assign(pointCount_, 0);
    best_.assign(pointCount_, Candidate{0, 0, kNoNeighbour});
    stale_.assign(pointCount_, 1);
    mark_.assign(pointCount_, 0);
    tally_.resize(pointCount_);
    class_.resize(pointCount_);
    live_.resize(pointCount_);
    std::iota(live_.begin(), live_.end(), 0u);
    {
        Vec3 lo = positions_.empty() ? Vec3{} : positions_[0], hi = lo;
        for (const Vec3& p : positions_) {
            if (!IsFinite(p)) {
                continue;
            }
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        extent_ = std::max({double(hi.x - lo.x), double(hi.y - lo.y), double(hi.z - lo.z)});
    }
    CollectWeightedComponents();
    aliveFaces_ = faceCount_;
    aliveVertices_ = vertexCount_;
    out_.parent.assign(vertexCount_, kNeverRemoved);
    out_.vertexStep.assign(vertexCount_, kNeverRemoved);
    out_.faceStep.assign(faceCount_, kNeverRemoved);
}

Vec3 Simplifier::FaceNormal(uint32_t f, uint32_t movedPoint, Vec3 movedTo) const
{
    Vec3 p[3];
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t point = pointOf_[corners_[3 * f + k]];
        p[k] = point == movedPoint ? movedTo : PointPosition(point);
    }
    return Cross(p[1] - p[0], p[2] - p[0]);
}

void Simplifier::GatherEdges(uint32_t point)
{
    outgoing_.clear();
    incoming_.clear();
    fans_.ForEach(point, [&](uint32_t c) {
        const uint32_t f = c / 3, k = c % 3;
        const uint32_t wedge = corners_[c];
        const uint32_t next = corners_[3 * f + kNextCorner[k]];
        const uint32_t previous = corners_[3 * f + kPreviousCorner[k]];
        outgoing_.push_back({pointOf_[next], f, wedge, next});
        incoming_.push_back({pointOf_[previous], f, wedge, previous});
    });
}

bool Simplifier::SeamBetween(const FanEdge& in, const FanEdge& out) const
{
    return in.wedge != out.wedge || in.otherWedge != out.otherWedge ||
           in_.attributes[in.face] != in_.attributes[out.face];
}

PointClass Simplifier::Classify(uint32_t point)
{
    GatherEdges(point);
    PointClass result;
    uint32_t open = 0, seams = 0;
    bool manifold = true;
    auto note = [&](uint32_t& count, uint32_t end) {
        if (count < 2) {
            result.ends[count] = end;
        }
        ++count;
    };
    // The edges of the fan counted by the neighbour they lead to or come from: an outgoing
    // edge's twin is the incoming edge from its neighbour, and a second edge either way
    // makes the point non-manifold.
    if (++tallyStamp_ == 0) {
        std::fill(tally_.begin(), tally_.end(), EdgeTally{});
        tallyStamp_ = 1;
    }
    auto tally = [&](uint32_t neighbour) -> EdgeTally& {
        EdgeTally& t = tally_[neighbour];
        if (t.stamp != tallyStamp_) {
            t = {tallyStamp_, 0, 0, 0};
        }
        return t;
    };
    for (uint32_t j = 0; j < incoming_.size(); ++j) {
        EdgeTally& t = tally(incoming_[j].point);
        ++t.in;
        t.twin = j;
    }
    for (const FanEdge& out : outgoing_) {
        ++tally(out.point).out;
    }
    for (const FanEdge& out : outgoing_) {
        const EdgeTally& t = tally_[out.point];
        if (t.in > 1 || t.out > 1) {
            manifold = false;
        } else if (t.in == 0) {
            note(open, out.point);
        } else if (SeamBetween(incoming_[t.twin], out)) {
            note(seams, out.point);
        }
    }
    for (const FanEdge& in : incoming_) {
        if (tally_[in.point].out == 0) {
            note(open, in.point);
        }
    }
    if (!manifold) {
        result.kind = PointKind::kLocked;
    } else if (open == 0 && seams == 0) {
        result.kind = PointKind::kInterior;
    } else if (open == 2 && seams == 0) {
        result.kind = PointKind::kBorder;
    } else if (open == 0 && seams == 2) {
        result.kind = PointKind::kSeam;
    }
    return result;
}

void Simplifier::AddBoundaryPlanes()
{
    const double weight = double(in_.weights.boundary) * double(in_.weights.position);
    if (!(weight > 0)) {
        return;
    }
    for (uint32_t p = 0; p < pointCount_; ++p) {
        // An interior point has neither open nor seam edges.
        if (class_[p].kind == PointKind::kInterior) {
            continue;
        }
        GatherEdges(p);
        for (const FanEdge& out : outgoing_) {
            bool open = true, seam = false;
            for (const FanEdge& in : incoming_) {
                if (in.point != out.point) {
                    continue;
                }
                open = false;
                seam = SeamBetween(in, out);
            }
            if (!open && !seam) {
                continue;
            }
            // The plane through the edge, upright on its face, pulls both ends back to the edge.
            const Vec3 a = PointPosition(p), b = PointPosition(out.point);
            const Vec3 edge = b - a;
            const Vec3 n = Cross(edge, normals_[out.face].original);
            const double length = Length(n);
            if (!(length > 0) || !std::isfinite(length)) {
                continue;
            }
            const double nx = n.x / length, ny = n.y / length, nz = n.z / length;
            const double d = -(nx * a.x + ny * a.y + nz * a.z);
            // Weighted by the edge's length against the mesh's size, so that short borders hold
            // as firmly, relative to their faces, as long ones.
            const double w = (open ? kBorderPlaneWeight : kSeamPlaneWeight) * weight * Length(edge) * extent_;
            quadrics_[p].AddPlane(nx, ny, nz, d, w);
            quadrics_[out.point].AddPlane(nx, ny, nz, d, w);
        }
    }
}

void Simplifier::CollectWeightedComponents()
{
    for (const VertexComponent& c : in_.layout->components) {
        float weight = 0;
        if (c.toleranceSlot == kToleranceNormal) {
            weight = in_.weights.normal;
        }
        if (c.toleranceSlot == kToleranceDiffuse) {
            weight = in_.weights.diffuse;
        }
        if (c.toleranceSlot == kToleranceSpecular) {
            weight = in_.weights.specular;
        }
        if (c.toleranceSlot >= kToleranceTexcoord0 && c.toleranceSlot < kToleranceTexcoord0 + 8) {
            weight = in_.weights.texcoord[c.toleranceSlot - kToleranceTexcoord0];
        }
        if (weight > 0) {
            weighted_.push_back({c, double(weight)});
        }
    }
}

double Simplifier::AttributeDistance(uint32_t a, uint32_t b) const
{
    if (a == b) {
        return 0;
    }
    const uint8_t* va = in_.vertices.data + size_t(a) * in_.vertices.stride;
    const uint8_t* vb = in_.vertices.data + size_t(b) * in_.vertices.stride;
    double sum = 0;
    for (const WeightedComponent& w : weighted_) {
        const VertexComponent& c = w.component;
        double d2 = 0;
        for (uint32_t k = 0; k < c.count; ++k) {
            double x, y;
            if (c.kind == ComponentKind::kFloats) {
                float fx, fy;
                std::memcpy(&fx, va + c.offset + 4 * k, 4);
                std::memcpy(&fy, vb + c.offset + 4 * k, 4);
                x = fx;
                y = fy;
            } else {
                x = va[c.offset + k] / 255.0;
                y = vb[c.offset + k] / 255.0;
            }
            d2 += (x - y) * (x - y);
        }
        if (std::isfinite(d2)) {
            sum += w.weight * d2;
        }
    }
    return sum;
}

double Simplifier::CollapseCost(uint32_t point, uint32_t target, double attributes) const
{
    const Quadric& quadric = quadrics_[point];
    const Vec3 to = PointPosition(target);
    const Vec3 d = to - PointPosition(point);
    double cost = quadric.Error(to) + Dot(d, d) * attributes;
    // Per unit of the area the point stands for: a mean squared distance, comparable
    // between points of large and small faces, as the largest distance is.
    if (quadric.area > 0) {
        cost /= quadric.area;
    }
    return cost * pointWeight_[point];
}

bool Simplifier::BestCollapse(uint32_t point, Candidate* best)
{
    const PointClass& pointClass = class_[point];
    if (pointClass.kind == PointKind::kLocked) {
        return false;
    }
    double bestCost = INFINITY;
    uint32_t bestTarget = kNoNeighbour;
    auto consider = [&](uint32_t target, double attributes) {
        const double cost = CollapseCost(point, target, attributes);
        if (cost < bestCost) {
            bestCost = cost;
            bestTarget = target;
        }
    };
    const bool interior = pointClass.kind == PointKind::kInterior;
    if (weighted_.empty()) {
        // Only the two points decide the cost: an interior point tries each neighbour once
        // (the end of each of its outgoing edges), a border or seam point its two
        // neighbours along the border or seam.
        if (interior) {
            fans_.ForEach(point, [&](uint32_t c) { consider(pointOf_[corners_[c - c % 3 + kNextCorner[c % 3]]], 0); });
        } else {
            for (uint32_t end : pointClass.ends) {
                consider(end, 0);
            }
        }
    } else {
        // Attribute costs depend on the vertices of each edge: every edge is tried.
        GatherEdges(point);
        double fanArea = 0;
        for (const FanEdge& e : outgoing_) {
            fanArea += 0.5 * Length(normals_[e.face].original);
        }
        auto considerEdge = [&](const FanEdge& e) {
            if (interior || e.point == pointClass.ends[0] || e.point == pointClass.ends[1]) {
                consider(e.point, fanArea * AttributeDistance(e.wedge, e.otherWedge));
            }
        };
        for (const FanEdge& e : outgoing_) {
            considerEdge(e);
        }
        if (pointClass.kind == PointKind::kBorder) {
            for (const FanEdge& e : incoming_) {
                considerEdge(e);
            }
        }
    }
    if (bestTarget == kNoNeighbour || !std::isfinite(bestCost)) {
        return false;
    }
    *best = {float(bestCost), point, bestTarget};
    return true;
}

uint32_t Simplifier::NextStamp()
{
    if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

bool Simplifier::Collapse(uint32_t from, uint32_t to)
{
    if (touchedPass_[from] == pass_ || touchedPass_[to] == pass_) {
        return false;
    }
    // The wedges of `from` and what each becomes, found in the faces that the edge removes.
    struct WedgeMove {
        uint32_t from, to;
    };
    WedgeMove moves[8];
    uint32_t moveCount = 0;
    uint32_t removed[8], farCorner[8];
    uint32_t removedCount = 0;
    bool possible = true;
    neighbours_.clear();
    fromCorners_.clear();
    // What a collapse reads lies scattered over the mesh: asked for early, the reads of the
    // quadrics and of the normals of the moved faces overlap the walk along the fan.
    __builtin_prefetch(&quadrics_[from]);
    __builtin_prefetch(&quadrics_[to]);
    fans_.ForEach(from, [&](uint32_t c) {
        fromCorners_.push_back(c);
        const uint32_t f = c / 3;
        __builtin_prefetch(&normals_[f]);
        uint32_t wedgeTo = kNoNeighbour, far = kNoNeighbour;
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t v = corners_[3 * f + k];
            const uint32_t p = pointOf_[v];
            if (p == to) {
                wedgeTo = v;
            } else if (p != from) {
                far = p;
            }
            if (p != from) {
                neighbours_.push_back(p);
            }
        }
        if (wedgeTo == kNoNeighbour || !possible) {
            return;
        }
        if (removedCount == 8) {
            possible = false;
            return;
        }
        farCorner[removedCount] = far;
        removed[removedCount++] = f;
        const uint32_t wedgeFrom = corners_[c];
        for (uint32_t m = 0; m < moveCount; ++m) {
            if (moves[m].from != wedgeFrom) {
                continue;
            }
            possible &= moves[m].to == wedgeTo; // else one wedge would split over two
            return;
        }
        if (moveCount == 8) {
            possible = false;
            return;
        }
        moves[moveCount++] = {wedgeFrom, wedgeTo};
    });
    if (!possible || removedCount == 0) {
        return false;
    }
    auto movedWedge = [&](uint32_t wedge) {
        for (uint32_t m = 0; m < moveCount; ++m) {
            if (moves[m].from == wedge) {
                return moves[m].to;
            }
        }
        return kNoNeighbour;
    };
    // Every face that stays must have its wedge of `from` moved, and must not turn over.
    const Vec3 target = PointPosition(to);
    movedNormals_.resize(fromCorners_.size());
    for (size_t i = 0; i < fromCorners_.size(); ++i) {
        const uint32_t c = fromCorners_[i], f = c / 3;
        if (std::find(removed, removed + removedCount, f) != removed + removedCount) {
            continue;
        }
        if (movedWedge(corners_[c]) == kNoNeighbour) {
            return false;
        }
        const Vec3 before = normals_[f].now, original = normals_[f].original;
        const Vec3 after = movedNormals_[i] = FaceNormal(f, from, target);
        if (Dot(before, before) > 0 &&
            Dot(before, after) <= kMinTurnCosine * std::sqrt(double(Dot(before, before)) * Dot(after, after))) {
            return false;
        }
        if (Dot(original, after) <= 0 && Dot(original, original) > 0) {
            return false;
        }
        if (!(Dot(after, after) > 0)) {
            return false;
        }
    }
    if (aliveFaces_ - removedCount < in_.minFaces) {
        return false;
    }
    if (aliveVertices_ - moveCount < in_.minVertices) {
        return false;
    }
    // Link condition: the only neighbours `from` and `to` share are the far corners of the
    // removed faces, else the collapse would pinch the surface.
    const uint32_t linkStamp = NextStamp();
    for (uint32_t p : neighbours_) {
        mark_[p] = linkStamp;
    }
    uint32_t shared = 0;
    fans_.ForEach(to, [&](uint32_t c) {
        const uint32_t f = c / 3;
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t p = pointOf_[corners_[3 * f + k]];
            if (p == to || p == from || mark_[p] != linkStamp) {
                continue;
            }
            ++shared;
            mark_[p] = 0; // counted once
        }
    });
    uint32_t farCount = 0;
    for (uint32_t r = 0; r < removedCount; ++r) {
        farCount += std::find(farCorner, farCorner + r, farCorner[r]) == farCorner + r;
    }
    if (shared != farCount) {
        return false;
    }

    for (uint32_t m = 0; m < moveCount; ++m) {
        out_.parent[moves[m].from] = moves[m].to;
        out_.vertexStep[moves[m].from] = step_;
    }
    for (uint32_t r = 0; r < removedCount; ++r) {
        fans_.RemoveFace(removed[r]);
        out_.faceStep[removed[r]] = step_;
        --cornerCount_[farCorner[r]];
    }
    for (size_t i = 0; i < fromCorners_.size(); ++i) {
        const uint32_t c = fromCorners_[i];
        if (fans_.FaceAlive(c / 3)) {
            corners_[c] = movedWedge(corners_[c]);
            normals_[c / 3].now = movedNormals_[i];
        }
    }
    fans_.Merge(from, to);
    cornerCount_[to] += cornerCount_[from] - 2 * removedCount;
    cornerCount_[from] = 0;
    best_[from].to = kNoNeighbour;
    quadrics_[to].Add(quadrics_[from]);
    pointWeight_[to] = std::max(pointWeight_[to], pointWeight_[from]);
    touchedPass_[from] = touchedPass_[to] = pass_;
    aliveFaces_ -= removedCount;
    aliveVertices_ -= moveCount;
    ++step_;
    // The points of the moved fan lost `from` as a neighbour and gained `to`, and `to` has a
    // new quadric. An interior point stays interior: its faces share one wedge and one
    // attribute id, so the edges that a collapse joins at it match; when only the two points
    // decide a cost, its best collapse is the old one or the one onto `to`, unless the old
    // one led to `from`. Border, seam and locked points are classified again.
    const uint32_t neighbourStamp = NextStamp();
    for (uint32_t p : neighbours_) {
        if (mark_[p] == neighbourStamp) {
            continue;
        }
        mark_[p] = neighbourStamp;
        if (class_[p].kind != PointKind::kInterior) {
            class_[p] = Classify(p);
            stale_[p] = 1;
            continue;
        }
        Candidate& best = best_[p];
        if (p == to || stale_[p] || !weighted_.empty() || best.to == kNoNeighbour || best.to == from) {
            stale_[p] = 1;
            continue;
        }
        const float cost = float(CollapseCost(p, to, 0));
        if (cost < best.cost) {
            best = {cost, p, to};
        }
    }
    return true;
}

CollapseSequence Simplifier::Run()
{
    for (uint32_t p = 0; p < pointCount_; ++p) {
        class_[p] = Classify(p);
    }
    AddBoundaryPlanes();
    std::vector<Candidate> candidates;
    uint32_t performedSinceRetry = 0;
    while (aliveFaces_ > in_.minFaces && aliveVertices_ > in_.minVertices) {
        ++pass_;
        candidates.clear();
        size_t kept = 0;
        for (uint32_t p : live_) {
            if (cornerCount_[p] == 0) {
                continue; // collapsed, or left without faces
            }
            live_[kept++] = p;
            if (stale_[p]) {
                stale_[p] = 0;
                if (!BestCollapse(p, &best_[p])) {
                    best_[p].to = kNoNeighbour;
                }
            }
            if (best_[p].to != kNoNeighbour) {
                candidates.push_back(best_[p]);
            }
        }
        live_.resize(kept);
        if (candidates.empty()) {
            break;
        }
        auto cheaper = [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; };
        // A pass takes collapses up to 1.5 times the cost at the 40% quantile of the candidates;
        // only those are sorted, the rest only when none of them can be made.
        const auto quantile = candidates.begin() + std::ptrdiff_t(double(candidates.size()) * kPassQuantile);
        std::nth_element(candidates.begin(), quantile, candidates.end(), cheaper);
        const float limit = kPassCostFactor * quantile->cost;
        const auto within =
            std::partition(quantile, candidates.end(), [&](const Candidate& c) { return c.cost <= limit; });
        std::sort(candidates.begin(), within, cheaper);
        uint32_t performed = 0;
        auto perform = [&](auto first, auto last, bool firstOnly) {
            for (auto c = first; c != last; ++c) {
                if (aliveFaces_ <= in_.minFaces || aliveVertices_ <= in_.minVertices) {
                    return;
                }
                if (touchedPass_[c->from] == pass_ || touchedPass_[c->to] == pass_) {
                    continue;
                }
                if (Collapse(c->from, c->to)) {
                    ++performed;
                    if (firstOnly) {
                        return;
                    }
                } else if (Candidate& best = best_[c->from]; best.to == c->to && best.cost == c->cost) {
                    // Refused collapses are not offered again until the point's fan changes or
                    // the passes run out of collapses. (A point whose best collapse changed
                    // during the pass keeps the new one.)
                    best.to = kNoNeighbour;
                    refused_.push_back(c->from);
                }
            }
        };
        perform(candidates.begin(), within, false);
        if (performed == 0) {
            std::sort(within, candidates.end(), cheaper);
            perform(within, candidates.end(), true);
        }
        performedSinceRetry += performed;
        if (performed == 0) {
            if (performedSinceRetry == 0 || refused_.empty()) {
                break;
            }
            // Collapses elsewhere may have made refused ones possible: offer them all once more.
            for (uint32_t p : refused_) {
                stale_[p] = 1;
            }
            refused_.clear();
            performedSinceRetry = 0;
        }
    }
    out_.stepCount = step_;
    return std::move(out_);
}

} // namespace

CollapseSequence Simplify(const SimplifyInput& input)
{
    if (input.triangles.count == 0) {
        CollapseSequence none;
        none.parent.assign(input.vertices.count, kNeverRemoved);
        none.vertexStep.assign(input.vertices.count, kNeverRemoved);
        return none;
    }
    return Simplifier(input).Run();
}

} // namespace corvane::mesh
