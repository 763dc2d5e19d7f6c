// IDirect3D9: one adapter (the display, or a virtual one without a display), its display
// modes, the format and multisample checks and the capabilities, all answered from the GL
// driver of each device type.
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/direct3d9.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include "platform/d3d9/driver.h"
#include "platform/d3d9/object.h"

#include <vector>

namespace corvane::d3d9 {

class Direct3D9 final : public RefCounted<IDirect3D9> {
public:
    Direct3D9();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) override;
    UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override;
    HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) override;
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat,
                            BOOL bWindowed) override;
    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                              D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, BOOL Windowed,
                                       D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override;
    HMONITOR GetAdapterMonitor(UINT Adapter) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

    // The sample count of a multisample type and quality level for a format; 0 when the
    // driver has none, 1 for no multisampling.
    int SampleCount(const DriverInfo& driver, D3DFORMAT format, D3DMULTISAMPLE_TYPE type, DWORD quality) const;
    bool IsBackBufferFormat(D3DFORMAT format) const;

private:
    // The driver of a usable device type of a valid adapter, else null with the error to return.
    const DriverInfo* Usable(UINT adapter, D3DDEVTYPE type, HRESULT* error) const;
    // As Usable, and D3DERR_NOTAVAILABLE when adapterFormat is no display format.
    const DriverInfo* UsableOnDisplay(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, HRESULT* error) const;
    bool IsDisplayFormat(D3DFORMAT format) const;

    D3DDISPLAYMODE desktop{};
    std::vector<D3DDISPLAYMODE> modes; // in the desktop's format; R5G6B5 repeats them
};

} // namespace corvane::d3d9
