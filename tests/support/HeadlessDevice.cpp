// Headless device creation shared by tests and benchmarks.
#include "tests/support/HeadlessDevice.h"

#include <cstring>

namespace corvane::testsupport {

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
    pp.EnableAutoDepthStencil = depthFormat != D3DFMT_UNKNOWN;
    pp.AutoDepthStencilFormat = depthFormat;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

HRESULT CreateHeadlessDevice(IDirect3D9* d3d, D3DPRESENT_PARAMETERS parameters, IDirect3DDevice9** device,
                             DWORD behaviorFlags)
{
    *device = nullptr;
    return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, behaviorFlags, &parameters, device);
}

HRESULT ReadBackBufferPixel(IDirect3DDevice9* device, UINT x, UINT y, DWORD* value)
{
    IDirect3DSurface9* backBuffer = nullptr;
    HRESULT result = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    if (FAILED(result)) {
        return result;
    }
    D3DSURFACE_DESC desc{};
    backBuffer->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    result =
        device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    if (SUCCEEDED(result)) {
        result = device->GetRenderTargetData(backBuffer, copy);
    }
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(result) && (x >= desc.Width || y >= desc.Height)) {
        result = D3DERR_INVALIDCALL;
    }
    if (SUCCEEDED(result)) {
        result = copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    }
    if (SUCCEEDED(result)) {
        std::memcpy(value, static_cast<const BYTE*>(locked.pBits) + y * static_cast<UINT>(locked.Pitch) + x * 4, 4);
        copy->UnlockRect();
    }
    if (copy != nullptr) {
        copy->Release();
    }
    backBuffer->Release();
    return result;
}

} // namespace corvane::testsupport
