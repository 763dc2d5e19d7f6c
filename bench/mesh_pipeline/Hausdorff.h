// Symmetric Hausdorff distance between two triangle meshes, estimated by sampling: every
// vertex and a fixed number of area-weighted random surface points of each mesh are
// measured exactly against the other mesh's triangles (found through a uniform grid).
#pragma once

#include <cstdint>
#include <vector>

namespace corvane::bench {

struct TriangleSoup {
    std::vector<float> positions; // three floats a vertex
    std::vector<uint32_t> indices;
};

// max(d(a -> b), d(b -> a)) with samplesPerMesh random points on each surface.
double HausdorffDistance(const TriangleSoup& a, const TriangleSoup& b, uint32_t samplesPerMesh);

// Length of the diagonal of the bounding box of the mesh's vertices.
double BoundingBoxDiagonal(const TriangleSoup& mesh);

} // namespace corvane::bench
