// The change handlers of the settings dialog, one per control, in cascade order: adapter,
// device, windowed or fullscreen, adapter format, resolution, refresh rate, back-buffer
// format and the lists that depend on it. Each reads the current selections, stores what
// it owns in the active block and refills the lists below it.
#include "device/FormatNames.h"
#include "device/SettingsDialog.h"

#include <algorithm>

namespace {

// A driver may report any number of quality levels; the list offers no more than these.
constexpr DWORD kMaxListedQualityLevels = 64;

// A number text as the lists show it: at most 49 characters.
template <typename... Values>
std::string NumberText(const char* format, Values... values)
{
    char text[50];
    _snprintf(text, sizeof text, format, values...);
    // _snprintf writes no terminator when the text fills the buffer, so the last byte is always
    // set here.
    text[sizeof text - 1] = '\0';
    return text;
}

std::string ResolutionText(UINT width, UINT height)
{
    // The casts match the %d conversions, as variadic arguments are not converted to fit the
    // format.
    return NumberText("%d x %d", static_cast<int>(width), static_cast<int>(height));
}

// Packs width into the low word and height into the high word: 1024 x 768 becomes 768 * 65536 +
// 1024 = 50332672. Each side keeps 16 bits. The DWORD cast stops a height of 32768 or more from
// being sign-extended in a wider DWORD_PTR, so comparisons of item data stay exact.
DWORD_PTR ResolutionData(UINT width, UINT height) { return static_cast<DWORD>(MAKELONG(width, height)); }

std::string RefreshRateText(UINT refreshRate) { return NumberText("%d Hz", static_cast<int>(refreshRate)); }

// Item data of a 32-bit value, the same whatever its top bit.
DWORD_PTR ValueData(DWORD value) { return value; }

} // namespace

// CB_GETCURSEL gives a negative value without a selection. This separates that case from a
// selected entry whose data is 0, which GetComboSelection cannot do.
bool SettingsDialog::HasSelection(int id) { return SendMessageA(GetDlgItem(window, id), CB_GETCURSEL, 0, 0) >= 0; }

const AdapterInfo* SettingsDialog::SelectedAdapter()
{
    // Null without a selection, as GetComboSelection then gives 0. The record still belongs to the
    // initializer.
    return reinterpret_cast<const AdapterInfo*>(GetComboSelection(kAdapterList));
}

const DeviceInfo* SettingsDialog::SelectedDevice()
{
    return reinterpret_cast<const DeviceInfo*>(GetComboSelection(kDeviceList));
}

const FormatCombination* SettingsDialog::FindCombination(const DeviceInfo& device, D3DFORMAT adapterFormat,
                                                         D3DFORMAT backBufferFormat) const
{
    // The working windowed flag is part of the key, so the same pair of formats can yield another
    // record after the user switches use.
    for (const FormatCombination* combination : device.formatCombinations) {
        if (combination->windowed == settings.windowed && combination->adapterFormat == adapterFormat &&
            combination->backBufferFormat == backBufferFormat) {
            return combination;
        }
    }
    return nullptr;
}

void SettingsDialog::OnAdapterChanged()
{
    const AdapterInfo* adapter = SelectedAdapter();
    if (adapter == nullptr) {
        return;
    }
    // Written at once, so the block names the chosen adapter even if the device list turns out
    // empty and the cascade ends there.
    Active().adapterOrdinal = adapter->adapterOrdinal;
    // Windowed use runs in the adapter's desktop mode; when that cannot be read, the block
    // keeps the mode it had.
    IDirect3D9* direct3D = initializer->GetDirect3D();
    D3DDISPLAYMODE desktop{};
    // Fullscreen use skips this, since there the mode comes from the format, resolution and
    // refresh rate lists.
    if (settings.windowed && direct3D != nullptr &&
        SUCCEEDED(direct3D->GetAdapterDisplayMode(adapter->adapterOrdinal, &desktop))) {
        Active().displayMode = desktop;
    }
    std::vector<ComboEntry> devices;
    for (const DeviceInfo* device : adapter->deviceInfos) {
        // Matching by device type keeps the user's choice across adapters: with HAL in the block,
        // the new adapter's HAL entry is selected if it has one, otherwise its first device.
        devices.push_back({DeviceTypeName(device->deviceType), reinterpret_cast<DWORD_PTR>(device),
                           device->deviceType == Active().deviceType});
    }
    RefillCombo(kDeviceList, devices, false);
}

void SettingsDialog::OnDeviceChanged()
{
    const DeviceInfo* device = SelectedDevice();
    if (device == nullptr) {
        return;
    }
    Active().deviceType = device->deviceType;
    // One pass finds which uses the device offers; a use without any combination gets its button
    // disabled.
    bool hasWindowed = false;
    bool hasFullscreen = false;
    for (const FormatCombination* combination : device->formatCombinations) {
        hasWindowed = hasWindowed || combination->windowed;
        hasFullscreen = hasFullscreen || !combination->windowed;
    }
    EnableWindow(GetDlgItem(window, kWindowedButton), hasWindowed);
    EnableWindow(GetDlgItem(window, kFullscreenButton), hasFullscreen);
    // Clears the buttons in the id range and checks one. If the settings ask for windowed use but
    // the device has no windowed combination, the fullscreen button is checked, and
    // OnWindowedChanged then stores that change.
    CheckRadioButton(window, kWindowedButton, kFullscreenButton,
                     settings.windowed && hasWindowed ? kWindowedButton : kFullscreenButton);
    // A button checked by the program sends nothing, so the next step runs from here.
    OnWindowedChanged();
}

void SettingsDialog::OnWindowedChanged()
{
    const AdapterInfo* adapter = SelectedAdapter();
    const DeviceInfo* device = SelectedDevice();
    if (adapter == nullptr || device == nullptr) {
        return;
    }
    // The button is the source of truth here, whether the user clicked it or OnDeviceChanged
    // checked it. The flag is stored before the active block is fetched, so the block belongs to
    // the new use.
    settings.windowed = IsDlgButtonChecked(window, kWindowedButton) != 0;
    ModeSettings& block = Active();
    // Adapter and device are written again because the earlier handlers stored them in the block
    // that was active then, which may be the other use's.
    block.adapterOrdinal = adapter->adapterOrdinal;
    block.deviceType = device->deviceType;
    if (settings.windowed) {
        // Windowed use shows the block's desktop mode, which the user cannot change here.
        const D3DDISPLAYMODE& mode = block.displayMode;
        // One entry each with no match flag: RefillCombo selects it as the first entry. The posted
        // format change still matters, as OnAdapterFormatChanged fills the back-buffer list; the
        // resolution and refresh rate handlers return early in windowed use.
        RefillCombo(kAdapterFormatList, {{FormatName(mode.Format), ValueData(mode.Format), false}}, false);
        RefillCombo(kResolutionList,
                    {{ResolutionText(mode.Width, mode.Height), ResolutionData(mode.Width, mode.Height), false}}, false);
        RefillCombo(kRefreshRateList, {{RefreshRateText(mode.RefreshRate), ValueData(mode.RefreshRate), false}}, false);
    } else {
        std::vector<ComboEntry> formats;
        // An adapter format recurs for each back-buffer format paired with it, so the list is
        // merged: two combinations on D3DFMT_X8R8G8B8 show one row.
        for (const FormatCombination* combination : device->formatCombinations) {
            formats.push_back({FormatName(combination->adapterFormat), ValueData(combination->adapterFormat),
                               combination->adapterFormat == block.displayMode.Format});
        }
        RefillCombo(kAdapterFormatList, formats, true);
    }
    for (int id : {kAdapterFormatList, kResolutionList, kRefreshRateList}) {
        EnableWindow(GetDlgItem(window, id), !settings.windowed);
    }
}

void SettingsDialog::OnAdapterFormatChanged()
{
    // In windowed use the mode stays as it is and only the back-buffer list is refilled.
    if (!settings.windowed) {
        const AdapterInfo* adapter = SelectedAdapter();
        // Without a selection the item data reads as 0, which would overwrite the block's format
        // with D3DFMT_UNKNOWN.
        if (adapter == nullptr || !HasSelection(kAdapterFormatList)) {
            return;
        }
        ModeSettings& block = Active();
        block.displayMode.Format = static_cast<D3DFORMAT>(GetComboSelection(kAdapterFormatList));
        std::vector<ComboEntry> resolutions;
        // The list is merged because a resolution appears once per refresh rate in displayModes.
        // Modes of other formats are left out, so a resolution offered here exists in the chosen
        // format.
        for (const D3DDISPLAYMODE& mode : adapter->displayModes) {
            if (mode.Format == block.displayMode.Format) {
                resolutions.push_back(
                    {ResolutionText(mode.Width, mode.Height), ResolutionData(mode.Width, mode.Height),
                     mode.Width == block.displayMode.Width && mode.Height == block.displayMode.Height});
            }
        }
        RefillCombo(kResolutionList, resolutions, true);
    }
    const DeviceInfo* device = SelectedDevice();
    if (device == nullptr) {
        return;
    }
    // The block's format serves both uses: the desktop's in windowed use, the one just stored in
    // fullscreen use.
    const ModeSettings& block = Active();
    std::vector<ComboEntry> backBuffers;
    for (const FormatCombination* combination : device->formatCombinations) {
        if (combination->windowed == settings.windowed && combination->adapterFormat == block.displayMode.Format) {
            backBuffers.push_back({FormatName(combination->backBufferFormat), ValueData(combination->backBufferFormat),
                                   combination->backBufferFormat == block.backBufferFormat});
        }
    }
    // The selection made here posts the change that leads to OnBackBufferFormatChanged, which
    // fills the remaining lists.
    RefillCombo(kBackBufferFormatList, backBuffers, true);
}

void SettingsDialog::OnResolutionChanged()
{
    // The single windowed entry only displays the mode, so there is nothing to store.
    if (settings.windowed) {
        return;
    }
    const AdapterInfo* adapter = SelectedAdapter();
    if (adapter == nullptr || !HasSelection(kResolutionList)) {
        return;
    }
    ModeSettings& block = Active();
    const DWORD_PTR size = GetComboSelection(kResolutionList);
    // Undoes ResolutionData: 50332672 splits into low word 1024 and high word 768.
    block.displayMode.Width = LOWORD(size);
    block.displayMode.Height = HIWORD(size);
    const auto format = static_cast<D3DFORMAT>(GetComboSelection(kAdapterFormatList));
    std::vector<ComboEntry> rates;
    for (const D3DDISPLAYMODE& mode : adapter->displayModes) {
        // Only rates available at exactly this size and format are offered. With modes at 60 and
        // 75 Hz and 75 in the block, the 75 Hz row is selected; if the block holds 85, the first
        // row is taken instead.
        if (mode.Format == format && mode.Width == block.displayMode.Width && mode.Height == block.displayMode.Height) {
            rates.push_back({RefreshRateText(mode.RefreshRate), ValueData(mode.RefreshRate),
                             mode.RefreshRate == block.displayMode.RefreshRate});
        }
    }
    RefillCombo(kRefreshRateList, rates, true);
}

void SettingsDialog::OnRefreshRateChanged()
{
    // The check keeps a missing selection, which reads as 0, from replacing the stored rate.
    if (settings.windowed || !HasSelection(kRefreshRateList)) {
        return;
    }
    Active().displayMode.RefreshRate = static_cast<UINT>(GetComboSelection(kRefreshRateList));
}

void SettingsDialog::OnBackBufferFormatChanged()
{
    const DeviceInfo* device = SelectedDevice();
    if (device == nullptr) {
        return;
    }
    // A list without a selection reads as 0, D3DFMT_UNKNOWN. If the lookup finds no combination
    // for the pair, the block and the lists below stay as they were.
    const auto adapterFormat = static_cast<D3DFORMAT>(GetComboSelection(kAdapterFormatList));
    const auto backBufferFormat = static_cast<D3DFORMAT>(GetComboSelection(kBackBufferFormatList));
    const FormatCombination* combination = FindCombination(*device, adapterFormat, backBufferFormat);
    if (combination == nullptr) {
        return;
    }
    ModeSettings& block = Active();
    // Stored only once a combination is known to exist, and before the lists are filled:
    // OnMultiSampleTypeChanged later repeats the lookup with this field.
    block.backBufferFormat = backBufferFormat;

    // The four lists below follow one pattern. A block value the combination lacks falls back to
    // the first entry, and the posted change writes it back: with D3DFMT_D24S8 in the block and
    // only D3DFMT_D16 offered, D3DFMT_D16 is selected and OnDepthStencilChanged stores it.
    std::vector<ComboEntry> entries;
    for (D3DFORMAT format : combination->depthStencilFormats) {
        entries.push_back({FormatName(format), ValueData(format), format == block.depthStencilFormat});
    }
    RefillCombo(kDepthStencilList, entries, false);
    entries.clear();
    for (D3DMULTISAMPLE_TYPE type : combination->multiSampleTypes) {
        entries.push_back({MultiSampleTypeName(type), ValueData(type), type == block.multiSampleType});
    }
    // The quality list is not filled here because it depends on the type; the change posted by
    // this selection reaches OnMultiSampleTypeChanged, which fills it.
    RefillCombo(kMultiSampleTypeList, entries, false);
    entries.clear();
    for (VERTEXPROCESSING_TYPE type : combination->vertexProcessingTypes) {
        entries.push_back({VertexProcessingTypeName(type), ValueData(type), type == block.vertexProcessingType});
    }
    RefillCombo(kVertexProcessingList, entries, false);
    entries.clear();
    for (UINT interval : combination->presentIntervals) {
        // ValueData keeps intervals with the top bit set, such as D3DPRESENT_INTERVAL_IMMEDIATE
        // (0x80000000), free of sign extension, so the search by item data finds them.
        entries.push_back({PresentIntervalName(interval), ValueData(interval), interval == block.presentInterval});
    }
    RefillCombo(kPresentIntervalList, entries, false);
}

void SettingsDialog::OnDepthStencilChanged()
{
    Active().depthStencilFormat = static_cast<D3DFORMAT>(GetComboSelection(kDepthStencilList));
}

void SettingsDialog::OnMultiSampleTypeChanged()
{
    ModeSettings& block = Active();
    // Stored before the lookups, so the type is kept even when no combination is found and the
    // quality list stays untouched.
    block.multiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(GetComboSelection(kMultiSampleTypeList));
    const DeviceInfo* device = SelectedDevice();
    if (device == nullptr) {
        return;
    }
    // The formats the block holds, not the lists' selections.
    const FormatCombination* combination = FindCombination(*device, block.displayMode.Format, block.backBufferFormat);
    if (combination == nullptr) {
        return;
    }
    const auto& types = combination->multiSampleTypes;
    // The position links the two parallel lists. With types none, 2 and 4 samples and qualities 1,
    // 3 and 2, choosing 2 samples gives position 1 and count 3. A type not found gives the
    // position past the end, and the bound check below turns that into 0.
    const size_t position = std::find(types.begin(), types.end(), block.multiSampleType) - types.begin();
    const DWORD count = position < combination->multiSampleQualities.size()
                            ? std::min(combination->multiSampleQualities[position], kMaxListedQualityLevels)
                            : 0;
    std::vector<ComboEntry> levels;
    // Direct3D numbers quality levels from 0 to count - 1, so a count of 3 lists 0, 1 and 2, and a
    // reported 100 is cut to 64 and lists 0 to 63.
    for (DWORD level = 0; level < count; ++level) {
        levels.push_back(
            {NumberText("%d", static_cast<int>(level)), ValueData(level), level == block.multiSampleQuality});
    }
    // A stored level beyond the new count matches no row, so level 0 is selected and then stored
    // by its handler. With a count of 0 the list is only emptied and no change is posted.
    RefillCombo(kMultiSampleQualityList, levels, false);
}

void SettingsDialog::OnMultiSampleQualityChanged()
{
    Active().multiSampleQuality = static_cast<DWORD>(GetComboSelection(kMultiSampleQualityList));
}

void SettingsDialog::OnVertexProcessingChanged()
{
    Active().vertexProcessingType = static_cast<VERTEXPROCESSING_TYPE>(GetComboSelection(kVertexProcessingList));
}

void SettingsDialog::OnPresentIntervalChanged()
{
    Active().presentInterval = static_cast<UINT>(GetComboSelection(kPresentIntervalList));
}
