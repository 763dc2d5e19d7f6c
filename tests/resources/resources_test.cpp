// The program's resources as the platform loads them.
#include "platform/win32.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// The tests read the resources as the win32 layer finds them once the program has
// registered its table.
class Resources : public ::testing::Test {
protected:
    // The Find calls used below need the table registered first, so this is repeated for each
    // test.
    void SetUp() override { RegisterProgramResources(&kProgramResources); }
};

TEST_F(Resources, Dialog103HasItsTemplate)
{
    const DialogResource* dialog = FindDialogResource(103);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "Direct3D Settings");
    EXPECT_STREQ(dialog->fontName, "Tahoma");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, 0);
    EXPECT_EQ(dialog->width, 477);
    EXPECT_EQ(dialog->height, 154);
    EXPECT_EQ(dialog->style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);

    using K = DialogControlKind;
    // The style bits the combo boxes share: a list to choose from without free typing, a scroll
    // bar, and a stop for the Tab key.
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    struct Row {
        K kind;
        int id;
        const char* text;
        int x, y, width, height;
        DWORD style; // besides WS_CHILD and WS_VISIBLE
    };
    // Matched with the dialog's controls by position, so moving a row fails even when its contents
    // are right. Labels and group boxes share the id -1, so they cannot be told apart by id.
    const Row rows[] = {
        {K::DefPushButton, IDOK, "OK", 368, 136, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {K::PushButton, IDCANCEL, "Cancel", 421, 136, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
        {K::GroupBox, -1, "Adapter and device", 7, 7, 196, 50, BS_GROUPBOX},
        {K::LeftText, -1, "Display &Adapter:", 17, 20, 62, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1001, "", 83, 18, 114, 100, kList},
        {K::LeftText, -1, "Render &Device:", 17, 38, 62, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1002, "", 83, 36, 114, 100, kList},
        {K::GroupBox, -1, "Display mode settings", 7, 59, 196, 72, BS_GROUPBOX},
        {K::LeftText, -1, "Adapter F&ormat:", 17, 75, 62, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1003, "", 83, 73, 114, 100, kList},
        {K::LeftText, -1, "&Resolution:", 17, 93, 62, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1004, "", 83, 91, 64, 200, kList},
        {K::LeftText, -1, "R&efresh Rate:", 17, 111, 62, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1005, "", 83, 109, 64, 200, kList},
        {K::AutoRadioButton, 1006, "&Windowed", 151, 94, 47, 8, BS_AUTORADIOBUTTON},
        {K::AutoRadioButton, 1008, "&Fullscreen", 151, 111, 47, 8, BS_AUTORADIOBUTTON},
        {K::GroupBox, -1, "Device settings", 207, 7, 264, 124, BS_GROUPBOX},
        {K::LeftText, -1, "&Back Buffer Format:", 219, 21, 95, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1009, "", 320, 19, 142, 100, kList},
        {K::LeftText, -1, "De&pth-Stencil Buffer Format:", 219, 39, 96, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1011, "", 320, 37, 142, 100, kList},
        {K::LeftText, -1, "&Multisample Type:", 219, 57, 96, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1012, "", 320, 55, 142, 100, kList},
        {K::LeftText, -1, "Multisample &Quality:", 219, 75, 96, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1010, "", 320, 73, 142, 100, kList},
        {K::LeftText, -1, "&Vertex Processing:", 219, 93, 96, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1013, "", 320, 91, 142, 100, kList},
        {K::LeftText, -1, "Present &Interval:", 219, 111, 96, 8, SS_LEFT | WS_GROUP},
        {K::ComboBox, 1014, "", 320, 109, 142, 100, kList},
    };
    // Fatal: with a larger count the loop below would read beyond rows.
    ASSERT_EQ(dialog->count, std::size(rows));
    for (size_t i = 0; i < dialog->count; ++i) {
        const DialogControlResource& control = dialog->controls[i];
        const Row& row = rows[i];
        EXPECT_EQ(control.kind, row.kind) << i;
        EXPECT_EQ(control.id, row.id) << i;
        EXPECT_STREQ(control.text, row.text) << i;
        EXPECT_EQ(control.x, row.x) << i;
        EXPECT_EQ(control.y, row.y) << i;
        EXPECT_EQ(control.width, row.width) << i;
        EXPECT_EQ(control.height, row.height) << i;
        // The expected word is put together from the two bits all controls share and the row's
        // own. The OK button, for one, must have WS_CHILD, WS_VISIBLE, BS_DEFPUSHBUTTON and
        // WS_TABSTOP and nothing else.
        EXPECT_EQ(control.style, WS_CHILD | WS_VISIBLE | row.style) << i;
    }
}

TEST_F(Resources, IconIsSquareWithKnownColours)
{
    const IconResource* icon = FindIconResource(102);
    ASSERT_NE(icon, nullptr);
    for (int row = 0; row < icon->size; ++row) {
        // Compares the string's length with the icon's size, which is also the number of rows;
        // equality for all rows is what makes the picture square.
        ASSERT_EQ(std::string(icon->rows[row]).size(), static_cast<size_t>(icon->size)) << row;
        for (const char key : std::string(icon->rows[row])) {
            bool known = false;
            for (size_t i = 0; i < icon->paletteCount; ++i) {
                known = known || icon->palette[i].key == key;
            }
            // A character without a palette entry would be a pixel of unknown colour; it is named
            // in the failure text.
            EXPECT_TRUE(known) << key;
        }
    }
    // The same numbers exist under other kinds, 101 as the menu and 103 as the dialog, so a lookup
    // that ignored the kind would return something here.
    EXPECT_EQ(FindIconResource(101), nullptr);
    EXPECT_EQ(FindMenuResource(103), nullptr);
}

TEST_F(Resources, Menu101HoldsTheCommandsOfTheProgram)
{
    const MenuResource* menu = FindMenuResource(101);
    ASSERT_NE(menu, nullptr);
    // Popups carry id 0; a null text is a separator.
    const MenuResourceItem items[] = {
        {0, "&File", 0, true},
        {1, "&Open", 40035, false},
        {1, "&Change Device", 40009, false},
        {1, nullptr, 0, false},
        {1, "E&xit", 40006, false},
        {0, "&Camera", 0, true},
        {1, "&First Person Mode", 40036, false},
        {1, "&Orbit Mode", 40037, false},
        {0, "&Render States", 0, true},
        {1, "Fill &Mode", 0, true},
        {2, "&Solid", 40013, false},
        {2, "&Wireframe", 40014, false},
        {1, "F&ilter", 0, true},
        {2, "&Minification", 0, true},
        {3, "&None", 40018, false},
        {3, "&Point", 40019, false},
        {3, "&Linear", 40020, false},
        {3, "&Anisotropic", 40021, false},
        {2, "M&agnification", 0, true},
        {3, "&None", 40022, false},
        {3, "&Point", 40023, false},
        {3, "&Linear", 40024, false},
        {3, "&Anisotropic", 40025, false},
        {2, "&Set Max Anisotropy", 0, true},
        {3, "&1", 40026, false},
        {3, "&2", 40027, false},
        {3, "&4", 40028, false},
        {3, "&8", 40029, false},
        {3, "&16", 40030, false},
        {3, "&32", 40031, false},
        {3, "&64", 40032, false},
        {1, "Mi&p Filter", 0, true},
        {2, "&None", 40015, false},
        {2, "&Point", 40016, false},
        {2, "&Linear", 40017, false},
    };
    // The whole menu is listed, so an added or removed entry stops the test here before the two
    // lists are compared out of step.
    ASSERT_EQ(menu->count, std::size(items));
    for (size_t i = 0; i < menu->count; ++i) {
        const MenuResourceItem& item = menu->items[i];
        // Depth alone carries the nesting: "&Minification" at depth 2 belongs to "F&ilter", the
        // nearest earlier entry at depth 1, and its filters follow at depth 3.
        EXPECT_EQ(item.depth, items[i].depth) << i;
        // Checks that separators stand in the same places, apart from the text comparison.
        EXPECT_EQ(item.text == nullptr, items[i].text == nullptr) << i;
        // Compares text only where both sides have some; a separator on one side alone has already
        // failed above.
        if (item.text && items[i].text) {
            EXPECT_STREQ(item.text, items[i].text) << i;
        }
        EXPECT_EQ(item.id, items[i].id) << i;
        EXPECT_EQ(item.popup, items[i].popup) << i;
    }
}

// The submenus' own mnemonics differ from those of every other item beside them, so one
// key opens one submenu.
TEST_F(Resources, SubmenuMnemonicsAreUniqueInTheirMenu)
{
    const MenuResource* menu = FindMenuResource(101);
    ASSERT_NE(menu, nullptr);
    // Yields the key that opens an entry, in lower case: "Fill &Mode" gives 'm' and "F&ilter"
    // gives 'i'. Null text, no mark, or a mark at the very end gives '\0'.
    auto mnemonic = [](const char* text) {
        const char* at = text ? std::strchr(text, '&') : nullptr;
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char outside ASCII can be.
        return at && at[1] ? static_cast<char>(std::tolower(static_cast<unsigned char>(at[1]))) : '\0';
    };
    for (size_t i = 0; i < menu->count; ++i) {
        const MenuResourceItem& popup = menu->items[i];
        if (!popup.popup) {
            continue;
        }
        // The items beside it: the run of its depth within the same parent.
        size_t first = i;
        // For "F&ilter" at index 12 this passes the two fill modes at depth 2 and "Fill &Mode" at
        // index 9, then stops because "&Render States" at index 8 has depth 0. So first becomes 9.
        while (first > 0 && menu->items[first - 1].depth >= popup.depth) {
            --first;
        }
        // Ends at the first shallower entry, which closes the parent's menu, or at the end of the
        // table. For "F&ilter" it runs from 9 to the last item, 34.
        for (size_t j = first; j < menu->count && menu->items[j].depth >= popup.depth; ++j) {
            // Of that run only the entries at the popup's own depth compete for the key; for
            // "F&ilter" these are "Fill &Mode" and "Mi&p Filter", with 'm' and 'p' against 'i'.
            if (j != i && menu->items[j].depth == popup.depth) {
                // Ordinary items count too, not just other popups. Two ordinary items that share a
                // key are not reported, as the outer loop starts from popups.
                EXPECT_NE(mnemonic(menu->items[j].text), mnemonic(popup.text))
                    << popup.text << " / " << menu->items[j].text;
            }
        }
    }
}

} // namespace
