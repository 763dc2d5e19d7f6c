// Choosing windowed and fullscreen settings from the survey. HAL devices come first, and a
// back buffer in the display's own format is preferred; each list's first entry is the one
// taken, as the survey orders them by preference.
#include "device/DeviceInitializer.h"

namespace {

bool IsHal(const FormatCombination& combination) { return combination.deviceType == D3DDEVTYPE_HAL; }

bool IsMatching(const FormatCombination& combination)
{
    return combination.backBufferFormat == combination.adapterFormat;
}

bool DeviceAllowed(const DeviceInfo& device, bool requireHAL, bool requireREF)
{
    return (!requireHAL || device.deviceType == D3DDEVTYPE_HAL) && (!requireREF || device.deviceType == D3DDEVTYPE_REF);
}

// The survey keeps no combination with an empty list; this guards records made otherwise.
bool HasEveryList(const FormatCombination& combination)
{
    return !combination.depthStencilFormats.empty() && !combination.multiSampleTypes.empty() &&
           !combination.vertexProcessingTypes.empty() && !combination.presentIntervals.empty();
}

void FillModeSettings(ModeSettings& block, const FormatCombination& combination, const D3DDISPLAYMODE& mode)
{
    block.adapterOrdinal = combination.adapterOrdinal;
    block.displayMode = mode;
    block.deviceType = combination.deviceType;
    block.backBufferFormat = combination.backBufferFormat;
    block.depthStencilFormat = combination.depthStencilFormats.front();
    block.multiSampleType = combination.multiSampleTypes.front();
    block.multiSampleQuality = 0;
    block.vertexProcessingType = combination.vertexProcessingTypes.front();
    block.presentInterval = combination.presentIntervals.front();
}

// The first HAL candidate with a matching back buffer; failing that the first HAL candidate;
// failing that the first candidate: windowed combinations on the desktop's format.
const FormatCombination* BestWindowed(const std::vector<AdapterInfo*>& adapters, D3DFORMAT desktopFormat,
                                      bool requireHAL, bool requireREF)
{
    const FormatCombination* best = nullptr;
    for (const AdapterInfo* adapter : adapters) {
        for (const DeviceInfo* info : adapter->deviceInfos) {
            if (!DeviceAllowed(*info, requireHAL, requireREF)) {
                continue;
            }
            for (const FormatCombination* candidate : info->formatCombinations) {
                if (!candidate->windowed || candidate->adapterFormat != desktopFormat || !HasEveryList(*candidate)) {
                    continue;
                }
                const bool hal = IsHal(*candidate);
                if (hal && IsMatching(*candidate)) {
                    return candidate;
                }
                if (best == nullptr || (hal && !IsHal(*best))) {
                    best = candidate;
                }
            }
        }
    }
    return best;
}

struct FullscreenChoice {
    const FormatCombination* combination = nullptr;
    const AdapterInfo* adapter = nullptr;
    D3DDISPLAYMODE target{}; // the adapter's current mode with the wanted fields put in
};

// The best fullscreen combination: HAL before the others, then on the adapter's target
// format, then with a matching back buffer, which ends the walk.
FullscreenChoice BestFullscreen(IDirect3D9* direct3D, const std::vector<AdapterInfo*>& adapters,
                                const D3DDISPLAYMODE* wantedMode, bool requireHAL, bool requireREF)
{
    FullscreenChoice best;
    for (const AdapterInfo* adapter : adapters) {
        // An adapter whose current mode is unknown has no target to aim at.
        D3DDISPLAYMODE target{};
        if (FAILED(direct3D->GetAdapterDisplayMode(adapter->adapterOrdinal, &target))) {
            continue;
        }
        if (wantedMode != nullptr) {
            target.Width = wantedMode->Width != 0 ? wantedMode->Width : target.Width;
            target.Height = wantedMode->Height != 0 ? wantedMode->Height : target.Height;
            target.RefreshRate = wantedMode->RefreshRate != 0 ? wantedMode->RefreshRate : target.RefreshRate;
            target.Format = wantedMode->Format != D3DFMT_UNKNOWN ? wantedMode->Format : target.Format;
        }
        for (const DeviceInfo* info : adapter->deviceInfos) {
            if (!DeviceAllowed(*info, requireHAL, requireREF)) {
                continue;
            }
            for (const FormatCombination* candidate : info->formatCombinations) {
                if (candidate->windowed || !HasEveryList(*candidate)) {
                    continue;
                }
                const FormatCombination* held = best.combination;
                const bool hal = IsHal(*candidate);
                const bool onTarget = candidate->adapterFormat == target.Format;
                const bool ideal = hal && onTarget && IsMatching(*candidate);
                if (held == nullptr || (hal && !IsHal(*held)) ||
                    (hal && onTarget && held->adapterFormat != target.Format) || ideal) {
                    best = {candidate, adapter, target};
                    if (ideal) {
                        return best;
                    }
                }
            }
        }
    }
    return best;
}

// The exact target mode in the adapter format; failing that the last mode of the target
// width; failing that the first mode of the format.
const D3DDISPLAYMODE* PickMode(const AdapterInfo& adapter, D3DFORMAT format, const D3DDISPLAYMODE& target)
{
    const D3DDISPLAYMODE* picked = nullptr;
    for (const D3DDISPLAYMODE& mode : adapter.displayModes) {
        if (mode.Format != format) {
            continue;
        }
        if (mode.Width == target.Width && mode.Height == target.Height && mode.RefreshRate == target.RefreshRate) {
            return &mode;
        }
        if (mode.Width == target.Width || picked == nullptr) {
            picked = &mode;
        }
    }
    return picked;
}

} // namespace

bool DeviceInitializer::ChooseWindowedSettings(DeviceSettings& settings, bool requireHAL, bool requireREF)
{
    // One desktop mode, adapter 0's, serves every adapter.
    D3DDISPLAYMODE desktop{};
    if (direct3D == nullptr || FAILED(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) {
        return false;
    }
    const FormatCombination* best = BestWindowed(adapterInfos, desktop.Format, requireHAL, requireREF);
    if (best == nullptr) {
        return false;
    }
    settings.windowed = true;
    FillModeSettings(settings.windowedSettings, *best, desktop);
    return true;
}

bool DeviceInitializer::ChooseFullscreenSettings(DeviceSettings& settings, const D3DDISPLAYMODE* wantedMode,
                                                 bool requireHAL, bool requireREF)
{
    if (direct3D == nullptr) {
        return false;
    }
    const FullscreenChoice best = BestFullscreen(direct3D, adapterInfos, wantedMode, requireHAL, requireREF);
    if (best.combination == nullptr) {
        return false;
    }
    const D3DDISPLAYMODE* mode = PickMode(*best.adapter, best.combination->adapterFormat, best.target);
    if (mode == nullptr) {
        return false;
    }
    settings.windowed = false;
    FillModeSettings(settings.fullscreenSettings, *best.combination, *mode);
    return true;
}
