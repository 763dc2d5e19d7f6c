// Cell hashing for tolerance searches over vertex positions.
#include "platform/d3dx9/mesh/position_grid.h"

#include <algorithm>
#include <bit>

namespace corvane::mesh {

namespace {

constexpr size_t kFirstCells = 1024;
// Cells are this many tolerances wide: a query box reaches into a second cell along an
// axis one time in eight. The odd factor keeps integers and other round coordinates off
// the cell borders, where every query would look at two cells along each axis.
constexpr double kCellsPerTolerance = 16.37;

} // namespace

PositionGrid::PositionGrid(const VertexArray& vertices, float tolerance, uint32_t expectedAdds)
    : vertices_(vertices), tolerance_(tolerance), cellsPerUnit_(1.0 / (kCellsPerTolerance * double(tolerance))),
      cells_(std::max(kFirstCells, std::bit_ceil(size_t(expectedAdds) * 2)), Cell{0, 0, 0, kNoNeighbour}),
      shift_(64 - std::countr_zero(cells_.size())), next_(vertices.count, kNoNeighbour)
{}

void PositionGrid::Add(uint32_t vertex)
{
    const Vec3 p = vertices_.Position(vertex);
    if (!IsFinite(p)) {
        return;
    }
    const int32_t x = CellOf(p.x), y = CellOf(p.y), z = CellOf(p.z);
    Cell& cell = cells_[Slot(x, y, z)];
    if (cell.head == kNoNeighbour) {
        cell = Cell{x, y, z, vertex};
        if (++usedCells_ * 2 > cells_.size()) {
            Grow();
        }
        return;
    }
    next_[vertex] = cell.head;
    cell.head = vertex;
}

void PositionGrid::Grow()
{
    std::vector<Cell> old(cells_.size() * 2, Cell{0, 0, 0, kNoNeighbour});
    old.swap(cells_);
    --shift_;
    for (const Cell& cell : old) {
        if (cell.head != kNoNeighbour) {
            cells_[Slot(cell.x, cell.y, cell.z)] = cell;
        }
    }
}

} // namespace corvane::mesh
