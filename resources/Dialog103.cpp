// DIALOG 103: "Direct3D Settings", the device settings dialog (English, United Kingdom).
#include "platform/win32.h"
#include "resources/Resources.h"

namespace {

// Describes the settings dialog as constant data: a table of controls, and a record that adds the
// title, font, size and window style and points to the table. The style constants come first
// because the rows are built from them. Nothing runs here; code that is given the record reads the
// rows by pointer and count.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDropDown = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// WS_GROUP on each label starts a new control group there. The group opened by "R&efresh Rate:"
// runs on to "&Back Buffer Format:", so radio buttons 1006 and 1008 share it and exclude each
// other.
constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
constexpr DWORD kGroup = kChild | BS_GROUPBOX;
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;

using K = DialogControlKind;

// Row order matters: in Win32 a label's & key moves the focus to the next control that can take
// it, so each label stands just before its combo box. The numbers are x, y, width and height in
// dialog units. A combo box's height includes its dropped list, which is why 100 fits rows 18
// units apart.
const DialogControlResource kControls103[] = {
    {K::DefPushButton, IDOK, "OK", 368, 136, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {K::PushButton, IDCANCEL, "Cancel", 421, 136, 50, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {K::GroupBox, -1, "Adapter and device", 7, 7, 196, 50, kGroup},
    {K::LeftText, -1, "Display &Adapter:", 17, 20, 62, 8, kLabel},
    {K::ComboBox, 1001, "", 83, 18, 114, 100, kDropDown},
    {K::LeftText, -1, "Render &Device:", 17, 38, 62, 8, kLabel},
    {K::ComboBox, 1002, "", 83, 36, 114, 100, kDropDown},
    {K::GroupBox, -1, "Display mode settings", 7, 59, 196, 72, kGroup},
    {K::LeftText, -1, "Adapter F&ormat:", 17, 75, 62, 8, kLabel},
    {K::ComboBox, 1003, "", 83, 73, 114, 100, kDropDown},
    {K::LeftText, -1, "&Resolution:", 17, 93, 62, 8, kLabel},
    {K::ComboBox, 1004, "", 83, 91, 64, 200, kDropDown},
    {K::LeftText, -1, "R&efresh Rate:", 17, 111, 62, 8, kLabel},
    {K::ComboBox, 1005, "", 83, 109, 64, 200, kDropDown},
    {K::AutoRadioButton, 1006, "&Windowed", 151, 94, 47, 8, kRadio},
    {K::AutoRadioButton, 1008, "&Fullscreen", 151, 111, 47, 8, kRadio},
    {K::GroupBox, -1, "Device settings", 207, 7, 264, 124, kGroup},
    {K::LeftText, -1, "&Back Buffer Format:", 219, 21, 95, 8, kLabel},
    {K::ComboBox, 1009, "", 320, 19, 142, 100, kDropDown},
    {K::LeftText, -1, "De&pth-Stencil Buffer Format:", 219, 39, 96, 8, kLabel},
    {K::ComboBox, 1011, "", 320, 37, 142, 100, kDropDown},
    {K::LeftText, -1, "&Multisample Type:", 219, 57, 96, 8, kLabel},
    {K::ComboBox, 1012, "", 320, 55, 142, 100, kDropDown},
    {K::LeftText, -1, "Multisample &Quality:", 219, 75, 96, 8, kLabel},
    {K::ComboBox, 1010, "", 320, 73, 142, 100, kDropDown},
    {K::LeftText, -1, "&Vertex Processing:", 219, 93, 96, 8, kLabel},
    {K::ComboBox, 1013, "", 320, 91, 142, 100, kDropDown},
    {K::LeftText, -1, "Present &Interval:", 219, 111, 96, 8, kLabel},
    {K::ComboBox, 1014, "", 320, 109, 142, 100, kDropDown},
};

} // namespace

// The size follows the controls: the right-hand group box ends at 207 + 264 = 471, leaving 6 of
// the 477 units as a margin. DS_CENTER makes the 0, 0 position irrelevant.
const DialogResource kDialogResource103 = {
    103,
    "Direct3D Settings",
    "Tahoma",
    8,
    0,
    0,
    477,
    154,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
    kControls103,
    sizeof(kControls103) / sizeof(kControls103[0]),
};
