// The program's resources as the platform loads them.
#include "platform/win32.h"
#include "platform/win32/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Looks up the program's dialog, icon and menu by id and compares the data with fixed
// expectations, without opening a window. The lookups return pointers to the resource structures,
// or null for an id that kind does not have, so each test asserts the pointer before reading
// through it.
TEST(Resources, Dialog103HasItsTemplate)
{
    const DialogResource* dialog = FindDialogResource(103);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "Direct3D Settings");
    EXPECT_STREQ(dialog->fontName, "Tahoma");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->width, 477);
    EXPECT_EQ(dialog->height, 154);
    EXPECT_EQ(dialog->style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
    // Asserted rather than expected, since the checks below index controls up to 28.
    ASSERT_EQ(dialog->count, 29u);
    std::set<int> ids;
    int combos = 0;
    for (size_t i = 0; i < dialog->count; ++i) {
        const DialogControlResource& control = dialog->controls[i];
        EXPECT_EQ(control.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << i;
        // Controls that share the id -1 are left out of the uniqueness check. The set below has 15
        // ids, so 14 of the 29 controls carry -1.
        if (control.id != -1) {
            EXPECT_TRUE(ids.insert(control.id).second) << control.id;
        }
        if (control.kind == DialogControlKind::ComboBox) {
            ++combos;
            // The low two bits select the combo box type, and CBS_DROPDOWNLIST is 3, both bits
            // set. Masking keeps the other style bits out of the comparison.
            EXPECT_EQ(control.style & 0x3u, static_cast<DWORD>(CBS_DROPDOWNLIST)) << control.id;
            EXPECT_TRUE(control.style & WS_TABSTOP) << control.id;
        }
    }
    EXPECT_EQ(combos, 11);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 1001, 1002, 1003, 1004, 1005, 1006, 1008, 1009, 1010, 1011, 1012, 1013, 1014}));
    EXPECT_EQ(dialog->controls[0].kind, DialogControlKind::DefPushButton);
    EXPECT_EQ(std::string(dialog->controls[14].text), "&Windowed");
    EXPECT_EQ(dialog->controls[28].id, 1014);
    EXPECT_EQ(dialog->controls[28].x, 320);
    EXPECT_EQ(dialog->controls[28].y, 109);
}

TEST(Resources, IconIsSquareWithKnownColours)
{
    const IconResource* icon = FindIconResource(102);
    ASSERT_NE(icon, nullptr);
    for (int row = 0; row < icon->size; ++row) {
        // Each row must be as long as the icon is high, which makes the picture square.
        ASSERT_EQ(std::string(icon->rows[row]).size(), static_cast<size_t>(icon->size)) << row;
        for (const char key : std::string(icon->rows[row])) {
            bool known = false;
            for (size_t i = 0; i < icon->paletteCount; ++i) {
                known = known || icon->palette[i].key == key;
            }
            // A character without a palette entry would have no colour.
            EXPECT_TRUE(known) << key;
        }
    }
    // Ids are looked up per kind: 101 is a menu and 103 a dialog, so neither is found as something
    // else.
    EXPECT_EQ(FindIconResource(101), nullptr);
    EXPECT_EQ(FindMenuResource(103), nullptr);
}

TEST(Resources, MenuTextsOfTheRenderStateCommands)
{
    const MenuResource* menu = FindMenuResource(101);
    ASSERT_NE(menu, nullptr);
    // A set compares the texts without regard to their order in the menu.
    std::set<std::string> topLevel;
    for (size_t i = 0; i < menu->count; ++i) {
        if (menu->items[i].depth == 0) {
            topLevel.insert(menu->items[i].text);
        }
        if (menu->items[i].id == 40037) {
            EXPECT_STREQ(menu->items[i].text, "&Orbit Mode");
        }
        if (menu->items[i].id == 40006) {
            EXPECT_STREQ(menu->items[i].text, "E&xit");
        }
    }
    EXPECT_EQ(topLevel, (std::set<std::string>{"&File", "&Camera", "&Render States"}));
}

} // namespace
