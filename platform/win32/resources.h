// The form of a program's own resources (MENU, DIALOG, ICON) as the win32 layer loads
// them, and their registration. The layer holds no resources of its own: the program
// registers its table at start-up (Corvane's lives in resources/), and tests may register
// tables of their own. LoadMenuA, DialogBoxParamA and LoadIconA read the registered table.
#pragma once

#if !defined(CORVANE_WIN32_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/resources.h is part of platform/win32.h: include that"
#endif

#include <cstddef>

#include "platform/win32_base.h"

// One line of a menu, in the order of the resource script: an item with `popup` set opens
// a submenu made of the following items one level deeper.
struct MenuResourceItem {
    int depth;        // 0 for the menu bar's own items
    const char* text; // with '&' before the mnemonic; null for a separator
    UINT id;          // command id; 0 for popups and separators
    bool popup;
};

struct MenuResource {
    int id;
    const MenuResourceItem* items;
    size_t count;
};

enum class DialogControlKind { DefPushButton, PushButton, GroupBox, LeftText, ComboBox, AutoRadioButton };

// A control of a dialog template; position and size in dialog units.
struct DialogControlResource {
    DialogControlKind kind;
    int id; // -1 for a control the code never addresses
    const char* text;
    int x, y, width, height;
    DWORD style; // every style bit, the kind's own included
};

struct DialogResource {
    int id;
    const char* caption;
    const char* fontName;
    int pointSize;
    int x, y, width, height; // dialog units
    DWORD style;
    const DialogControlResource* controls;
    size_t count;
};

// A square icon drawn as text: each character of `rows` names a colour of `palette`.
struct IconPaletteEntry {
    char key;
    DWORD argb; // 0xAARRGGBB; alpha 0 is transparent
};

struct IconResource {
    int id;
    int size; // width and height in pixels
    const char* const* rows;
    const IconPaletteEntry* palette;
    size_t paletteCount;
};

// Every resource of a program, one array of pointers a kind.
struct ResourceTable {
    const MenuResource* const* menus;
    size_t menuCount;
    const DialogResource* const* dialogs;
    size_t dialogCount;
    const IconResource* const* icons;
    size_t iconCount;
};

// Makes table the resources of the program's module (GetModuleHandleA(nullptr)), in place
// of any table registered before; null registers none. The table and everything it points
// to must outlive every use (static data): loaded menus are copies, but dialogs and icons
// keep pointing into it. Call it before the first window, menu, icon or dialog is made.
void RegisterProgramResources(const ResourceTable* table);

// The resource of the registered table with this id; null when there is none, or when no
// table is registered.
const MenuResource* FindMenuResource(int id);
const DialogResource* FindDialogResource(int id);
const IconResource* FindIconResource(int id);
