// Finds, for every vertex, an earlier vertex within a tolerance of its position, in
// linear time: positions are hashed into cubic cells eight times the tolerance wide, so a
// query looks at no more than two cells along each axis, and mostly at one.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/position_grid.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

class PositionGrid {
public:
    // tolerance >= 0: positions match when no coordinate differs by more than it.
    PositionGrid(const VertexArray& vertices, float tolerance);

    // The lowest-index vertex added so far that lies within the tolerance of position and
    // for which accept(vertex) is true, or kNoNeighbour.
    template <typename Accept>
    uint32_t Find(Vec3 position, Accept&& accept) const;

    // Makes vertex findable. Vertices with a non-finite coordinate are never added.
    void Add(uint32_t vertex);

private:
    struct Cell {
        int32_t x, y, z;
        uint32_t head; // last vertex added to the cell, kNoNeighbour for an empty slot
    };
    struct CellRange {
        int32_t low[3], high[3];
    };

    CellRange RangeAround(Vec3 position) const;
    int32_t CellOf(float coordinate) const;
    uint32_t Slot(int32_t x, int32_t y, int32_t z) const;

    const VertexArray& vertices_;
    float tolerance_;
    double cellSize_;
    void Grow();

    std::vector<Cell> cells_;
    size_t usedCells_ = 0;
    std::vector<uint32_t> next_; // next vertex in the same cell
};

template <typename Accept>
uint32_t PositionGrid::Find(Vec3 position, Accept&& accept) const
{
    if (!IsFinite(position))
        return kNoNeighbour;
    uint32_t best = kNoNeighbour;
    const CellRange range = RangeAround(position);
    for (int32_t x = range.low[0]; x <= range.high[0]; ++x) {
        for (int32_t y = range.low[1]; y <= range.high[1]; ++y) {
            for (int32_t z = range.low[2]; z <= range.high[2]; ++z) {
                const Cell& cell = cells_[Slot(x, y, z)];
                if (cell.head == kNoNeighbour)
                    continue;
                for (uint32_t v = cell.head; v != kNoNeighbour; v = next_[v]) {
                    const Vec3 d = vertices_.Position(v) - position;
                    if (v < best && std::fabs(d.x) <= tolerance_ && std::fabs(d.y) <= tolerance_ &&
                        std::fabs(d.z) <= tolerance_ && accept(v)) {
                        best = v;
                    }
                }
            }
        }
    }
    return best;
}

} // namespace corvane::mesh
