// Menu 101 as data: its commands, radio marks and greyed items.
#include "platform/win32.h"
#include "platform/win32/headless/headless_script.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

namespace {

// Loads menu 101 from the program's registered resources and checks its items, radio marks,
// greying and the commands it sends to a window. Each test loads its own menu through this helper,
// which registers the table first, so the tests do not depend on their order; the caller destroys
// the menu. Item state is read back with GetMenuState, where 0 means present, enabled and
// unmarked, and -1 as an unsigned value means there is no such item.
HMENU LoadMainMenu()
{
    RegisterProgramResources(&kProgramResources);
    return LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
}

TEST(Menu, HoldsEveryCommandOfTheProgram)
{
    HMENU menu = LoadMainMenu();
    ASSERT_NE(menu, nullptr);
    const UINT commands[] = {40006, 40009, 40035, 40036, 40037};
    for (UINT id : commands) {
        EXPECT_NE(GetMenuState(menu, id, MF_BYCOMMAND), static_cast<UINT>(-1)) << id;
    }
    // Comparing with 0 checks two things at once: the item exists, and it starts out neither
    // marked nor greyed.
    for (UINT id = 40013; id <= 40032; ++id) {
        EXPECT_EQ(GetMenuState(menu, id, MF_BYCOMMAND), 0u) << id;
    }
    EXPECT_EQ(GetMenuState(menu, 40007, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, 40033, MF_BYCOMMAND), static_cast<UINT>(-1));
    DestroyMenu(menu);
}

TEST(Menu, RadioItemMarksOneOfItsRange)
{
    HMENU menu = LoadMainMenu();
    struct Step {
        UINT first, last, check;
        BOOL result;
        UINT marked;
    };
    // The steps share one menu, so each starts from the marks the last one left. Marking 40026 in
    // the second step must also clear 40029.
    const Step steps[] = {
        {40026, 40032, 40029, TRUE, 40029},
        {40026, 40032, 40026, TRUE, 40026},
        {40026, 40032, 40040, FALSE, 40026}, // not an item: marks stay
        {40026, 40028, 40030, FALSE, 40026}, // outside the range: marks stay
    };
    for (const Step& step : steps) {
        EXPECT_EQ(CheckMenuRadioItem(menu, step.first, step.last, step.check, MF_BYCOMMAND), step.result) << step.check;
        // The whole range is read after every step, so a stale second mark would show.
        for (UINT id = 40026; id <= 40032; ++id) {
            EXPECT_EQ((GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == step.marked)
                << step.check << " " << id;
        }
    }
    // Another group keeps its own mark.
    CheckMenuRadioItem(menu, 40013, 40014, 40013, MF_BYCOMMAND);
    CheckMenuRadioItem(menu, 40036, 40037, 40037, MF_BYCOMMAND);
    EXPECT_TRUE(GetMenuState(menu, 40013, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, 40037, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, 40036, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(menu);
}

TEST(Menu, EnableMenuItemGreysAndReturnsFormerState)
{
    HMENU menu = LoadMainMenu();
    // The return value is the state before the call: MF_ENABLED, which is 0, the first time, and
    // the grey bits when the item is enabled again.
    EXPECT_EQ(EnableMenuItem(menu, 40021, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(menu, 40021, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(menu, 40021, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED | MF_DISABLED));
    EXPECT_EQ(GetMenuState(menu, 40021, MF_BYCOMMAND), 0u);
    // An unknown item gives -1, which cannot be confused with the 0 of an item that was enabled.
    EXPECT_EQ(EnableMenuItem(menu, 12345, MF_BYCOMMAND), -1);
    DestroyMenu(menu);
}

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Set from the creation parameter at WM_CREATE and kept for later messages, so the integer
    // passed to CreateWindowExA must outlive the window. It holds the last command's id, not a
    // count.
    static int* counter = nullptr;
    if (message == WM_CREATE) {
        counter = static_cast<int*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    }
    if (message == WM_COMMAND && counter) {
        *counter = static_cast<int>(LOWORD(wParam));
    }
    if (message != WM_CREATE && message != WM_SIZE && message != WM_DESTROY && message != WM_COMMAND && counter) {
        *counter = -1; // nothing else may arrive
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(Menu, StateChangesSendNothingAndGreyedItemsCannotBeChosen)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.lpszClassName = "MenuTest";
    RegisterClassA(&windowClass);
    int lastCommand = 0;
    HWND window = CreateWindowExA(0, "MenuTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr, nullptr, nullptr,
                                  &lastCommand);
    HMENU menu = LoadMainMenu();
    SetMenu(window, menu);
    CheckMenuRadioItem(menu, 40013, 40014, 40014, MF_BYCOMMAND);
    EnableMenuItem(menu, 40019, MF_BYCOMMAND | MF_GRAYED);
    HeadlessInjectMenuCommand(window, 40019);
    HeadlessInjectMenuCommand(window, 40020);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    // Checked before the window is destroyed, because messages sent during destruction could write
    // -1 over the result.
    EXPECT_EQ(lastCommand, 40020);
    // Destroying the window leaves the attached menu alive: the first DestroyMenu below still
    // succeeds, and only the second fails.
    DestroyWindow(window);
    // A destroyed menu is gone.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_FALSE(CheckMenuRadioItem(menu, 40013, 40014, 40013, MF_BYCOMMAND));
}

} // namespace
