// Welding by cell hashing on the position and a full component comparison of the
// candidates the cells give.
#include "platform/d3dx9/mesh/weld.h"

#include <cmath>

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
                if (!(std::fabs(x - y) <= tolerance))
                    return false;
            }
            break;
        case ComponentKind::kColor:
            for (uint32_t k = 0; k < 4; ++k) {
                if (!(std::fabs(float(pa[k]) - float(pb[k])) / 255.0f <= tolerance))
                    return false;
            }
            break;
        case ComponentKind::kBytes:
            if (std::memcmp(pa, pb, 4) != 0)
                return false;
            break;
        }
    }
    return true;
}

// Positions with a fourth coordinate (RHW, W) compare it too.
bool FourthCoordinateMatches(const uint8_t* a, const uint8_t* b, const VertexLayout& layout, float tolerance)
{
    if (layout.components[0].count < 4)
        return true;
    float x, y;
    std::memcpy(&x, a + 12, 4);
    std::memcpy(&y, b + 12, 4);
    return std::fabs(x - y) <= tolerance;
}

} // namespace

std::vector<uint32_t> WeldMap(const VertexArray& vertices, const VertexLayout& layout, const WeldOptions& options)
{
    std::vector<uint32_t> map(vertices.count);
    const float positionTolerance = options.tolerances[kTolerancePosition];
    PositionGrid grid(vertices, positionTolerance);
    for (uint32_t v = 0; v < vertices.count; ++v) {
        const uint8_t* data = vertices.data + size_t(v) * vertices.stride;
        const uint32_t found = grid.Find(vertices.Position(v), [&](uint32_t candidate) {
            const uint8_t* other = vertices.data + size_t(candidate) * vertices.stride;
            if (!FourthCoordinateMatches(data, other, layout, positionTolerance))
                return false;
            return options.positionOnly || ComponentsMatch(data, other, layout, options);
        });
        if (found == kNoNeighbour) {
            map[v] = v;
            grid.Add(v);
        } else {
            map[v] = found;
        }
    }
    return map;
}

} // namespace corvane::mesh
