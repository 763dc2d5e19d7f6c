// Windows, the message queue and placement on the headless backend.
#include "platform/win32.h"
#include "platform/win32/headless/headless_script.h"
#include "platform/win32/native_surface.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the win32 layer's window calls on the headless backend and checks which messages reach a
// window procedure, in what order and with which parameters. RecordingProc appends what it
// receives to g_received, and the tests compare that list, or the messages they take off the queue
// themselves, with an expected sequence. The fixture resets the backend, registers the window
// class and drains the queue before it clears the list, so a test starts from an empty record.
// Creating a window already records WM_CREATE and WM_SIZE, so tests that look at later messages
// clear the list again after Create.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Global because a window procedure is a plain function and cannot reach the fixture's members.
std::vector<Received> g_received;
// Keeps the value from the latest WM_CREATE; SetUp does not reset it, so it means something only
// after a Create in the same test.
LPVOID g_createParam = nullptr;

// Records before it acts, so a message stands ahead of those its own handling sends: WM_USER + 1
// before the nested WM_USER + 2, WM_CLOSE before the WM_DESTROY that follows from it.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_received.push_back({window, message, wParam, lParam});
    if (message == WM_CREATE) {
        // Only for WM_CREATE is lParam read as a CREATESTRUCTA; its lpCreateParams is the last
        // argument given to CreateWindowExA.
        g_createParam = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
    }
    if (message == WM_USER + 1) {
        // A sent message is handled before the sender goes on; a posted one waits.
        PostMessageA(window, WM_USER + 3, 0, 0);
        SendMessageA(window, WM_USER + 2, 0, 0);
        // Differs from the 0 DefWindowProcA gives for a WM_USER message, so the sender can tell
        // that the result came from this handler.
        return 7;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp before any window call, and gtest then skips the test
        // body.
        ASSERT_TRUE(HeadlessIsActive());
        HeadlessReset();
        RegisterProgramResources(&kProgramResources);
        WNDCLASSA windowClass = {};
        windowClass.style = CS_BYTEALIGNCLIENT | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "Corvane";
        RegisterClassA(&windowClass);
        // Draining may call RecordingProc, so the list is cleared afterwards; the other way round,
        // leftovers would show up in the test's record.
        Drain();
        g_received.clear();
    }

    void TearDown() override
    {
        // The list still holds windows that a test destroyed itself, so a handle may no longer
        // name a window here; the result is ignored for that reason.
        for (HWND window : created) {
            DestroyWindow(window);
        }
        Drain();
    }

    // The 400 by 400 is the outer size, frame included, and CW_USEDEFAULT leaves the position to
    // the layer. The handle is noted for TearDown before the test has looked at it.
    HWND Create(DWORD style, void* param = nullptr)
    {
        HWND window = CreateWindowExA(0, "Corvane", "Corvane", style, CW_USEDEFAULT, CW_USEDEFAULT, 400, 400, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), param);
        created.push_back(window);
        return window;
    }

    // Goes on until the queue is empty, so messages that a handler posts meanwhile are dispatched
    // in the same call. WM_QUIT belongs to no window: it is taken off and dropped, and the loop
    // continues behind it.
    static void Drain()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT) {
                DispatchMessageA(&message);
            }
        }
    }

    static std::vector<UINT> Messages()
    {
        std::vector<UINT> messages;
        for (const Received& r : g_received) {
            messages.push_back(r.message);
        }
        return messages;
    }

    std::vector<HWND> created;
};

TEST_F(WindowTest, CreationSendsCreateWithParameterThenSize)
{
    int owner = 0;
    HWND window = Create(WS_OVERLAPPEDWINDOW, &owner);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_createParam, &owner);
    // Fatal on a mismatch, since the checks below index g_received[1].
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_CREATE, WM_SIZE}));
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(g_received[1].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // WM_SIZE packs the client width in the low word and the height in the high word; a client
    // rectangle starts at 0,0, so right and bottom are that same size.
    EXPECT_EQ(LOWORD(g_received[1].lParam), client.right);
    EXPECT_EQ(HIWORD(g_received[1].lParam), client.bottom);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(outer.right - outer.left, 400);
    EXPECT_EQ(outer.bottom - outer.top, 400);
    // The frame and caption take their share of the 400, so the client area must be smaller both
    // ways.
    EXPECT_LT(client.right, 400);
    EXPECT_LT(client.bottom, 400);
}

TEST_F(WindowTest, TopLevelWindowsAreListedUntilDestroyed)
{
    // Compares against the list as found instead of assuming that it is empty.
    const std::vector<HWND> before = HeadlessTopLevelWindows();
    HWND first = Create(WS_OVERLAPPEDWINDOW);
    HWND second = Create(WS_POPUP);
    std::vector<HWND> expected = before;
    expected.push_back(first);
    expected.push_back(second);
    EXPECT_EQ(HeadlessTopLevelWindows(), expected);
    DestroyWindow(first);
    // The list ends in first, second, so end() - 2 is the destroyed window; second has to keep its
    // place behind the earlier entries.
    expected.erase(expected.end() - 2);
    EXPECT_EQ(HeadlessTopLevelWindows(), expected);
}

TEST_F(WindowTest, PostedMessagesArriveInOrderAfterSentOnes)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    g_received.clear();
    PostMessageA(window, WM_USER + 10, 1, 0);
    PostMessageA(window, WM_USER + 11, 2, 0);
    // The handler posts WM_USER + 3 during this send, when 10 and 11 are already queued. The drain
    // therefore yields 10, 11, 3: the order of posting, not of the numbers.
    EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 7);
    // The send ran its handler (and the nested send) at once; nothing posted ran yet.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    Drain();
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 10, WM_USER + 11, WM_USER + 3}));
}

TEST_F(WindowTest, QuitComesAfterMessagesPostedBeforeIt)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    PostMessageA(window, WM_USER + 10, 0, 0);
    // The quit request does not take a place in the queue: WM_USER + 11, posted after it, is still
    // delivered first, and WM_QUIT comes once no posted message is left.
    PostQuitMessage(0);
    PostMessageA(window, WM_USER + 11, 0, 0);
    MSG message;
    std::vector<UINT> taken;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        taken.push_back(message.message);
        if (message.message == WM_QUIT) {
            break;
        }
    }
    EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 10, WM_USER + 11, WM_QUIT}));
    // The quit is handed out once; taking it with PM_REMOVE clears the request.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, QuitIsTakenWhateverTheMessageRange)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    PostMessageA(window, WM_USER + 10, 0, 0);
    PostQuitMessage(4);
    MSG message;
    // WM_USER + 10 lies outside the range from WM_KEYDOWN to WM_KEYUP, so it neither matches nor
    // holds the quit back. The exit code 4 arrives in wParam.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 4u);
    // The message outside the range stays queued.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 10));
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, PeekWithoutRemoveLeavesTheMessage)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    PostMessageA(window, WM_USER + 10, 5, 6);
    MSG message;
    // If this first peek took the message off, the second would find the queue empty and fail.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 10));
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_EQ(message.lParam, 6);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, DestroySendsDestroyAndCloseBoxSendsClose)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    g_received.clear();
    // No Drain follows, so WM_CLOSE and the destruction it leads to must both have run by the time
    // this call returns.
    HeadlessInjectClose(window);
    // DefWindowProcA destroys the window on WM_CLOSE.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, SizeFollowsPlacementMenuAndMinimise)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    g_received.clear();
    // Position 50,50 plus size 500 by 300 puts the right edge at 550 and the bottom edge at 350.
    ASSERT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 50, 50, 500, 300, SWP_SHOWWINDOW | SWP_NOACTIVATE));
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right, 550);
    EXPECT_EQ(outer.bottom, 350);
    // The whole list is compared, so a further message from the layer, such as WM_MOVE, would fail
    // this too.
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_SIZE}));

    // Same size again: no WM_SIZE.
    g_received.clear();
    SetWindowPos(window, nullptr, 60, 60, 500, 300, SWP_NOZORDER);
    EXPECT_TRUE(g_received.empty());

    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    RECT before;
    GetClientRect(window, &before);
    // The record is still empty from the move above, so the WM_SIZE found below can only come from
    // the menu bar, which takes its height out of the client area.
    ASSERT_TRUE(SetMenu(window, menu));
    RECT after;
    GetClientRect(window, &after);
    EXPECT_LT(after.bottom, before.bottom);
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_SIZE}));

    g_received.clear();
    HeadlessInjectMinimized(window, true);
    EXPECT_TRUE(IsIconic(window));
    HeadlessInjectMinimized(window, false);
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_SIZE, WM_SIZE}));
    EXPECT_EQ(g_received[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_EQ(g_received[1].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // Detached before it is destroyed, because Windows destroys a menu still attached together
    // with its window, and TearDown destroys the window later.
    SetMenu(window, nullptr);
    DestroyMenu(menu);
}

TEST_F(WindowTest, PopupStyleHasNoFrame)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    // The window was created without WS_VISIBLE, so the former style comes back without that bit.
    ASSERT_EQ(SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE)),
              static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
    SetWindowPos(window, nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    // A restyle keeps a shown window shown; the former style comes back as GetWindowLongA
    // gives it, visible bit included.
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)),
              static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    // WS_VISIBLE is reported although the value just set lacks it.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE)),
              static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    RECT client;
    GetClientRect(window, &client);
    // The restyles leave the outer size at 640 by 480; with no frame the client area is all of it,
    // and its origin falls on the window's own corner at 0,0.
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
}

TEST_F(WindowTest, UserDataHoldsAPointer)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    static int object;
    // The slot has to be as wide as a pointer; cut to 32 bits, an address above 4 GiB would not
    // survive the round trip.
    SetWindowLongA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongA(window, GWL_USERDATA)), &object);
}

TEST_F(WindowTest, InvalidHandlesFailQuietly)
{
    HWND bogus = reinterpret_cast<HWND>(0x1234);
    RECT rect = {1, 2, 3, 4};
    MSG message;
    EXPECT_FALSE(IsWindow(bogus));
    EXPECT_FALSE(GetClientRect(bogus, &rect));
    EXPECT_FALSE(GetWindowRect(nullptr, &rect));
    // The failed calls must leave the caller's rectangle as it was.
    EXPECT_EQ(rect.left, 1);
    EXPECT_FALSE(SetWindowPos(bogus, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(SetWindowTextA(bogus, "x"));
    EXPECT_FALSE(ShowWindow(bogus, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(bogus));
    EXPECT_FALSE(PostMessageA(bogus, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(bogus, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PeekMessageA(&message, bogus, 0, 0, PM_REMOVE));
    EXPECT_EQ(SetWindowLongA(bogus, GWL_USERDATA, 5), 0);
    EXPECT_EQ(GetWindowLongA(bogus, GWL_USERDATA), 0);
    EXPECT_EQ(SetClassLongA(bogus, GCL_HICON, 0), 0u);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_EQ(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)), nullptr);
    NativeWindowSurface surface = {};
    EXPECT_FALSE(GetNativeWindowSurface(bogus, &surface));
}

TEST_F(WindowTest, CaptionAndIconReachTheWindow)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(SetWindowTextA(window, "Corvane : 60 FPS"));
    char caption[64];
    // The count excludes the terminator: "Corvane : 60 FPS" has 16 characters.
    EXPECT_EQ(GetWindowTextA(window, caption, sizeof(caption)), 16);
    EXPECT_STREQ(caption, "Corvane : 60 FPS");
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102));
    ASSERT_NE(icon, nullptr);
    // Loading the same icon again gives the same handle, not a second icon.
    EXPECT_EQ(icon, LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102)));
    SetClassLongA(window, GCL_HICON, reinterpret_cast<LONG_PTR>(icon));
}

TEST_F(WindowTest, NativeSurfaceReportsClientSizeAndStates)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    ShowWindow(window, SW_SHOW);
    NativeWindowSurface surface = {};
    ASSERT_TRUE(GetNativeWindowSurface(window, &surface));
    RECT client;
    GetClientRect(window, &client);
    // There is no X11 window behind a headless one, so these fields stay empty while the sizes and
    // states are filled in.
    EXPECT_EQ(surface.x11Display, nullptr);
    EXPECT_EQ(surface.x11Window, 0u);
    EXPECT_EQ(surface.clientWidth, client.right);
    EXPECT_EQ(surface.clientHeight, client.bottom);
    // ShowWindow alone gives the window the focus; nothing was injected yet.
    EXPECT_TRUE(surface.focused);
    EXPECT_FALSE(surface.minimized);
    HeadlessInjectMinimized(window, true);
    HeadlessInjectFocus(window, false);
    ASSERT_TRUE(GetNativeWindowSurface(window, &surface));
    EXPECT_TRUE(surface.minimized);
    EXPECT_FALSE(surface.focused);
}

} // namespace
