// Modal dialogs from DIALOG resources, the dialog manager (Enter, Escape, close box) and
// the controls: combo boxes with their strings, item data and selection, push buttons,
// auto radio buttons, labels and group boxes.
#include "platform/win32/dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/backend.h"
#include "platform/win32/core.h"
#include "platform/win32/input.h"

namespace corvane::win32 {

namespace {

// Converts dialog units to pixels as units * base / divisor, rounded to the nearest pixel with
// halves away from zero. The sign is taken off before the division because integer division
// truncates towards zero. With base 6 and divisor 4, 7 units give (42 + 2) / 4 = 11 and -7 units
// give -11.
LONG ScaleUnits(LONG units, int base, int divisor)
{
    const LONG product = units * base;
    return product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
}

// True for the kinds that can be pressed and that carry a check state. Labels, group boxes and
// combo boxes are left out, so ControlProcedure, ReportButtonClicked and the check functions pass
// over them.
bool IsButton(const Window& control)
{
    return control.controlKind == DialogControlKind::DefPushButton ||
           control.controlKind == DialogControlKind::PushButton ||
           control.controlKind == DialogControlKind::AutoRadioButton;
}

// Answers the CB_ messages from the control's own item list and selection. The backend is told
// after each change to strings or selection so the native widget can follow; item data has no
// visible side and needs no update. Unknown messages return 0.
LRESULT ComboMessage(Window& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    const size_t count = combo.items.size();
    // wParam is unsigned, so an index of -1 arrives as a huge number and fails this test like any
    // other index past the end.
    const bool valid = wParam < count;
    switch (message) {
    case CB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (!text) {
            return CB_ERR;
        }
        combo.items.push_back({text, 0});
        ActiveBackend().UpdateControl(combo);
        // count was taken before the push, so it is the index of the new string: the third string
        // added returns 2.
        return static_cast<LRESULT>(count);
    }
    case CB_SETITEMDATA:
        if (!valid) {
            return CB_ERR;
        }
        combo.items[wParam].data = lParam;
        return TRUE;
    case CB_GETITEMDATA:
        return valid ? combo.items[wParam].data : CB_ERR;
    case CB_GETCURSEL:
        return combo.selection;
    case CB_SETCURSEL:
        // An index outside the list clears the selection and returns CB_ERR. Passing -1 is
        // therefore the way to select nothing, and CB_ERR is then the expected answer.
        combo.selection = valid ? static_cast<int>(wParam) : -1;
        ActiveBackend().UpdateControl(combo);
        return valid ? static_cast<LRESULT>(wParam) : CB_ERR;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(count);
    case CB_GETLBTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!valid || !buffer) {
            return CB_ERR;
        }
        const std::string& text = combo.items[wParam].text;
        // Copies the terminator too, and no size is passed in, so the caller's buffer must hold
        // CB_GETLBTEXTLEN + 1 bytes.
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case CB_GETLBTEXTLEN:
        return valid ? static_cast<LRESULT>(combo.items[wParam].text.size()) : CB_ERR;
    case CB_RESETCONTENT:
        combo.items.clear();
        // The old selection would point past the emptied list, so it is dropped together with the
        // items.
        combo.selection = -1;
        ActiveBackend().UpdateControl(combo);
        return 0;
    default:
        return 0;
    }
}

LRESULT ButtonMessage(Window& button, UINT message, WPARAM wParam)
{
    switch (message) {
    case BM_GETCHECK:
        return button.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Changes this one button. Unlike a user's click, which goes through CheckInGroup, it
        // leaves the other radio buttons of the group as they are, so the sender must clear them
        // itself.
        button.checked = wParam == BST_CHECKED;
        ActiveBackend().UpdateControl(button);
        return 0;
    default:
        return 0;
    }
}

// Window procedure shared by the controls of a dialog; it picks the handler by control kind.
// Labels and group boxes answer 0 to everything.
LRESULT CALLBACK ControlProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* control = FindWindow(handle);
    if (!control) {
        return 0;
    }
    if (control->controlKind == DialogControlKind::ComboBox) {
        return ComboMessage(*control, message, wParam, lParam);
    }
    if (IsButton(*control)) {
        return ButtonMessage(*control, message, wParam);
    }
    return 0;
}

// The dialog manager's own handling of what the dialog procedure leaves alone.
LRESULT CALLBACK DialogProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* dialog = FindWindow(handle);
    if (!dialog) {
        return 0;
    }
    const INT_PTR handled = dialog->dialogProcedure ? dialog->dialogProcedure(handle, message, wParam, lParam) : 0;
    // A nonzero result means the dialog procedure dealt with the message, and it becomes the
    // result of the message. Zero lets the default handling below run.
    if (handled) {
        return handled;
    }
    if (message == WM_CLOSE) {
        // The close box does not end the dialog here. It becomes a posted IDCANCEL command, and
        // the dialog goes away once the dialog procedure answers that with EndDialog. The last
        // parameter is null when the template has no control with that id.
        PostMessageA(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(handle, IDCANCEL)));
    }
    return 0;
}

// Looks up a handle and accepts it only if it is a dialog, so callers get null both for unknown
// handles and for windows of another kind.
Window* DialogOf(HWND handle)
{
    Window* dialog = FindWindow(handle);
    return dialog && dialog->kind == WindowKind::Dialog ? dialog : nullptr;
}

// Searches the children in template order, so when several controls share an id the first one in
// the template is found.
Window* ControlOf(HWND dialogHandle, int id)
{
    Window* dialog = DialogOf(dialogHandle);
    if (!dialog) {
        return nullptr;
    }
    for (HWND child : dialog->children) {
        Window* control = FindWindow(child);
        if (control && control->controlId == id) {
            return control;
        }
    }
    return nullptr;
}

// Auto radio buttons of the group around `button`: a group starts at a control with
// WS_GROUP and runs to the next such control.
void CheckInGroup(Window& dialog, Window& button)
{
    const auto& children = dialog.children;
    // The button must be a child of this dialog; ReportButtonClicked ensures it by taking the
    // dialog from the button's parent.
    const auto at = std::find(children.begin(), children.end(), button.handle);
    auto first = at;
    while (first != children.begin() && !(FindWindow(*first)->style & WS_GROUP)) {
        --first;
    }
    // Starts after the button, so a button that itself carries WS_GROUP does not end its own
    // group. With WS_GROUP on children 2 and 6 and a click on child 4, first stops at 2 and last
    // at 6, which covers children 2 to 5.
    auto last = at + 1;
    while (last != children.end() && !(FindWindow(*last)->style & WS_GROUP)) {
        ++last;
    }
    for (auto it = first; it != last; ++it) {
        Window* each = FindWindow(*it);
        const bool check = each == &button;
        // Other kinds inside the group are skipped, and the backend hears only about radio buttons
        // whose state really changes.
        if (each->controlKind == DialogControlKind::AutoRadioButton && each->checked != check) {
            each->checked = check;
            ActiveBackend().UpdateControl(*each);
        }
    }
}

// Posts WM_COMMAND with the control id in the low word and the code in the high word: id 5 with
// CBN_SELCHANGE gives 0x10005. Because it is posted, the dialog procedure runs later from the
// message loop, so callers update the control's state first.
void NotifyDialog(Window& control, WORD code)
{
    PostMessageA(control.parent, WM_COMMAND, MAKEWPARAM(control.controlId, code),
                 reinterpret_cast<LPARAM>(control.handle));
}

// Builds the dialog and its controls as registered windows, then has the backend make the native
// one. The dialog stays hidden; DialogBoxParamA shows it after WM_INITDIALOG. The resource is kept
// by pointer, so it must outlive the dialog.
HWND CreateDialogWindow(const DialogResource& resource, HWND owner, DLGPROC dialogProcedure)
{
    auto dialog = std::make_unique<Window>();
    dialog->handle = static_cast<HWND>(NewHandle());
    dialog->kind = WindowKind::Dialog;
    dialog->className = "#32770";
    dialog->procedure = DialogProcedure;
    dialog->dialogProcedure = dialogProcedure;
    dialog->style = resource.style & ~WS_VISIBLE;
    dialog->text = resource.caption;
    dialog->parent = owner;
    dialog->dialogTemplate = &resource;
    ActiveBackend().GetDialogBaseUnits(resource, &dialog->baseUnitX, &dialog->baseUnitY);

    for (size_t i = 0; i < resource.count; ++i) {
        const DialogControlResource& source = resource.controls[i];
        auto control = std::make_unique<Window>();
        control->handle = static_cast<HWND>(NewHandle());
        control->kind = WindowKind::Control;
        control->className = source.kind == DialogControlKind::ComboBox   ? "COMBOBOX"
                             : source.kind == DialogControlKind::LeftText ? "STATIC"
                                                                          : "BUTTON";
        control->procedure = ControlProcedure;
        control->style = source.style;
        control->visible = (source.style & WS_VISIBLE) != 0;
        control->enabled = (source.style & WS_DISABLED) == 0;
        control->text = source.text ? source.text : "";
        control->parent = dialog->handle;
        control->controlId = source.id;
        control->controlKind = source.kind;
        // The far edges are scaled from x + width and y + height, not from the size alone, so
        // touching controls still touch after rounding. With base 6, x 1 and width 1 give edges 2
        // and 3, and a neighbour at x 2 starts at 3 as well.
        control->rect = {ScaleUnits(source.x, dialog->baseUnitX, 4), ScaleUnits(source.y, dialog->baseUnitY, 8),
                         ScaleUnits(source.x + source.width, dialog->baseUnitX, 4),
                         ScaleUnits(source.y + source.height, dialog->baseUnitY, 8)};
        UpdateClientFromRect(*control);
        // The handle is stored before the control is moved into the registry, since the pointer is
        // empty afterwards.
        dialog->children.push_back(control->handle);
        RegisterWindow(std::move(control));
    }

    // The template gives the size of the client area; the frame is added around it to get the
    // outer rectangle.
    const LONG clientWidth = ScaleUnits(resource.width, dialog->baseUnitX, 4);
    const LONG clientHeight = ScaleUnits(resource.height, dialog->baseUnitY, 8);
    const FrameMetrics frame = ActiveBackend().GetFrameMetrics(*dialog);
    const LONG outerWidth = clientWidth + frame.left + frame.right;
    const LONG outerHeight = clientHeight + frame.top + frame.bottom;
    LONG left = ScaleUnits(resource.x, dialog->baseUnitX, 4);
    LONG top = ScaleUnits(resource.y, dialog->baseUnitY, 8);
    // Centres on the screen, not on the owner, and replaces the template's position. A 400 pixel
    // wide dialog on a 1920 pixel screen gets left = 760.
    if (resource.style & DS_CENTER) {
        LONG screenWidth = 0;
        LONG screenHeight = 0;
        ActiveBackend().GetScreenSize(&screenWidth, &screenHeight);
        left = (screenWidth - outerWidth) / 2;
        top = (screenHeight - outerHeight) / 2;
    }
    dialog->rect = {left, top, left + outerWidth, top + outerHeight};
    dialog->clientWidth = clientWidth;
    dialog->clientHeight = clientHeight;
    Window& created = RegisterWindow(std::move(dialog));
    // Comes last, when the dialog, its rectangle and its controls can all be found through the
    // registry.
    ActiveBackend().CreateNativeWindow(created);
    return created.handle;
}

} // namespace

// Returns true when the key has been used up, in which case the modal loop neither translates nor
// dispatches the message.
bool HandleDialogKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE)) {
        return false;
    }
    Window* target = FindWindow(message.hwnd);
    Window* dialog = target ? RootOf(*target) : nullptr;
    if (!dialog || dialog->kind != WindowKind::Dialog) {
        return false;
    }
    int id = IDCANCEL;
    if (message.wParam == VK_RETURN) {
        // IDOK stands when the template has no default push button; otherwise that button's own id
        // replaces it.
        id = IDOK;
        for (HWND child : dialog->children) {
            const Window* control = FindWindow(child);
            if (control->controlKind == DialogControlKind::DefPushButton) {
                if (!control->enabled) {
                    // A disabled default button swallows Enter: no command is sent, and the key
                    // does not reach the focused control either.
                    return true;
                }
                id = control->controlId;
                break;
            }
        }
    }
    // Sent, not posted, so an EndDialog made in answer has already taken effect when the modal
    // loop looks at the dialog again.
    SendMessageA(dialog->handle, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog->handle, id)));
    return true;
}

// Takes a user's choice from the backend. Choosing the entry that is already selected is ignored,
// so the dialog gets CBN_SELCHANGE only for a real change, and by then CB_GETCURSEL returns the
// new index.
void ReportComboChoice(HWND handle, int index)
{
    Window* combo = FindWindow(handle);
    if (!combo || combo->controlKind != DialogControlKind::ComboBox || !combo->enabled || index < 0 ||
        index >= static_cast<int>(combo->items.size()) || index == combo->selection) {
        return;
    }
    combo->selection = index;
    ActiveBackend().UpdateControl(*combo);
    NotifyDialog(*combo, CBN_SELCHANGE);
}

void ReportButtonClicked(HWND handle)
{
    Window* button = FindWindow(handle);
    Window* dialog = button ? DialogOf(button->parent) : nullptr;
    if (!dialog || !IsButton(*button) || !button->enabled) {
        return;
    }
    // The group is updated before the click is posted, so the dialog procedure reads the new state
    // through IsDlgButtonChecked.
    if (button->controlKind == DialogControlKind::AutoRadioButton) {
        CheckInGroup(*dialog, *button);
    }
    NotifyDialog(*button, BN_CLICKED);
}

} // namespace corvane::win32

using namespace corvane::win32;

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProcedure, LPARAM param)
{
    if (!instance || instance != GetModuleHandleA(nullptr) || !IS_INTRESOURCE(templateName) || !dialogProcedure ||
        (owner && !FindWindow(owner))) {
        return -1;
    }
    const DialogResource* resource = FindDialogResource(static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName)));
    if (!resource) {
        return -1;
    }
    const HWND handle = CreateDialogWindow(*resource, owner, dialogProcedure);
    // Remembers whether this call is the one that disabled the owner. An owner that was disabled
    // beforehand, for instance by another modal dialog, stays disabled at the end.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) {
        EnableWindow(owner, FALSE);
    }

    HWND firstTabStop = nullptr;
    for (HWND child : FindWindow(handle)->children) {
        if (FindWindow(child)->style & WS_TABSTOP) {
            firstTabStop = child;
            break;
        }
    }
    SendMessageA(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param);
    // The window is looked up again because WM_INITDIALOG ran program code that may have destroyed
    // it. A dialog ended during WM_INITDIALOG is not shown at all.
    if (Window* dialog = FindWindow(handle); dialog && (resource->style & WS_VISIBLE) && !dialog->dialogEnded) {
        dialog->visible = true;
        dialog->style |= WS_VISIBLE;
        ActiveBackend().UpdateNativeWindow(*dialog, kChangeVisibility);
    }

    INT_PTR result = -1;
    for (;;) {
        // Looked up on each turn, since a dispatched message may destroy the dialog; the result
        // then stays -1.
        Window* dialog = FindWindow(handle);
        if (!dialog) {
            break;
        }
        if (dialog->dialogEnded) {
            result = dialog->dialogResult;
            break;
        }
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The quit stays for the outer loop; the dialog ends as if cancelled.
                PostQuitMessage(static_cast<int>(message.wParam));
                // Ending the dialog here makes the next turn leave the loop before PeekMessageA
                // can take the reposted quit message out again.
                EndDialog(handle, IDCANCEL);
                continue;
            }
            if (!HandleDialogKey(message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            continue;
        }
        ActiveBackend().WaitModal(*dialog);
    }
    DestroyWindow(handle);
    if (disableOwner) {
        EnableWindow(owner, TRUE);
    }
    return result;
}

// Only marks the dialog as ended and stores the result. The window lives on until the loop in
// DialogBoxParamA sees the mark, so the dialog procedure can go on using it after this call; a
// second call before then replaces the result.
BOOL EndDialog(HWND handle, INT_PTR result)
{
    Window* dialog = DialogOf(handle);
    if (!dialog) {
        return FALSE;
    }
    dialog->dialogEnded = true;
    dialog->dialogResult = result;
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window* control = ControlOf(dialog, id);
    return control ? control->handle : nullptr;
}

BOOL CheckRadioButton(HWND dialogHandle, int first, int last, int check)
{
    Window* dialog = DialogOf(dialogHandle);
    if (!dialog) {
        return FALSE;
    }
    for (HWND child : dialog->children) {
        Window* button = FindWindow(child);
        if (IsButton(*button) && button->controlId >= first && button->controlId <= last) {
            // When check lies outside first..last, no button matches and the whole range ends up
            // cleared.
            button->checked = button->controlId == check;
            ActiveBackend().UpdateControl(*button);
        }
    }
    return TRUE;
}

// An unknown id, or a control that is not a button, reads as BST_UNCHECKED, just like a button
// that is off.
UINT IsDlgButtonChecked(HWND dialog, int id)
{
    const Window* button = ControlOf(dialog, id);
    return button && IsButton(*button) && button->checked ? BST_CHECKED : BST_UNCHECKED;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL MapDialogRect(HWND handle, RECT* rect)
{
    const Window* dialog = DialogOf(handle);
    if (!dialog || !rect) {
        return FALSE;
    }
    // Uses the same rounding and divisors as CreateDialogWindow, so a mapped rectangle lines up
    // with controls placed from the template. With base units 8 and 16, a right edge of 100
    // becomes 200 and a bottom edge of 50 becomes 100.
    rect->left = ScaleUnits(rect->left, dialog->baseUnitX, 4);
    rect->right = ScaleUnits(rect->right, dialog->baseUnitX, 4);
    rect->top = ScaleUnits(rect->top, dialog->baseUnitY, 8);
    rect->bottom = ScaleUnits(rect->bottom, dialog->baseUnitY, 8);
    return TRUE;
}
