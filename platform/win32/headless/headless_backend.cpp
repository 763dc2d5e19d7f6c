// The headless backend and its script: frame metrics and dialog base units of our own
// choosing, a pointer that moves only when told, and modal dialogs, message boxes and
// the open-file dialog answered from queues that tests fill.
#include "platform/win32/headless/headless_backend.h"

#include <cstdio>
#include <deque>
#include <set>

#include "platform/win32/core.h"
#include "platform/win32/dialog.h"
#include "platform/win32/headless/headless_script.h"
#include "platform/win32/menu.h"

namespace corvane::win32 {

namespace {

// Stands in for a display and lets tests play the user. The backend object registers itself in
// g_active, and the hooks reach it through Script(), which aborts when another backend is active.
// Some hooks fill queues that WaitModal, ShowMessageBox and ChooseOpenFile consume from the front;
// others call the Report functions at once, so injected input passes through the core's own input
// handling. What the program asked for, such as message boxes and filter indexes, is recorded for
// tests to read back.
constexpr LONG kScreenWidth = 1024;
constexpr LONG kScreenHeight = 768;
constexpr LONG kSizingBorder = 8;
constexpr LONG kFixedBorder = 3;
constexpr LONG kCaption = 23;
constexpr LONG kMenuBar = 20;
// Base units of an 8-point dialog font at 96 dots per inch.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

struct OpenFileScript {
    // False stands for a cancelled dialog; path and filterIndex are then not used.
    bool choose;
    std::string path;
    int filterIndex;
};

class HeadlessBackend;
// Does not own the backend. The constructor sets it and the destructor clears it, so a null value
// means that no headless backend exists.
HeadlessBackend* g_active = nullptr;

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend() { g_active = this; }
    ~HeadlessBackend() override { g_active = nullptr; }

    const char* Name() const override { return "headless"; }

    void GetScreenSize(LONG* width, LONG* height) override
    {
        *width = kScreenWidth;
        *height = kScreenHeight;
    }

    void GetDialogBaseUnits(const DialogResource&, int* baseX, int* baseY) override
    {
        *baseX = kBaseUnitX;
        *baseY = kBaseUnitY;
    }

    // The upper edge holds the border, caption and menu bar together. A top-level window with
    // WS_THICKFRAME, WS_CAPTION and a menu has 8 + 23 + 20 = 51 above its client area and 8 on the
    // other sides.
    FrameMetrics GetFrameMetrics(const Window& window) override
    {
        LONG border = 0;
        if (window.style & WS_THICKFRAME) {
            border = kSizingBorder;
        } else if ((window.style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME)) || (window.style & DS_MODALFRAME)) {
            border = kFixedBorder;
        }
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; testing
        // for a nonzero result would give a caption to a window that only has a border.
        const LONG caption = (window.style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
        const LONG menu = window.menu && window.kind == WindowKind::TopLevel ? kMenuBar : 0;
        return {border, border + caption + menu, border, border};
    }

    void CreateNativeWindow(Window&) override {}
    void DestroyNativeWindow(Window& window) override
    {
        // Keeps HeadlessPointerCapture from returning the handle of a destroyed window.
        if (capture == window.handle) {
            capture = nullptr;
        }
        // A handle left in this set would make WaitModal skip the close box and cancel at once if
        // the same handle came up again.
        closing.erase(window.handle);
    }
    void UpdateNativeWindow(Window& window, unsigned changes) override
    {
        // The window last shown holds the focus.
        if ((changes & kChangeVisibility) && window.visible && !window.focused) {
            // Focus is taken from the other top-level windows first, so that only one has it. The
            // flags are set directly, without ReportFocus.
            for (Window* other : TopLevelWindows()) {
                other->focused = false;
            }
            window.focused = true;
        }
    }
    void UpdateControl(Window&) override {}
    void UpdateMenuStates(Window&) override {}

    POINT GetClientOrigin(const Window& window) override
    {
        // With the window at (100, 50) and a frame of 8 on the left and 51 on top, the client area
        // starts at (108, 101).
        const FrameMetrics frame = GetFrameMetrics(window);
        return {window.rect.left + frame.left, window.rect.top + frame.top};
    }

    void Pump() override {}

    // Takes one step for each call and may return with the dialog still open, so it has to be
    // called again until the dialog ends.
    void WaitModal(Window& dialog) override
    {
        if (actions.empty()) {
            // The first call without a queued action presses the close box. If the dialog ignores
            // that, its handle is already in the set on the next such call and it is ended with
            // IDCANCEL, so a test cannot hang here.
            if (closing.insert(dialog.handle).second) {
                ReportClose(dialog.handle);
            } else {
                EndDialog(dialog.handle, IDCANCEL);
            }
            return;
        }
        // The action leaves the queue before it runs, because it may open another modal dialog
        // that takes its steps from the same queue, or queue more actions itself.
        HeadlessDialogAction action = std::move(actions.front());
        actions.pop_front();
        switch (action.kind) {
        case HeadlessDialogAction::Kind::SelectCombo:
            ReportComboChoice(GetDlgItem(dialog.handle, action.id), action.index);
            break;
        case HeadlessDialogAction::Kind::ClickButton:
            ReportButtonClicked(GetDlgItem(dialog.handle, action.id));
            break;
        case HeadlessDialogAction::Kind::PressKey:
            ReportKey(dialog.handle, action.key, true);
            ReportKey(dialog.handle, action.key, false);
            break;
        case HeadlessDialogAction::Kind::Close:
            ReportClose(dialog.handle);
            break;
        case HeadlessDialogAction::Kind::Call:
            // Calling an empty std::function throws, so an action without a function is a step
            // that does nothing.
            if (action.call) {
                action.call(dialog.handle);
            }
            break;
        }
    }

    int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) override
    {
        // Recorded before an answer is looked for, so boxes that get the default IDOK are listed
        // too.
        messageBoxes.push_back({owner, text, caption, type});
        if (messageBoxAnswers.empty()) {
            return IDOK;
        }
        const int answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
        return answer;
    }

    bool ChooseOpenFile(const OpenFileRequest& request, OpenFileAnswer* answer) override
    {
        // Cancelled dialogs are recorded as well, with or without a queued answer.
        openFileStartFilters.push_back(request.filterIndex);
        if (openFileAnswers.empty()) {
            return false;
        }
        const OpenFileScript script = openFileAnswers.front();
        openFileAnswers.pop_front();
        if (!script.choose) {
            return false;
        }
        answer->path = script.path;
        answer->filterIndex = script.filterIndex;
        return true;
    }

    // SetCapture passes the root window, so a capture taken by a child control shows up here as
    // its top-level window.
    void SetPointerCapture(Window* window) override { capture = window ? window->handle : nullptr; }
    POINT GetPointerPosition() override { return pointer; }
    void WarpPointer(LONG x, LONG y) override
    {
        // With warping off the request is dropped silently; SetCursorPos still reports success.
        if (pointerWarps) {
            pointer = {x, y};
        }
    }
    void SetCursorHidden(bool hidden) override { cursorHidden = hidden; }

    void GetNativeSurface(const Window&, NativeWindowSurface* surface) override
    {
        surface->x11Display = nullptr;
        surface->x11Window = 0;
    }

    std::deque<OpenFileScript> openFileAnswers;
    std::vector<int> openFileStartFilters;
    std::deque<HeadlessDialogAction> actions;
    std::vector<HeadlessMessageBox> messageBoxes;
    std::deque<int> messageBoxAnswers;
    std::set<HWND> closing;
    POINT pointer = {0, 0};
    bool pointerWarps = true;
    HWND capture = nullptr;
    bool cursorHidden = false;
};

HeadlessBackend& Script()
{
    // Called before the test because g_active is only set once a headless backend has been
    // constructed.
    ActiveBackend();
    if (!g_active) {
        std::fprintf(stderr, "corvane: the headless script needs CORVANE_BACKEND=headless\n");
        std::abort();
    }
    return *g_active;
}

// Screen position of a client point of `window`.
POINT ScreenPoint(HWND window, LONG x, LONG y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace corvane::win32

using namespace corvane::win32;

bool HeadlessIsActive()
{
    ActiveBackend();
    return g_active != nullptr;
}

void HeadlessReset()
{
    HeadlessBackend& script = Script();
    script.openFileAnswers.clear();
    script.openFileStartFilters.clear();
    script.actions.clear();
    script.messageBoxes.clear();
    script.messageBoxAnswers.clear();
    script.pointer = {0, 0};
    script.pointerWarps = true;
    // Also clears `capture` and `cursorHidden`, by calling SetPointerCapture(nullptr) and
    // SetCursorHidden(false) on this backend.
    ResetInput();
}

void HeadlessQueueOpenFileAnswer(const char* path, int filterIndex)
{
    // The path is replaced by "" when null because a std::string must not be built from a null
    // pointer; the first field is what marks the cancel.
    Script().openFileAnswers.push_back({path != nullptr, path ? path : "", filterIndex});
}

// Refers to the live list: it grows with later dialogs and is emptied by HeadlessReset.
const std::vector<int>& HeadlessOpenFileStartFilters() { return Script().openFileStartFilters; }

void HeadlessQueueDialogAction(HeadlessDialogAction action) { Script().actions.push_back(std::move(action)); }

size_t HeadlessPendingDialogActions() { return Script().actions.size(); }

const std::vector<HeadlessMessageBox>& HeadlessMessageBoxes() { return Script().messageBoxes; }

void HeadlessQueueMessageBoxAnswer(int answer) { Script().messageBoxAnswers.push_back(answer); }

void HeadlessInjectKey(HWND window, UINT virtualKey, bool down)
{
    // Called only for its check that the headless backend is active; the hooks below do the same.
    Script();
    ReportKey(window, virtualKey, down);
}

void HeadlessInjectMouseButton(HWND window, UINT message, LONG x, LONG y)
{
    HeadlessBackend& script = Script();
    // Set before the report, so that GetCursorPos already gives the new place when the message is
    // handled. It is written directly, so it moves even while pointer warping is off.
    script.pointer = ScreenPoint(window, x, y);
    ReportMouseButton(window, message, {x, y}, script.pointer);
}

void HeadlessInjectMouseMove(HWND window, LONG x, LONG y)
{
    HeadlessBackend& script = Script();
    script.pointer = ScreenPoint(window, x, y);
    ReportMouseMove(window, {x, y}, script.pointer);
}

void HeadlessInjectMenuCommand(HWND window, UINT id)
{
    Script();
    Window* target = FindWindow(window);
    // Each lookup depends on the one before; an unknown window, a window without a menu or an
    // unknown id reports nothing.
    Menu* menu = target ? FindMenu(target->menu) : nullptr;
    MenuItem* item = menu ? FindMenuItem(*menu, id) : nullptr;
    // A greyed item cannot be chosen.
    if (item && !(item->state & (MF_GRAYED | MF_DISABLED))) {
        ReportMenuCommand(window, id);
    }
}

void HeadlessInjectClose(HWND window)
{
    Script();
    ReportClose(window);
}

void HeadlessInjectClientSize(HWND window, LONG width, LONG height)
{
    Script();
    ReportClientSize(window, width, height);
}

void HeadlessInjectMinimized(HWND window, bool minimized)
{
    Script();
    ReportMinimized(window, minimized);
}

void HeadlessInjectFocus(HWND window, bool focused)
{
    Script();
    ReportFocus(window, focused);
}

std::vector<HWND> HeadlessTopLevelWindows()
{
    Script();
    // Handles are copied out, so the caller may close windows while going through the list.
    std::vector<HWND> handles;
    for (const Window* window : TopLevelWindows()) {
        handles.push_back(window->handle);
    }
    return handles;
}

void HeadlessSetPointerWarp(bool enabled) { Script().pointerWarps = enabled; }

HWND HeadlessPointerCapture() { return Script().capture; }

bool HeadlessCursorHidden() { return Script().cursorHidden; }
