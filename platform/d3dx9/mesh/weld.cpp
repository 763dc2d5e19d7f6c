// Welding by exact positions first: vertices of one position form a group, the groups
// within the tolerance of each group are found once (by cell hashing), and each vertex
// compares its components only with the kept vertices of those groups.
#include "platform/d3dx9/mesh/weld.h"

#include <cmath>
#include <optional>

#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/position_grid.h"

namespace corvane::mesh {

namespace {

bool ComponentsMatch(const uint8_t* a, const uint8_t* b, const VertexLayout& layout, const WeldOptions& options)
{
    // The position was compared by the grid; the rest is compared here.
    for (size_t i = 1; i < layout.components.size(); ++i) {
        const VertexComponent& c = layout.components[i];
        const float tolerance = options.tolerances[c.toleranceSlot];
        const uint8_t* pa = a + c.offset;
        const uint8_t* pb = b + c.offset;
        switch (c.kind) {
        case ComponentKind::kFloats:
            for (uint32_t k = 0; k < c.count; ++k) {
                float x, y;
                std::memcpy(&x, pa + 4 * k, 4);
                std::memcpy(&y, pb + 4 * k, 4);
                if (!(std::fabs(x - y) <= tolerance)) {
                    return false;
                }
            }
            break;
        case ComponentKind::kColor:
            for (uint32_t k = 0; k < 4; ++k) {
                if (!(std::fabs(float(pa[k]) - float(pb[k])) / 255.0f <= tolerance)) {
                    return false;
                }
            }
            break;
        case ComponentKind::kBytes:
            if (std::memcmp(pa, pb, 4) != 0) {
                return false;
            }
            break;
        }
    }
    return true;
}

// Positions with a fourth coordinate (RHW, W) compare it too.
bool FourthCoordinateMatches(const uint8_t* a, const uint8_t* b, const VertexLayout& layout, float tolerance)
{
    if (layout.components[0].count < 4) {
        return true;
    }
    float x, y;
    std::memcpy(&x, a + 12, 4);
    std::memcpy(&y, b + 12, 4);
    return std::fabs(x - y) <= tolerance;
}

} // namespace

std::vector<uint32_t> WeldMap(const VertexArray& vertices, const VertexLayout& layout, const WeldOptions& options)
{
    const uint32_t count = vertices.count;
    const float positionTolerance = options.tolerances[kTolerancePosition];
    // Groups of one exact position, each named by its first vertex.
    const std::vector<uint32_t> group = PointRepsByPosition(vertices, 0.0f);
    // The groups within the tolerance of each group, itself among them.
    std::vector<uint32_t> nearBegin(size_t(count) + 1, 0), near;
    {
        std::optional<PositionGrid> grid;
        if (positionTolerance > 0) {
            uint32_t firsts = 0;
            for (uint32_t v = 0; v < count; ++v) {
                firsts += group[v] == v;
            }
            grid.emplace(vertices, positionTolerance, firsts);
            for (uint32_t v = 0; v < count; ++v) {
                if (group[v] == v) {
                    grid->Add(v);
                }
            }
        }
        for (uint32_t v = 0; v < count; ++v) {
            nearBegin[v] = uint32_t(near.size());
            if (group[v] != v || !IsFinite(vertices.Position(v))) {
                continue;
            }
            if (grid) {
                grid->ForEachNear(vertices.Position(v), [&](uint32_t g) { near.push_back(g); });
            } else {
                near.push_back(v);
            }
        }
        nearBegin[count] = uint32_t(near.size());
    }
    // The vertices kept so far in each group, in index order.
    std::vector<uint32_t> firstKept(count, kNoNeighbour), lastKept(count, kNoNeighbour), nextKept(count, kNoNeighbour);
    std::vector<uint32_t> map(count);
    for (uint32_t v = 0; v < count; ++v) {
        map[v] = v;
        const uint32_t g = group[v];
        if (!IsFinite(vertices.Position(v))) {
            continue; // never joined
        }
        const uint8_t* data = vertices.data + size_t(v) * vertices.stride;
        uint32_t best = kNoNeighbour;
        for (uint32_t i = nearBegin[g]; i < nearBegin[g + 1]; ++i) {
            for (uint32_t k = firstKept[near[i]]; k < best; k = nextKept[k]) {
                const uint8_t* other = vertices.data + size_t(k) * vertices.stride;
                if (FourthCoordinateMatches(data, other, layout, positionTolerance) &&
                    (options.positionOnly || ComponentsMatch(data, other, layout, options))) {
                    best = k;
                    break;
                }
            }
        }
        if (best != kNoNeighbour) {
            map[v] = best;
            continue;
        }
        (lastKept[g] == kNoNeighbour ? firstKept[g] : nextKept[lastKept[g]]) = v;
        lastKept[g] = v;
    }
    return map;
}

} // namespace corvane::mesh
