// Headless device creation shared by tests and benchmarks.
#include "tests/support/HeadlessDevice.h"

namespace corvane::testing {

// Fills in presentation parameters for a windowed back buffer and creates a HAL device from them
// without a window handle.
D3DPRESENT_PARAMETERS HeadlessPresentParameters(UINT width, UINT height, D3DFORMAT backBufferFormat,
                                                D3DFORMAT depthFormat)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = backBufferFormat;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    // D3DFMT_UNKNOWN switches the automatic depth buffer off, and the format below is then
    // ignored.
    pp.EnableAutoDepthStencil = depthFormat != D3DFMT_UNKNOWN;
    pp.AutoDepthStencilFormat = depthFormat;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

HRESULT CreateHeadlessDevice(IDirect3D9* d3d, D3DPRESENT_PARAMETERS parameters, IDirect3DDevice9** device,
                             DWORD behaviorFlags)
{
    *device = nullptr;
    // CreateDevice may write to the parameters it is given; they were passed by value, so the
    // caller's stay unchanged.
    return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, behaviorFlags, &parameters, device);
}

} // namespace corvane::testing
