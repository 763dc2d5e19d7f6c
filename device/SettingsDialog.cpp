// The settings dialog's life, its message handling and the operations on its drop-down lists.
#include "device/SettingsDialog.h"

#include <cstring>

namespace {

// A list's texts are read into a buffer of this size; longer ones never count as equal.
constexpr LRESULT kTextBufferSize = 256;

} // namespace

SettingsDialog::SettingsDialog() : initializer(nullptr), window(nullptr), settings{} {}

SettingsDialog::~SettingsDialog() = default;

int SettingsDialog::Show(DeviceInitializer* surveyed, const DeviceSettings* start, HWND owner)
{
    // -1 is also what DialogBoxParamA returns on failure, so a caller tests one value for both
    // cases.
    if (surveyed == nullptr || start == nullptr) {
        return -1;
    }
    // These members must be set before the dialog is created: WM_INITDIALOG arrives inside
    // DialogBoxParamA and already reads the records and the working settings.
    initializer = surveyed;
    settings = *start;
    window = nullptr;
    // The call is modal and returns only after EndDialog, with the id of the button that closed
    // the dialog. The object travels as the init parameter, so StaticDlgProc can find it.
    return static_cast<int>(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDialogTemplate), owner,
                                            StaticDlgProc, reinterpret_cast<LPARAM>(this)));
}

const DeviceSettings& SettingsDialog::GetSettings() const { return settings; }

INT_PTR CALLBACK SettingsDialog::StaticDlgProc(HWND dialogWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stored before the lookup below, so WM_INITDIALOG itself already reaches HandleMessage.
    // Windows sends some messages, such as WM_SETFONT, earlier; for those the slot is still 0 and
    // default handling applies.
    if (message == WM_INITDIALOG) {
        SetWindowLongA(dialogWindow, GWL_USERDATA, lParam);
    }
    auto* dialog = reinterpret_cast<SettingsDialog*>(GetWindowLongA(dialogWindow, GWL_USERDATA));
    return dialog != nullptr ? dialog->HandleMessage(dialogWindow, message, wParam, lParam) : 0;
}

int SettingsDialog::HandleMessage(HWND dialogWindow, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Kept before any list is touched, because the list operations find their controls through
        // this member.
        window = dialogWindow;
        std::vector<ComboEntry> adapters;
        for (const AdapterInfo* adapter : initializer->GetAdapterInfos()) {
            // The item data is the record's address, which SelectedAdapter casts back; the records
            // must therefore outlive the dialog.
            adapters.push_back({adapter->adapterIdentifier.Description, reinterpret_cast<DWORD_PTR>(adapter),
                                adapter->adapterOrdinal == Active().adapterOrdinal});
        }
        // Filling the first list starts the cascade: the selection posts a change notification,
        // and OnAdapterChanged runs once this message has returned.
        RefillCombo(kAdapterList, adapters, false);
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const bool selectionChanged = HIWORD(wParam) == CBN_SELCHANGE;
        switch (id) {
        // Both buttons only close the dialog. Cancel does not restore the working copy, so the
        // caller tells the two apart by Show's result.
        case IDOK:
        case IDCANCEL:
            EndDialog(window, id);
            break;
        case kWindowedButton:
        case kFullscreenButton:
            OnWindowedChanged();
            break;
        default:
            // The lists also send focus and drop-down notifications through WM_COMMAND; only a
            // changed selection may refill the lists below.
            if (!selectionChanged) {
                break;
            }
            switch (id) {
            case kAdapterList:
                OnAdapterChanged();
                break;
            case kDeviceList:
                OnDeviceChanged();
                break;
            case kAdapterFormatList:
                OnAdapterFormatChanged();
                break;
            case kResolutionList:
                OnResolutionChanged();
                break;
            case kRefreshRateList:
                OnRefreshRateChanged();
                break;
            case kBackBufferFormatList:
                OnBackBufferFormatChanged();
                break;
            case kMultiSampleQualityList:
                OnMultiSampleQualityChanged();
                break;
            case kDepthStencilList:
                OnDepthStencilChanged();
                break;
            case kMultiSampleTypeList:
                OnMultiSampleTypeChanged();
                break;
            case kVertexProcessingList:
                OnVertexProcessingChanged();
                break;
            case kPresentIntervalList:
                OnPresentIntervalChanged();
                break;
            default:
                break;
            }
        }
        return 1;
    }
    default:
        return 0;
    }
}

void SettingsDialog::AddComboItem(int id, DWORD_PTR data, const char* text)
{
    const HWND combo = GetDlgItem(window, id);
    // The returned index is used rather than the count, since a sorted list may insert the text
    // anywhere. Negative values are errors, and there is then no item to attach data to.
    const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index >= 0) {
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    }
}

DWORD_PTR SettingsDialog::GetComboSelection(int id)
{
    const HWND combo = GetDlgItem(window, id);
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // 0 can also be genuine item data, such as quality level 0, so callers that must tell the
    // cases apart ask HasSelection first.
    if (index < 0) {
        return 0;
    }
    return static_cast<DWORD_PTR>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void SettingsDialog::SelectComboIndex(int id, int index)
{
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is posted by hand;
    // without it the lists below would keep stale entries.
    SendMessageA(GetDlgItem(window, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    NotifySelectionChange(id);
}

void SettingsDialog::SelectComboData(int id, DWORD_PTR data)
{
    const HWND combo = GetDlgItem(window, id);
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // The first item with this data is taken. If none has it, the selection stays and nothing is
    // posted.
    for (LRESULT index = 0; index < count; ++index) {
        if (static_cast<DWORD_PTR>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) == data) {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            NotifySelectionChange(id);
            return;
        }
    }
}

bool SettingsDialog::ComboHasText(int id, const char* text)
{
    const HWND combo = GetDlgItem(window, id);
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        // CB_GETLBTEXT copies without a size limit, so the length is checked first: 254 characters
        // plus the terminator fit, while 255 are skipped. A negative length is an error.
        if (length < 0 || length >= kTextBufferSize - 1) {
            continue;
        }
        char entry[kTextBufferSize];
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry));
        if (lstrcmpA(entry, text) == 0) {
            return true;
        }
    }
    return false;
}

void SettingsDialog::RefillCombo(int id, const std::vector<ComboEntry>& entries, bool merged)
{
    // This also drops the selection, so the check at the end sees only what the loop selected.
    SendMessageA(GetDlgItem(window, id), CB_RESETCONTENT, 0, 0);
    for (const ComboEntry& entry : entries) {
        // The first entry with a text supplies the item data; later ones are dropped whole. Modes
        // of 1024 x 768 at 60 and 75 Hz thus give one resolution row.
        if (merged && ComboHasText(id, entry.text.c_str())) {
            continue;
        }
        AddComboItem(id, entry.data, entry.text.c_str());
        // Selected only after being added, because the selection searches the list's own items.
        if (entry.matches) {
            SelectComboData(id, entry.data);
        }
    }
    // Falling back to the first entry posts a notification too, so its handler stores that value
    // in the working settings. An empty list posts nothing, and its handler does not run.
    if (!HasSelection(id) && SendMessageA(GetDlgItem(window, id), CB_GETCOUNT, 0, 0) > 0) {
        SelectComboIndex(id, 0);
    }
}

void SettingsDialog::NotifySelectionChange(int id)
{
    const HWND combo = GetDlgItem(window, id);
    // Posted rather than sent, so the handler runs after the current one has finished filling its
    // lists instead of nested inside it. The packing matches HandleMessage: id in the low word,
    // code in the high word.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

ModeSettings& SettingsDialog::Active() { return ActiveModeSettings(settings); }
