// The Direct3D object and headless device a benchmark runs on, released together when the
// benchmark is done. Construction reports on stderr when there is no device.
#pragma once

#include "platform/d3d9.h"

namespace corvane::bench {

class BenchDevice {
public:
    // A back buffer of width x height, with an automatic depth buffer unless depthFormat is
    // D3DFMT_UNKNOWN, on a device created with behaviorFlags.
    BenchDevice(UINT width, UINT height, D3DFORMAT depthFormat = D3DFMT_UNKNOWN,
                DWORD behaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING);
    ~BenchDevice();
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    // Null when the device could not be made.
    IDirect3DDevice9* Device() const { return device; }

private:
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

} // namespace corvane::bench
