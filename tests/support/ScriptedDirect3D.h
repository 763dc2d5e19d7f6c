// A Direct3D object whose adapters, modes, device types and checks a test writes down, for
// tests of code that surveys a Direct3D object and creates devices from what it found. It
// answers from its script, counts its references (the test owns it, usually on the stack)
// and keeps the devices it creates, which record their resets.
#pragma once

#include "tests/support/NullDevice.h"

#include "platform/d3d9.h"

#include <memory>
#include <string>
#include <vector>

namespace corvane::testing {

// A (adapter format, back-buffer format, windowed) triple that CheckDeviceType accepts.
struct ScriptedCombination {
    D3DFORMAT adapterFormat;
    D3DFORMAT backBufferFormat;
    bool windowed;
};

// A multisample type CheckDeviceMultiSampleType accepts with its quality-level count, for one
// back-buffer format or (D3DFMT_UNKNOWN) for every format.
struct ScriptedMultiSample {
    D3DMULTISAMPLE_TYPE type;
    DWORD qualityLevels;
    D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
};

struct ScriptedDeviceType {
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    HRESULT capsResult = D3D_OK;
    // By default: hardware transform and lighting with a pure device, every present interval,
    // and what the viewer asks of shading, culling, dithering and depth tests.
    D3DCAPS9 caps = StandardCaps();
    std::vector<ScriptedCombination> combinations;
    std::vector<D3DFORMAT> depthFormats = {D3DFMT_D24S8};             // CheckDeviceFormat with D3DUSAGE_DEPTHSTENCIL
    std::vector<std::pair<D3DFORMAT, D3DFORMAT>> refusedDepthMatches; // (back buffer, depth) pairs
    std::vector<ScriptedMultiSample> multiSamples = {{D3DMULTISAMPLE_NONE, 1}};

    static D3DCAPS9 StandardCaps();
};

struct ScriptedAdapter {
    std::string description = "Scripted Adapter";
    HRESULT identifierResult = D3D_OK;
    D3DDISPLAYMODE desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    HRESULT desktopResult = D3D_OK;
    // Every mode of every format; each format's modes are enumerated in this order.
    std::vector<D3DDISPLAYMODE> modes;
    // When failed, EnumAdapterModes answers it for every index.
    HRESULT enumModesResult = D3D_OK;
    std::vector<ScriptedDeviceType> deviceTypes;
};

// A device made by ScriptedDirect3D::CreateDevice: what it was created with, and its resets.
// The Direct3D object owns it; the last Release only marks it destroyed.
class ScriptedDevice : public NullDevice {
public:
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;

    UINT adapter = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    HWND focusWindow = nullptr;
    DWORD behaviorFlags = 0;
    D3DPRESENT_PARAMETERS createdWith{};
    std::vector<D3DPRESENT_PARAMETERS> resets;
    HRESULT resetResult = D3D_OK;
    ULONG references = 1;
};

// The checks answer strictly from the script: CheckDeviceType accepts the scripted triples;
// CheckDeviceFormat accepts the depth formats (usage D3DUSAGE_DEPTHSTENCIL, surfaces) and the
// texture formats (usage 0, textures) on an adapter format the adapter has modes in;
// CheckDepthStencilMatch accepts a depth format for a scripted (adapter format, back buffer)
// pair unless the pair is refused; CheckDeviceMultiSampleType accepts the scripted types for
// a back buffer of a scripted triple of that windowed use.
class ScriptedDirect3D : public IDirect3D9 {
public:
    ScriptedDirect3D() = default;
    explicit ScriptedDirect3D(std::vector<ScriptedAdapter> scripted) : adapters(std::move(scripted)) {}

    HRESULT QueryInterface(REFIID, void** object) override;
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }

    UINT GetAdapterCount() override { return static_cast<UINT>(adapters.size()); }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT format) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multiSampleType, DWORD* qualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthFormat) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HMONITOR GetAdapterMonitor(UINT) override { return nullptr; }
    // Makes a ScriptedDevice and hands out a reference to it, or answers createDeviceResult
    // (handing out a device all the same when failedCreateLeavesDevice is set).
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

    std::vector<ScriptedAdapter> adapters;
    std::vector<D3DFORMAT> textureFormats = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
    ULONG references = 1;
    HRESULT createDeviceResult = D3D_OK;
    bool failedCreateLeavesDevice = false;
    std::vector<std::unique_ptr<ScriptedDevice>> devices; // every device made, in order

private:
    const ScriptedAdapter* FindAdapter(UINT adapter) const;
    const ScriptedDeviceType* FindType(UINT adapter, D3DDEVTYPE type) const;
};

} // namespace corvane::testing
