// Menus as data: items loaded from MENU resources, their states, and the menu bar of a
// window. State changes send no message; the backend only mirrors them.
#include "platform/win32/menu.h"

#include "platform/win32/backend.h"
#include "platform/win32/core.h"

namespace corvane::win32 {

namespace {

// Owns the menus as trees of items in one map from handle to menu; windows refer to them by handle
// only. LoadMenuA builds a tree from a resource's flat list, and SetMenu ties its handle to a
// window. Calls that change an item's state work on the tree first and then use MirrorMenu to have
// the backend update the windows showing that menu. DestroyMenu takes the menu off those windows
// before it frees the tree.
std::map<HMENU, std::unique_ptr<Menu>>& Menus()
{
    static auto* const menus = new std::map<HMENU, std::unique_ptr<Menu>>;
    return *menus;
}

// Builds the items of one level from `items[*next]` on, while they are at `depth`.
std::vector<MenuItem> BuildLevel(const MenuResource& resource, size_t* next, int depth)
{
    std::vector<MenuItem> level;
    // All levels share `next`. With depths 0, 1, 1, 0 and a popup first, the nested call consumes
    // the two items at depth 1 and stops at the last, which then continues the outer level. Only
    // an item marked as a popup may be followed by deeper ones, as any other depth ends the level.
    while (*next < resource.count && resource.items[*next].depth == depth) {
        const MenuResourceItem& source = resource.items[(*next)++];
        MenuItem item;
        // A null text marks a separator, and must not reach the std::string.
        item.separator = source.text == nullptr;
        item.text = source.text ? source.text : "";
        item.id = source.id;
        item.popup = source.popup;
        if (source.popup) {
            item.submenu = BuildLevel(resource, next, depth + 1);
        }
        level.push_back(std::move(item));
    }
    return level;
}

MenuItem* FindIn(std::vector<MenuItem>& items, UINT id)
{
    for (MenuItem& item : items) {
        // Ids of popups and separators are ignored, so they cannot hide a command with the same
        // id. The search goes depth first and the first match wins.
        if (!item.popup && !item.separator && item.id == id) {
            return &item;
        }
        if (MenuItem* found = FindIn(item.submenu, id)) {
            return found;
        }
    }
    return nullptr;
}

void MirrorMenu(HMENU handle)
{
    // Several windows may show the same menu, so the search does not stop at the first.
    for (Window* window : TopLevelWindows()) {
        if (window->menu == handle) {
            ActiveBackend().UpdateMenuStates(*window);
        }
    }
}

// Only MF_BYCOMMAND is offered: the program addresses items by command id.
MenuItem* ItemByCommand(HMENU handle, UINT id, UINT flags)
{
    Menu* menu = FindMenu(handle);
    // MF_BYCOMMAND is zero and cannot be tested for, so the call is refused when MF_BYPOSITION is
    // present.
    if (!menu || (flags & MF_BYPOSITION)) {
        return nullptr;
    }
    return FindMenuItem(*menu, id);
}

} // namespace

Menu* FindMenu(HMENU handle)
{
    if (!handle) {
        return nullptr;
    }
    // Uses find, because the index operator would add an empty entry for an unknown handle.
    const auto found = Menus().find(handle);
    return found == Menus().end() ? nullptr : found->second.get();
}

MenuItem* FindMenuItem(Menu& menu, UINT id) { return FindIn(menu.items, id); }

} // namespace corvane::win32

using namespace corvane::win32;

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name)
{
    // Only the program's own module is accepted, and only numeric resource ids, which travel in
    // the value of the name pointer.
    if (!instance || instance != GetModuleHandleA(nullptr) || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    const MenuResource* resource = FindMenuResource(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    if (!resource) {
        return nullptr;
    }
    auto menu = std::make_unique<Menu>();
    menu->handle = static_cast<HMENU>(NewHandle());
    size_t next = 0;
    menu->items = BuildLevel(*resource, &next, 0);
    const HMENU handle = menu->handle;
    Menus()[handle] = std::move(menu);
    return handle;
}

BOOL SetMenu(HWND handle, HMENU menu)
{
    Window* window = FindWindow(handle);
    // A null menu is allowed and removes the bar; any other handle must belong to a loaded menu.
    if (!window || window->kind != WindowKind::TopLevel || (menu && !FindMenu(menu))) {
        return FALSE;
    }
    if (window->menu == menu) {
        return TRUE;
    }
    // Stored before the backend and SetWindowPos are called, as frame metrics depend on it: the
    // headless backend adds 20 to the top edge for a menu.
    window->menu = menu;
    ActiveBackend().UpdateNativeWindow(*window, kChangeMenu);
    // The outer rectangle stays; the client area gives room to the menu bar or takes it back.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND handle)
{
    const Window* window = FindWindow(handle);
    return window ? window->menu : nullptr;
}

BOOL DestroyMenu(HMENU menu)
{
    if (!FindMenu(menu)) {
        return FALSE;
    }
    // Windows are detached while the menu still exists, so none is left with a handle that
    // FindMenu no longer knows.
    for (Window* window : TopLevelWindows()) {
        if (window->menu == menu) {
            SetMenu(window->handle, nullptr);
        }
    }
    Menus().erase(menu);
    return TRUE;
}

BOOL CheckMenuRadioItem(HMENU handle, UINT first, UINT last, UINT check, UINT flags)
{
    Menu* menu = FindMenu(handle);
    // The item to check must exist and lie within the range, which also rejects a range with first
    // above last.
    if (!menu || !ItemByCommand(handle, check, flags) || check < first || check > last) {
        return FALSE;
    }
    // Ids in the range without an item are skipped. For 10 to 12 with 11 checked, all three become
    // radio items, and 10 and 12 lose MF_CHECKED.
    for (UINT id = first; id <= last; ++id) {
        if (MenuItem* item = FindMenuItem(*menu, id)) {
            item->radio = true;
            item->state = id == check ? (item->state | MF_CHECKED) : (item->state & ~MF_CHECKED);
        }
        if (id == last) {
            break; // keeps a range ending at the largest id from wrapping
        }
    }
    MirrorMenu(handle);
    return TRUE;
}

BOOL EnableMenuItem(HMENU handle, UINT id, UINT enable)
{
    MenuItem* item = ItemByCommand(handle, id, enable);
    if (!item) {
        // Tells a missing item from one that was enabled before, for which the result is 0.
        return -1;
    }
    const UINT former = item->state & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced and the others, such as MF_CHECKED, are kept; passing neither bit
    // enables the item.
    item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    MirrorMenu(handle);
    return static_cast<BOOL>(former);
}

UINT GetMenuState(HMENU handle, UINT id, UINT flags)
{
    const MenuItem* item = ItemByCommand(handle, id, flags);
    if (!item) {
        // All bits set marks a missing item, since 0 is a valid state: enabled and unchecked.
        return static_cast<UINT>(-1);
    }
    return item->state;
}
