// The win32 layer holds no resources of its own: LoadMenuA, LoadIconA and DialogBoxParamA
// find exactly what the registered table holds.
#include "platform/win32.h"
#include "platform/win32/core.h"
#include "platform/win32/headless/headless_script.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Builds a small resource table by hand and checks that the menu, icon and dialog loaders find
// what is in it and nothing else. The items, rows and controls are linked by pointers up to
// kTable, which the tests hand to RegisterProgramResources. The registered table is state shared
// by the whole process, so the fixture takes it away after each test.
const MenuResourceItem kItems[] = {
    {0, "&Go", 0, true},
    {1, "&Now", 7001, false},
};
const MenuResource kMenu = {7, kItems, std::size(kItems)};
const MenuResource* const kMenus[] = {&kMenu};

const DialogControlResource kControls[] = {
    {DialogControlKind::DefPushButton, IDOK, "OK", 10, 10, 50, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON},
};
const DialogResource kDialog = {
    9, "Question", "Tahoma", 8, 0, 0, 80, 40, WS_POPUP | WS_CAPTION, kControls, std::size(kControls),
};
const DialogResource* const kDialogs[] = {&kDialog};

const char* const kRows[] = {"ab", "ba"};
// Every character used in kRows has an entry here.
const IconPaletteEntry kPalette[] = {{'a', 0xFF000000u}, {'b', 0xFFFFFFFFu}};
const IconResource kIcon = {5, 2, kRows, kPalette, std::size(kPalette)};
const IconResource* const kIcons[] = {&kIcon};

// The menu is 7, the dialog 9 and the icon 5. No id is used twice, so asking for one kind under
// another kind's id has to fail.
const ResourceTable kTable = {kMenus, std::size(kMenus), kDialogs, std::size(kDialogs), kIcons, std::size(kIcons)};

INT_PTR CALLBACK EndOnOk(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // Ends the modal loop and makes DialogBoxParamA return IDOK, the value RunDialog passes
        // on.
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class RegisteredResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the headless backend the dialogs would wait for a real user, so the test stops
        // here.
        ASSERT_TRUE(HeadlessIsActive());
        HeadlessReset();
    }
    void TearDown() override { RegisterProgramResources(nullptr); }

    static HMENU LoadMenu(int id) { return LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)); }
    static HICON LoadIcon(int id) { return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)); }
    static INT_PTR RunDialog(int id)
    {
        // The click is queued beforehand because DialogBoxParamA does not return until the dialog
        // has ended.
        HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(IDOK));
        return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr, EndOnOk, 0);
    }
};

TEST_F(RegisteredResourcesTest, TestTableServesItsOwnIdsOnly)
{
    RegisterProgramResources(&kTable);

    HMENU menu = LoadMenu(7);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuState(menu, 7001, MF_BYCOMMAND), 0u);
    DestroyMenu(menu);
    EXPECT_NE(LoadIcon(5), nullptr);
    EXPECT_EQ(RunDialog(9), IDOK);

    // The program's own ids are not there, nor are other kinds under the same id.
    EXPECT_EQ(LoadMenu(101), nullptr);
    EXPECT_EQ(LoadIcon(102), nullptr);
    EXPECT_EQ(LoadMenu(9), nullptr);
    EXPECT_EQ(LoadIcon(7), nullptr);
    HeadlessReset();
    // Called directly rather than through RunDialog, so no click is queued for a dialog that never
    // opens. A dialog that cannot be found gives -1.
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103), nullptr, EndOnOk, 0), -1);
}

TEST_F(RegisteredResourcesTest, WithoutATableNothingLoads)
{
    RegisterProgramResources(&kTable);
    // Registering null replaces the table set just before, so ids that were there are no longer
    // found.
    RegisterProgramResources(nullptr);
    EXPECT_EQ(LoadMenu(7), nullptr);
    EXPECT_EQ(LoadIcon(5), nullptr);
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9), nullptr, EndOnOk, 0), -1);
}

TEST_F(RegisteredResourcesTest, LoadedIconKeepsItsResourceWhenTheTableChanges)
{
    RegisterProgramResources(&kTable);
    const HICON first = LoadIcon(5);
    ASSERT_NE(first, nullptr);
    // Loading the same icon twice gives the same handle.
    EXPECT_EQ(LoadIcon(5), first);

    // Another table with an icon of the same id: a new handle; the old one still shows
    // the icon it was loaded from.
    const IconResource otherIcon = {5, 2, kRows, kPalette, 1};
    const IconResource* const otherIcons[] = {&otherIcon};
    const ResourceTable other = {nullptr, 0, nullptr, 0, otherIcons, 1};
    RegisterProgramResources(&other);
    const HICON second = LoadIcon(5);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Compares addresses, so each handle must lead back to the very resource it was loaded from.
    EXPECT_EQ(corvane::win32::FindIcon(first), &kIcon);
    EXPECT_EQ(corvane::win32::FindIcon(second), &otherIcon);
}

} // namespace
