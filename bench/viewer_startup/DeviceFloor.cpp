// The clear-and-present loop of the start-up benchmark and the device's resident memory.
#include "bench/viewer_startup/DeviceFloor.h"

#include <unistd.h>

#include <fstream>

#include "bench/support/BenchDevice.h"
#include "bench/support/Timing.h"
#include "platform/d3d9/gl.h"

namespace corvane::bench {

namespace {

// The resident set now, from /proc/self/statm (its second field, in pages).
double ResidentMebibytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

DeviceFloor MeasureDeviceFloor(UINT width, UINT height, int frames, int repeats)
{
    DeviceFloor floor;
    const double residentBefore = ResidentMebibytes();
    const BenchDevice bench(width, height, D3DFMT_D24S8);
    IDirect3DDevice9* device = bench.Device();
    if (device == nullptr) {
        return floor;
    }
    const double seconds = MedianSeconds(repeats, [&] {
        for (int frame = 0; frame < frames; ++frame) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
            if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) {
                return false;
            }
        }
        // Work the driver has queued belongs to the batch that queued it.
        glFinish();
        return true;
    });
    if (seconds > 0) {
        floor.framesPerSecond = frames / seconds;
    }
    floor.residentMebibytes = ResidentMebibytes() - residentBefore;
    return floor;
}

} // namespace corvane::bench
