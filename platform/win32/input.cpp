// The key table, mouse capture, the cursor, and the keyboard and mouse messages made
// from what a backend reports.
#include "platform/win32/input.h"

#include <cstring>

#include "platform/win32/backend.h"
#include "platform/win32/core.h"

namespace corvane::win32 {

namespace {

// Keeps the key table, capture and cursor of the whole program, and turns what a backend reports
// into posted messages. A report first changes the live key table and then posts its message with
// a copy of that table. SetRetrievedKeyTable makes such a copy the one that GetKeyState and
// GetKeyboardState read, so the program sees the keys as they were for its message, even when
// later input has already been reported. Mouse messages also go through PostMouse, which redirects
// them to a capturing window.
struct InputState {
    KeyTable keys = {};
    std::shared_ptr<const KeyTable> retrieved; // of the input message being handled
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    bool cursorHidden = false;
};

InputState& Input()
{
    // Never deleted, so the state stays usable while other static objects are being destroyed.
    static InputState* const state = new InputState;
    return *state;
}

void SetKey(UINT virtualKey, bool down)
{
    BYTE& key = Input().keys[virtualKey & 0xFF];
    // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
    // From 0x00, press gives 0x81, release 0x01, the next press 0x80 and its release 0x00.
    if (down && !(key & 0x80)) {
        key ^= 0x01;
    }
    key = static_cast<BYTE>(down ? (key | 0x80) : (key & ~0x80));
}

WPARAM MouseKeyFlags()
{
    // Reads the live table, which already includes the button being reported: a WM_LBUTTONDOWN
    // carries MK_LBUTTON and the matching WM_LBUTTONUP does not.
    const KeyTable& keys = Input().keys;
    WPARAM flags = 0;
    flags |= (keys[VK_LBUTTON] & 0x80) ? MK_LBUTTON : 0;
    flags |= (keys[VK_RBUTTON] & 0x80) ? MK_RBUTTON : 0;
    flags |= (keys[VK_MBUTTON] & 0x80) ? MK_MBUTTON : 0;
    flags |= (keys[VK_SHIFT] & 0x80) ? MK_SHIFT : 0;
    flags |= (keys[VK_CONTROL] & 0x80) ? MK_CONTROL : 0;
    return flags;
}

// The table the program sees: that of the input message it took last, else the live one.
const KeyTable& SeenKeys()
{
    const InputState& input = Input();
    return input.retrieved ? *input.retrieved : input.keys;
}

void PostWithKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The table is copied, so keys reported later do not alter a message still waiting in the
    // queue.
    PostWithKeyTable(window, message, wParam, lParam, std::make_shared<const KeyTable>(Input().keys));
}

// Mouse messages go to the capturing window, in its own client coordinates.
void PostMouse(HWND window, UINT message, POINT client, POINT screen)
{
    InputState& input = Input();
    HWND target = window;
    // If the capturing window no longer exists, the message stays with the window under the
    // pointer.
    if (input.capture && input.capture != window && FindWindow(input.capture)) {
        target = input.capture;
        client = screen;
        ScreenToClient(target, &client);
    }
    // Client coordinates may be negative during a capture. MAKELPARAM keeps 16 bits of each, so x
    // = -5 is stored as 0xFFFB and has to be read back as a signed value.
    PostWithKeys(target, message, MouseKeyFlags(), MAKELPARAM(client.x, client.y));
}

} // namespace

void ResetInput()
{
    InputState& input = Input();
    // Also drops the retrieved table and the capture. The backend is told separately because it
    // keeps its own capture and cursor state.
    input = InputState();
    ActiveBackend().SetPointerCapture(nullptr);
    ActiveBackend().SetCursorHidden(false);
}

void SetRetrievedKeyTable(std::shared_ptr<const KeyTable> keys) { Input().retrieved = std::move(keys); }

void ReportKey(HWND window, UINT virtualKey, bool down)
{
    if (!FindWindow(window) || virtualKey == 0 || virtualKey > 0xFF) {
        return;
    }
    // Must be read before SetKey changes the entry, as bit 30 of lParam reports the earlier state.
    const bool wasDown = (Input().keys[virtualKey] & 0x80) != 0;
    SetKey(virtualKey, down);
    // Either side key also holds the generic one, as GetKeyState(VK_SHIFT) expects.
    if (virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT) {
        // With both Shift keys held, releasing the left one leaves VK_SHIFT down because the right
        // one still has its high bit set; releasing that one too lets it go.
        SetKey(VK_SHIFT, down || (Input().keys[virtualKey == VK_LSHIFT ? VK_RSHIFT : VK_LSHIFT] & 0x80));
    } else if (virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL) {
        SetKey(VK_CONTROL, down || (Input().keys[virtualKey == VK_LCONTROL ? VK_RCONTROL : VK_LCONTROL] & 0x80));
    }
    // lParam: repeat count 1, bit 30 the previous state, bit 31 set on release.
    const DWORD bits = 1u | (wasDown ? (1u << 30) : 0u) | (down ? 0u : (1u << 31));
    PostWithKeys(window, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, static_cast<LPARAM>(bits));
}

void ReportMouseButton(HWND window, UINT message, POINT client, POINT screen)
{
    if (!FindWindow(window)) {
        return;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        SetKey(VK_LBUTTON, message == WM_LBUTTONDOWN);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        SetKey(VK_RBUTTON, message == WM_RBUTTONDOWN);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        SetKey(VK_MBUTTON, message == WM_MBUTTONDOWN);
        break;
    default:
        // Other messages are dropped, so only the six button messages listed get through.
        return;
    }
    PostMouse(window, message, client, screen);
}

void ReportMouseMove(HWND window, POINT client, POINT screen)
{
    if (!FindWindow(window)) {
        return;
    }
    InputState& input = Input();
    // Outside a capture the pointer shows the class cursor again, as WM_SETCURSOR would.
    if (input.cursorHidden && !input.capture) {
        input.cursorHidden = false;
        ActiveBackend().SetCursorHidden(false);
    }
    PostMouse(window, WM_MOUSEMOVE, client, screen);
}

} // namespace corvane::win32

using namespace corvane::win32;

BOOL GetKeyboardState(PBYTE keyState)
{
    if (!keyState) {
        return FALSE;
    }
    const KeyTable& keys = SeenKeys();
    std::memcpy(keyState, keys.data(), keys.size());
    return TRUE;
}

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 0xFF) {
        return 0;
    }
    const BYTE key = SeenKeys()[static_cast<size_t>(virtualKey)];
    // The high byte is filled so that the SHORT is negative while the key is down: 0x80 gives -128
    // and 0x81 gives -127, while a released key gives 0 or 1.
    return static_cast<SHORT>(((key & 0x80) ? 0xFF80 : 0) | (key & 0x01));
}

HWND SetCapture(HWND handle)
{
    Window* window = FindWindow(handle);
    InputState& input = Input();
    const HWND former = input.capture;
    // An unknown or null handle returns null and leaves the present capture as it was.
    if (!window) {
        return nullptr;
    }
    input.capture = handle;
    // The exact window is kept in input.capture for routing messages; the backend gets only its
    // root.
    ActiveBackend().SetPointerCapture(RootOf(*window));
    return former;
}

BOOL ReleaseCapture()
{
    InputState& input = Input();
    if (input.capture) {
        input.capture = nullptr;
        ActiveBackend().SetPointerCapture(nullptr);
    }
    return TRUE;
}

HWND GetCapture()
{
    InputState& input = Input();
    // A capture whose window has been destroyed is noticed and dropped here, when someone asks.
    if (input.capture && !FindWindow(input.capture)) {
        input.capture = nullptr;
    }
    return input.capture;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point) {
        return FALSE;
    }
    *point = ActiveBackend().GetPointerPosition();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    ActiveBackend().WarpPointer(x, y);
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    InputState& input = Input();
    // The former cursor is null while hidden, and the standard arrow if the program has set none.
    const HCURSOR former =
        input.cursorHidden ? nullptr : (input.cursor ? input.cursor : LoadCursorA(nullptr, IDC_ARROW));
    input.cursor = cursor;
    const bool hide = cursor == nullptr;
    // The backend is called only when visibility changes, not for each new cursor shape.
    if (hide != input.cursorHidden) {
        input.cursorHidden = hide;
        ActiveBackend().SetCursorHidden(hide);
    }
    return former;
}
