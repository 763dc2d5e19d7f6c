// The benchmarks' headless device.
#include "bench/support/BenchDevice.h"

#include <cstdio>

#include "tests/support/HeadlessDevice.h"

namespace corvane::bench {

BenchDevice::BenchDevice(UINT width, UINT height, D3DFORMAT depthFormat, DWORD behaviorFlags)
{
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d != nullptr) {
        corvane::testing::CreateHeadlessDevice(
            d3d, corvane::testing::HeadlessPresentParameters(width, height, D3DFMT_X8R8G8B8, depthFormat), &device,
            behaviorFlags);
    }
    // Also reached when Direct3DCreate9 gave null, since device then keeps its null initialiser:
    // both failures give this message and leave Device() null.
    if (device == nullptr) {
        std::fprintf(stderr, "no Direct3D device\n");
    }
}

BenchDevice::~BenchDevice()
{
    // Either pointer may be null after a failed construction; the device goes before the Direct3D
    // object that made it.
    if (device != nullptr) {
        device->Release();
    }
    if (d3d != nullptr) {
        d3d->Release();
    }
}

} // namespace corvane::bench
