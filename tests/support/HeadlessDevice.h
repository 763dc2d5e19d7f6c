// Creating a Direct3D device without a window (headless backend, llvmpipe), for tests and
// benchmarks alike; nothing here depends on a test framework.
#pragma once

#include "platform/d3d9.h"

namespace corvane::testing {

// A windowed back buffer of width x height in backBufferFormat, one buffer, discarded on
// present, presented at once; with a depthFormat other than D3DFMT_UNKNOWN, an automatic
// depth buffer.
D3DPRESENT_PARAMETERS HeadlessPresentParameters(UINT width, UINT height, D3DFORMAT backBufferFormat = D3DFMT_X8R8G8B8,
                                                D3DFORMAT depthFormat = D3DFMT_UNKNOWN);

// A HAL device on the default adapter with the given parameters; *device is null on failure.
HRESULT CreateHeadlessDevice(IDirect3D9* d3d, D3DPRESENT_PARAMETERS parameters, IDirect3DDevice9** device,
                             DWORD behaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING);

} // namespace corvane::testing
