// MENU 101: the main window's menu bar with the commands the application handles.
#include "resources/Resources.h"

namespace {

// Lists the menu tree flat, parents before children: each row holds a depth, a text, a command id
// and whether it opens a submenu. The rows below a submenu with a depth one greater are its items,
// so moving a row can change its parent. Submenus and the separator, whose text is null, have id
// 0. Texts repeat, so the id tells items apart: "&None" is 40018 under Minification but 40022
// under Magnification.
const MenuResourceItem kMenu101[] = {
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

} // namespace

const MenuResource kMenuResource101 = {101, kMenu101, sizeof(kMenu101) / sizeof(kMenu101[0])};
