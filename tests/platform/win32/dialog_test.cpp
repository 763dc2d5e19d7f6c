// Dialog 103 run modally on the headless backend: the dialog manager, combo boxes,
// radio buttons and a cascade of posted selection notifications.
#include "platform/win32.h"
#include "platform/win32/headless/headless_script.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One WM_COMMAND taken apart: the low word of wParam is the control id, the high word the
// notification code, and lParam the control's handle.
struct Notification {
    int id;
    int code;
    HWND control;
};

// A two-level cascade: the choice in 1001 decides the entries of 1002.
struct Cascade {
    // Set by Proc on WM_INITDIALOG and kept after the dialog has ended, so that a test can check
    // that the handle is no longer a window.
    HWND dialog = nullptr;
    std::vector<Notification> notifications;
    // Filled by a test step while the dialog is open, because the combo boxes can't be asked once
    // Run has returned.
    std::vector<std::string> list1002;
    int initCount = 0;
    int destroyCount = 0;

    // CB_SETCURSEL tells the dialog nothing, so the CBN_SELCHANGE that a user's choice would cause
    // is posted by hand. Posting rather than sending lets the current message finish first, which
    // gives the notifications a fixed order: 1001, then 1002.
    void Select(int id, int index)
    {
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    // The data is attached to the index that CB_ADDSTRING returns, not to an assumed last place,
    // so it stays with its text wherever the list puts the entry.
    void Add(int id, const char* text, LPARAM data)
    {
        const LRESULT index = SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageA(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    }

    // The item data of the entry chosen in 1001 is the number of entries 1002 gets. Adapter A
    // carries 2, which gives "device 0" and "device 1"; Adapter B carries 3. With nothing chosen
    // the data is CB_ERR, which is negative, so the loop adds nothing.
    void Refill1002()
    {
        const LRESULT selected = SendDlgItemMessageA(dialog, 1001, CB_GETCURSEL, 0, 0);
        const LRESULT data = SendDlgItemMessageA(dialog, 1001, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
        SendDlgItemMessageA(dialog, 1002, CB_RESETCONTENT, 0, 0);
        for (LPARAM i = 0; i < data; ++i) {
            const std::string text = "device " + std::to_string(i);
            Add(1002, text.c_str(), i);
        }
        // This posts a notification for 1002, which Handle records without acting on it, so the
        // cascade ends here.
        Select(1002, 0);
    }

    // Runs for each message once Proc has stored the object. The result tells the dialog manager
    // whether the message was handled.
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_INITDIALOG:
            ++initCount;
            Add(1001, "Adapter A", 2);
            Add(1001, "Adapter B", 3);
            // Both adapters must be in the list before this selection, as the posted notification
            // later reads the chosen entry's data.
            Select(1001, 0);
            return TRUE;
        case WM_COMMAND:
            // Recorded before it is acted on, so the command that closes the dialog is in the list
            // too, as its last entry.
            notifications.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                // The command id becomes the dialog's result, so Run returns IDOK or IDCANCEL.
                EndDialog(dialog, LOWORD(wParam));
            } else if (LOWORD(wParam) == 1001 && HIWORD(wParam) == CBN_SELCHANGE) {
                Refill1002();
            }
            return TRUE;
        case WM_DESTROY:
            ++destroyCount;
            return FALSE;
        default:
            return FALSE;
        }
    }

    // Links the plain callback to its object. The Cascade pointer given to DialogBoxParamA arrives
    // as lParam of WM_INITDIALOG and is stored in the window's user data, where later messages
    // find it. A message that comes earlier reads null there and is left unhandled.
    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            SetWindowLongA(window, GWL_USERDATA, lParam);
            // Must be set before Handle sees WM_INITDIALOG, since Add and Select send their
            // messages through this handle.
            reinterpret_cast<Cascade*>(lParam)->dialog = window;
        }
        Cascade* self = reinterpret_cast<Cascade*>(GetWindowLongA(window, GWL_USERDATA));
        return self ? self->Handle(message, wParam, lParam) : FALSE;
    }

    // Blocks until the dialog ends, so a test queues its user actions before calling it. The
    // dialog holds a pointer to this object, which therefore has to stay in place until the call
    // returns.
    INT_PTR Run(HWND owner = nullptr)
    {
        return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103), owner, Proc,
                               reinterpret_cast<LPARAM>(this));
    }

    // Asks the live combo box, so it has to be called from a queued step while the dialog is open.
    std::vector<std::string> Texts(int id) const
    {
        std::vector<std::string> texts;
        const LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char buffer[256];
            // Both messages return the text's length without its terminator, so each checks the
            // other; the second also fills the buffer that is read below.
            EXPECT_EQ(SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0),
                      SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                          reinterpret_cast<LPARAM>(buffer)));
            texts.push_back(buffer);
        }
        return texts;
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests open dialog 103 by number, so the program's resources have to be registered first.
        RegisterProgramResources(&kProgramResources);
        HeadlessReset();
    }
};

TEST_F(DialogTest, UserChoicePostsOneSelectionChangeWithTheControl)
{
    Cascade cascade;
    std::vector<std::string> afterOpen;
    size_t notificationsBeforeChoice = 0;
    HWND combo1001 = nullptr;
    // Steps run in the order they are queued, once Run has opened the dialog. The lambdas capture
    // locals by reference, so those locals must outlive the Run call.
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([&](HWND dialog) {
        combo1001 = GetDlgItem(dialog, 1001);
        afterOpen = cascade.Texts(1002);
        notificationsBeforeChoice = cascade.notifications.size();
    }));
    // Entry 1 is Adapter B with item data 3, so 1002 is rebuilt with three devices.
    HeadlessQueueDialogAction(HeadlessDialogAction::SelectCombo(1001, 1));
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([&](HWND) { cascade.list1002 = cascade.Texts(1002); }));
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(IDOK));
    EXPECT_EQ(cascade.Run(), IDOK);

    EXPECT_EQ(afterOpen, (std::vector<std::string>{"device 0", "device 1"}));
    EXPECT_EQ(cascade.list1002, (std::vector<std::string>{"device 0", "device 1", "device 2"}));
    // Opening: 1001 then 1002 (posted in turn). Choice: one 1001, then 1002 again, then OK.
    ASSERT_EQ(notificationsBeforeChoice, 2u);
    ASSERT_EQ(cascade.notifications.size(), 5u);
    const int expectedIds[] = {1001, 1002, 1001, 1002, IDOK};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(cascade.notifications[i].id, expectedIds[i]) << i;
    }
    EXPECT_EQ(cascade.notifications[2].code, CBN_SELCHANGE);
    EXPECT_EQ(cascade.notifications[2].control, combo1001);
    EXPECT_NE(combo1001, nullptr);
    EXPECT_EQ(cascade.notifications[4].code, BN_CLICKED);
    EXPECT_EQ(cascade.initCount, 1);
    EXPECT_EQ(cascade.destroyCount, 1);
    // The kept handle must have stopped naming a window once the dialog returned.
    EXPECT_FALSE(IsWindow(cascade.dialog));
}

// The program first moves 1001 to entry 1 by message, which must stay silent. For the user,
// choosing entry 1 is then no change and entry 7 does not exist, so the count of notifications has
// to stay at the value taken before.
TEST_F(DialogTest, SetCurSelAndSameChoiceNotifyNothing)
{
    Cascade cascade;
    size_t before = 0;
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([&](HWND dialog) {
        before = cascade.notifications.size();
        EXPECT_EQ(SendDlgItemMessageA(dialog, 1001, CB_SETCURSEL, 1, 0), 1);
        EXPECT_EQ(SendDlgItemMessageA(dialog, 1001, CB_GETCURSEL, 0, 0), 1);
    }));
    HeadlessQueueDialogAction(HeadlessDialogAction::SelectCombo(1001, 1)); // already selected
    HeadlessQueueDialogAction(HeadlessDialogAction::SelectCombo(1001, 7)); // no such entry
    HeadlessQueueDialogAction(
        HeadlessDialogAction::Call([&](HWND) { EXPECT_EQ(cascade.notifications.size(), before); }));
    HeadlessQueueDialogAction(HeadlessDialogAction::PressKey(VK_ESCAPE));
    EXPECT_EQ(cascade.Run(), IDCANCEL);
    // Steps without effect are used up as well, so none is left over for a later dialog.
    EXPECT_EQ(HeadlessPendingDialogActions(), 0u);
}

TEST_F(DialogTest, DialogManagerKeysAndCloseBox)
{
    // An action and the result it has to close the dialog with. Handle passes the command's id to
    // EndDialog, so Enter has to turn into IDOK, and Escape or the close box into IDCANCEL.
    struct Case {
        HeadlessDialogAction action;
        INT_PTR result;
    };
    const Case cases[] = {
        {HeadlessDialogAction::PressKey(VK_RETURN), IDOK},
        {HeadlessDialogAction::PressKey(VK_ESCAPE), IDCANCEL},
        {HeadlessDialogAction::Close(), IDCANCEL},
        {HeadlessDialogAction::ClickButton(IDCANCEL), IDCANCEL},
    };
    for (const Case& c : cases) {
        // Each action ends its dialog, so every case opens a new one with its own record.
        Cascade cascade;
        HeadlessQueueDialogAction(c.action);
        EXPECT_EQ(cascade.Run(), c.result);
    }
    // With no step left the dialog gets the close box.
    Cascade unattended;
    EXPECT_EQ(unattended.Run(), IDCANCEL);
}

TEST_F(DialogTest, ComboMessagesCheckIndexes)
{
    Cascade cascade;
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([](HWND dialog) {
        // Cascade never fills 1009, so this combo box starts out empty and without a selection.
        HWND combo = GetDlgItem(dialog, 1009);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("D3DFMT_X8R8G8B8")), 0);
        EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("D3DFMT_R5G6B5")), 1);
        // The address of a real object shows that item data carries a whole pointer and not just
        // its low 32 bits.
        static int record;
        EXPECT_NE(SendMessageA(combo, CB_SETITEMDATA, 1, reinterpret_cast<LPARAM>(&record)), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), reinterpret_cast<LPARAM>(&record));
        // An entry that was never given data reads 0, which keeps it apart from an index out of
        // range, which reads CB_ERR.
        EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 0, 0), 0);
        EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 2, 1), CB_ERR);
        // "D3DFMT_R5G6B5" has 13 characters; the terminator is not counted.
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 1, 0), 13);
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(-1), 0), CB_ERR);
        char buffer[256];
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
        // An index past the end is refused, and the next line shows that nothing is selected
        // afterwards.
        EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 9, 0), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 0, 0), 0);
        // Entry 0 was selected just above, so this also shows that emptying the list drops the
        // selection.
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(GetDlgItem(dialog, 1007), nullptr);
        // A message to a control that does not exist gives 0, not CB_ERR, so a caller can't tell
        // it from an empty list.
        EXPECT_EQ(SendDlgItemMessageA(dialog, 1007, CB_GETCOUNT, 0, 0), 0);
    }));
    HeadlessQueueDialogAction(HeadlessDialogAction::PressKey(VK_ESCAPE));
    EXPECT_EQ(cascade.Run(), IDCANCEL);
}

TEST_F(DialogTest, AutoRadioButtonsAndEnabling)
{
    Cascade cascade;
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1006), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1008), static_cast<UINT>(BST_UNCHECKED));
        // The range 1006 to 1008 takes in 1007, an id that this dialog has no control for; the gap
        // must not make the call fail.
        ASSERT_TRUE(CheckRadioButton(dialog, 1006, 1008, 1006));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1006), static_cast<UINT>(BST_CHECKED));
    }));
    // The user's click moves the check within the group and notifies.
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(1008));
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1006), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1008), static_cast<UINT>(BST_CHECKED));
        ASSERT_FALSE(cascade.notifications.empty());
        EXPECT_EQ(cascade.notifications.back().id, 1008);
        // Disabling is done in a step of its own, after the click on 1008 was checked, so the
        // following actions meet controls that are already disabled.
        EnableWindow(GetDlgItem(dialog, 1006), FALSE);
        EnableWindow(GetDlgItem(dialog, 1003), FALSE);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1006)));
    }));
    // Disabled controls ignore the user.
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(1006));
    HeadlessQueueDialogAction(HeadlessDialogAction::SelectCombo(1003, 0));
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([](HWND dialog) {
        // The click on the disabled 1006 must not have moved the check away from 1008.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1008), static_cast<UINT>(BST_CHECKED));
        // A disabled default button makes Enter do nothing.
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    }));
    // If Enter still pressed OK, the dialog would end with IDOK here; instead it stays open and
    // the Escape after it gives IDCANCEL.
    HeadlessQueueDialogAction(HeadlessDialogAction::PressKey(VK_RETURN));
    HeadlessQueueDialogAction(HeadlessDialogAction::PressKey(VK_ESCAPE));
    EXPECT_EQ(cascade.Run(), IDCANCEL);
    EXPECT_EQ(cascade.notifications.back().id, IDCANCEL);
}

// Adds one to the int whose address comes in lParam, so the sender's variable has to live until
// the message is delivered.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        *reinterpret_cast<int*>(lParam) += 1;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(DialogTest, ModalLoopKeepsOtherWindowsServedAndQuitPassesThrough)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.lpszClassName = "DialogOwner";
    RegisterClassA(&windowClass);
    HWND owner =
        CreateWindowExA(0, "DialogOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
    int served = 0;
    Cascade cascade;
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([&](HWND) {
        // A modal dialog disables its owner while it is up; after Run the owner has to be enabled
        // again.
        EXPECT_FALSE(IsWindowEnabled(owner));
        // Posted, not sent: the count rises only if the dialog's own loop also dispatches messages
        // for other windows. The next step finds it at 1.
        PostMessageA(owner, WM_USER, 0, reinterpret_cast<LPARAM>(&served));
    }));
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([&](HWND) {
        EXPECT_EQ(served, 1);
        PostQuitMessage(3);
    }));
    // Nothing calls EndDialog here. The quit message breaks the modal loop, and the dialog then
    // reports IDCANCEL.
    EXPECT_EQ(cascade.Run(owner), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG message;
    // The modal loop must hand WM_QUIT on with its exit code, or the program's main loop would
    // never learn that it should stop.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
    DestroyWindow(owner);
}

// A dialog that can't be created returns -1, which no command id in these tests equals. Proc gets
// 0 as its parameter here and would follow it as a pointer on WM_INITDIALOG, so the calls have to
// fail before that message.
TEST_F(DialogTest, BadTemplateOrOwnerFails)
{
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(104), nullptr, Cascade::Proc, 0), -1);
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103), reinterpret_cast<HWND>(0x77),
                              Cascade::Proc, 0),
              -1);
    // The value 0x77 stands for a handle that belongs to no window.
    EXPECT_FALSE(EndDialog(reinterpret_cast<HWND>(0x77), IDOK));
    EXPECT_EQ(GetDlgItem(nullptr, IDOK), nullptr);
    EXPECT_EQ(IsDlgButtonChecked(nullptr, 1006), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_FALSE(CheckRadioButton(nullptr, 1006, 1008, 1006));
}

TEST_F(DialogTest, ControlsSitAtTheirTemplatePlaces)
{
    Cascade cascade;
    HeadlessQueueDialogAction(HeadlessDialogAction::Call([](HWND dialog) {
        char caption[64];
        GetWindowTextA(dialog, caption, sizeof(caption));
        EXPECT_STREQ(caption, "Direct3D Settings");
        // A control and its left, top, right and bottom edges in dialog units, not its width and
        // height: OK runs from 368 to 418 and from 136 to 150, so it is 50 by 14 units.
        struct Place {
            int id;
            RECT units;
        };
        const Place places[] = {
            {IDOK, {368, 136, 418, 150}}, {IDCANCEL, {421, 136, 471, 150}}, {1001, {83, 18, 197, 118}},
            {1004, {83, 91, 147, 291}},   {1006, {151, 94, 198, 102}},      {1014, {320, 109, 462, 209}},
        };
        // GetWindowRect answers in screen coordinates while the template counts from the dialog's
        // client area, so the client origin is subtracted below.
        POINT origin = {0, 0};
        ClientToScreen(dialog, &origin);
        for (const Place& place : places) {
            RECT expected = place.units;
            // Horizontal units are scaled by 6/4 and vertical ones by 13/8: OK's left edge 368
            // becomes 552 pixels and its top 136 becomes 221.
            ASSERT_TRUE(MapDialogRect(dialog, &expected));
            RECT actual;
            ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, place.id), &actual));
            EXPECT_EQ(actual.left - origin.x, expected.left) << place.id;
            EXPECT_EQ(actual.top - origin.y, expected.top) << place.id;
            EXPECT_EQ(actual.right - actual.left, expected.right - expected.left) << place.id;
            EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top) << place.id;
        }
        // The headless dialog font: 6 x 13 base units, so 4 x 8 units are 6 x 13 pixels.
        RECT unit = {0, 0, 4, 8};
        MapDialogRect(dialog, &unit);
        EXPECT_EQ(unit.right, 6);
        EXPECT_EQ(unit.bottom, 13);
        RECT client;
        GetClientRect(dialog, &client);
        // 477 * 6 / 4 is 715.5, which has to round up; 154 * 13 / 8 is 250.25, which rounds down
        // to 250.
        EXPECT_EQ(client.right, 716);  // 477 units
        EXPECT_EQ(client.bottom, 250); // 154 units
    }));
    HeadlessQueueDialogAction(HeadlessDialogAction::PressKey(VK_ESCAPE));
    EXPECT_EQ(cascade.Run(), IDCANCEL);
}

} // namespace
