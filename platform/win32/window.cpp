// Window classes, windows and their placement, the message queue and DefWindowProcA.
#include <algorithm>
#include <cstring>

#include "platform/win32/backend.h"
#include "platform/win32_base.h"
#include "platform/win32/core.h"
#include "platform/win32/input.h"
#include "platform/win32/menu.h"

namespace corvane::win32 {

namespace {

// A posted message; input carries the key table of its moment.
struct Posted {
    MSG message;
    // Null for messages posted without a key table. TranslateMessage takes a non-null value as the
    // mark of waiting input.
    std::shared_ptr<const KeyTable> keys;
};

// The windows are owned through unique_ptr, so a Window keeps its address while others come and
// go. A raw Window* stays good until DestroyTree erases its entry.
struct Registry {
    // Keyed by the folded name; the spelling given at registration is kept in the entry.
    std::map<std::string, WindowClass> classes;
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> creationOrder;
    std::deque<Posted> posted;
    // Quitting is a flag and not a queue entry, which lets PeekMessageA hand out matching posted
    // messages first.
    bool quitPosted = false;
    int quitCode = 0;
    ULONG_PTR nextHandle = 0x10000;
};

Registry& State()
{
    // Never destroyed, so windows can still be closed by static destructors at exit.
    static Registry* const registry = new Registry;
    return *registry;
}

// Our default position for CW_USEDEFAULT, the same for every window.
constexpr LONG kDefaultLeft = 64;
constexpr LONG kDefaultTop = 64;

// Class names compare without regard to ASCII case, so "Main" and "MAIN" share a key. Null folds
// to the empty name, which RegisterClassA refuses, so looking it up finds no class.
std::string FoldName(const char* name)
{
    std::string folded = name ? name : "";
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// Packs the width into the low word and the height into the high word: 640 by 480 becomes
// 0x01E00280. The window procedure runs inside this call and may destroy the window, so callers
// must look the handle up again before touching it.
void SendSize(Window& window)
{
    const WPARAM kind = window.minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageA(window.handle, WM_SIZE, kind, MAKELPARAM(window.clientWidth, window.clientHeight));
}

// Applies a new outer rectangle; WM_SIZE goes out at once when the client size changed.
void PlaceWindow(Window& window, const RECT& rect)
{
    // The old size is saved because UpdateClientFromRect overwrites it, and the comparison below
    // decides whether a message is due.
    const LONG oldWidth = window.clientWidth;
    const LONG oldHeight = window.clientHeight;
    window.rect = rect;
    UpdateClientFromRect(window);
    ActiveBackend().UpdateNativeWindow(window, kChangePlacement);
    // A pure move leaves the client size equal and sends nothing. A minimized window takes the new
    // size silently.
    if (!window.minimized && (oldWidth != window.clientWidth || oldHeight != window.clientHeight)) {
        SendSize(window);
    }
}

// Tells the parent before its children, then removes the children before the parent. During
// WM_DESTROY the handle is therefore still valid and the children still exist.
void DestroyTree(HWND handle)
{
    Window* window = FindWindow(handle);
    if (!window) {
        return;
    }
    SendMessageA(handle, WM_DESTROY, 0, 0);
    // Iterates over a copy, because the procedures called on the way may change the list or free
    // the window that holds it. A child that is already gone is skipped by the lookup at the top.
    for (HWND child : std::vector<HWND>(window->children)) {
        DestroyTree(child);
    }
    // The earlier pointer may be dangling after those procedures ran, so the handle is looked up
    // afresh.
    window = FindWindow(handle);
    if (!window) {
        return;
    }
    if (window->kind != WindowKind::Control) {
        ActiveBackend().DestroyNativeWindow(*window);
    }
    // Capture is given up while the window is still registered, so no later call finds it held by
    // a dead handle.
    if (GetCapture() == handle) {
        ReleaseCapture();
    }
    Registry& state = State();
    state.creationOrder.erase(std::remove(state.creationOrder.begin(), state.creationOrder.end(), handle),
                              state.creationOrder.end());
    // Messages still queued for the window go with it, and PeekMessageA cannot return one for a
    // destroyed handle.
    state.posted.erase(std::remove_if(state.posted.begin(), state.posted.end(),
                                      [handle](const Posted& p) { return p.message.hwnd == handle; }),
                       state.posted.end());
    // Frees the Window itself; nothing may use the pointer after this.
    state.windows.erase(handle);
}

// A window filter also accepts messages of its direct children, but not of deeper descendants. A
// message without a window passes only when no window filter is given.
bool MatchesFilter(const MSG& message, HWND window, UINT filterMin, UINT filterMax)
{
    if (window && message.hwnd != window) {
        const Window* target = FindWindow(message.hwnd);
        if (!target || target->parent != window) {
            return false;
        }
    }
    // Zero for both ends means no range at all, not the range holding just message 0.
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return message.message >= filterMin && message.message <= filterMax;
}

} // namespace

// Windows, icons, cursors, stock objects and the module draw from this one counter, so their
// values do not collide. The first handle is 0x10010, the next 0x10020; a value is not handed out
// again after its object dies, so a stale handle fails its lookup.
void* NewHandle()
{
    Registry& state = State();
    state.nextHandle += 0x10;
    return reinterpret_cast<void*>(state.nextHandle);
}

// Takes ownership. The reference is bound before the move and stays valid, because moving the
// unique_ptr leaves the Window where it is. The handle must be set beforehand, as it is the key.
Window& RegisterWindow(std::unique_ptr<Window> window)
{
    Registry& state = State();
    Window& registered = *window;
    state.creationOrder.push_back(window->handle);
    state.windows[window->handle] = std::move(window);
    return registered;
}

// The gate for handles coming from callers: null, stale and foreign values give null. Repeat the
// lookup after anything that can run a window procedure.
Window* FindWindow(HWND handle)
{
    if (!handle) {
        return nullptr;
    }
    auto& windows = State().windows;
    const auto found = windows.find(handle);
    return found == windows.end() ? nullptr : found->second.get();
}

const WindowClass* FindClassOf(const Window& window)
{
    auto& classes = State().classes;
    const auto found = classes.find(FoldName(window.className.c_str()));
    return found == classes.end() ? nullptr : &found->second;
}

// Returns a snapshot of raw pointers in creation order; do not keep it across a call that may
// destroy windows.
std::vector<Window*> TopLevelWindows()
{
    std::vector<Window*> result;
    for (HWND handle : State().creationOrder) {
        Window* window = FindWindow(handle);
        if (window && window->kind != WindowKind::Control) {
            result.push_back(window);
        }
    }
    return result;
}

// Climbs a single level from a control to its parent. A control whose parent is gone stands for
// itself, so the result is not null.
Window* RootOf(Window& window)
{
    if (window.kind == WindowKind::Control) {
        Window* parent = FindWindow(window.parent);
        return parent ? parent : &window;
    }
    return &window;
}

// Derives the client size from window.rect, which must be set first. A control has no frame here,
// so both sizes agree. With a frame of 4 left, 4 right, 30 top and 4 bottom, an outer 800 by 600
// leaves 792 by 566; a rectangle smaller than its frame gives 0 and not a negative size.
void UpdateClientFromRect(Window& window)
{
    if (window.kind == WindowKind::Control) {
        window.clientWidth = window.rect.right - window.rect.left;
        window.clientHeight = window.rect.bottom - window.rect.top;
        return;
    }
    const FrameMetrics frame = ActiveBackend().GetFrameMetrics(window);
    window.clientWidth = std::max<LONG>(0, window.rect.right - window.rect.left - frame.left - frame.right);
    window.clientHeight = std::max<LONG>(0, window.rect.bottom - window.rect.top - frame.top - frame.bottom);
}

// The reverse of UpdateClientFromRect: the client size is given and the outer rectangle grows
// around it from a fixed top left corner. With left at 64 and side frames of 4, a width of 640
// puts right at 712.
void ReportClientSize(HWND handle, LONG width, LONG height)
{
    Window* window = FindWindow(handle);
    // An unchanged size ends here, so a report that merely confirms what PlaceWindow set does not
    // send a second WM_SIZE.
    if (!window || (window->clientWidth == width && window->clientHeight == height)) {
        return;
    }
    const FrameMetrics frame = ActiveBackend().GetFrameMetrics(*window);
    window->clientWidth = width;
    window->clientHeight = height;
    window->rect.right = window->rect.left + frame.left + width + frame.right;
    window->rect.bottom = window->rect.top + frame.top + height + frame.bottom;
    if (!window->minimized) {
        SendSize(*window);
    }
}

// Keeps the outer size and shifts the rectangle only; no message is sent.
void ReportMoved(HWND handle, LONG left, LONG top)
{
    Window* window = FindWindow(handle);
    if (!window) {
        return;
    }
    const LONG width = window->rect.right - window->rect.left;
    const LONG height = window->rect.bottom - window->rect.top;
    window->rect = {left, top, left + width, top + height};
}

void ReportMinimized(HWND handle, bool minimized)
{
    Window* window = FindWindow(handle);
    // ShowWindow sets the flag before it calls the backend, so a report of that same change stops
    // here and WM_SIZE goes out once.
    if (!window || window->minimized == minimized) {
        return;
    }
    window->minimized = minimized;
    SendSize(*window);
}

void ReportFocus(HWND handle, bool focused)
{
    if (Window* window = FindWindow(handle)) {
        window->focused = focused;
    }
}

// Sent, not posted, so the procedure has answered by the time this returns. The window survives
// unless the procedure destroys it or passes the message on to DefWindowProcA.
void ReportClose(HWND handle)
{
    if (FindWindow(handle)) {
        SendMessageA(handle, WM_CLOSE, 0, 0);
    }
}

// Posted, so the command runs from the program's message loop and not inside the backend's call.
// The zero high word and zero lParam are the Win32 form of a menu command; only the low 16 bits of
// the id travel.
void ReportMenuCommand(HWND handle, UINT id) { PostMessageA(handle, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

} // namespace corvane::win32

using namespace corvane::win32;

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    // Made once, at the first call, so later comparisons such as the one in LoadIconA see the same
    // handle.
    static void* const module = NewHandle();
    return moduleName ? nullptr : static_cast<HMODULE>(module);
}

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName || !*windowClass->lpszClassName) {
        return 0;
    }
    auto& classes = State().classes;
    const std::string key = FoldName(windowClass->lpszClassName);
    // A name that differs only in case is a duplicate; the first registration stays as it was.
    if (classes.count(key)) {
        return 0;
    }
    WindowClass& entry = classes[key];
    entry.record = *windowClass;
    entry.name = windowClass->lpszClassName;
    // Points the record at the entry's own copy, so the caller's string may go away. Map entries
    // do not move when others are added, which keeps this pointer good.
    entry.record.lpszClassName = entry.name.c_str();
    entry.record.lpszMenuName = nullptr;
    entry.icon = windowClass->hIcon;
    // The count already includes the new class, so the first atom is 0xC001 and zero remains the
    // mark of failure.
    return static_cast<ATOM>(0xC000 + classes.size());
}

DWORD SetClassLongA(HWND handle, int index, LONG_PTR value)
{
    Window* window = FindWindow(handle);
    if (!window) {
        return 0;
    }
    auto& classes = State().classes;
    const auto found = classes.find(FoldName(window->className.c_str()));
    if (found == classes.end()) {
        return 0;
    }
    WindowClass& windowClass = found->second;
    LONG_PTR former = 0;
    switch (index) {
    case GCL_HICON:
        former = reinterpret_cast<LONG_PTR>(windowClass.icon);
        windowClass.icon = reinterpret_cast<HICON>(value);
        // The icon belongs to the class, so each top-level window of that class has to be
        // refreshed. Cursor and brush are only stored.
        for (Window* each : TopLevelWindows()) {
            if (FoldName(each->className.c_str()) == found->first) {
                ActiveBackend().UpdateNativeWindow(*each, kChangeIcon);
            }
        }
        break;
    case GCL_HCURSOR:
        former = reinterpret_cast<LONG_PTR>(windowClass.record.hCursor);
        windowClass.record.hCursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCL_HBRBACKGROUND:
        former = reinterpret_cast<LONG_PTR>(windowClass.record.hbrBackground);
        windowClass.record.hbrBackground = reinterpret_cast<HBRUSH>(value);
        break;
    default:
        return 0;
    }
    // Keeps the low 32 bits of the former value. Zero can mean an empty former value as well as an
    // unknown window or index.
    return static_cast<DWORD>(former);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    Registry& state = State();
    const auto found = state.classes.find(FoldName(className));
    // All refusals come before anything is created, so there is nothing to undo. Null is accepted
    // for parent and menu, but a non-null handle must be live.
    if (found == state.classes.end() || (parent && !FindWindow(parent)) || (menu && !FindMenu(menu))) {
        return nullptr;
    }
    auto owned = std::make_unique<Window>();
    // Stays usable after owned is moved into the registry, since the object keeps its address.
    Window& window = *owned;
    window.handle = static_cast<HWND>(NewHandle());
    window.className = found->second.name;
    window.procedure = found->second.record.lpfnWndProc;
    window.style = style;
    window.exStyle = exStyle;
    window.text = windowName ? windowName : "";
    window.parent = parent;
    window.menu = menu;
    window.enabled = (style & WS_DISABLED) == 0;
    const LONG left = x == CW_USEDEFAULT ? kDefaultLeft : x;
    // CW_USEDEFAULT in x decides both coordinates, and y is then ignored. Width does the same for
    // the size below: on a 1920 by 1080 screen the default is 960 by 540.
    const LONG top = x == CW_USEDEFAULT ? kDefaultTop : y;
    LONG screenWidth = 0;
    LONG screenHeight = 0;
    ActiveBackend().GetScreenSize(&screenWidth, &screenHeight);
    const LONG outerWidth = width == CW_USEDEFAULT ? screenWidth / 2 : std::max(0, width);
    const LONG outerHeight = width == CW_USEDEFAULT ? screenHeight / 2 : std::max(0, height);
    window.rect = {left, top, left + outerWidth, top + outerHeight};
    // Copied out, because the procedure may free the window before the handle is returned.
    const HWND handle = window.handle;
    // Registration comes before the native window and WM_CREATE, so that lookups by handle already
    // work while those run.
    RegisterWindow(std::move(owned));
    UpdateClientFromRect(window);
    ActiveBackend().CreateNativeWindow(window);

    CREATESTRUCTA create = {};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = static_cast<int>(outerWidth);
    create.cy = static_cast<int>(outerHeight);
    create.x = static_cast<int>(left);
    create.y = static_cast<int>(top);
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // A procedure answering -1 vetoes the window. It is then torn down in the usual way, so it
    // also receives WM_DESTROY.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyTree(handle);
        return nullptr;
    }
    // WM_CREATE may have destroyed the window, hence the new lookup; the same holds after SendSize
    // below.
    Window* created = FindWindow(handle);
    if (!created) {
        return nullptr;
    }
    SendSize(*created);
    created = FindWindow(handle);
    // The window appears only after WM_CREATE and the first WM_SIZE, when the procedure has had
    // the chance to set itself up.
    if (created && (style & WS_VISIBLE)) {
        created->visible = true;
        ActiveBackend().UpdateNativeWindow(*created, kChangeVisibility);
    }
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    if (!FindWindow(handle)) {
        return FALSE;
    }
    DestroyTree(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) { return FindWindow(handle) ? TRUE : FALSE; }

LONG_PTR SetWindowLongA(HWND handle, int index, LONG_PTR value)
{
    Window* window = FindWindow(handle);
    if (!window) {
        return 0;
    }
    LONG_PTR former = 0;
    switch (index) {
    case GWL_USERDATA:
        former = window->userData;
        window->userData = value;
        break;
    case GWL_STYLE:
        // Read through GetWindowLongA so that the former style includes the current visibility.
        former = GetWindowLongA(handle, GWL_STYLE);
        window->style = static_cast<DWORD>(value);
        window->enabled = (window->style & WS_DISABLED) == 0;
        // Setting WS_VISIBLE shows the window, but clearing it here does not hide it; ShowWindow
        // with SW_HIDE does.
        window->visible = window->visible || (window->style & WS_VISIBLE) != 0;
        ActiveBackend().UpdateNativeWindow(*window, kChangeStyle | kChangeVisibility);
        break;
    case GWL_EXSTYLE:
        former = static_cast<LONG_PTR>(window->exStyle);
        window->exStyle = static_cast<DWORD>(value);
        break;
    default:
        return 0;
    }
    return former;
}

LONG_PTR GetWindowLongA(HWND handle, int index)
{
    const Window* window = FindWindow(handle);
    if (!window) {
        return 0;
    }
    switch (index) {
    case GWL_USERDATA:
        return window->userData;
    case GWL_STYLE:
        // The visible flag is merged in, because it is kept beside the style bits.
        return static_cast<LONG_PTR>(window->style | (window->visible ? WS_VISIBLE : 0u));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->exStyle);
    case GWL_ID:
        return window->controlId;
    default:
        return 0;
    }
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    Window* window = FindWindow(handle);
    if (!window) {
        return FALSE;
    }
    window->text = text ? text : "";
    if (window->kind == WindowKind::Control) {
        ActiveBackend().UpdateControl(*window);
    } else {
        ActiveBackend().UpdateNativeWindow(*window, kChangeText);
    }
    return TRUE;
}

int GetWindowTextA(HWND handle, LPSTR buffer, int size)
{
    const Window* window = FindWindow(handle);
    if (!window || !buffer || size <= 0) {
        return 0;
    }
    // The size counts the terminator: "window" into a buffer of 4 stores "win" and returns 3. The
    // check above rules out size 0, for which size - 1 would turn into a huge unsigned limit.
    const size_t length = std::min(window->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, window->text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

BOOL ShowWindow(HWND handle, int command)
{
    Window* window = FindWindow(handle);
    if (!window) {
        return FALSE;
    }
    // The result is the former visibility, not success; FALSE also stands for an unknown window.
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    const bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
    const bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT;
    // Every command except SW_HIDE makes the window visible, minimizing ones included.
    window->visible = command != SW_HIDE;
    window->style = window->visible ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
    ActiveBackend().UpdateNativeWindow(*window, kChangeVisibility);
    // WM_SIZE goes out only on a real change of state. It is the last step, because the procedure
    // may free the window.
    if (minimize && !window->minimized) {
        window->minimized = true;
        ActiveBackend().UpdateNativeWindow(*window, kChangeMinimized);
        SendSize(*window);
    } else if (restore && window->minimized) {
        window->minimized = false;
        ActiveBackend().UpdateNativeWindow(*window, kChangeMinimized);
        SendSize(*window);
    }
    return wasVisible;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    (void)insertAfter;
    Window* window = FindWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Starts from the current rectangle, so whatever the flags exclude keeps its value.
    RECT rect = window->rect;
    if (!(flags & SWP_NOMOVE)) {
        // Right and bottom move first, while left and top still hold the old position: from left
        // 64 and right 864, x = 100 adds 36 and gives 900.
        rect.right += x - rect.left;
        rect.bottom += y - rect.top;
        rect.left = x;
        rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + std::max(0, width);
        rect.bottom = rect.top + std::max(0, height);
    }
    // The backend gets the current style before PlaceWindow asks it for the frame metrics.
    ActiveBackend().UpdateNativeWindow(*window, kChangeStyle);
    PlaceWindow(*window, rect);
    // PlaceWindow may have sent WM_SIZE, and the procedure may have destroyed the window.
    window = FindWindow(handle);
    if (window && (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) {
        window->visible = (flags & SWP_SHOWWINDOW) != 0;
        window->style = window->visible ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
        ActiveBackend().UpdateNativeWindow(*window, kChangeVisibility);
    }
    return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    const Window* window = FindWindow(handle);
    if (!window || !rect) {
        return FALSE;
    }
    if (window->kind == WindowKind::Control) {
        // A control's rectangle is relative to its parent's client area, so its corner is
        // converted to screen coordinates. Its client size equals its outer size and can be added
        // directly.
        POINT origin = {window->rect.left, window->rect.top};
        ClientToScreen(window->parent, &origin);
        *rect = {origin.x, origin.y, origin.x + window->clientWidth, origin.y + window->clientHeight};
        return TRUE;
    }
    *rect = window->rect;
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect)
{
    const Window* window = FindWindow(handle);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = {0, 0, window->clientWidth, window->clientHeight};
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point)
{
    Window* window = FindWindow(handle);
    if (!window || !point) {
        return FALSE;
    }
    // Each control adds its offset and hands the point to its parent, until a window with a native
    // origin ends the climb. For a control at (10, 20) in a client area at (100, 130), the point
    // (5, 5) becomes (115, 155).
    if (window->kind == WindowKind::Control) {
        point->x += window->rect.left;
        point->y += window->rect.top;
        return ClientToScreen(window->parent, point);
    }
    const POINT origin = ActiveBackend().GetClientOrigin(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point)
{
    if (!point) {
        return FALSE;
    }
    // Converting (0, 0) yields the screen position of the client area, which is then subtracted.
    // The caller's point stays untouched when the handle is invalid.
    POINT origin = {0, 0};
    if (!ClientToScreen(handle, &origin)) {
        return FALSE;
    }
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL IsIconic(HWND handle)
{
    const Window* window = FindWindow(handle);
    return window && window->minimized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    Window* window = FindWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Returns whether the window was disabled before, as Win32 does, so FALSE does not signal a
    // failure.
    const BOOL wasDisabled = window->enabled ? FALSE : TRUE;
    window->enabled = enable != FALSE;
    // The flag and the WS_DISABLED bit are kept in step, since the style is what GetWindowLongA
    // reports.
    window->style = window->enabled ? (window->style & ~WS_DISABLED) : (window->style | WS_DISABLED);
    if (window->kind == WindowKind::Control) {
        ActiveBackend().UpdateControl(*window);
    } else {
        ActiveBackend().UpdateNativeWindow(*window, kChangeEnabled);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle)
{
    const Window* window = FindWindow(handle);
    return window && window->enabled ? TRUE : FALSE;
}

int GetSystemMetrics(int index)
{
    LONG width = 0;
    LONG height = 0;
    ActiveBackend().GetScreenSize(&width, &height);
    switch (index) {
    case SM_CXSCREEN:
        return static_cast<int>(width);
    case SM_CYSCREEN:
        return static_cast<int>(height);
    default:
        return 0;
    }
}

// Programs pass on the messages they do not handle. Only WM_CLOSE has an effect, and after it the
// handle is dead; the zero for WM_CREATE lets creation go on.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    if (message == WM_CLOSE) {
        DestroyWindow(handle);
    }
    return 0;
}

// Calls the procedure directly, ahead of everything queued, and returns its answer. No reference
// to the Window is used after the call, so the procedure may destroy it.
LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindow(handle);
    if (!window || !window->procedure) {
        return 0;
    }
    return window->procedure(handle, message, wParam, lParam);
}

void corvane::win32::PostWithKeyTable(HWND handle, UINT message, WPARAM wParam, LPARAM lParam,
                                      std::shared_ptr<const KeyTable> keys)
{
    // A null handle is allowed and queues a message for no window; a dead handle drops the message
    // without notice.
    if (handle && !FindWindow(handle)) {
        return;
    }
    MSG entry = {};
    entry.hwnd = handle;
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    entry.time = timeGetTime();
    State().posted.push_back({entry, std::move(keys)});
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Checked here as well, because PostWithKeyTable has no result to tell the caller that the
    // message was dropped.
    if (handle && !FindWindow(handle)) {
        return FALSE;
    }
    PostWithKeyTable(handle, message, wParam, lParam, nullptr);
    return TRUE;
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message || (window && !FindWindow(window))) {
        return FALSE;
    }
    // Lets the backend queue new input before the search. The iteration starts afterwards, as
    // pumping may change the queue.
    ActiveBackend().Pump();
    Registry& state = State();
    for (auto it = state.posted.begin(); it != state.posted.end(); ++it) {
        if (MatchesFilter(it->message, window, filterMin, filterMax)) {
            *message = it->message;
            if (removeFlags & PM_REMOVE) {
                // The table is moved out before the entry is erased, and only on removal; a mere
                // peek leaves both in place. Messages without a table pass null.
                SetRetrievedKeyTable(std::move(it->keys));
                state.posted.erase(it);
            }
            return TRUE;
        }
    }
    if (removeFlags & PM_REMOVE) {
        SetRetrievedKeyTable(nullptr);
    }
    // WM_QUIT is taken whatever the message range asks for.
    if (state.quitPosted) {
        *message = {};
        // Reached only when no posted message matched, so a quit request waits behind the messages
        // the caller can still take.
        message->message = WM_QUIT;
        message->wParam = static_cast<WPARAM>(state.quitCode);
        if (removeFlags & PM_REMOVE) {
            // Without PM_REMOVE the request stays pending and the next call reports it again.
            state.quitPosted = false;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* message)
{
    if (!message || message->message != WM_KEYDOWN) {
        return FALSE;
    }
    const WPARAM key = message->wParam;
    char typed = 0;
    // Depends on the key state at the time of the call, so translate a message before retrieving
    // the next one.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (key >= 'A' && key <= 'Z') {
        // Letter key codes equal the ASCII capitals: 'A' is 65, and without shift it becomes 97,
        // 'a'.
        typed = static_cast<char>(shift ? key : key - 'A' + 'a');
    } else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE ||
               key == VK_BACK || key == VK_TAB) {
        typed = static_cast<char>(key);
    } else if (key == VK_OEM_COMMA) {
        typed = shift ? '<' : ',';
    } else if (key == VK_OEM_PERIOD) {
        typed = shift ? '>' : '.';
    }
    // The character is posted: it comes after the messages posted so far and before input
    // that was already waiting, as it does where input is kept apart from posted messages.
    if (typed && FindWindow(message->hwnd)) {
        // The copy keeps the window, lParam and time of the key press.
        MSG character = *message;
        character.message = WM_CHAR;
        character.wParam = static_cast<WPARAM>(static_cast<unsigned char>(typed));
        auto& posted = State().posted;
        // The first entry with a key table marks the start of waiting input. A queue of WM_COMMAND
        // and an input WM_KEYUP becomes WM_COMMAND, WM_CHAR, WM_KEYUP; with no input waiting, the
        // character goes to the end.
        const auto firstInput =
            std::find_if(posted.begin(), posted.end(), [](const Posted& p) { return p.keys != nullptr; });
        posted.insert(firstInput, {character, nullptr});
    }
    // TRUE for any WM_KEYDOWN, even when the key yields no character.
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    // Messages without a window, WM_QUIT among them, have no procedure to go to and end here.
    if (!message || !message->hwnd) {
        return 0;
    }
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

// Only records the request, so the caller carries on normally. A second call before the quit is
// taken replaces the exit code.
void PostQuitMessage(int exitCode)
{
    Registry& state = State();
    state.quitPosted = true;
    state.quitCode = exitCode;
}

namespace {

// One handle a resource, so loading an icon twice gives the same handle. The handle keeps
// the resource it was loaded from, whatever table is registered later.
std::map<HICON, const IconResource*>& LoadedIcons()
{
    static std::map<HICON, const IconResource*> icons;
    return icons;
}

} // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    // Accepts only the program's own module and a name that is an integer id in pointer form, not
    // a string.
    if (!instance || instance != GetModuleHandleA(nullptr) || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    const IconResource* resource = FindIconResource(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    if (!resource) {
        return nullptr;
    }
    for (const auto& [handle, loaded] : LoadedIcons()) {
        // Compares the resource and not its id, so an equal id from a table registered later gets
        // a handle of its own.
        if (loaded == resource) {
            return handle;
        }
    }
    const HICON handle = static_cast<HICON>(NewHandle());
    LoadedIcons()[handle] = resource;
    return handle;
}

const IconResource* corvane::win32::FindIcon(HICON icon)
{
    const auto found = LoadedIcons().find(icon);
    return found == LoadedIcons().end() ? nullptr : found->second;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    static void* const arrow = NewHandle();
    // A predefined cursor is asked for with a null instance; the arrow is the only one offered.
    if (instance || name != IDC_ARROW) {
        return nullptr;
    }
    return static_cast<HCURSOR>(arrow);
}

HGDIOBJ GetStockObject(int object)
{
    static void* stock[NULL_BRUSH + 1] = {};
    // Keeps the index inside the array, whose last slot is NULL_BRUSH.
    if (object < WHITE_BRUSH || object > NULL_BRUSH) {
        return nullptr;
    }
    // Each object gets its handle on first use and keeps it, so repeated calls compare equal.
    if (!stock[object]) {
        stock[object] = NewHandle();
    }
    return stock[object];
}
