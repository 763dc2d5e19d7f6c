// Mesh validation: each check runs over the whole mesh and reports once per kind.
#include "platform/d3dx9/mesh/validate.h"

#include <numeric>
#include <utility>
#include <vector>

#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/topology.h"

namespace corvane::mesh {

// An empty triangle list passes. The other checks use these indices to read positions and point
// representatives without testing them again, so this one has to pass first.
bool IndicesInRange(const TriangleArray& triangles, uint32_t vertexCount)
{
    // Widened before the multiplication, so that a large face count does not wrap in 32 bits.
    const size_t n = size_t(triangles.count) * 3;
    for (size_t i = 0; i < n; ++i) {
        if (triangles.indices[i] >= vertexCount) {
            return false;
        }
    }
    return true;
}

namespace {

// A link from f to g passes when any of g's three entries names f; which edge it sits on is not
// compared. If entry 1 of face 0 is 1, one of entries 3, 4 and 5 must be 0.
bool AdjacencyConsistent(const TriangleArray& triangles, const uint32_t* adjacency)
{
    for (uint32_t f = 0; f < triangles.count; ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            const uint32_t g = adjacency[3 * f + e];
            if (g == kNoNeighbour) {
                continue;
            }
            // The range test guards the read of g's entries below. A face linked to itself needs
            // its own test, since it would find its own number there and pass.
            if (g >= triangles.count || g == f) {
                return false;
            }
            const uint32_t* back = adjacency + 3 * size_t(g);
            if (back[0] != f && back[1] != f && back[2] != f) {
                return false;
            }
        }
    }
    return true;
}

// Positions are reached through the indices, so a vertex that no face uses may hold a non-finite
// position.
bool PositionsFinite(const VertexArray& vertices, const TriangleArray& triangles)
{
    for (size_t i = 0; i < size_t(triangles.count) * 3; ++i) {
        if (!IsFinite(vertices.Position(triangles.indices[i]))) {
            return false;
        }
    }
    return true;
}

std::vector<uint32_t> PointReps(const TriangleArray& triangles, uint32_t vertexCount, const uint32_t* adjacency)
{
    if (adjacency) {
        return PointRepsFromAdjacency(triangles, vertexCount, adjacency);
    }
    // Without links each vertex is its own point, even where two share a position.
    std::vector<uint32_t> reps(vertexCount);
    std::iota(reps.begin(), reps.end(), 0u);
    return reps;
}

// Compares points, not indices: a face 4, 5, 6 is degenerate when the representative of 5 is 4.
bool AnyDegenerate(const TriangleArray& triangles, const std::vector<uint32_t>& reps)
{
    for (uint32_t f = 0; f < triangles.count; ++f) {
        if (IsDegenerate(triangles.indices + 3 * f, reps)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool CanSimplify(const VertexArray& vertices, const TriangleArray& triangles, const uint32_t* adjacency,
                 std::vector<uint32_t>* points)
{
    if (!IndicesInRange(triangles, vertices.count) || !PositionsFinite(vertices, triangles)) {
        return false;
    }
    // Checked before the points are derived from these same links.
    if (adjacency && !AdjacencyConsistent(triangles, adjacency)) {
        return false;
    }
    std::vector<uint32_t> reps = PointReps(triangles, vertices.count, adjacency);
    if (AnyDegenerate(triangles, reps)) {
        return false;
    }
    // Reached only on success, so a refused mesh leaves the caller's vector as it was.
    if (points) {
        *points = std::move(reps);
    }
    return true;
}

std::string DescribeMeshProblems(const VertexArray& vertices, const TriangleArray& triangles, const uint32_t* adjacency)
{
    if (!IndicesInRange(triangles, vertices.count)) {
        return "Face index beyond the vertex count.\n";
    }
    std::string problems;
    // Noted without returning, because the checks below work on indices and links and read no
    // positions.
    if (!PositionsFinite(vertices, triangles)) {
        problems += "Vertex position is not a finite number.\n";
    }
    if (adjacency && !AdjacencyConsistent(triangles, adjacency)) {
        // Nothing that follows can trust the links.
        return problems + "Adjacency names a missing face or a face that does not name it back.\n";
    }
    const std::vector<uint32_t> reps = PointReps(triangles, vertices.count, adjacency);
    if (AnyDegenerate(triangles, reps)) {
        problems += "Face uses one point twice (degenerate face).\n";
    }
    bool duplicate = false, backFacing = false;
    // Flags gather the results, so many repeats still give one line per kind. After face 0, 1, 2,
    // a face 1, 2, 0 sets duplicate and 0, 2, 1 sets backFacing.
    for (FaceRepeat r : FindRepeatedFaces(triangles, reps)) {
        duplicate |= r == FaceRepeat::kDuplicate;
        backFacing |= r == FaceRepeat::kBackFacing;
    }
    if (duplicate) {
        problems += "Face repeats another face (duplicate face).\n";
    }
    if (backFacing) {
        problems += "Face is the back of another face (back-facing pair).\n";
    }
    if (adjacency) {
        for (uint32_t fan : NumberFans(triangles, reps, adjacency)) {
            if (fan != 0) {
                problems += "Point joins separate fans of faces (bowtie).\n";
                break;
            }
        }
    }
    return problems;
}

} // namespace corvane::mesh
