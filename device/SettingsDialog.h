// SettingsDialog: the modal "Direct3D Settings" dialog (template 103), in which the user picks
// a device configuration out of a finished survey. It edits a working copy of the settings
// and applies nothing. Its drop-down lists form a cascade: each is filled from the choices
// above it, selects the entry equal to the working settings (else its first entry), and every
// selection posts the change notification a user's choice would, so the lists below refill.
#pragma once

#include "device/DeviceInitializer.h"
#include "device/DeviceSettings.h"
#include "platform/win32.h"

#include <string>
#include <vector>

class SettingsDialog {
public:
    // The controls of the dialog template; 1006 and 1008 are the radio buttons, 1007 is unused.
    static constexpr int kDialogTemplate = 103;
    static constexpr int kAdapterList = 1001;
    static constexpr int kDeviceList = 1002;
    static constexpr int kAdapterFormatList = 1003;
    static constexpr int kResolutionList = 1004;
    static constexpr int kRefreshRateList = 1005;
    static constexpr int kWindowedButton = 1006;
    static constexpr int kFullscreenButton = 1008;
    static constexpr int kBackBufferFormatList = 1009;
    static constexpr int kMultiSampleQualityList = 1010;
    static constexpr int kDepthStencilList = 1011;
    static constexpr int kMultiSampleTypeList = 1012;
    static constexpr int kVertexProcessingList = 1013;
    static constexpr int kPresentIntervalList = 1014;

    SettingsDialog();
    virtual ~SettingsDialog();
    SettingsDialog(const SettingsDialog&) = delete;
    SettingsDialog& operator=(const SettingsDialog&) = delete;

    // Runs the dialog over the initializer's records, which must stay unchanged until it
    // returns, starting from a copy of *settings. IDOK, IDCANCEL, or -1 when the dialog
    // cannot be created (no template 103 registered, an owner that is no window) or either
    // pointer is null.
    int Show(DeviceInitializer* initializer, const DeviceSettings* settings, HWND owner);
    const DeviceSettings& GetSettings() const; // the working copy, read after IDOK

    // The dialog procedure: finds the object in the window's GWL_USERDATA slot (stored on
    // WM_INITDIALOG) and hands it every message; 0 before then.
    static INT_PTR CALLBACK StaticDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The list operations, on the control with id `id` of the dialog.
    void AddComboItem(int id, DWORD_PTR data, const char* text);
    DWORD_PTR GetComboSelection(int id); // item data of the selected entry, 0 without a selection
    void SelectComboIndex(int id, int index);
    void SelectComboData(int id, DWORD_PTR data);
    bool ComboHasText(int id, const char* text);

    // One handler per control, in cascade order.
    void OnAdapterChanged();
    void OnDeviceChanged();
    void OnWindowedChanged();
    void OnAdapterFormatChanged();
    void OnResolutionChanged();
    void OnRefreshRateChanged();
    void OnBackBufferFormatChanged();
    void OnDepthStencilChanged();
    void OnMultiSampleTypeChanged();
    void OnMultiSampleQualityChanged();
    void OnVertexProcessingChanged();
    void OnPresentIntervalChanged();

    DeviceInitializer* initializer;
    HWND window;
    DeviceSettings settings;

private:
    // An entry offered to a list: its text, item data and whether it equals the working settings.
    struct ComboEntry {
        std::string text;
        DWORD_PTR data;
        bool matches;
    };
    // Empties the list and adds the entries (a merged list skips a text it already shows),
    // selecting each that matches; without a selection the first entry is taken.
    void RefillCombo(int id, const std::vector<ComboEntry>& entries, bool merged);
    // Posts the notification a user's choice in the list sends.
    void NotifySelectionChange(int id);
    bool HasSelection(int id);
    const AdapterInfo* SelectedAdapter();
    const DeviceInfo* SelectedDevice();
    // The first combination of the device for the working use on these formats, or null.
    const FormatCombination* FindCombination(const DeviceInfo& device, D3DFORMAT adapterFormat,
                                             D3DFORMAT backBufferFormat) const;
    ModeSettings& Active();
};
