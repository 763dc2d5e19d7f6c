// Cell hashing for tolerance searches over vertex positions.
#include "platform/d3dx9/mesh/position_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace corvane::mesh {

namespace {

// Cells beyond this many from the origin share the outermost cell (searches stay exact).
constexpr double kCellLimit = double(1 << 30);

uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

} // namespace

PositionGrid::PositionGrid(const VertexArray& vertices, float tolerance)
    : vertices_(vertices), tolerance_(tolerance), cellSize_(tolerance > 0 ? 8.0 * double(tolerance) : 0.0),
      next_(vertices.count, kNoNeighbour)
{
    // The table grows with the cells in use, so that meshes with many vertices a cell
    // keep a table small enough for the cache.
    cells_.assign(1024, Cell{0, 0, 0, kNoNeighbour});
}

int32_t PositionGrid::CellOf(float coordinate) const
{
    if (cellSize_ == 0.0) {
        // Exact matching: the cell is the coordinate itself (-0 and +0 are one cell).
        const float c = coordinate == 0.0f ? 0.0f : coordinate;
        return std::bit_cast<int32_t>(c);
    }
    const double cell = std::floor(double(coordinate) / cellSize_);
    return int32_t(std::clamp(cell, -kCellLimit, kCellLimit));
}

PositionGrid::CellRange PositionGrid::RangeAround(Vec3 position) const
{
    const float p[3] = {position.x, position.y, position.z};
    CellRange range;
    for (int axis = 0; axis < 3; ++axis) {
        if (cellSize_ == 0.0) {
            range.low[axis] = range.high[axis] = CellOf(p[axis]);
        } else {
            range.low[axis] = CellOf(p[axis] - tolerance_);
            range.high[axis] = CellOf(p[axis] + tolerance_);
        }
    }
    return range;
}

uint32_t PositionGrid::Slot(int32_t x, int32_t y, int32_t z) const
{
    const uint64_t hash =
        Mix((uint64_t(uint32_t(x)) << 32 | uint32_t(y)) ^ Mix(uint64_t(uint32_t(z)) + 0x9E3779B97F4A7C15ull));
    size_t slot = size_t((unsigned __int128)hash * cells_.size() >> 64);
    while (cells_[slot].head != kNoNeighbour && (cells_[slot].x != x || cells_[slot].y != y || cells_[slot].z != z)) {
        if (++slot == cells_.size())
            slot = 0;
    }
    return uint32_t(slot);
}

void PositionGrid::Add(uint32_t vertex)
{
    const Vec3 p = vertices_.Position(vertex);
    if (!IsFinite(p))
        return;
    const int32_t x = CellOf(p.x), y = CellOf(p.y), z = CellOf(p.z);
    Cell& cell = cells_[Slot(x, y, z)];
    if (cell.head == kNoNeighbour) {
        cell = Cell{x, y, z, vertex};
        if (++usedCells_ * 2 > cells_.size())
            Grow();
        return;
    }
    next_[vertex] = cell.head;
    cell.head = vertex;
}

void PositionGrid::Grow()
{
    std::vector<Cell> old(cells_.size() * 2, Cell{0, 0, 0, kNoNeighbour});
    old.swap(cells_);
    for (const Cell& cell : old) {
        if (cell.head != kNoNeighbour)
            cells_[Slot(cell.x, cell.y, cell.z)] = cell;
    }
}

} // namespace corvane::mesh
