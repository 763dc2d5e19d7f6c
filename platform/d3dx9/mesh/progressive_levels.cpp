// Level bookkeeping: a level is a number of collapse steps applied; moving to any level
// in either direction rebuilds its faces from the full mesh in linear time.
#include "platform/d3dx9/mesh/progressive_levels.h"

#include <algorithm>
#include <numeric>

namespace corvane::mesh {

ProgressiveLevels::ProgressiveLevels(const CollapseSequence& sequence, uint32_t vertexCount, uint32_t faceCount)
    : faceStep_(sequence.faceStep)
{
    // Vertices that stay first, then by descending step, each group in vertex order: a
    // counting sort over rank 0 (stays) and stepCount - step (removed at step).
    auto rank = [&](uint32_t v) {
        const uint32_t step = sequence.vertexStep[v];
        return step == kNeverRemoved ? 0u : sequence.stepCount - step;
    };
    std::vector<uint32_t> slot(size_t(sequence.stepCount) + 2, 0);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        ++slot[rank(v) + 1];
    }
    std::partial_sum(slot.begin(), slot.end(), slot.begin());
    vertexOrder_.resize(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        vertexOrder_[slot[rank(v)]++] = v;
    }
    std::vector<uint32_t> newIndex(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        newIndex[vertexOrder_[i]] = i;
    }
    parent_.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const uint32_t p = sequence.parent[vertexOrder_[i]];
        parent_[i] = p == kNeverRemoved ? i : newIndex[p];
    }
    // Counts after each number of steps.
    std::vector<uint32_t> facesRemoved(size_t(sequence.stepCount) + 1, 0), verticesRemoved(facesRemoved);
    for (uint32_t f = 0; f < faceCount; ++f) {
        if (faceStep_[f] != kNeverRemoved) {
            ++facesRemoved[faceStep_[f] + 1];
        }
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (sequence.vertexStep[v] != kNeverRemoved) {
            ++verticesRemoved[sequence.vertexStep[v] + 1];
        }
    }
    facesAt_.resize(facesRemoved.size());
    verticesAt_.resize(facesRemoved.size());
    uint32_t faces = faceCount, vertices = vertexCount;
    for (size_t s = 0; s < facesRemoved.size(); ++s) {
        faces -= facesRemoved[s];
        vertices -= verticesRemoved[s];
        facesAt_[s] = faces;
        verticesAt_[s] = vertices;
    }
}

uint32_t ProgressiveLevels::LevelForFaces(uint32_t faces) const
{
    // facesAt_ falls with the level: the first level at or below the count.
    auto it = std::lower_bound(facesAt_.begin(), facesAt_.end(), faces, std::greater<uint32_t>());
    return it == facesAt_.end() ? LevelCount() - 1 : uint32_t(it - facesAt_.begin());
}

uint32_t ProgressiveLevels::LevelForVertices(uint32_t vertices) const
{
    auto it = std::lower_bound(verticesAt_.begin(), verticesAt_.end(), vertices, std::greater<uint32_t>());
    return it == verticesAt_.end() ? LevelCount() - 1 : uint32_t(it - verticesAt_.begin());
}

void ProgressiveLevels::IndicesAt(uint32_t level, const uint32_t* fullIndices, uint32_t* out) const
{
    const uint32_t kept = verticesAt_[level];
    if (kept == parent_.size()) {
        std::copy_n(fullIndices, faceStep_.size() * 3, out);
        return;
    }
    // Parents have lower numbers than their children, so one ascending sweep resolves all.
    std::vector<uint32_t> resolved(parent_.size());
    for (uint32_t v = 0; v < resolved.size(); ++v) {
        resolved[v] = v < kept ? v : resolved[parent_[v]];
    }
    for (size_t i = 0; i < faceStep_.size() * 3; ++i) {
        out[i] = resolved[fullIndices[i]];
    }
}

} // namespace corvane::mesh
