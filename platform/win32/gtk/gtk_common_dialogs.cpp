// Message boxes as GtkMessageDialog and the open-file dialog as GtkFileChooserDialog,
// whose filters match names without regard to case, as the platform's do.
#include "platform/win32/gtk/gtk_internal.h"

#include <fnmatch.h>
#include <unistd.h>

#include <cstring>

#include "platform/win32/common_dialogs.h"
#include "platform/win32/dialog.h"

namespace corvane::win32 {

namespace {

gboolean MatchesPatterns(const GtkFileFilterInfo* info, gpointer data)
{
    const std::string patterns = static_cast<const char*>(data);
    if (!info->display_name) {
        return FALSE;
    }
    size_t start = 0;
    while (start <= patterns.size()) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty() && fnmatch(pattern.c_str(), info->display_name, FNM_CASEFOLD) == 0) {
            return TRUE;
        }
        start = end + 1;
    }
    return FALSE;
}

} // namespace

int GtkRunMessageBox(GtkWindow* parent, const char* text, const char* caption, UINT type)
{
    GtkMessageType kind = GTK_MESSAGE_OTHER;
    switch (type & 0xF0u) {
    case MB_ICONERROR:
        kind = GTK_MESSAGE_ERROR;
        break;
    case MB_ICONQUESTION:
        kind = GTK_MESSAGE_QUESTION;
        break;
    case MB_ICONWARNING:
        kind = GTK_MESSAGE_WARNING;
        break;
    case MB_ICONINFORMATION:
        kind = GTK_MESSAGE_INFO;
        break;
    default:
        break;
    }
    const UINT buttons = type & 0x0Fu;
    GtkButtonsType gtkButtons = buttons == MB_OKCANCEL ? GTK_BUTTONS_OK_CANCEL
                                : buttons == MB_YESNO  ? GTK_BUTTONS_YES_NO
                                                       : GTK_BUTTONS_OK;
    GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, kind, gtkButtons, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), caption);
    const gint response = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    switch (response) {
    case GTK_RESPONSE_OK:
        return IDOK;
    case GTK_RESPONSE_CANCEL:
        return IDCANCEL;
    case GTK_RESPONSE_YES:
        return IDYES;
    case GTK_RESPONSE_NO:
        return IDNO;
    default:
        // The close box: Cancel where there is one, else the only button.
        return buttons == MB_OKCANCEL ? IDCANCEL : buttons == MB_YESNO ? IDNO : IDOK;
    }
}

bool GtkRunOpenFile(GtkWindow* parent, const OpenFileRequest& request, OpenFileAnswer* answer)
{
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.empty() ? "Open" : request.title.c_str(), parent,
                                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                    "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!request.initialFolder.empty()) {
        gtk_file_chooser_set_current_folder(chooser, request.initialFolder.c_str());
    } else if (char* folder = getcwd(nullptr, 0)) {
        gtk_file_chooser_set_current_folder(chooser, folder);
        free(folder);
    }
    std::vector<GtkFileFilter*> filters;
    for (const FileFilter& filter : request.filters) {
        GtkFileFilter* gtkFilter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtkFilter, filter.description.c_str());
        gtk_file_filter_add_custom(gtkFilter, GTK_FILE_FILTER_DISPLAY_NAME, MatchesPatterns,
                                   g_strdup(filter.patterns.c_str()), g_free);
        gtk_file_chooser_add_filter(chooser, gtkFilter);
        filters.push_back(gtkFilter);
    }
    if (!filters.empty()) {
        gtk_file_chooser_set_filter(chooser, filters[static_cast<size_t>(request.filterIndex - 1)]);
    }
    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (char* path = gtk_file_chooser_get_filename(chooser)) {
            answer->path = path;
            g_free(path);
            answer->filterIndex = request.filterIndex;
            GtkFileFilter* used = gtk_file_chooser_get_filter(chooser);
            for (size_t i = 0; i < filters.size(); ++i) {
                if (filters[i] == used) {
                    answer->filterIndex = static_cast<int>(i + 1);
                }
            }
            chosen = true;
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

} // namespace corvane::win32
