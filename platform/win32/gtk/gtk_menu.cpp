// The menu bar of a top-level window: built from the core's menu, with check items drawn
// as radio marks where the core uses radio groups, greyed items insensitive, and the
// user's choice reported as a menu command. The bar is built again when an item changes
// its look (plain to radio), which happens once when the program first marks a group.
#include "platform/win32/gtk/gtk_internal.h"

#include "platform/win32/menu.h"

namespace corvane::win32 {

namespace {

// Builds GTK menu widgets from a window's menu data and keeps them in step with the item states.
// GtkAttachMenuBar replaces the whole bar and notes in the window's record which widget shows each
// command and whether it is a check item. GtkMirrorMenuStates updates those widgets in place, and
// rebuilds the bar only when an item needs another kind of widget. The record's updating flag is
// set during both, so that OnActivate passes on the user's choices and not the program's own
// changes.
const char kIdKey[] = "corvane-command";

void SetLeafState(GtkWidget* widget, const MenuItem& item)
{
    gtk_widget_set_sensitive(widget, !(item.state & (MF_GRAYED | MF_DISABLED)));
    if (GTK_IS_CHECK_MENU_ITEM(widget)) {
        // GTK emits "activate" when this call changes the mark, just as for a click, so callers
        // set record.updating first.
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), (item.state & MF_CHECKED) != 0);
    }
}

void OnActivate(GtkMenuItem* widget, gpointer data)
{
    // The signal carries the window's handle, not a pointer, so a window that is gone is found
    // missing here.
    const HWND handle = DataHandle(data);
    Window* window = FindWindow(handle);
    GtkWindowRecord* record = window ? RecordOf(*window) : nullptr;
    if (!record || record->updating) {
        return;
    }
    const UINT id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), kIdKey));
    ReportMenuCommand(handle, id);
    // A check item toggles itself; the core's state decides what it shows.
    GtkMirrorMenuStates(*window);
}

void BuildItems(GtkWindowRecord& record, HWND handle, GtkWidget* shell, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        GtkWidget* widget = nullptr;
        if (item.separator) {
            widget = gtk_separator_menu_item_new();
        } else if (item.popup) {
            // A popup gets neither an id nor a signal handler, and is not put in the record; only
            // its leaves are.
            widget = gtk_menu_item_new_with_mnemonic(GtkMnemonicText(item.text).c_str());
            GtkWidget* submenu = gtk_menu_new();
            BuildItems(record, handle, submenu, item.submenu);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
        } else {
            // GTK cannot turn a plain item into a check item, so the kind is fixed here.
            // LooksChanged must use the same expression, or it would miss a needed rebuild or ask
            // for one each time.
            const bool checkable = item.radio || (item.state & MF_CHECKED);
            widget = checkable ? gtk_check_menu_item_new_with_mnemonic(GtkMnemonicText(item.text).c_str())
                               : gtk_menu_item_new_with_mnemonic(GtkMnemonicText(item.text).c_str());
            if (checkable) {
                gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(widget), item.radio);
            }
            g_object_set_data(G_OBJECT(widget), kIdKey, GUINT_TO_POINTER(item.id));
            SetLeafState(widget, item);
            g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), HandleData(handle));
            record.menuItems[item.id] = widget;
            record.menuItemRadio[item.id] = checkable;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
    }
}

bool LooksChanged(const GtkWindowRecord& record, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.popup) {
            if (LooksChanged(record, item.submenu)) {
                return true;
            }
        } else if (!item.separator) {
            // An item that was plain when built has false stored here; once CheckMenuRadioItem
            // sets its radio flag, checkable is true and the bar must be rebuilt. An id with no
            // entry also counts as a change.
            const auto found = record.menuItemRadio.find(item.id);
            const bool checkable = item.radio || (item.state & MF_CHECKED);
            if (found == record.menuItemRadio.end() || found->second != checkable) {
                return true;
            }
        }
    }
    return false;
}

void MirrorItems(GtkWindowRecord& record, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.popup) {
            MirrorItems(record, item.submenu);
        } else if (!item.separator) {
            // Relies on LooksChanged having returned false for the same items: the index operator
            // would otherwise add a null widget for an unknown id.
            SetLeafState(record.menuItems[item.id], item);
        }
    }
}

} // namespace

void GtkAttachMenuBar(Window& window)
{
    GtkWindowRecord* record = RecordOf(window);
    if (!record || window.kind != WindowKind::TopLevel) {
        return;
    }
    // The maps hold plain pointers to widgets inside the bar, so they are emptied together with
    // it.
    if (record->menuBar) {
        gtk_widget_destroy(record->menuBar);
        record->menuBar = nullptr;
        record->menuItems.clear();
        record->menuItemRadio.clear();
    }
    // The old bar is already gone at this point, so a window whose menu was taken away ends up
    // without one.
    Menu* menu = FindMenu(window.menu);
    if (!menu) {
        return;
    }
    record->updating = true;
    record->menuBar = gtk_menu_bar_new();
    BuildItems(*record, window.handle, record->menuBar, menu->items);
    gtk_box_pack_start(GTK_BOX(record->box), record->menuBar, FALSE, FALSE, 0);
    gtk_widget_show_all(record->menuBar);
    record->updating = false;
}

void GtkMirrorMenuStates(Window& window)
{
    GtkWindowRecord* record = RecordOf(window);
    Menu* menu = FindMenu(window.menu);
    if (!record || !menu || !record->menuBar) {
        return;
    }
    if (LooksChanged(*record, menu->items)) {
        GtkAttachMenuBar(window);
        return;
    }
    record->updating = true;
    MirrorItems(*record, menu->items);
    record->updating = false;
}

} // namespace corvane::win32
