// Cleaning: face filtering, then vertex splits for back-facing pairs and bowties, each
// followed by fresh adjacency over the split points.
#include "platform/d3dx9/mesh/clean.h"

#include <numeric>
#include <unordered_map>

#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/topology.h"

namespace corvane::mesh {

namespace {

// Vertices and their points while splits append copies.
struct SplitState {
    std::vector<uint32_t> source; // vertex -> original vertex
    std::vector<uint32_t> reps;   // vertex -> point representative

    // Appends to both arrays together so that they stay indexed by the same vertex number. A
    // caller starting a new point learns that number only from the return value, so it passes 0
    // and sets the representative afterwards.
    uint32_t Copy(uint32_t vertex, uint32_t rep)
    {
        // Taking the source's own entry means a copy of a copy still names the original vertex.
        source.push_back(source[vertex]);
        reps.push_back(rep);
        return uint32_t(source.size() - 1);
    }
};

void Relink(CleanedMesh& out, const SplitState& state)
{
    // The array needs its full size first, because the matching writes three entries per face
    // through a bare pointer.
    out.adjacency.assign(out.indices.size(), kNoNeighbour);
    AdjacencyFromPointReps({out.indices.data(), uint32_t(out.faceSource.size())}, state.reps, out.adjacency.data());
}

} // namespace

CleanedMesh CleanTriangles(const TriangleArray& triangles, uint32_t vertexCount, const uint32_t* adjacency,
                           const CleanOptions& options)
{
    SplitState state;
    state.source.resize(vertexCount);
    std::iota(state.source.begin(), state.source.end(), 0u);
    if (adjacency) {
        state.reps = PointRepsFromAdjacency(triangles, vertexCount, adjacency);
    } else {
        // Without adjacency each vertex is a point of its own.
        state.reps = state.source;
    }

    CleanedMesh out;
    const std::vector<FaceRepeat> repeats = FindRepeatedFaces(triangles, state.reps);
    std::vector<bool> back;
    for (uint32_t f = 0; f < triangles.count; ++f) {
        const uint32_t* face = triangles.indices + 3 * f;
        if (IsDegenerate(face, state.reps) || repeats[f] == FaceRepeat::kDuplicate) {
            continue;
        }
        out.faceSource.push_back(f);
        out.indices.insert(out.indices.end(), face, face + 3);
        // back is indexed by new face number, repeats by old. If face 1 of 0, 1, 2 is dropped,
        // back[1] describes old face 2.
        back.push_back(repeats[f] == FaceRepeat::kBackFacing);
    }
    const uint32_t faces = uint32_t(out.faceSource.size());

    if (options.splitBackFacing) {
        // One copy per vertex for all back faces, so the back sheet stays connected in itself;
        // copies of one point share a new point of their own.
        std::unordered_map<uint32_t, uint32_t> copyOf, repOfPoint;
        for (uint32_t f = 0; f < faces; ++f) {
            if (!back[f]) {
                continue;
            }
            for (uint32_t k = 0; k < 3; ++k) {
                // This reference stays valid while copies are made, since they grow only the
                // arrays in state.
                uint32_t& index = out.indices[3 * f + k];
                auto found = copyOf.find(index);
                if (found == copyOf.end()) {
                    const uint32_t rep = state.reps[index];
                    auto point = repOfPoint.find(rep);
                    // With 10 vertices, let back faces use vertices 4 and 7, both of point 4.
                    // Vertex 4 is copied as 10, which becomes its own representative; vertex 7 is
                    // then copied as 11 with representative 10, so the seam between them stays
                    // joined.
                    const uint32_t copy = state.Copy(index, point == repOfPoint.end() ? 0 : point->second);
                    if (point == repOfPoint.end()) {
                        state.reps[copy] = copy;
                        repOfPoint.emplace(rep, copy);
                    }
                    found = copyOf.emplace(index, copy).first;
                }
                index = found->second;
            }
        }
    }
    // Needed even when nothing was split: dropping faces renumbers the rest, and the fans below
    // are walked over these links.
    Relink(out, state);

    if (options.splitBowties) {
        // Fans are numbered from 0 at each point, once, before any corner moves. Fan 0 keeps its
        // vertices, so a point with a single fan is left alone.
        const std::vector<uint32_t> fans = NumberFans({out.indices.data(), faces}, state.reps, out.adjacency.data());
        // Corners of fan 1 and above move to copies, one copy per (point, fan, vertex).
        struct Key {
            uint32_t vertex, fan;
            bool operator==(const Key&) const = default;
        };
        struct KeyHash {
            size_t operator()(const Key& k) const { return (size_t(k.vertex) << 32) ^ k.fan; }
        };
        std::unordered_map<Key, uint32_t, KeyHash> copyOf;
        std::unordered_map<Key, uint32_t, KeyHash> repOfFan; // (point, fan) -> new point
        bool split = false;
        for (size_t c = 0; c < out.indices.size(); ++c) {
            if (fans[c] == 0) {
                continue;
            }
            split = true;
            uint32_t& index = out.indices[c];
            const Key key{index, fans[c]};
            auto found = copyOf.find(key);
            if (found == copyOf.end()) {
                // Here the vertex field of the key holds a point, so that different vertices of
                // one fan find the same new point.
                const Key pointKey{state.reps[index], fans[c]};
                auto point = repOfFan.find(pointKey);
                const uint32_t copy = state.Copy(index, 0);
                if (point == repOfFan.end()) {
                    state.reps[copy] = copy;
                    repOfFan.emplace(pointKey, copy);
                } else {
                    // A later vertex of the same fan joins the point its first copy started, which
                    // keeps the fan's faces linked across a seam.
                    state.reps[copy] = point->second;
                }
                found = copyOf.emplace(key, copy).first;
            }
            index = found->second;
        }
        // Without a split the points are unchanged and the links made above still hold.
        if (split) {
            Relink(out, state);
        }
    }
    // The first vertexCount entries still map each vertex to itself, including vertices no
    // remaining face uses; copies follow in the order they were made.
    out.vertexSource = std::move(state.source);
    return out;
}

} // namespace corvane::mesh
