// The form of the program's own resources (MENU, DIALOG, ICON) as the win32 layer loads
// them. The data lives in resources/; LoadMenuA, DialogBoxParamA and LoadIconA read it.
#pragma once

#include <cstddef>

#include "platform/win32/types.h"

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

// Null for an id the program does not have.
const MenuResource* FindMenuResource(int id);
const DialogResource* FindDialogResource(int id);
const IconResource* FindIconResource(int id);
