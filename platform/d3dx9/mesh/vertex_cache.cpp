// Vertex-cache and fetch ordering over meshoptimizer.
#include "platform/d3dx9/mesh/vertex_cache.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <numeric>

namespace corvane::mesh {

namespace {

// The FIFO post-transform cache the face order is made for, as on Direct3D 9 hardware.
constexpr unsigned kCacheSize = 16;

} // namespace

std::vector<uint32_t> FaceOrder(const TriangleArray& triangles, const uint32_t* attributes, uint32_t vertexCount,
                                bool forCache)
{
    std::vector<uint32_t> order(triangles.count);
    std::iota(order.begin(), order.end(), 0u);
    if (!std::is_sorted(attributes, attributes + triangles.count)) {
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return attributes[a] < attributes[b]; });
    }
    if (!forCache) {
        return order;
    }
    // Each run of one attribute id is ordered on its own, over a numbering of its own
    // vertices, so that many runs cost no more than one.
    std::vector<uint32_t> localOf(vertexCount, kNoNeighbour), globalOf, runIndices, optimized, start, byFirst, newRun;
    for (size_t first = 0; first < order.size();) {
        size_t last = first + 1;
        while (last < order.size() && attributes[order[last]] == attributes[order[first]]) {
            ++last;
        }
        const size_t runFaces = last - first;
        runIndices.resize(runFaces * 3);
        globalOf.clear();
        for (size_t i = 0; i < runFaces; ++i) {
            for (uint32_t k = 0; k < 3; ++k) {
                const uint32_t v = triangles.indices[3 * size_t(order[first + i]) + k];
                if (localOf[v] == kNoNeighbour) {
                    localOf[v] = uint32_t(globalOf.size());
                    globalOf.push_back(v);
                }
                runIndices[3 * i + k] = localOf[v];
            }
        }
        for (uint32_t v : globalOf) {
            localOf[v] = kNoNeighbour;
        }
        const uint32_t runVertices = uint32_t(globalOf.size());
        optimized.resize(runIndices.size());
        meshopt_optimizeVertexCacheFifo(optimized.data(), runIndices.data(), runIndices.size(), runVertices,
                                        kCacheSize);
        // meshoptimizer returns the faces' indices unchanged but reordered: find each output
        // face among the run's faces of its first vertex (faces with equal indices are
        // interchangeable, so each is taken once).
        start.assign(size_t(runVertices) + 1, 0);
        for (size_t f = 0; f < runFaces; ++f) {
            ++start[runIndices[3 * f] + 1];
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        byFirst.resize(runFaces);
        for (size_t f = 0; f < runFaces; ++f) {
            byFirst[start[runIndices[3 * f]]++] = uint32_t(f);
        }
        // start[v] now ends the faces of v; they begin where those of v - 1 end.
        newRun.resize(runFaces);
        for (size_t i = 0; i < runFaces; ++i) {
            const uint32_t* wanted = &optimized[3 * i];
            for (uint32_t k = wanted[0] == 0 ? 0 : start[wanted[0] - 1]; k < start[wanted[0]]; ++k) {
                const uint32_t f = byFirst[k];
                if (f == kNoNeighbour || runIndices[3 * f + 1] != wanted[1] || runIndices[3 * f + 2] != wanted[2]) {
                    continue;
                }
                newRun[i] = order[first + f];
                byFirst[k] = kNoNeighbour;
                break;
            }
        }
        std::copy(newRun.begin(), newRun.end(), order.begin() + first);
        first = last;
    }
    return order;
}

std::vector<uint32_t> VertexOrderOfFirstUse(const TriangleArray& triangles, uint32_t vertexCount, bool dropUnused)
{
    std::vector<uint32_t> newIndex(vertexCount, kNoNeighbour);
    std::vector<uint32_t> order;
    order.reserve(vertexCount);
    for (size_t i = 0; i < size_t(triangles.count) * 3; ++i) {
        const uint32_t v = triangles.indices[i];
        if (newIndex[v] != kNoNeighbour) {
            continue;
        }
        newIndex[v] = uint32_t(order.size());
        order.push_back(v);
    }
    if (!dropUnused) {
        for (uint32_t v = 0; v < vertexCount; ++v) {
            if (newIndex[v] == kNoNeighbour) {
                order.push_back(v);
            }
        }
    }
    return order;
}

double AverageCacheMissRatio(const TriangleArray& triangles, uint32_t vertexCount, uint32_t cacheSize)
{
    if (triangles.count == 0 || cacheSize == 0) {
        return triangles.count ? 3.0 : 0.0;
    }
    // A FIFO cache: a miss pushes the vertex in and the oldest entry out.
    std::vector<uint64_t> enteredAt(vertexCount, 0); // 0: never in the cache
    uint64_t clock = 0, misses = 0;
    for (size_t i = 0; i < size_t(triangles.count) * 3; ++i) {
        const uint32_t v = triangles.indices[i];
        if (enteredAt[v] == 0 || clock - enteredAt[v] >= cacheSize) {
            ++clock;
            enteredAt[v] = clock;
            ++misses;
        }
    }
    return double(misses) / double(triangles.count);
}

} // namespace corvane::mesh
