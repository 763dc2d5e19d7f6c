// The survey: adapters, their display modes in three display formats, the device types of
// each adapter and every usable combination of adapter format, back-buffer format and
// windowed use, with its depth/stencil formats, multisample types, vertex processing types
// and present intervals. Table order is the order of preference of the settings choices.
#include "device/DeviceInitializer.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Walks the hardware from the outside in, from adapters to display modes, device types and format
// combinations, testing the entries of fixed tables against what the Direct3D object and the
// device caps report. A unique_ptr holds each record while its lists are filled, and the record
// joins its parent's list only once it is complete. E_ABORT from a step means that it kept nothing
// and costs just that one record, while another failure code from a step stops the survey.
// EnumerateDisplayModes must run before EnumerateDevices, because the adapter formats tried for a
// device are gathered from the modes that were kept.
constexpr D3DFORMAT kAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};

constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};

constexpr D3DFORMAT kBackBufferFormats[] = {
    D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5,    D3DFMT_X1R5G5B5,
    D3DFMT_R3G3B2, D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_A2B10G10R10,
};

constexpr D3DFORMAT kDepthStencilFormats[] = {D3DFMT_D32,   D3DFMT_D24X8,   D3DFMT_D16,
                                              D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1};

constexpr VERTEXPROCESSING_TYPE kVertexProcessingTypes[] = {PURE_HARDWARE_VP, HARDWARE_VP, MIXED_VP, SOFTWARE_VP};

constexpr UINT kPresentIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                      D3DPRESENT_INTERVAL_ONE,       D3DPRESENT_INTERVAL_TWO,
                                      D3DPRESENT_INTERVAL_THREE,     D3DPRESENT_INTERVAL_FOUR};

// Appends to a list; false when the list cannot grow.
template <typename T>
bool Append(std::vector<T>& list, const T& value)
{
    // The survey reports through HRESULTs, so the exception stops here and callers turn false into
    // E_OUTOFMEMORY. A failed push_back leaves the list as it was.
    try {
        list.push_back(value);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Hands a record to the list that owns it; on failure the record stays with the caller.
template <typename T>
bool AppendOwned(std::vector<T*>& list, std::unique_ptr<T>& record)
{
    // The pointer is stored first and released second. Released first, the record would have no
    // owner if the list could not grow.
    if (!Append(list, record.get())) {
        return false;
    }
    record.release();
    return true;
}

// E_ABORT is itself a failure code, so callers have to compare with E_ABORT before they test
// FAILED; the other way round, one empty record would end the survey.
HRESULT KeptAny(bool any) { return any ? S_OK : E_ABORT; }

} // namespace

HRESULT DeviceInitializer::EnumerateAdapters()
{
    const UINT count = direct3D->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < count; ++ordinal) {
        std::unique_ptr<AdapterInfo> adapter(new (std::nothrow) AdapterInfo(ordinal));
        if (adapter == nullptr) {
            return E_OUTOFMEMORY;
        }
        // The settings dialog names the adapter by its Description: without one it is left out.
        if (FAILED(direct3D->GetAdapterIdentifier(ordinal, 0, &adapter->adapterIdentifier))) {
            continue;
        }
        // The last byte is overwritten so that the text ends inside its array even when the driver
        // fills it completely.
        char* description = adapter->adapterIdentifier.Description;
        description[sizeof adapter->adapterIdentifier.Description - 1] = '\0';
        HRESULT result = EnumerateDisplayModes(*adapter);
        if (SUCCEEDED(result)) {
            result = EnumerateDevices(*adapter);
        }
        // No mode or no device was kept: the unique_ptr frees this adapter and the loop goes on.
        // Positions in adapterInfos can therefore differ from ordinals: if adapter 0 is dropped,
        // adapter 1 sits at index 0, so use adapterOrdinal for Direct3D calls.
        if (result == E_ABORT) {
            continue;
        }
        // Adapters appended in earlier rounds stay in adapterInfos; only the current one is
        // discarded.
        if (FAILED(result)) {
            return result;
        }
        if (!AppendOwned(adapterInfos, adapter)) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT DeviceInitializer::EnumerateDisplayModes(AdapterInfo& adapter)
{
    for (D3DFORMAT format : kAdapterFormats) {
        // An adapter without modes in this format gives a count of 0, which skips the format
        // without an error.
        const UINT count = direct3D->GetAdapterModeCount(adapter.adapterOrdinal, format);
        for (UINT index = 0; index < count; ++index) {
            D3DDISPLAYMODE mode{};
            const HRESULT result = direct3D->EnumAdapterModes(adapter.adapterOrdinal, format, index, &mode);
            if (FAILED(result)) {
                return result;
            }
            if (ValidateDisplayMode(mode) && !Append(adapter.displayModes, mode)) {
                return E_OUTOFMEMORY;
            }
        }
    }
    return KeptAny(!adapter.displayModes.empty());
}

HRESULT DeviceInitializer::EnumerateDevices(AdapterInfo& adapter)
{
    for (D3DDEVTYPE type : kDeviceTypes) {
        D3DCAPS9 caps{};
        // A device type that is not there, such as D3DDEVTYPE_SW with no software device
        // registered, fails the caps query and is passed over rather than treated as an error. The
        // hook is asked only about caps that were really filled in.
        if (FAILED(direct3D->GetDeviceCaps(adapter.adapterOrdinal, type, &caps)) || !ValidateDeviceCaps(type, caps)) {
            continue;
        }
        std::unique_ptr<DeviceInfo> info(new (std::nothrow) DeviceInfo(type, caps));
        if (info == nullptr) {
            return E_OUTOFMEMORY;
        }
        const HRESULT result = EnumerateFormatCombinations(*info, adapter);
        if (result == E_ABORT) {
            continue;
        }
        if (FAILED(result)) {
            return result;
        }
        if (!AppendOwned(adapter.deviceInfos, info)) {
            return E_OUTOFMEMORY;
        }
    }
    return KeptAny(!adapter.deviceInfos.empty());
}

HRESULT DeviceInitializer::EnumerateFormatCombinations(DeviceInfo& info, const AdapterInfo& adapter)
{
    // Modes repeat a format for each size and refresh rate, so the distinct formats are gathered
    // first, in order of first appearance. Thirty modes in X8R8G8B8 followed by ten in R5G6B5
    // leave two formats to try, not forty.
    std::vector<D3DFORMAT> adapterFormats;
    for (const D3DDISPLAYMODE& mode : adapter.displayModes) {
        if (std::find(adapterFormats.begin(), adapterFormats.end(), mode.Format) == adapterFormats.end() &&
            !Append(adapterFormats, mode.Format)) {
            return E_OUTOFMEMORY;
        }
    }
    for (D3DFORMAT adapterFormat : adapterFormats) {
        for (D3DFORMAT backBufferFormat : kBackBufferFormats) {
            // Fullscreen and windowed use are separate records, since a device may support a pair
            // of formats in one and refuse it in the other. Two adapter formats with eleven
            // back-buffer formats make 2 * 11 * 2 = 44 checks for one device.
            for (bool windowed : {false, true}) {
                if (FAILED(direct3D->CheckDeviceType(adapter.adapterOrdinal, info.deviceType, adapterFormat,
                                                     backBufferFormat, windowed))) {
                    continue;
                }
                std::unique_ptr<FormatCombination> combination(new (std::nothrow) FormatCombination(
                    adapter.adapterOrdinal, info.deviceType, info.caps, adapterFormat, backBufferFormat, windowed));
                if (combination == nullptr) {
                    return E_OUTOFMEMORY;
                }
                if (!ValidateFormatCombination(backBufferFormat, windowed)) {
                    continue;
                }
                // Each step runs only if the one before it succeeded, so one empty list is enough
                // to drop the combination. A combination that reaches formatCombinations thus has
                // at least one entry in each of its lists, and a new step must join this chain to
                // keep that true.
                HRESULT result = CollectDepthStencilFormats(*combination);
                if (SUCCEEDED(result)) {
                    result = CollectMultiSampleTypes(*combination);
                }
                if (SUCCEEDED(result)) {
                    result = CollectVertexProcessingTypes(*combination);
                }
                if (SUCCEEDED(result)) {
                    result = CollectPresentIntervals(*combination);
                }
                if (result == E_ABORT) {
                    continue;
                }
                if (FAILED(result)) {
                    return result;
                }
                if (!AppendOwned(info.formatCombinations, combination)) {
                    return E_OUTOFMEMORY;
                }
            }
        }
    }
    return KeptAny(!info.formatCombinations.empty());
}

HRESULT DeviceInitializer::CollectDepthStencilFormats(FormatCombination& combination)
{
    // Two questions are needed: whether the format can be a depth/stencil surface at all under
    // this adapter format, and whether it can be paired with this back-buffer format. A format may
    // pass the first and fail the second.
    for (D3DFORMAT format : kDepthStencilFormats) {
        if (SUCCEEDED(direct3D->CheckDeviceFormat(combination.adapterOrdinal, combination.deviceType,
                                                  combination.adapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                                  format)) &&
            SUCCEEDED(direct3D->CheckDepthStencilMatch(combination.adapterOrdinal, combination.deviceType,
                                                       combination.adapterFormat, combination.backBufferFormat,
                                                       format)) &&
            ValidateDepthStencilFormat(format) && !Append(combination.depthStencilFormats, format)) {
            return E_OUTOFMEMORY;
        }
    }
    return KeptAny(!combination.depthStencilFormats.empty());
}

HRESULT DeviceInitializer::CollectMultiSampleTypes(FormatCombination& combination)
{
    // Walks the enumeration by number, from 0 for no multisampling up to 16 samples, so the kept
    // types are in ascending order.
    for (int value = D3DMULTISAMPLE_NONE; value <= D3DMULTISAMPLE_16_SAMPLES; ++value) {
        const auto type = static_cast<D3DMULTISAMPLE_TYPE>(value);
        // A type reported with no quality level could not be created; it counts as refused.
        DWORD levels = 0;
        if (FAILED(direct3D->CheckDeviceMultiSampleType(combination.adapterOrdinal, combination.deviceType,
                                                        combination.backBufferFormat, combination.windowed, type,
                                                        &levels)) ||
            levels == 0 || !ValidateMultiSampleType(type)) {
            continue;
        }
        // The two lists run in parallel: multiSampleQualities[i] belongs to multiSampleTypes[i],
        // so both must grow together. The stored number is a count, not a quality: with 4 levels,
        // the valid qualities are 0 to 3.
        if (!Append(combination.multiSampleTypes, type) || !Append(combination.multiSampleQualities, levels)) {
            return E_OUTOFMEMORY;
        }
    }
    return KeptAny(!combination.multiSampleTypes.empty());
}

HRESULT DeviceInitializer::CollectVertexProcessingTypes(FormatCombination& combination)
{
    const DWORD devCaps = combination.caps.DevCaps;
    const bool hardware = (devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
    // A pure device also needs hardware transform and lighting, so its bit counts only together
    // with that one. With hardware transform but no pure bit, the list becomes HARDWARE_VP,
    // MIXED_VP, SOFTWARE_VP; with neither, just SOFTWARE_VP.
    const bool pure = hardware && (devCaps & D3DDEVCAPS_PUREDEVICE) != 0;
    for (VERTEXPROCESSING_TYPE type : kVertexProcessingTypes) {
        // Software processing needs nothing of the device.
        const bool possible = type == SOFTWARE_VP || (type == PURE_HARDWARE_VP ? pure : hardware);
        if (possible && ValidateVertexProcessingType(type) && !Append(combination.vertexProcessingTypes, type)) {
            return E_OUTOFMEMORY;
        }
    }
    return KeptAny(!combination.vertexProcessingTypes.empty());
}

HRESULT DeviceInitializer::CollectPresentIntervals(FormatCombination& combination)
{
    for (UINT interval : kPresentIntervals) {
        const bool beyondOne = interval == D3DPRESENT_INTERVAL_TWO || interval == D3DPRESENT_INTERVAL_THREE ||
                               interval == D3DPRESENT_INTERVAL_FOUR;
        // Intervals of two or more refreshes are available only in fullscreen display, so a
        // windowed combination can hold at most the immediate, default and one-refresh intervals.
        if (combination.windowed && beyondOne) {
            continue;
        }
        // Every device presents at its default interval; the others depend on its caps.
        const bool kept = interval == D3DPRESENT_INTERVAL_DEFAULT ||
                          ((combination.caps.PresentationIntervals & interval) && ValidatePresentInterval(interval));
        // D3DPRESENT_INTERVAL_DEFAULT is zero, so a mask test on the caps could never accept it;
        // it is kept by the comparison before that test. This also means that the list cannot end
        // up empty.
        if (kept && !Append(combination.presentIntervals, interval)) {
            return E_OUTOFMEMORY;
        }
    }
    return KeptAny(!combination.presentIntervals.empty());
}
