// The faces around every point as lists of face corners, kept current while edges
// collapse: a collapse hands the corners of the point that goes to the point that stays
// in constant time, and the corners of removed faces drop out of a list when it is walked.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/point_fans.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

class PointFans {
public:
    PointFans() = default;
    // Corner c (three a face, 3 f + k) starts at point pointOfCorner(c), a value below pointCount.
    template <typename PointOfCorner>
    PointFans(uint32_t faceCount, uint32_t pointCount, PointOfCorner&& pointOfCorner);

    bool FaceAlive(uint32_t face) const { return faceAlive_[face] != 0; }
    // The face leaves every list it is in (lazily: its corners are unlinked when walked).
    void RemoveFace(uint32_t face) { faceAlive_[face] = 0; }

    // Calls visit(corner) for every corner at the point whose face is alive; unlinks the
    // corners of removed faces on the way. visit must not change the lists.
    template <typename Visit>
    void ForEach(uint32_t point, Visit&& visit);

    // Every corner of `from` joins the list of `to`; `from` is left without corners.
    void Merge(uint32_t from, uint32_t to);

private:
    std::vector<uint32_t> head_, tail_; // point -> first and last corner, kNoNeighbour when none
    std::vector<uint32_t> next_;        // corner -> next corner of the same point
    std::vector<uint8_t> faceAlive_;
};

template <typename PointOfCorner>
PointFans::PointFans(uint32_t faceCount, uint32_t pointCount, PointOfCorner&& pointOfCorner)
    : head_(pointCount, kNoNeighbour), tail_(pointCount, kNoNeighbour), next_(size_t(faceCount) * 3, kNoNeighbour),
      faceAlive_(faceCount, 1)
{
    // Appended in corner order, so that each list starts in face order.
    for (uint32_t c = 0; c < next_.size(); ++c) {
        const uint32_t p = pointOfCorner(c);
        if (tail_[p] == kNoNeighbour) {
            head_[p] = c;
        } else {
            next_[tail_[p]] = c;
        }
        tail_[p] = c;
    }
}

template <typename Visit>
void PointFans::ForEach(uint32_t point, Visit&& visit)
{
    uint32_t previous = kNoNeighbour;
    for (uint32_t c = head_[point]; c != kNoNeighbour;) {
        const uint32_t following = next_[c];
        if (faceAlive_[c / 3]) {
            visit(c);
            previous = c;
        } else {
            (previous == kNoNeighbour ? head_[point] : next_[previous]) = following;
            if (tail_[point] == c) {
                tail_[point] = previous;
            }
        }
        c = following;
    }
}

} // namespace corvane::mesh
