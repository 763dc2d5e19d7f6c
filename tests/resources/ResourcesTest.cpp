// The program's resources as the platform loads them.
#include "platform/win32.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The tests read the resources as the win32 layer finds them once the program has
// registered its table.
class Resources : public ::testing::Test {
protected:
    // Runs before each test, since the Find calls look in the registered table;
    // EachIdNamesOneResourceOfItsKind reads kProgramResources directly instead.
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
    // Sizes and positions are in dialog units, which scale with the font above. Cancel, for
    // instance, ends at 421 + 50 = 471 of 477 across and 136 + 14 = 150 of 154 down.
    EXPECT_EQ(dialog->width, 477);
    EXPECT_EQ(dialog->height, 154);
    EXPECT_EQ(dialog->style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);

    using K = DialogControlKind;
    constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // One expected control. The combo boxes have the text "" and not null, and EXPECT_STREQ tells
    // the two apart.
    struct Row {
        K kind;
        int id;
        const char* text;
        int x, y, width, height;
        DWORD style; // besides WS_CHILD and WS_VISIBLE
    };
    // The order counts, as rows are matched by index. In a Windows dialog it is also the tab
    // order, and a label's mnemonic moves the focus to the control after it, so each label stands
    // right before its combo box. A combo box's height includes its dropped list, hence 100 or 200
    // beside labels of 8.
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
    // Must hold before the loop, which uses the dialog's count to index rows as well.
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
        // The whole style word is compared, so an extra bit fails just as a missing one does.
        EXPECT_EQ(control.style, WS_CHILD | WS_VISIBLE | row.style) << i;
    }
}

TEST_F(Resources, IconIsSquareWithKnownColours)
{
    const IconResource* icon = FindIconResource(102);
    ASSERT_NE(icon, nullptr);
    for (int row = 0; row < icon->size; ++row) {
        // A row is a C string with one character per pixel, so its length has to equal the number
        // of rows. Fatal, so the test ends at the first row of the wrong length.
        ASSERT_EQ(std::string(icon->rows[row]).size(), static_cast<size_t>(icon->size)) << row;
        for (const char key : std::string(icon->rows[row])) {
            bool known = false;
            for (size_t i = 0; i < icon->paletteCount; ++i) {
                // A linear search: a pixel's character must be the key of some palette entry.
                known = known || icon->palette[i].key == key;
            }
            EXPECT_TRUE(known) << key;
        }
    }
    // Lookups go by kind as well as number: 101 is a menu and 103 a dialog, so neither may be
    // found as another kind.
    EXPECT_EQ(FindIconResource(101), nullptr);
    EXPECT_EQ(FindMenuResource(103), nullptr);
}

// The texts of the popups above item `index`, from the menu bar down, without their
// mnemonic marks.
std::vector<std::string> PopupsAbove(const MenuResource& menu, size_t index)
{
    std::vector<std::string> path;
    int depth = menu.items[index].depth;
    // Walks back from the item and takes the nearest entry one level up each time, then looks for
    // that entry's own parent. From an item at depth 3 it picks up entries at depths 2, 1 and 0
    // and skips whatever siblings and deeper items lie between. The decrement sits in the
    // condition, so the body starts at index - 1 and index 0 gives an empty path.
    for (size_t i = index; i-- > 0 && depth > 0;) {
        if (menu.items[i].depth == depth - 1) {
            std::string text = menu.items[i].text;
            text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
            // Parents are met innermost first, so inserting at the front leaves the path in order
            // from the menu bar down.
            path.insert(path.begin(), text);
            --depth;
        }
    }
    return path;
}

TEST_F(Resources, Menu101IsWellFormed)
{
    const MenuResource* menu = FindMenuResource(101);
    ASSERT_NE(menu, nullptr);
    // An empty menu would make the next line read past the table.
    ASSERT_GT(menu->count, 0u);
    EXPECT_EQ(menu->items[0].depth, 0);
    for (size_t i = 0; i < menu->count; ++i) {
        const MenuResourceItem& item = menu->items[i];
        // One level deeper only right below a popup, and every popup opens onto items.
        if (i > 0) {
            // Depth may fall by any amount, as when a nested submenu ends and the menu bar goes
            // on, but it rises by one at most. After an ordinary item at depth 1 a depth of 2
            // fails; after a popup at depth 1 it passes.
            EXPECT_LE(item.depth, menu->items[i - 1].depth + (menu->items[i - 1].popup ? 1 : 0)) << i;
        }
        if (item.popup) {
            // Fatal because the next check reads the entry after this one; a popup in last place
            // would have none.
            ASSERT_LT(i + 1, menu->count) << i;
            EXPECT_EQ(menu->items[i + 1].depth, item.depth + 1) << i;
        }
        // Popups and separators carry no command; separators no text.
        EXPECT_EQ(item.id == 0, item.popup || item.text == nullptr) << i;
        // The equality above also holds for a popup without text, so that combination is ruled out
        // separately.
        EXPECT_FALSE(item.popup && item.text == nullptr) << i;
    }
}

// Every command the application handles, where the user finds it and with its text; and
// nothing else, since a command nobody handles would do nothing.
TEST_F(Resources, Menu101HoldsExactlyTheCommandsOfTheProgramOnce)
{
    // The popup names are written without '&', because PopupsAbove strips the marks; text keeps
    // its mark, as it is compared with the item as stored.
    struct Command {
        UINT id;
        std::vector<std::string> popups;
        const char* text;
    };
    const std::vector<std::string> minification = {"Render States", "Filter", "Minification"};
    const std::vector<std::string> magnification = {"Render States", "Filter", "Magnification"};
    const std::vector<std::string> anisotropy = {"Render States", "Filter", "Set Max Anisotropy"};
    const std::vector<std::string> mipFilter = {"Render States", "Mip Filter"};
    const Command commands[] = {
        {40035, {"File"}, "&Open"},
        {40009, {"File"}, "&Change Device"},
        {40006, {"File"}, "E&xit"},
        {40036, {"Camera"}, "&First Person Mode"},
        {40037, {"Camera"}, "&Orbit Mode"},
        {40013, {"Render States", "Fill Mode"}, "&Solid"},
        {40014, {"Render States", "Fill Mode"}, "&Wireframe"},
        {40015, mipFilter, "&None"},
        {40016, mipFilter, "&Point"},
        {40017, mipFilter, "&Linear"},
        {40018, minification, "&None"},
        {40019, minification, "&Point"},
        {40020, minification, "&Linear"},
        {40021, minification, "&Anisotropic"},
        {40022, magnification, "&None"},
        {40023, magnification, "&Point"},
        {40024, magnification, "&Linear"},
        {40025, magnification, "&Anisotropic"},
        {40026, anisotropy, "&1"},
        {40027, anisotropy, "&2"},
        {40028, anisotropy, "&4"},
        {40029, anisotropy, "&8"},
        {40030, anisotropy, "&16"},
        {40031, anisotropy, "&32"},
        {40032, anisotropy, "&64"},
    };
    const MenuResource* menu = FindMenuResource(101);
    ASSERT_NE(menu, nullptr);

    std::map<UINT, size_t> itemOf;
    for (size_t i = 0; i < menu->count; ++i) {
        // Id 0 marks popups and separators, which share it and would otherwise count as
        // duplicates.
        if (menu->items[i].id != 0) {
            // emplace reports false when the id is already a key, and the first index stays in the
            // map.
            EXPECT_TRUE(itemOf.emplace(menu->items[i].id, i).second) << "command " << menu->items[i].id << " twice";
        }
    }
    for (const Command& command : commands) {
        const auto found = itemOf.find(command.id);
        ASSERT_NE(found, itemOf.end()) << command.id;
        const MenuResourceItem& item = menu->items[found->second];
        EXPECT_STREQ(item.text, command.text) << command.id;
        EXPECT_EQ(PopupsAbove(*menu, found->second), command.popups) << command.id;
        // Striking out what was matched leaves exactly the items whose command is not in the list
        // above, and the loop below reports those.
        itemOf.erase(found);
    }
    for (const auto& [id, index] : itemOf) {
        ADD_FAILURE() << "menu item " << index << " has command " << id << ", which the program does not handle";
    }
}

TEST_F(Resources, EachIdNamesOneResourceOfItsKind)
{
    const ResourceTable& table = kProgramResources;
    // Generic over the resource type, because the three tables are arrays of pointers to different
    // structs that all have an id. Each call has its own set, so a menu and an icon may share a
    // number but two menus may not.
    auto expectUnique = [](const auto* const* resources, size_t count, const char* kind) {
        std::set<int> ids;
        for (size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(ids.insert(resources[i]->id).second) << kind << " " << resources[i]->id << " twice";
        }
    };
    expectUnique(table.menus, table.menuCount, "menu");
    expectUnique(table.dialogs, table.dialogCount, "dialog");
    expectUnique(table.icons, table.iconCount, "icon");
}

// The submenus' own mnemonics differ from those of every other item beside them, so one
// key opens one submenu.
TEST_F(Resources, SubmenuMnemonicsAreUniqueInTheirMenu)
{
    const MenuResource* menu = FindMenuResource(101);
    ASSERT_NE(menu, nullptr);
    // The lower-case character after the first '&', or '\0' for a null text or one without a mark:
    // "E&xit" gives 'x'. Lower case, since menu keys ignore case.
    auto mnemonic = [](const char* text) {
        const char* at = text ? std::strchr(text, '&') : nullptr;
        return at && at[1] ? static_cast<char>(std::tolower(static_cast<unsigned char>(at[1]))) : '\0';
    };
    for (size_t i = 0; i < menu->count; ++i) {
        const MenuResourceItem& popup = menu->items[i];
        if (!popup.popup) {
            continue;
        }
        // The items beside it: the run of its depth within the same parent.
        size_t first = i;
        // Steps back over siblings and their nested items, and stops just after the parent, the
        // nearest earlier entry of smaller depth, or at the start of the table.
        while (first > 0 && menu->items[first - 1].depth >= popup.depth) {
            --first;
        }
        for (size_t j = first; j < menu->count && menu->items[j].depth >= popup.depth; ++j) {
            // Deeper entries belong to other submenus and are passed over, as is the popup itself.
            if (j != i && menu->items[j].depth == popup.depth) {
                // A separator yields '\0', and so would a popup without a mark, so a popup beside
                // a separator also fails here if it has no mnemonic.
                EXPECT_NE(mnemonic(menu->items[j].text), mnemonic(popup.text))
                    << popup.text << " / " << menu->items[j].text;
            }
        }
    }
}

} // namespace
