// Finds, for every vertex, an earlier vertex within a tolerance of its position, in
// linear time: positions are hashed into cubic cells about sixteen times the tolerance
// wide, so a query looks at no more than two cells along each axis, and mostly at one.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/position_grid.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

class PositionGrid {
public:
    // tolerance > 0 and finite: positions match when no coordinate differs by more than it.
    // (Exact matches are better found by hashing the positions themselves.) The table
    // starts with room for the cells of expectedAdds vertices of distinct positions.
    PositionGrid(const VertexArray& vertices, float tolerance, uint32_t expectedAdds);

    // Calls visit(vertex) for every vertex added so far that lies within the tolerance of
    // position.
    template <typename Visit>
    void ForEachNear(Vec3 position, Visit&& visit) const;

    // The lowest-index such vertex for which accept(vertex) is true, or kNoNeighbour.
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

    // Cells beyond this many from the origin share the outermost cell (searches stay exact).
    static constexpr double kCellLimit = double(1 << 30);

    CellRange RangeAround(Vec3 position) const;
    int32_t CellOf(float coordinate) const;
    uint32_t Slot(int32_t x, int32_t y, int32_t z) const;
    void Grow();

    const VertexArray& vertices_;
    float tolerance_;
    double cellsPerUnit_;

    std::vector<Cell> cells_; // a power of two of slots, at most half in use
    uint32_t shift_;          // 64 - log2(cells_.size())
    size_t usedCells_ = 0;
    std::vector<uint32_t> next_; // next vertex in the same cell
};

inline int32_t PositionGrid::CellOf(float coordinate) const
{
    // The floor of the scaled coordinate, clamped; monotonic, as the searches need.
    const double scaled = double(coordinate) * cellsPerUnit_;
    if (!(scaled > -kCellLimit)) {
        return int32_t(-kCellLimit);
    }
    if (!(scaled < kCellLimit)) {
        return int32_t(kCellLimit);
    }
    const int32_t truncated = int32_t(scaled);
    return truncated - (scaled < double(truncated) ? 1 : 0);
}

inline PositionGrid::CellRange PositionGrid::RangeAround(Vec3 position) const
{
    const float p[3] = {position.x, position.y, position.z};
    CellRange range;
    for (int axis = 0; axis < 3; ++axis) {
        range.low[axis] = CellOf(p[axis] - tolerance_);
        range.high[axis] = CellOf(p[axis] + tolerance_);
    }
    return range;
}

inline uint32_t PositionGrid::Slot(int32_t x, int32_t y, int32_t z) const
{
    // Multiplicative hashing: the high bits of a mix of the three coordinates.
    uint64_t hash = uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full ^
                    uint64_t(uint32_t(z)) * 0x165667B19E3779F9ull;
    hash = (hash ^ hash >> 31) * 0x9E3779B97F4A7C15ull;
    const size_t mask = cells_.size() - 1;
    size_t slot = size_t(hash >> shift_);
    while (cells_[slot].head != kNoNeighbour && (cells_[slot].x != x || cells_[slot].y != y || cells_[slot].z != z)) {
        slot = (slot + 1) & mask;
    }
    return uint32_t(slot);
}

template <typename Visit>
void PositionGrid::ForEachNear(Vec3 position, Visit&& visit) const
{
    if (!IsFinite(position)) {
        return;
    }
    const CellRange range = RangeAround(position);
    for (int32_t x = range.low[0]; x <= range.high[0]; ++x) {
        for (int32_t y = range.low[1]; y <= range.high[1]; ++y) {
            for (int32_t z = range.low[2]; z <= range.high[2]; ++z) {
                const Cell& cell = cells_[Slot(x, y, z)];
                for (uint32_t v = cell.head; v != kNoNeighbour; v = next_[v]) {
                    const Vec3 d = vertices_.Position(v) - position;
                    if (std::fabs(d.x) <= tolerance_ && std::fabs(d.y) <= tolerance_ && std::fabs(d.z) <= tolerance_) {
                        visit(v);
                    }
                }
            }
        }
    }
}

template <typename Accept>
uint32_t PositionGrid::Find(Vec3 position, Accept&& accept) const
{
    uint32_t best = kNoNeighbour;
    ForEachNear(position, [&](uint32_t v) {
        if (v < best && accept(v)) {
            best = v;
        }
    });
    return best;
}

} // namespace corvane::mesh
