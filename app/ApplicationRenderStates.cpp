// Application: the device's capabilities behind the Render States menu, and the render
// states applied to the device.
#include "app/Application.h"
#include "app/FixedRenderStates.h"

namespace {

enum class FilterKind { Min, Mag, Mip };

// A filter item of the menu, served only when its capability bit is set.
struct FilterCapability {
    UINT command;
    DWORD capability;
    FilterKind kind;
    D3DTEXTUREFILTERTYPE filter;
};

// In the order the menu items are checked.
const FilterCapability kFilterCapabilities[] = {
    {40021, D3DPTFILTERCAPS_MINFANISOTROPIC, FilterKind::Min, D3DTEXF_ANISOTROPIC},
    {40020, D3DPTFILTERCAPS_MINFLINEAR, FilterKind::Min, D3DTEXF_LINEAR},
    {40019, D3DPTFILTERCAPS_MINFPOINT, FilterKind::Min, D3DTEXF_POINT},
    {40025, D3DPTFILTERCAPS_MAGFANISOTROPIC, FilterKind::Mag, D3DTEXF_ANISOTROPIC},
    {40024, D3DPTFILTERCAPS_MAGFLINEAR, FilterKind::Mag, D3DTEXF_LINEAR},
    {40023, D3DPTFILTERCAPS_MAGFPOINT, FilterKind::Mag, D3DTEXF_POINT},
    {40017, D3DPTFILTERCAPS_MIPFLINEAR, FilterKind::Mip, D3DTEXF_LINEAR},
    {40016, D3DPTFILTERCAPS_MIPFPOINT, FilterKind::Mip, D3DTEXF_POINT},
};

// CheckDeviceCaps relies on the ascending order, and the position of a value is its command's
// offset from ID_MAXANISOTROPY_1.
const uint32_t kAnisotropyItems[] = {1, 2, 4, 8, 16, 32, 64}; // commands 40026 to 40032

// Listed by preference, since the search stops at the first format accepted.
const D3DFORMAT kTextureFormats[] = {D3DFMT_DXT3, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
const D3DFORMAT kAlphaTextureFormats[] = {D3DFMT_DXT3, D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};

// A choice the device cannot serve becomes the best filter it can.
void KeepSupported(D3DTEXTUREFILTERTYPE& filter, const bool supported[10])
{
    // The range test comes first because the value indexes a table of 10. CheckDeviceCaps marks
    // D3DTEXF_NONE as supported, so a choice of no filter is left alone.
    if (static_cast<uint32_t>(filter) < 10 && supported[filter]) {
        return;
    }
    // Best first: anisotropic on a device that offers only linear and point becomes linear.
    for (D3DTEXTUREFILTERTYPE best : {D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, D3DTEXF_POINT}) {
        if (supported[best]) {
            filter = best;
            return;
        }
    }
    filter = D3DTEXF_NONE;
}

// The first format of the table that the device takes as a texture on its display format.
D3DFORMAT FirstAcceptedTextureFormat(IDirect3D9* d3d, const ModeSettings& mode, const D3DFORMAT (&formats)[4])
{
    // Usage 0 asks for a plain texture. If DXT3 is refused and X8R8G8B8 accepted, the latter is
    // returned and the 16-bit formats are not asked about.
    for (D3DFORMAT format : formats) {
        if (SUCCEEDED(d3d->CheckDeviceFormat(mode.adapterOrdinal, mode.deviceType, mode.displayMode.Format, 0,
                                             D3DRTYPE_TEXTURE, format))) {
            return format;
        }
    }
    return D3DFMT_UNKNOWN;
}

} // namespace

// Runs at start-up and again from every SetupRenderStates, so it rebuilds its results from nothing
// and brings the current choices within what the device offers. It needs d3d, the settings and the
// menu in place.
bool Application::CheckDeviceCaps()
{
    const ModeSettings& mode = ActiveModeSettings(settings);
    D3DCAPS9 caps{};
    if (!d3d || FAILED(d3d->GetDeviceCaps(mode.adapterOrdinal, mode.deviceType, &caps))) {
        // No message box is shown on this path, so the reason is left for StartupFailure. The
        // texture format failures below show their own box.
        startupFailure = "the capabilities of the Direct3D device could not be read";
        return false;
    }

    // Cleared first, or filters of a device used before would still count as supported.
    for (bool* supported : {minFilterSupported, magFilterSupported, mipFilterSupported}) {
        for (int i = 0; i < 10; ++i) {
            supported[i] = false;
        }
        supported[D3DTEXF_NONE] = true;
    }
    largestAnisotropy = 0;

    for (const FilterCapability& item : kFilterCapabilities) {
        const bool served = (caps.TextureFilterCaps & item.capability) != 0;
        EnableMenuItem(menu, item.command, MF_BYCOMMAND | (served ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
        if (!served) {
            continue;
        }
        bool* supported = item.kind == FilterKind::Min   ? minFilterSupported
                          : item.kind == FilterKind::Mag ? magFilterSupported
                                                         : mipFilterSupported;
        supported[item.filter] = true;
    }
    for (UINT i = 0; i < 7; ++i) {
        const bool served = caps.MaxAnisotropy >= kAnisotropyItems[i];
        EnableMenuItem(menu, ID_MAXANISOTROPY_1 + i, MF_BYCOMMAND | (served ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
        if (served) {
            // The values ascend, so the last one served is the largest: a device limit of 16
            // leaves 16 here and greys 32 and 64.
            largestAnisotropy = kAnisotropyItems[i];
        }
    }

    // This has to wait until the tables above are filled. The choice itself is overwritten, so a
    // later device that offers more does not bring the old one back.
    KeepSupported(minFilter, minFilterSupported);
    KeepSupported(magFilter, magFilterSupported);
    KeepSupported(mipFilter, mipFilterSupported);
    if (maxAnisotropy > largestAnisotropy) {
        maxAnisotropy = largestAnisotropy;
    }

    textureFormat = FirstAcceptedTextureFormat(d3d, mode, kTextureFormats);
    if (textureFormat == D3DFMT_UNKNOWN) {
        MessageBoxA(nullptr, "No valid texture formats could be found.", "Error.", MB_ICONERROR);
        return false;
    }
    // Only the existence of an alpha format matters here; the format found is not kept.
    if (FirstAcceptedTextureFormat(d3d, mode, kAlphaTextureFormats) == D3DFMT_UNKNOWN) {
        MessageBoxA(nullptr, "No valid alpha texture formats could be found.", "Error.", MB_ICONERROR);
        return false;
    }
    return true;
}

void Application::SetupRenderStates()
{
    // Menu commands and size messages may call this before there is a device or a camera, and then
    // nothing is applied. The menu choices are still kept in their fields.
    if (!device || !camera) {
        return;
    }
    if (!CheckDeviceCaps()) {
        PostQuitMessage(0);
        return;
    }

    // The fixed states go first so that the menu's choices below have the last word.
    SetFixedRenderStates(device);

    device->SetSamplerState(0, D3DSAMP_MINFILTER, minFilter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, magFilter);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, mipFilter);
    device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, maxAnisotropy);
    device->SetRenderState(D3DRS_FILLMODE, fillMode);
    // Position, normal and one pair of texture coordinates: 12 + 12 + 8 = 32 bytes a vertex.
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);

    camera->ApplyViewTransform(device);
    camera->ApplyProjectionTransform(device);
    scene.SetTextureFormat(textureFormat);
    UpdateRenderStateMenu();
}

void Application::UpdateRenderStateMenu()
{
    // The reverse of HandleCommand's arithmetic: linear, 2, marks 40018 + 2 = 40020. The bound
    // keeps the mark inside the group, and the mip group ends at linear, hence its lower bound.
    if (minFilter <= D3DTEXF_ANISOTROPIC) {
        CheckMenuRadioItem(menu, ID_MINFILTER_NONE, ID_MINFILTER_ANISOTROPIC, ID_MINFILTER_NONE + minFilter,
                           MF_BYCOMMAND);
    }
    if (magFilter <= D3DTEXF_ANISOTROPIC) {
        CheckMenuRadioItem(menu, ID_MAGFILTER_NONE, ID_MAGFILTER_ANISOTROPIC, ID_MAGFILTER_NONE + magFilter,
                           MF_BYCOMMAND);
    }
    if (mipFilter <= D3DTEXF_LINEAR) {
        CheckMenuRadioItem(menu, ID_MIPFILTER_NONE, ID_MIPFILTER_LINEAR, ID_MIPFILTER_NONE + mipFilter, MF_BYCOMMAND);
    }
    if (fillMode == D3DFILL_WIREFRAME || fillMode == D3DFILL_SOLID) {
        CheckMenuRadioItem(menu, ID_FILLMODE_SOLID, ID_FILLMODE_WIREFRAME,
                           fillMode == D3DFILL_WIREFRAME ? ID_FILLMODE_WIREFRAME : ID_FILLMODE_SOLID, MF_BYCOMMAND);
    }
    // A value outside the table leaves the mark where it was; 4 is found at index 2 and marks
    // 40028.
    for (UINT i = 0; i < 7; ++i) {
        if (maxAnisotropy == kAnisotropyItems[i]) {
            CheckMenuRadioItem(menu, ID_MAXANISOTROPY_1, ID_MAXANISOTROPY_64, ID_MAXANISOTROPY_1 + i, MF_BYCOMMAND);
        }
    }
}
