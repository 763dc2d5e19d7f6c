// The least a frame can cost on the benchmarks' headless device: a loop of nothing but
// Clear and Present, the floor under every frame the viewer draws, and the memory that
// opening the device alone makes resident, the floor under the viewer's peak memory.
#pragma once

#include "platform/d3d9.h"

namespace corvane::bench {

struct DeviceFloor {
    double framesPerSecond = -1; // -1 when there is no device
    double residentMebibytes = 0;
};

// Clear (target and depth) and Present on a width x height back buffer presented at once,
// the median of repeats batches of frames frames each; and how much this process's
// resident set grew from before the device was made to after the loop.
DeviceFloor MeasureDeviceFloor(UINT width, UINT height, int frames, int repeats);

} // namespace corvane::bench
