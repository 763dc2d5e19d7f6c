// What tests do to the headless backend: answer the open-file dialog, drive modal
// dialogs, answer and read message boxes, and act as the user with keys, the mouse and
// the window frame. Every hook acts at once and in call order, so a run is the same
// every time. The hooks work only while the headless backend is the active one.
#pragma once

#if !defined(CORVANE_TESTING) && !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/headless/headless_script.h is for tests and fuzz targets only"
#endif

#include <functional>
#include <string>
#include <vector>

#include "platform/win32_base.h"

// One step of a modal dialog, taken when the dialog's queue is empty.
struct HeadlessDialogAction {
    enum class Kind { SelectCombo, ClickButton, PressKey, Close, Call };
    Kind kind;
    int id;                                // control id (SelectCombo, ClickButton)
    int index;                             // entry to choose (SelectCombo)
    UINT key;                              // virtual key pressed and released (PressKey)
    std::function<void(HWND dialog)> call; // runs inside the dialog (Call)

    static HeadlessDialogAction SelectCombo(int id, int index) { return {Kind::SelectCombo, id, index, 0, {}}; }
    static HeadlessDialogAction ClickButton(int id) { return {Kind::ClickButton, id, 0, 0, {}}; }
    static HeadlessDialogAction PressKey(UINT key) { return {Kind::PressKey, 0, 0, key, {}}; }
    static HeadlessDialogAction Close() { return {Kind::Close, 0, 0, 0, {}}; }
    static HeadlessDialogAction Call(std::function<void(HWND)> call) { return {Kind::Call, 0, 0, 0, std::move(call)}; }
};

struct HeadlessMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// True when the headless backend is the active one.
bool HeadlessIsActive();
// Forgets queued answers, actions and recorded message boxes; puts the pointer at (0, 0),
// lets every key go (without messages) and ends any capture.
void HeadlessReset();

// The next GetOpenFileNameA chooses `path` with filter `filterIndex` (1-based); a null
// path cancels. Without a queued answer the dialog is cancelled.
void HeadlessQueueOpenFileAnswer(const char* path, int filterIndex);
// The filter index (1-based) each open-file dialog so far started with, in order.
const std::vector<int>& HeadlessOpenFileStartFilters();

// Steps for the modal dialogs to come, in order. A dialog that runs out of steps gets
// the close box, and is cancelled if it still stays open.
void HeadlessQueueDialogAction(HeadlessDialogAction action);
size_t HeadlessPendingDialogActions();

// Message boxes shown so far; each answers the next queued answer, else IDOK.
const std::vector<HeadlessMessageBox>& HeadlessMessageBoxes();
void HeadlessQueueMessageBoxAnswer(int answer);

// The user's hands. Coordinates are client coordinates of `window`; the pointer moves
// there (screen position from the window's place).
void HeadlessInjectKey(HWND window, UINT virtualKey, bool down);
void HeadlessInjectMouseButton(HWND window, UINT message, LONG x, LONG y);
void HeadlessInjectMouseMove(HWND window, LONG x, LONG y);
void HeadlessInjectMenuCommand(HWND window, UINT id);
void HeadlessInjectClose(HWND window);
// The user drags the frame to a new client size, or minimises and restores.
void HeadlessInjectClientSize(HWND window, LONG width, LONG height);
void HeadlessInjectMinimized(HWND window, bool minimized);
void HeadlessInjectFocus(HWND window, bool focused);

// Whether SetCursorPos moves the pointer (true after HeadlessReset). Off, it behaves as
// on a display that lets no program warp the pointer.
void HeadlessSetPointerWarp(bool enabled);

// The top-level windows and dialogs that exist, in the order they were made.
std::vector<HWND> HeadlessTopLevelWindows();

// What the pointer looks like: the captured top-level window (null when free), hidden or not.
HWND HeadlessPointerCapture();
bool HeadlessCursorHidden();
