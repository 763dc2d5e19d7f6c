// Splicing of corner lists.
#include "platform/d3dx9/mesh/point_fans.h"

namespace corvane::mesh {

// Hangs the whole list of one point behind the tail of another, without walking either.
void PointFans::Merge(uint32_t from, uint32_t to)
{
    // Splicing a list onto itself would close a cycle and then lose its head.
    if (from == to || head_[from] == kNoNeighbour) {
        return;
    }
    if (head_[to] == kNoNeighbour) {
        head_[to] = head_[from];
    } else {
        next_[tail_[to]] = head_[from];
    }
    tail_[to] = tail_[from];
    head_[from] = tail_[from] = kNoNeighbour;
}

} // namespace corvane::mesh
