// The scripted Direct3D object's answers.
#include "tests/support/ScriptedDirect3D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace corvane::testing {

// Every answer is looked up in the script the test filled in: an adapter by its index, then a
// device type within it, then the lists that type holds. The queries check their arguments first,
// then a scripted failure code where there is one, and fill the caller's structure last, so a
// scripted failure leaves it untouched. What is not in the script is refused. Creating a device
// does not consult those lists; it records the request and follows the object's own result
// settings.
D3DCAPS9 ScriptedDeviceType::StandardCaps()
{
    // Zeroing first means that each capability not set below reads as absent.
    D3DCAPS9 caps{};
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_TWO |
                                 D3DPRESENT_INTERVAL_THREE | D3DPRESENT_INTERVAL_FOUR;
    caps.RasterCaps = D3DPRASTERCAPS_DITHER;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_CULLCCW;
    caps.ZCmpCaps = D3DPCMPCAPS_LESSEQUAL;
    caps.MaxActiveLights = 8;
    return caps;
}

HRESULT ScriptedDevice::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    if (parameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The request is recorded before the result is known, so resets that are scripted to fail are
    // counted too. The copy keeps the values as they were at the call.
    resets.push_back(*parameters);
    return resetResult;
}

HRESULT ScriptedDirect3D::QueryInterface(REFIID, void** object)
{
    // The out pointer is cleared even though the query fails, so a caller cannot pick up a stale
    // one.
    if (object != nullptr) {
        *object = nullptr;
    }
    return E_NOINTERFACE;
}

const ScriptedAdapter* ScriptedDirect3D::FindAdapter(UINT adapter) const
{
    // The pointer leads into the adapters vector and is good until a test changes that vector.
    return adapter < adapters.size() ? &adapters[adapter] : nullptr;
}

const ScriptedDeviceType* ScriptedDirect3D::FindType(UINT adapter, D3DDEVTYPE type) const
{
    const ScriptedAdapter* scripted = FindAdapter(adapter);
    if (scripted == nullptr) {
        return nullptr;
    }
    // The first entry of a type wins; a second entry of the same type on one adapter would not be
    // reached.
    for (const ScriptedDeviceType& deviceType : scripted->deviceTypes) {
        if (deviceType.type == type) {
            return &deviceType;
        }
    }
    return nullptr;
}

HRESULT ScriptedDirect3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier)
{
    const ScriptedAdapter* scripted = FindAdapter(adapter);
    if (scripted == nullptr || identifier == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (FAILED(scripted->identifierResult)) {
        return scripted->identifierResult;
    }
    // The zeros end any description shorter than the field: the 16 characters of "Scripted
    // Adapter" are followed by a zero byte that the copy below does not write.
    std::memset(identifier, 0, sizeof *identifier);
    // A description as long as the field or longer fills it without a terminator, as a
    // careless driver might.
    const size_t length = std::min(scripted->description.size(), sizeof identifier->Description);
    std::memcpy(identifier->Description, scripted->description.data(), length);
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "scripted");
    return D3D_OK;
}

UINT ScriptedDirect3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    const ScriptedAdapter* scripted = FindAdapter(adapter);
    if (scripted == nullptr) {
        return 0;
    }
    // The count ignores enumModesResult, so a script can report modes and still fail when they are
    // enumerated.
    return static_cast<UINT>(std::count_if(scripted->modes.begin(), scripted->modes.end(),
                                           [format](const D3DDISPLAYMODE& mode) { return mode.Format == format; }));
}

HRESULT ScriptedDirect3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode)
{
    const ScriptedAdapter* scripted = FindAdapter(adapter);
    if (scripted == nullptr || mode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (FAILED(scripted->enumModesResult)) {
        return scripted->enumModesResult;
    }
    UINT seen = 0;
    for (const D3DDISPLAYMODE& each : scripted->modes) {
        // The format test comes first, so modes of other formats do not advance the counter.
        // Asking for index 1 of X8R8G8B8 in the list X8R8G8B8, R5G6B5, X8R8G8B8 counts the first,
        // skips the second and returns the third.
        if (each.Format == format && seen++ == index) {
            *mode = each;
            return D3D_OK;
        }
    }
    // An index at or past the number of modes of that format ends here, as does a format with no
    // modes.
    return D3DERR_INVALIDCALL;
}

HRESULT ScriptedDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    const ScriptedAdapter* scripted = FindAdapter(adapter);
    if (scripted == nullptr || mode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (FAILED(scripted->desktopResult)) {
        return scripted->desktopResult;
    }
    *mode = scripted->desktop;
    return D3D_OK;
}

HRESULT ScriptedDirect3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                          D3DFORMAT backBufferFormat, BOOL windowed)
{
    const ScriptedDeviceType* scripted = FindType(adapter, type);
    if (scripted == nullptr) {
        return D3DERR_NOTAVAILABLE;
    }
    for (const ScriptedCombination& combination : scripted->combinations) {
        // A BOOL may hold any nonzero value for true, so it is reduced to a bool before it is
        // compared with the scripted one.
        if (combination.adapterFormat == adapterFormat && combination.backBufferFormat == backBufferFormat &&
            combination.windowed == (windowed != FALSE)) {
            return D3D_OK;
        }
    }
    return D3DERR_NOTAVAILABLE;
}

HRESULT ScriptedDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                            D3DRESOURCETYPE resourceType, D3DFORMAT format)
{
    const ScriptedDeviceType* scripted = FindType(adapter, type);
    // The adapter format must have at least one mode on this adapter; otherwise the format is
    // refused before either list is read.
    if (scripted == nullptr || GetAdapterModeCount(adapter, adapterFormat) == 0) {
        return D3DERR_NOTAVAILABLE;
    }
    const auto has = [format](const std::vector<D3DFORMAT>& list) {
        return std::find(list.begin(), list.end(), format) != list.end();
    };
    // The usage is compared whole, not as a mask, so depth-stencil usage combined with another
    // flag falls through to the refusal at the end.
    if (usage == D3DUSAGE_DEPTHSTENCIL && resourceType == D3DRTYPE_SURFACE) {
        return has(scripted->depthFormats) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    if (usage == 0 && resourceType == D3DRTYPE_TEXTURE) {
        // Texture formats belong to the Direct3D object, so they are the same for every scripted
        // adapter and device type.
        return has(textureFormats) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    return D3DERR_NOTAVAILABLE;
}

HRESULT ScriptedDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                                     BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType,
                                                     DWORD* qualityLevels)
{
    const ScriptedDeviceType* scripted = FindType(adapter, type);
    if (scripted == nullptr) {
        return D3DERR_NOTAVAILABLE;
    }
    // The adapter format is not among the arguments, so a triple with any adapter format will do,
    // as long as its back-buffer format and windowed use match.
    const bool isBackBuffer =
        std::any_of(scripted->combinations.begin(), scripted->combinations.end(), [&](const ScriptedCombination& c) {
            return c.backBufferFormat == surfaceFormat && c.windowed == (windowed != FALSE);
        });
    if (!isBackBuffer) {
        return D3DERR_NOTAVAILABLE;
    }
    // The first fitting entry supplies the quality levels. An entry for one format has to stand
    // before one of the same type for every format, or its own count is not seen.
    for (const ScriptedMultiSample& entry : scripted->multiSamples) {
        if (entry.type == multiSampleType &&
            (entry.backBufferFormat == D3DFMT_UNKNOWN || entry.backBufferFormat == surfaceFormat)) {
            // The quality levels are optional; callers that want a yes or no may pass null.
            if (qualityLevels != nullptr) {
                *qualityLevels = entry.qualityLevels;
            }
            return D3D_OK;
        }
    }
    return D3DERR_NOTAVAILABLE;
}

HRESULT ScriptedDirect3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat)
{
    const ScriptedDeviceType* scripted = FindType(adapter, type);
    if (scripted == nullptr || std::find(scripted->depthFormats.begin(), scripted->depthFormats.end(), depthFormat) ==
                                   scripted->depthFormats.end()) {
        return D3DERR_NOTAVAILABLE;
    }
    // The order in the pair is back buffer first, depth second, as the script writes it. A refusal
    // outweighs a scripted combination, since it is tested first.
    const auto refused = std::make_pair(renderTargetFormat, depthFormat);
    if (std::find(scripted->refusedDepthMatches.begin(), scripted->refusedDepthMatches.end(), refused) !=
        scripted->refusedDepthMatches.end()) {
        return D3DERR_NOTAVAILABLE;
    }
    // Windowed use is not part of this question, so a triple for either use is enough.
    const bool paired =
        std::any_of(scripted->combinations.begin(), scripted->combinations.end(), [&](const ScriptedCombination& c) {
            return c.adapterFormat == adapterFormat && c.backBufferFormat == renderTargetFormat;
        });
    return paired ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT ScriptedDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    const ScriptedDeviceType* scripted = FindType(adapter, type);
    if (scripted == nullptr || caps == nullptr) {
        return D3DERR_NOTAVAILABLE;
    }
    if (FAILED(scripted->capsResult)) {
        return scripted->capsResult;
    }
    *caps = scripted->caps;
    // The caller's type and adapter replace whatever the scripted capabilities hold, so one set of
    // capabilities can serve several adapters.
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

HRESULT ScriptedDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
    if (device == nullptr || parameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *device = nullptr;
    auto made = std::make_unique<ScriptedDevice>();
    made->adapter = adapter;
    made->deviceType = type;
    made->focusWindow = focusWindow;
    made->behaviorFlags = behaviorFlags;
    // The parameters are copied as they came in, so later changes by the caller do not show in the
    // record.
    made->createdWith = *parameters;
    // There are three outcomes: success hands out a device; a plain failure hands out null; and a
    // failure with failedCreateLeavesDevice set hands out a device along with the failure code.
    if (FAILED(createDeviceResult) && !failedCreateLeavesDevice) {
        // Nobody received a reference, so the recorded device counts as already released. It is
        // still listed, which lets a test see failed attempts.
        made->references = 0;
        devices.push_back(std::move(made));
        return createDeviceResult;
    }
    *device = made.get();
    // Moving the owner into the list does not move the device, so the pointer handed out above
    // stays valid, also when the list grows.
    devices.push_back(std::move(made));
    return createDeviceResult;
}

} // namespace corvane::testing
