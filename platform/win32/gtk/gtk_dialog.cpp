// Dialogs realised from their template: a window holding a GtkFixed with each control at
// its place converted from dialog units by the base units of the template's font as Pango
// measures it; labels carry their mnemonics; the controls mirror the core's state and
// report the user's choices.
#include "platform/win32/gtk/gtk_internal.h"

#include <algorithm>
#include <cstdio>

namespace corvane::win32 {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Compact controls, so that they keep to their dialog-unit boxes, in the template's font.
void InstallDialogStyle(const DialogResource& dialog)
{
    static GtkCssProvider* provider = nullptr;
    if (provider) {
        return;
    }
    provider = gtk_css_provider_new();
    char css[1024];
    std::snprintf(css, sizeof(css),
                  "#corvane-dialog, #corvane-dialog * { font-family: \"%s\"; font-size: %dpt; }\n"
                  "#corvane-dialog button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
                  "#corvane-dialog combobox button { min-height: 0; padding: 0 4px; }\n"
                  "#corvane-dialog radiobutton { min-height: 0; padding: 0; }\n",
                  dialog.fontName, dialog.pointSize);
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

LONG UnitsToPixels(LONG units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

void OnButtonClicked(GtkButton*, gpointer data)
{
    Window* control = FindWindow(DataHandle(data));
    if (control && !ControlRecordOf(*control)->updating) {
        ReportButtonClicked(control->handle);
    }
}

void OnRadioToggled(GtkToggleButton* button, gpointer data)
{
    Window* control = FindWindow(DataHandle(data));
    if (control && !ControlRecordOf(*control)->updating && gtk_toggle_button_get_active(button)) {
        ReportButtonClicked(control->handle);
    }
}

void OnComboChanged(GtkComboBox* combo, gpointer data)
{
    Window* control = FindWindow(DataHandle(data));
    if (control && !ControlRecordOf(*control)->updating) {
        ReportComboChoice(control->handle, gtk_combo_box_get_active(combo));
        // A refused choice (a disabled list) shows the core's selection again.
        GtkMirrorControl(*control);
    }
}

GtkWidget* MakeControl(Window& control, std::map<int, GtkWidget*>& groupNones, int group)
{
    const std::string mnemonic = GtkMnemonicText(control.text);
    const gpointer data = HandleData(control.handle);
    GtkWidget* widget = nullptr;
    switch (control.controlKind) {
    case DialogControlKind::DefPushButton:
    case DialogControlKind::PushButton:
        widget = gtk_button_new_with_mnemonic(mnemonic.c_str());
        g_signal_connect(widget, "clicked", G_CALLBACK(OnButtonClicked), data);
        break;
    case DialogControlKind::GroupBox:
        widget = gtk_frame_new(control.text.c_str());
        break;
    case DialogControlKind::LeftText:
        widget = gtk_label_new_with_mnemonic(mnemonic.c_str());
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(widget), 0.0f);
        break;
    case DialogControlKind::ComboBox: {
        widget = gtk_combo_box_text_new();
        // A long entry is cut short with an ellipsis rather than widening the list past its box.
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(widget));
        for (GList* cell = cells; cell != nullptr; cell = cell->next) {
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
        }
        g_list_free(cells);
        g_signal_connect(widget, "changed", G_CALLBACK(OnComboChanged), data);
        break;
    }
    case DialogControlKind::AutoRadioButton: {
        GtkWidget*& none = groupNones[group];
        if (!none) {
            // The template may leave every button of a group unchecked; GTK needs one active.
            none = gtk_radio_button_new(nullptr);
            gtk_widget_set_no_show_all(none, TRUE);
        }
        widget = gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(none), mnemonic.c_str());
        ControlRecordOf(control)->groupNone = none;
        g_signal_connect(widget, "toggled", G_CALLBACK(OnRadioToggled), data);
        break;
    }
    }
    return widget;
}

} // namespace

void GtkMeasureDialogFont(const DialogResource& dialog, int* baseX, int* baseY)
{
    PangoContext* context = gdk_pango_context_get();
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, dialog.fontName);
    pango_font_description_set_size(font, dialog.pointSize * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, kAlphabet, -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // The average width of the 52 letters, rounded, as the dialog manager measures it.
    *baseX = std::max(1, (width / 26 + 1) / 2);
    *baseY = std::max(1, height);
    g_object_unref(layout);
    pango_font_description_free(font);
    g_object_unref(context);
}

void GtkCreateDialog(Window& dialog)
{
    InstallDialogStyle(*dialog.dialogTemplate);
    auto* record = new GtkWindowRecord;
    dialog.native = record;
    record->toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* toplevel = GTK_WINDOW(record->toplevel);
    gtk_widget_set_name(record->toplevel, "corvane-dialog");
    gtk_window_set_title(toplevel, dialog.text.c_str());
    gtk_window_set_resizable(toplevel, FALSE);
    gtk_window_set_modal(toplevel, TRUE);
    gtk_window_set_type_hint(toplevel, GDK_WINDOW_TYPE_HINT_DIALOG);
    if (Window* owner = FindWindow(dialog.parent)) {
        if (GtkWindowRecord* ownerRecord = RecordOf(*RootOf(*owner))) {
            gtk_window_set_transient_for(toplevel, GTK_WINDOW(ownerRecord->toplevel));
        }
    }
    record->client = gtk_fixed_new();
    gtk_widget_set_size_request(record->client, dialog.clientWidth, dialog.clientHeight);
    gtk_container_add(GTK_CONTAINER(record->toplevel), record->client);
    GtkConnectWindowSignals(record->toplevel, dialog.handle);

    const LONG buttonHeight = UnitsToPixels(14, dialog.baseUnitY, 8);
    std::map<int, GtkWidget*> groupNones;
    std::vector<std::pair<Window*, GtkWidget*>> made;
    int group = 0;
    for (HWND child : dialog.children) {
        Window& control = *FindWindow(child);
        if (control.style & WS_GROUP) {
            ++group;
        }
        auto* controlRecord = new GtkControlRecord;
        control.native = controlRecord;
        record->controls.push_back(controlRecord);
        GtkWidget* widget = MakeControl(control, groupNones, group);
        controlRecord->widget = widget;
        const LONG width = control.rect.right - control.rect.left;
        LONG height = control.rect.bottom - control.rect.top;
        if (control.controlKind == DialogControlKind::ComboBox) {
            height = std::min(height, buttonHeight); // the template gives the open list's height
        }
        gtk_widget_set_size_request(widget, width, height);
        gtk_fixed_put(GTK_FIXED(record->client), widget, control.rect.left, control.rect.top);
        made.push_back({&control, widget});
    }
    for (auto& [control, widget] : made) {
        GtkMirrorControl(*control);
    }
    // A label's mnemonic moves to the next control in template order, as on the platform.
    for (size_t i = 0; i + 1 < made.size(); ++i) {
        if (made[i].first->controlKind == DialogControlKind::LeftText) {
            gtk_label_set_mnemonic_widget(GTK_LABEL(made[i].second), made[i + 1].second);
        }
        if (made[i].first->controlKind == DialogControlKind::DefPushButton) {
            gtk_widget_set_can_default(made[i].second, TRUE);
            gtk_window_set_default(toplevel, made[i].second);
        }
    }
    // Tab moves through the controls in template order, not by their places.
    GList* chain = nullptr;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (it->first->style & WS_TABSTOP || it->first->controlKind == DialogControlKind::AutoRadioButton) {
            chain = g_list_prepend(chain, it->second);
        }
    }
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(record->client), chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(chain);
    gtk_widget_show_all(record->client);
    // The dialog manager's default focus: the first tab stop.
    for (auto& [control, widget] : made) {
        if ((control->style & WS_TABSTOP) && control->enabled) {
            gtk_widget_grab_focus(widget);
            break;
        }
    }
    gtk_window_move(toplevel, dialog.rect.left, dialog.rect.top);
}

void GtkDestroyDialogControls(GtkWindowRecord& record)
{
    for (GtkControlRecord* control : record.controls) {
        delete control;
    }
    record.controls.clear();
}

void GtkMirrorControl(Window& control)
{
    GtkControlRecord* record = ControlRecordOf(control);
    if (!record || !record->widget) {
        return;
    }
    record->updating = true;
    GtkWidget* widget = record->widget;
    gtk_widget_set_sensitive(widget, control.enabled);
    switch (control.controlKind) {
    case DialogControlKind::ComboBox: {
        GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(widget);
        auto& shown = record->shownItems;
        bool prefix = shown.size() <= control.items.size();
        for (size_t i = 0; prefix && i < shown.size(); ++i) {
            prefix = shown[i] == control.items[i].text;
        }
        if (!prefix) {
            gtk_combo_box_text_remove_all(combo);
            shown.clear();
        }
        for (size_t i = shown.size(); i < control.items.size(); ++i) {
            gtk_combo_box_text_append_text(combo, control.items[i].text.c_str());
            shown.push_back(control.items[i].text);
        }
        if (gtk_combo_box_get_active(GTK_COMBO_BOX(combo)) != control.selection) {
            gtk_combo_box_set_active(GTK_COMBO_BOX(combo), control.selection);
        }
        break;
    }
    case DialogControlKind::AutoRadioButton: {
        GtkToggleButton* button = GTK_TOGGLE_BUTTON(widget);
        if (control.checked) {
            gtk_toggle_button_set_active(button, TRUE);
        } else if (gtk_toggle_button_get_active(button) && record->groupNone) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(record->groupNone), TRUE);
        }
        gtk_button_set_label(GTK_BUTTON(widget), GtkMnemonicText(control.text).c_str());
        break;
    }
    case DialogControlKind::DefPushButton:
    case DialogControlKind::PushButton:
        gtk_button_set_label(GTK_BUTTON(widget), GtkMnemonicText(control.text).c_str());
        break;
    case DialogControlKind::LeftText:
        gtk_label_set_text_with_mnemonic(GTK_LABEL(widget), GtkMnemonicText(control.text).c_str());
        break;
    case DialogControlKind::GroupBox:
        gtk_frame_set_label(GTK_FRAME(widget), control.text.c_str());
        break;
    }
    record->updating = false;
}

} // namespace corvane::win32
