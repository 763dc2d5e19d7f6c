// Fans around points, found by walking adjacency links between the faces of each point.
#include <numeric>

#include "platform/d3dx9/mesh/topology.h"

namespace corvane::mesh {

std::vector<uint32_t> NumberFans(const TriangleArray& triangles, const std::vector<uint32_t>& pointReps,
                                 const uint32_t* adjacency)
{
    const uint32_t faces = triangles.count;
    const uint32_t* idx = triangles.indices;
    const size_t corners = size_t(faces) * 3;
    std::vector<uint32_t> fan(corners, kNoNeighbour);

    // Corners grouped by point (counting sort), in face order within each point.
    const size_t points = pointReps.size();
    std::vector<uint32_t> start(points + 1, 0);
    for (size_t c = 0; c < corners; ++c) {
        ++start[pointReps[idx[c]] + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<uint32_t> byPoint(corners);
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t c = 0; c < corners; ++c) {
            byPoint[fill[pointReps[idx[c]]]++] = uint32_t(c);
        }
    }

    // The corner of face g at point p, or kNoNeighbour.
    auto cornerAt = [&](uint32_t g, uint32_t p) {
        for (uint32_t k = 0; k < 3; ++k) {
            if (pointReps[idx[3 * g + k]] == p) {
                return 3 * g + k;
            }
        }
        return kNoNeighbour;
    };

    std::vector<uint32_t> stack;
    for (size_t p = 0; p < points; ++p) {
        uint32_t nextFan = 0;
        for (uint32_t i = start[p]; i < start[p + 1]; ++i) {
            const uint32_t seed = byPoint[i];
            if (fan[seed] != kNoNeighbour) {
                continue;
            }
            const uint32_t number = nextFan++;
            fan[seed] = number;
            stack.assign(1, seed);
            while (!stack.empty()) {
                const uint32_t corner = stack.back();
                stack.pop_back();
                const uint32_t f = corner / 3, k = corner % 3;
                // The two edges at this corner: k -> k + 1 and k - 1 -> k.
                const uint32_t edges[2] = {3 * f + k, 3 * f + (k + 2) % 3};
                for (uint32_t e : edges) {
                    const uint32_t g = adjacency ? adjacency[e] : kNoNeighbour;
                    if (g >= faces) {
                        continue;
                    }
                    const uint32_t other = cornerAt(g, uint32_t(p));
                    if (other == kNoNeighbour || fan[other] != kNoNeighbour) {
                        continue;
                    }
                    fan[other] = number;
                    stack.push_back(other);
                }
            }
        }
    }
    return fan;
}

} // namespace corvane::mesh
