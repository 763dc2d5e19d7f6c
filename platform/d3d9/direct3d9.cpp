// The Direct3D object: enumeration, checks and capabilities from the GL drivers, and
// Direct3DCreate9.
#include "platform/d3d9/direct3d9.h"

#include "platform/d3d9/device.h"
#include "platform/d3d9/formats.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace corvane::d3d9 {
namespace {

// Answers what the display and the GL driver can do, and creates devices on that basis. The
// constructor records the desktop mode and builds the mode list once; the enumeration methods then
// read from it. Capability checks first pass through Usable or UsableOnDisplay, which find the
// driver for the device type or supply the error to return, and then ask that driver about formats
// and sample counts. CreateDevice uses the same gate before it builds and initializes a Device.
// Direct3DCreate9 is the way in and yields null when there is no HAL driver.
constexpr UINT kRefreshRate = 60;

// Sizes offered below the desktop's, as display drivers commonly list them.
constexpr UINT kCommonSizes[][2] = {
    {320, 240},   {400, 300},   {512, 384},   {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},
    {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024}, {1360, 768},  {1366, 768},  {1440, 900},  {1600, 900},
    {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160},
};

// The back-buffer formats a fullscreen display of each adapter format scans out.
bool FullscreenPair(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat)
{
    // Alpha in the back buffer is accepted just for the 32-bit display format; the 16-bit one
    // pairs with itself alone.
    switch (adapterFormat) {
    case D3DFMT_X8R8G8B8:
        return backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_A8R8G8B8;
    case D3DFMT_R5G6B5:
        return backBufferFormat == D3DFMT_R5G6B5;
    default:
        return false;
    }
}

// The desktop is the primary display as the window layer reports it, 32-bit; neither an X
// display nor the headless one tells a refresh rate, so it is the common 60 Hz.
D3DDISPLAYMODE DetectDesktop()
{
    // Each dimension falls back separately when the metric is zero or negative, so a width of 0
    // with a height of 900 gives 1024x900.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return {static_cast<UINT>(width > 0 ? width : 1024), static_cast<UINT>(height > 0 ? height : 768), kRefreshRate,
            D3DFMT_X8R8G8B8};
}

} // namespace

// Builds the mode list from the common sizes that fit the desktop, plus the desktop itself. The
// list therefore has at least one entry.
Direct3D9::Direct3D9() : RefCounted("IDirect3D9"), desktop(DetectDesktop())
{
    for (const auto& size : kCommonSizes) {
        // A size must fit in both directions, and the desktop's own size is left out because it is
        // added below. On a 1366x768 desktop, 1280x768 is kept, 1280x1024 is too tall, and
        // 1366x768 appears once.
        if (size[0] <= desktop.Width && size[1] <= desktop.Height &&
            !(size[0] == desktop.Width && size[1] == desktop.Height)) {
            modes.push_back({size[0], size[1], kRefreshRate, desktop.Format});
        }
    }
    modes.push_back(desktop);
    // Orders by width and then height, so 1280x720 comes before 1280x800. Mode numbers are
    // positions in this list, so the order must not change once callers can enumerate it.
    std::stable_sort(modes.begin(), modes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        return a.Width != b.Width ? a.Width < b.Width : a.Height < b.Height;
    });
}

HRESULT Direct3D9::QueryInterface(REFIID riid, void** ppvObject) { return Query(riid, ppvObject, {&IID_IDirect3D9}); }

UINT Direct3D9::GetAdapterCount() { return 1; }

// Describes the adapter through its HAL driver and fails when there is none. The unnamed flags
// argument has no effect.
HRESULT Direct3D9::GetAdapterIdentifier(UINT Adapter, DWORD, D3DADAPTER_IDENTIFIER9* pIdentifier)
{
    const DriverInfo* driver = FindDriver(D3DDEVTYPE_HAL);
    if (Adapter >= GetAdapterCount() || pIdentifier == nullptr || driver == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Clears the fields that are not filled in below, so the caller never reads leftover memory
    // from them.
    std::memset(pIdentifier, 0, sizeof *pIdentifier);
    // snprintf cuts a long driver string to the size of the field and still ends it with a zero
    // byte.
    std::snprintf(pIdentifier->Driver, sizeof pIdentifier->Driver, "OpenGL %s", driver->version.c_str());
    std::snprintf(pIdentifier->Description, sizeof pIdentifier->Description, "%s", driver->renderer.c_str());
    // Display names count from 1, so adapter 0 becomes \\.\DISPLAY1.
    std::snprintf(pIdentifier->DeviceName, sizeof pIdentifier->DeviceName, "\\\\.\\DISPLAY%u", Adapter + 1);
    // A stable identifier for the renderer: FNV-1a of its name spread over the GUID.
    uint64_t hash = 1469598103934665603ull;
    // The cast to unsigned char keeps bytes above 0x7F from being sign-extended, which would flip
    // the upper bits of the hash and make the identifier depend on whether char is signed.
    for (char c : driver->renderer + driver->vendor) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    // A hash of 0x1122334455667788 gives Data1 0x11223344, Data2 0x5566 and Data3 0x7788. Data4
    // then repeats all eight bytes in memory order.
    pIdentifier->DeviceIdentifier.Data1 = static_cast<DWORD>(hash >> 32);
    pIdentifier->DeviceIdentifier.Data2 = static_cast<WORD>(hash >> 16);
    pIdentifier->DeviceIdentifier.Data3 = static_cast<WORD>(hash);
    std::memcpy(pIdentifier->DeviceIdentifier.Data4, &hash, sizeof pIdentifier->DeviceIdentifier.Data4);
    return D3D_OK;
}

bool Direct3D9::IsDisplayFormat(D3DFORMAT format) const
{
    return format == desktop.Format || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
}

// A format missing from the table counts as unsupported, not as an error.
bool Direct3D9::IsBackBufferFormat(D3DFORMAT format) const
{
    const FormatInfo* info = FindFormat(format);
    return info != nullptr && info->backBuffer;
}

// Each accepted display format reports the same list of sizes. A wrong adapter or format gives 0,
// which EnumAdapterModes relies on to refuse every mode number.
UINT Direct3D9::GetAdapterModeCount(UINT Adapter, D3DFORMAT Format)
{
    return Adapter < GetAdapterCount() && IsDisplayFormat(Format) ? static_cast<UINT>(modes.size()) : 0;
}

HRESULT Direct3D9::EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode)
{
    if (pMode == nullptr || Mode >= GetAdapterModeCount(Adapter, Format)) {
        return D3DERR_INVALIDCALL;
    }
    *pMode = modes[Mode];
    // The stored modes carry the desktop's format, so the copy is relabelled with the one the
    // caller asked about.
    pMode->Format = Format;
    return D3D_OK;
}

HRESULT Direct3D9::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    if (Adapter >= GetAdapterCount() || pMode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *pMode = desktop;
    return D3D_OK;
}

// Returns the driver for a device type, or null with the reason in error. On success error is not
// written, so callers start it at D3D_OK.
const DriverInfo* Direct3D9::Usable(UINT adapter, D3DDEVTYPE type, HRESULT* error) const
{
    if (adapter >= 1) {
        *error = D3DERR_INVALIDCALL;
        return nullptr;
    }
    const DriverInfo* driver = FindDriver(type);
    // A known device type without a driver is reported as not available, while a type outside the
    // three listed is an invalid call.
    if (driver == nullptr) {
        *error = type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF || type == D3DDEVTYPE_SW ? D3DERR_NOTAVAILABLE
                                                                                           : D3DERR_INVALIDCALL;
    }
    return driver;
}

// Adds a display format test to Usable. An adapter or type error is reported first, since the
// format is looked at just when a driver was found.
const DriverInfo* Direct3D9::UsableOnDisplay(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                             HRESULT* error) const
{
    const DriverInfo* driver = Usable(adapter, type, error);
    if (driver != nullptr && !IsDisplayFormat(adapterFormat)) {
        *error = D3DERR_NOTAVAILABLE;
        return nullptr;
    }
    return driver;
}

HRESULT Direct3D9::CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT BackBufferFormat, BOOL bWindowed)
{
    HRESULT error = D3D_OK;
    const DriverInfo* driver = UsableOnDisplay(Adapter, DevType, AdapterFormat, &error);
    if (driver == nullptr) {
        return error;
    }
    if (bWindowed) {
        // A windowed back buffer is converted when it is presented, so any format we render works.
        if (AdapterFormat != desktop.Format) {
            return D3DERR_NOTAVAILABLE;
        }
        // D3DFMT_UNKNOWN stands for the current display format in windowed mode, and the check
        // above has already tied the adapter format to the desktop.
        if (BackBufferFormat == D3DFMT_UNKNOWN) {
            return D3D_OK;
        }
        return driver->RendersColor(BackBufferFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    // Fullscreen needs both a back buffer that suits the display format and a driver that can
    // render to it; D3DFMT_UNKNOWN gets no special treatment here.
    return FullscreenPair(AdapterFormat, BackBufferFormat) && driver->RendersColor(BackBufferFormat)
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D9::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                     D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    HRESULT error = D3D_OK;
    const DriverInfo* driver = UsableOnDisplay(Adapter, DeviceType, AdapterFormat, &error);
    if (driver == nullptr) {
        return error;
    }
    const FormatInfo* info = FindFormat(CheckFormat);
    // These usage bits do not affect whether a format can be sampled. Another bit, such as render
    // target on a texture, makes the check below fail.
    const DWORD plainUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    switch (RType) {
    case D3DRTYPE_SURFACE:
        // Depth usage is tested before render target usage, so a request with both bits is judged
        // as depth.
        if (Usage & D3DUSAGE_DEPTHSTENCIL) {
            return driver->RendersDepth(CheckFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        if (Usage & D3DUSAGE_RENDERTARGET) {
            return driver->RendersColor(CheckFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        // A surface with neither usage has to meet the same conditions as a plain texture.
        [[fallthrough]];
    case D3DRTYPE_TEXTURE:
        if (info == nullptr || info->kind == FormatKind::Depth || (Usage & ~plainUsage) != 0) {
            return D3DERR_NOTAVAILABLE;
        }
        // Compressed formats depend on the driver's s3tc flag; the other kinds that get this far
        // are accepted.
        return info->kind != FormatKind::Compressed || driver->s3tc ? D3D_OK : D3DERR_NOTAVAILABLE;
    case D3DRTYPE_VERTEXBUFFER:
        return CheckFormat == D3DFMT_VERTEXDATA ? D3D_OK : D3DERR_NOTAVAILABLE;
    case D3DRTYPE_INDEXBUFFER:
        return CheckFormat == D3DFMT_INDEX16 || CheckFormat == D3DFMT_INDEX32 ? D3D_OK : D3DERR_NOTAVAILABLE;
    default:
        return D3DERR_NOTAVAILABLE;
    }
}

// Turns a Direct3D multisample request into a number of GL samples, with 0 for an unsupported one.
// If the driver lists 2, 4 and 8, D3DMULTISAMPLE_4_SAMPLES gives 4, D3DMULTISAMPLE_3_SAMPLES gives
// 0, and the non-maskable type at quality 1 gives 4.
int Direct3D9::SampleCount(const DriverInfo& driver, D3DFORMAT format, D3DMULTISAMPLE_TYPE type, DWORD quality) const
{
    const std::vector<int>& counts = driver.SampleCounts(format);
    if (type == D3DMULTISAMPLE_NONE) {
        return quality == 0 ? 1 : 0;
    }
    if (type == D3DMULTISAMPLE_NONMASKABLE) {
        // Each quality level of the non-maskable type is one sample count of the driver.
        return quality < counts.size() ? counts[quality] : 0;
    }
    // The named types have the sample count as their enum value, which is what lets type be
    // searched for as a number below. They have a single quality level, 0.
    if (type < D3DMULTISAMPLE_2_SAMPLES || type > D3DMULTISAMPLE_16_SAMPLES || quality != 0) {
        return 0;
    }
    return std::find(counts.begin(), counts.end(), static_cast<int>(type)) != counts.end() ? static_cast<int>(type) : 0;
}

HRESULT Direct3D9::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, BOOL,
                                              D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels)
{
    HRESULT error = D3D_OK;
    // No display format is passed to this check, so just the adapter and device type are tested.
    // The unnamed windowed flag does not change the answer.
    const DriverInfo* driver = Usable(Adapter, DeviceType, &error);
    if (driver == nullptr) {
        return error;
    }
    if (!driver->RendersColor(SurfaceFormat) && !driver->RendersDepth(SurfaceFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    DWORD levels = 0;
    // The non-maskable type has one quality level per sample count in the driver's list, matching
    // how SampleCount indexes it. Any other supported type, including no multisampling, has one
    // level.
    if (MultiSampleType == D3DMULTISAMPLE_NONMASKABLE) {
        levels = static_cast<DWORD>(driver->SampleCounts(SurfaceFormat).size());
    } else if (SampleCount(*driver, SurfaceFormat, MultiSampleType, 0) != 0) {
        levels = 1;
    }
    if (levels == 0) {
        return D3DERR_NOTAVAILABLE;
    }
    // The level count is optional and is written just on success.
    if (pQualityLevels != nullptr) {
        *pQualityLevels = levels;
    }
    return D3D_OK;
}

HRESULT Direct3D9::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                          D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat)
{
    HRESULT error = D3D_OK;
    const DriverInfo* driver = UsableOnDisplay(Adapter, DeviceType, AdapterFormat, &error);
    if (driver == nullptr) {
        return error;
    }
    // Whether a colour and a depth format work together is decided by the driver for the pair, not
    // from each format alone.
    return driver->Combines(RenderTargetFormat, DepthStencilFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// Fills a local structure and copies it out at the end, so a failed call leaves the caller's
// structure untouched. Adapter and device type errors are reported ahead of a null pCaps.
HRESULT Direct3D9::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps)
{
    HRESULT error = D3D_OK;
    const DriverInfo* driver = Usable(Adapter, DeviceType, &error);
    if (driver == nullptr) {
        return error;
    }
    if (pCaps == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // A maximum of 1 means no anisotropic filtering, so the raster and filter flags for it are
    // left out together.
    const bool anisotropic = driver->maxAnisotropy > 1.0f;
    // Starts from zero, so a capability not assigned below is reported as absent.
    D3DCAPS9 caps{};
    caps.DeviceType = DeviceType;
    caps.AdapterOrdinal = Adapter;
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_TWO |
                                 D3DPRESENT_INTERVAL_THREE | D3DPRESENT_INTERVAL_FOUR;
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TLVERTEXVIDEOMEMORY |
                   D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                   D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 | D3DDEVCAPS_DRAWPRIMITIVES2EX |
                   D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                             D3DPMISCCAPS_COLORWRITEENABLE;
    caps.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_MIPMAPLODBIAS |
                      D3DPRASTERCAPS_COLORPERSPECTIVE | (anisotropic ? D3DPRASTERCAPS_ANISOTROPY : 0);
    caps.ZCmpCaps = 0xFF;
    caps.AlphaCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x7FF;
    caps.DestBlendCaps = 0x3FF;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP |
                       D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                             D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    if (anisotropic) {
        caps.TextureFilterCaps |= D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    }
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                              D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
    caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP;
    // The driver gives one size limit, used for both dimensions. The aspect ratio gets it as well,
    // so a texture of full width and height 1 is within the limits.
    caps.MaxTextureWidth = static_cast<DWORD>(driver->maxTextureSize);
    caps.MaxTextureHeight = static_cast<DWORD>(driver->maxTextureSize);
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = static_cast<DWORD>(driver->maxTextureSize);
    caps.MaxAnisotropy = static_cast<DWORD>(driver->maxAnisotropy);
    caps.MaxVertexW = 1e10f;
    caps.GuardBandLeft = -32768.0f;
    caps.GuardBandTop = -32768.0f;
    caps.GuardBandRight = 32768.0f;
    caps.GuardBandBottom = 32768.0f;
    caps.FVFCaps = 8;
    caps.MaxTextureBlendStages = 1;
    // Matches Device::UploadUniforms, which looks at texture stage 0 alone.
    caps.MaxSimultaneousTextures = 1;
    caps.VertexProcessingCaps = D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                                D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    // The same constant limits how many lights Device::UploadUniforms puts in the block; sharing
    // it keeps the reported limit and the real one equal.
    caps.MaxActiveLights = kMaxActiveLights;
    caps.MaxPointSize = 1.0f;
    caps.MaxPrimitiveCount = 0x00FFFFFF;
    caps.MaxVertexIndex = 0x00FFFFFF;
    // Device::SetStreamSource refuses any stream number but 0, so raising this value means
    // changing that check too.
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 2048;
    caps.MasterAdapterOrdinal = Adapter;
    caps.NumberOfAdaptersInGroup = 1;
    caps.NumSimultaneousRTs = 1;
    *pCaps = caps;
    return D3D_OK;
}

// Answers null for any adapter number, so a caller must be ready to go without a monitor handle.
HMONITOR Direct3D9::GetAdapterMonitor(UINT) { return nullptr; }

HRESULT Direct3D9::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                D3DPRESENT_PARAMETERS* pPresentationParameters,
                                IDirect3DDevice9** ppReturnedDeviceInterface)
{
    // Both pointers are checked before the output is touched. After that it is set to null, so
    // later failures never leave the caller with a stale pointer.
    if (ppReturnedDeviceInterface == nullptr || pPresentationParameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppReturnedDeviceInterface = nullptr;
    HRESULT error = D3D_OK;
    const DriverInfo* driver = Usable(Adapter, DeviceType, &error);
    if (driver == nullptr) {
        return error;
    }
    const DWORD processing = BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one vertex processing mode must be set. Two together form a value that equals none
    // of the three, and none at all gives 0, so both cases are refused.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
        return D3DERR_INVALIDCALL;
    }
    // A pure device requires hardware vertex processing; mixed is not enough.
    if ((BehaviorFlags & D3DCREATE_PUREDEVICE) && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING) {
        return D3DERR_INVALIDCALL;
    }
    Device* device = new Device(this, Adapter, DeviceType, hFocusWindow, BehaviorFlags, driver);
    const HRESULT result = device->Initialize(pPresentationParameters);
    if (FAILED(result)) {
        // The device is reference counted, so a failed one is given up through Release and not
        // deleted directly.
        device->Release();
        return result;
    }
    *ppReturnedDeviceInterface = device;
    return D3D_OK;
}

} // namespace corvane::d3d9

// Null is the only failure signal: the caller cannot tell a mismatched SDK version from a missing
// HAL driver. On success the caller owns the returned object and must release it.
IDirect3D9* Direct3DCreate9(UINT SDKVersion)
{
    if (SDKVersion != D3D_SDK_VERSION || corvane::d3d9::FindDriver(D3DDEVTYPE_HAL) == nullptr) {
        return nullptr;
    }
    return new corvane::d3d9::Direct3D9();
}
