// The key table, key and mouse messages, capture and the cursor on the headless backend.
#include "platform/win32.h"
#include "platform/win32/headless/headless_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Injects keys, buttons and motion through the headless calls, then checks what the key table, the
// message queue, the capture and the cursor report. The fixture opens two windows on one window
// procedure, which records the input messages it gets in g_messages. Some tests drain the queue
// with Pump and read that record; others take messages with PeekMessageA themselves and look at
// the MSG directly, or only query state. The record outlives a test, so SetUp empties it.
std::vector<MSG> g_messages;

LRESULT CALLBACK InputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The range runs from 0x100 to 0x208 and so takes in WM_CHAR and the mouse messages.
    // WM_INITDIALOG (0x110) and WM_COMMAND (0x111) fall inside it without being key or mouse
    // input, so they are left out by name.
    if (message >= WM_KEYDOWN && message <= WM_MBUTTONUP && message != WM_INITDIALOG && message != WM_COMMAND) {
        g_messages.push_back({window, message, wParam, lParam, 0, {0, 0}});
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the windows are made, so each test starts without state such as a
        // refused pointer warp, which a reset lifts.
        HeadlessReset();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = InputProc;
        windowClass.lpszClassName = "InputTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "InputTest", "", WS_OVERLAPPEDWINDOW, 100, 100, 400, 400, nullptr, nullptr, nullptr,
                                 nullptr);
        // The two windows lie side by side, 100 to 500 and 600 to 900 across, so one screen point
        // has different client coordinates in each.
        other = CreateWindowExA(0, "InputTest", "", WS_OVERLAPPEDWINDOW, 600, 100, 300, 300, nullptr, nullptr, nullptr,
                                nullptr);
        // Cleared last, so that messages sent while the windows were being created do not count in
        // a test's totals.
        g_messages.clear();
    }
    void TearDown() override
    {
        DestroyWindow(window);
        DestroyWindow(other);
    }
    static void Pump()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Translating must come before dispatching: it posts the WM_CHAR that a later turn of
            // this same loop fetches.
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    HWND window = nullptr;
    HWND other = nullptr;
};

TEST_F(InputTest, KeyTableHasDownBitAndToggle)
{
    struct Step {
        UINT key;
        bool down;
        BYTE expected; // the key's byte afterwards
    };
    // 0x80 is the down bit and 0x01 the toggle, which flips only on a press from the up state.
    // From 0x00 the first press gives 0x81, release leaves 0x01, the next press flips the toggle
    // back for 0x80, and release ends at 0x00.
    const Step steps[] = {
        {VK_UP, true, 0x81},  {VK_UP, true, 0x81}, // a repeat does not toggle
        {VK_UP, false, 0x01}, {VK_UP, true, 0x80}, {VK_UP, false, 0x00},
    };
    for (const Step& step : steps) {
        // No message is taken in this loop, so the table has to follow the injection itself.
        HeadlessInjectKey(window, step.key, step.down);
        BYTE keys[256];
        ASSERT_TRUE(GetKeyboardState(keys));
        EXPECT_EQ(keys[step.key], step.expected);
        // GetKeyState returns a signed 16-bit value with the down state in its top bit, so a held
        // key reads as negative.
        EXPECT_EQ(GetKeyState(static_cast<int>(step.key)) < 0, step.down);
    }
    EXPECT_FALSE(GetKeyboardState(nullptr));
    // The table covers keys 0 to 255. The indexes just outside it on either side must read as a
    // key that is up.
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(256), 0);
}

TEST_F(InputTest, KeyMessagesCarryRepeatAndTransitionBits)
{
    HeadlessInjectKey(window, VK_SHIFT, true);
    HeadlessInjectKey(window, VK_RETURN, true);
    HeadlessInjectKey(window, VK_RETURN, true);
    HeadlessInjectKey(window, VK_RETURN, false);
    HeadlessInjectKey(window, VK_SHIFT, false);
    Pump();
    // Five injections become seven messages: each Return press, the repeat included, adds a
    // WM_CHAR when Pump translates it, while Shift and the releases add none.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'},     {WM_KEYDOWN, VK_RETURN},
        {WM_CHAR, '\r'},        {WM_KEYUP, VK_RETURN},   {WM_KEYUP, VK_SHIFT}};
    ASSERT_EQ(g_messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g_messages[i].message, expected[i].first) << i;
        EXPECT_EQ(g_messages[i].wParam, expected[i].second) << i;
    }
    // Indexes 1, 3 and 5 are the Return's first press, its repeat and its release. The low 16 bits
    // of lParam hold the repeat count, bit 30 says the key was down before, and bit 31 marks a
    // release.
    const DWORD first = static_cast<DWORD>(g_messages[1].lParam);
    const DWORD repeat = static_cast<DWORD>(g_messages[3].lParam);
    const DWORD release = static_cast<DWORD>(g_messages[5].lParam);
    EXPECT_EQ(first & 0xFFFF, 1u);
    EXPECT_EQ(first & (1u << 30), 0u);
    EXPECT_NE(repeat & (1u << 30), 0u);
    EXPECT_NE(release & (1u << 31), 0u);
}

// TranslateMessage posts the character behind what was posted before it, ahead of input.
TEST_F(InputTest, CharacterComesAfterPostedMessagesAndBeforeWaitingInput)
{
    HeadlessInjectKey(window, 'A', true);
    PostMessageA(window, WM_USER + 1, 0, 0);
    HeadlessInjectKey(window, 'B', true);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('A'));
    EXPECT_TRUE(TranslateMessage(&message));
    std::vector<std::pair<UINT, WPARAM>> order;
    // Nothing is translated here, so 'B' yields no character of its own. 'B' was queued before
    // WM_CHAR existed, yet the character must overtake it.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back({message.message, message.wParam});
    }
    EXPECT_EQ(order, (std::vector<std::pair<UINT, WPARAM>>{{WM_USER + 1, 0}, {WM_CHAR, 'a'}, {WM_KEYDOWN, 'B'}}));
}

// Shift let go before the program takes the Return: handling the Return still sees Shift down.
TEST_F(InputTest, KeyStateFollowsTheMessageBeingHandled)
{
    HeadlessInjectKey(window, VK_SHIFT, true);
    HeadlessInjectKey(window, VK_RETURN, true);
    HeadlessInjectKey(window, VK_SHIFT, false);
    HeadlessInjectKey(window, VK_RETURN, false);
    // Read before any message is taken: the keys as they are.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    struct Seen {
        UINT message;
        WPARAM key;
        bool shift;
        bool returnDown;
    };
    // Each row is the key state once that message has been taken. In the third row Shift is
    // already up while Return is still down, although all four events were injected beforehand.
    const Seen expected[] = {
        {WM_KEYDOWN, VK_SHIFT, true, false},
        {WM_KEYDOWN, VK_RETURN, true, true},
        {WM_KEYUP, VK_SHIFT, false, true},
        {WM_KEYUP, VK_RETURN, false, false},
    };
    MSG message;
    for (const Seen& seen : expected) {
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, seen.message);
        EXPECT_EQ(message.wParam, seen.key);
        EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, seen.shift) << seen.key;
        BYTE keys[256];
        ASSERT_TRUE(GetKeyboardState(keys));
        EXPECT_EQ((keys[VK_RETURN] & 0x80) != 0, seen.returnDown) << seen.key;
    }
    // A Peek that finds nothing goes back to the keys as they are.
    HeadlessInjectKey(window, VK_SHIFT, true);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    // The release is injected but not yet taken, so Shift must still read as down from the press
    // just handled.
    HeadlessInjectKey(window, VK_SHIFT, false);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, ButtonsSetKeyTableAndCaptureRedirectsTheMouse)
{
    HeadlessInjectMouseButton(window, WM_LBUTTONDOWN, 10, 20);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    // SetCapture returns the window that held the capture before, here none.
    EXPECT_EQ(SetCapture(window), nullptr);
    EXPECT_EQ(GetCapture(), window);
    EXPECT_EQ(HeadlessPointerCapture(), window);
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    POINT expected = {10, 20};
    // Buttons are injected in client coordinates but GetCursorPos answers in screen coordinates,
    // so the expected point is converted.
    ClientToScreen(window, &expected);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);

    // Motion over the other window goes to the capturing one, in its coordinates.
    HeadlessInjectMouseMove(other, 5, 5);
    POINT screen = {5, 5};
    ClientToScreen(other, &screen);
    POINT inWindow = screen;
    // Going through the screen gives the point the capturing window should see. With equal frames
    // and origins 500 apart, (5, 5) in the other window becomes (505, 5).
    ScreenToClient(window, &inWindow);
    HeadlessInjectMouseButton(window, WM_LBUTTONUP, 30, 40);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Messages are dispatched only after the capture has ended, so the motion must have been bound
    // to the capturing window before then.
    Pump();
    ASSERT_EQ(g_messages.size(), 3u);
    EXPECT_EQ(g_messages[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(g_messages[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(GET_X_LPARAM(g_messages[0].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(g_messages[0].lParam), 20);
    EXPECT_EQ(g_messages[1].hwnd, window);
    EXPECT_EQ(g_messages[1].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(GET_X_LPARAM(g_messages[1].lParam), inWindow.x);
    EXPECT_EQ(GET_Y_LPARAM(g_messages[1].lParam), inWindow.y);
    EXPECT_EQ(g_messages[2].message, static_cast<UINT>(WM_LBUTTONUP));
    // The wParam lists the buttons held after the event: MK_LBUTTON on the press, nothing on the
    // release.
    EXPECT_EQ(g_messages[2].wParam, 0u);
    EXPECT_EQ(GetKeyState(VK_RBUTTON) < 0, false);
}

TEST_F(InputTest, CursorHidesAndWarps)
{
    SetCapture(window);
    SetCursor(nullptr);
    EXPECT_TRUE(HeadlessCursorHidden());
    ASSERT_TRUE(SetCursorPos(300, 200));
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 300);
    EXPECT_EQ(cursor.y, 200);
    ReleaseCapture();
    // Outside a capture the next motion shows the cursor again.
    HeadlessInjectMouseMove(window, 1, 1);
    EXPECT_FALSE(HeadlessCursorHidden());
    // The handle belongs to neither window of the fixture. The call must leave the capture empty
    // rather than store it.
    EXPECT_EQ(SetCapture(reinterpret_cast<HWND>(0x99)), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, PointerStaysWhereItIsWhenWarpingIsRefused)
{
    // Gives the pointer a known place, so that a refused warp can be told from one that happened.
    HeadlessInjectMouseMove(window, 10, 20);
    POINT before;
    GetCursorPos(&before);
    HeadlessSetPointerWarp(false);
    SetCursorPos(300, 200);
    POINT after;
    GetCursorPos(&after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    // The reset allows warping again, and the same call now moves the pointer.
    HeadlessReset();
    SetCursorPos(300, 200);
    GetCursorPos(&after);
    EXPECT_EQ(after.x, 300);
}

} // namespace
