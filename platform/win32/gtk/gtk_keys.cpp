// Key events to virtual-key codes. The key is taken without modifiers (the keyval of the
// hardware key at shift level 0), so Shift+',' is still VK_OEM_COMMA.
#include "platform/win32/gtk/gtk_internal.h"

#include "platform/win32/input.h"

namespace corvane::win32 {

namespace {

// Translates GDK key events into virtual-key codes and menu labels into GTK's mnemonic form. For a
// key, GtkVirtualKey gets the keyval the hardware key gives without modifiers and hands it to
// MapKeyval, which handles contiguous ranges by arithmetic and looks up the rest in kKeys. A
// result of 0 means "no mapping": GtkVirtualKey then tries the event's own keyval, and ReportKey
// drops a key that is still 0.
struct KeyPair {
    guint keyval;
    UINT virtualKey;
};

// Several keyvals may share one virtual key. Both Shift keys give the generic VK_SHIFT, so the
// side is lost here. VK_OEM_PLUS is listed under '=' because that is the key's unshifted
// character.
const KeyPair kKeys[] = {
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_KP_Page_Down, VK_NEXT},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_Shift_L, VK_SHIFT},
    {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},
    {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},
    {GDK_KEY_Num_Lock, VK_NUMLOCK},
    {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_comma, VK_OEM_COMMA},
    {GDK_KEY_period, VK_OEM_PERIOD},
    {GDK_KEY_minus, VK_OEM_MINUS},
    {GDK_KEY_equal, VK_OEM_PLUS},
    {GDK_KEY_semicolon, VK_OEM_1},
    {GDK_KEY_slash, VK_OEM_2},
    {GDK_KEY_grave, VK_OEM_3},
    {GDK_KEY_bracketleft, VK_OEM_4},
    {GDK_KEY_backslash, VK_OEM_5},
    {GDK_KEY_bracketright, VK_OEM_6},
    {GDK_KEY_apostrophe, VK_OEM_7},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT},
    {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},
};

UINT MapKeyval(guint keyval)
{
    // Letter codes are the uppercase ASCII values, so 'c' gives 'A' + 2 = 'C', whichever case
    // arrives.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
        return static_cast<UINT>('A' + (keyval - GDK_KEY_a));
    }
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) {
        return static_cast<UINT>('A' + (keyval - GDK_KEY_A));
    }
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
        return static_cast<UINT>('0' + (keyval - GDK_KEY_0));
    }
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
        return static_cast<UINT>(VK_NUMPAD0 + (keyval - GDK_KEY_KP_0));
    }
    // GDK and Win32 both number function keys without gaps: F10 gives 0x70 + 9 = 0x79, which is
    // VK_F10.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
        return static_cast<UINT>(VK_F1 + (keyval - GDK_KEY_F1));
    }
    for (const KeyPair& pair : kKeys) {
        if (pair.keyval == keyval) {
            return pair.virtualKey;
        }
    }
    return 0;
}

} // namespace

UINT GtkVirtualKey(const GdkEventKey* event)
{
    guint base = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    // The event's group is kept so that the active layout still counts; only the modifiers are
    // left out.
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, static_cast<GdkModifierType>(0),
                                            event->group, &base, nullptr, nullptr, nullptr)) {
        // A base keyval without a mapping does not end the search, since the event's keyval may
        // still have one.
        if (const UINT key = MapKeyval(base)) {
            return key;
        }
    }
    return MapKeyval(event->keyval);
}

// Win32 marks a mnemonic with '&' and GTK with '_', so a literal underscore must be doubled:
// "&Save a_b && c" becomes "_Save a__b & c".
std::string GtkMnemonicText(const std::string& text)
{
    std::string converted;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                converted += '&';
                // Skips the second '&' of a pair, so that "&&&x" is read as a literal '&' and then
                // a marker: "&_x".
                ++i;
            } else {
                converted += '_';
            }
        } else if (c == '_') {
            converted += "__";
        } else {
            converted += c;
        }
    }
    return converted;
}

} // namespace corvane::win32
