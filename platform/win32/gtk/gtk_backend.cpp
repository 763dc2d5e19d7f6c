// The GTK backend: top-level windows with a menu bar over a native drawing area, the
// event pump that turns GDK events into core input, the pointer, and the backend table
// entry. Dialogs, menus and the common dialogs live in the neighbouring files.
#include "platform/win32/gtk/gtk_backend.h"

#include <gdk/gdkx.h>

#include <cstdlib>

#include "platform/win32/gtk/gtk_internal.h"
#include "platform/win32/input.h"

namespace corvane::win32 {

namespace {

// The GDK window of the drawing area, or null when the window has no record, no client widget or
// has not been realized yet.
GdkWindow* ClientWindow(const Window& window)
{
    const GtkWindowRecord* record = RecordOf(window);
    return record && record->client ? gtk_widget_get_window(record->client) : nullptr;
}

// A display need not name a primary monitor; the first one listed then stands in for it.
GdkMonitor* PrimaryMonitor()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

// Paints the icon from its rows of palette keys into a new RGBA pixbuf, which the caller must
// unref. Null when the icon is not known.
GdkPixbuf* IconPixbuf(HICON icon)
{
    const IconResource* resource = FindIcon(icon);
    if (!resource) {
        return nullptr;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, resource->size, resource->size);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < resource->size; ++y) {
        for (int x = 0; x < resource->size; ++x) {
            // A key missing from the palette keeps this zero and becomes a fully transparent
            // pixel. When a key is listed twice, the later entry wins, because the search does not
            // stop at a match.
            DWORD argb = 0;
            for (size_t i = 0; i < resource->paletteCount; ++i) {
                if (resource->palette[i].key == resource->rows[y][x]) {
                    argb = resource->palette[i].argb;
                }
            }
            // Rows are addressed through the stride, since a pixbuf may pad them beyond size * 4
            // bytes.
            guchar* pixel = pixels + y * stride + x * 4;
            // GdkPixbuf wants the bytes as red, green, blue, alpha, while the palette keeps alpha
            // on top: 0x80FF4010 is stored as FF 40 10 80.
            pixel[0] = static_cast<guchar>(argb >> 16);
            pixel[1] = static_cast<guchar>(argb >> 8);
            pixel[2] = static_cast<guchar>(argb);
            pixel[3] = static_cast<guchar>(argb >> 24);
        }
    }
    return pixbuf;
}

// Signal handlers find their window again by handle, so a late event for a destroyed
// window does nothing.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    ReportClose(DataHandle(data));
    // TRUE stops GTK from destroying the window itself. The native window goes away later through
    // DestroyNativeWindow, if the program decides to close.
    return TRUE;
}

gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer data)
{
    const HWND handle = DataHandle(data);
    Window* window = FindWindow(handle);
    if (!window) {
        return FALSE;
    }
    const UINT key = GtkVirtualKey(event);
    const bool down = event->type == GDK_KEY_PRESS;
    if (window->kind == WindowKind::Dialog) {
        // The dialog manager takes Enter and Escape; every other key works the controls,
        // and Enter on a focused push button presses that button.
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
        // Radio buttons are toggle buttons in GTK, so Enter on a focused one still goes to the
        // dialog manager and presses the default button.
        const bool onPushButton = focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus);
        if ((key != VK_RETURN && key != VK_ESCAPE) || (key == VK_RETURN && onPushButton)) {
            return FALSE;
        }
        ReportKey(handle, key, down);
        return TRUE;
    }
    // Zero stands for a key without a virtual key code, and nothing is reported for it.
    if (key) {
        ReportKey(handle, key, down);
    }
    // Alt and F10 open the menu bar.
    return (event->state & GDK_MOD1_MASK) || key == VK_MENU || key == VK_F10 ? FALSE : TRUE;
}

gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer data)
{
    // GTK sends its double and triple press events in addition to the ordinary presses. Dropping
    // them keeps one button-down report for each real press.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) {
        return TRUE;
    }
    const bool down = event->type == GDK_BUTTON_PRESS;
    UINT message = 0;
    switch (event->button) {
    case 1:
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
    case 2:
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
    case 3:
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
    default:
        return TRUE;
    }
    if (down) {
        // The drawing area does not take the focus on a click by itself, so it is grabbed here.
        gtk_widget_grab_focus(widget);
    }
    // The first point is relative to the client area, the second to the screen; fractions of a
    // pixel are cut off.
    ReportMouseButton(DataHandle(data), message, {static_cast<LONG>(event->x), static_cast<LONG>(event->y)},
                      {static_cast<LONG>(event->x_root), static_cast<LONG>(event->y_root)});
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data)
{
    ReportMouseMove(DataHandle(data), {static_cast<LONG>(event->x), static_cast<LONG>(event->y)},
                    {static_cast<LONG>(event->x_root), static_cast<LONG>(event->y_root)});
    return TRUE;
}

void OnClientAllocated(GtkWidget*, GdkRectangle* allocation, gpointer data)
{
    const HWND handle = DataHandle(data);
    Window* window = FindWindow(handle);
    // A fullscreen window covers the monitor while the program keeps the mode's size; an
    // unmapped window is only being measured.
    GtkWindowRecord* record = window ? RecordOf(*window) : nullptr;
    if (record && !record->fullscreen && gtk_widget_get_mapped(record->toplevel)) {
        ReportClientSize(handle, allocation->width, allocation->height);
    }
}

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data)
{
    const HWND handle = DataHandle(data);
    Window* window = FindWindow(handle);
    GdkWindow* native = gtk_widget_get_window(widget);
    // Moves of a fullscreen window are not reported, because ApplyPlacement puts it at the
    // monitor's corner whatever position the program has set.
    if (window && native && !RecordOf(*window)->fullscreen) {
        GdkRectangle frame;
        // The extents include the window manager's decorations, so the reported position is the
        // outer corner, as in window.rect.
        gdk_window_get_frame_extents(native, &frame);
        ReportMoved(handle, frame.x, frame.y);
    }
    // FALSE lets GTK go on with its own handling of the event.
    return FALSE;
}

gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data)
{
    // The event also comes for other state changes, such as maximizing. Testing the changed bits
    // keeps those from being reported as a minimize or a restore.
    if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
        ReportMinimized(DataHandle(data), (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
    }
    return FALSE;
}

gboolean OnFocus(GtkWidget*, GdkEventFocus* event, gpointer data)
{
    ReportFocus(DataHandle(data), event->in != 0);
    return FALSE;
}

// The renderer owns the client area's pixels.
gboolean OnDraw(GtkWidget*, cairo_t*, gpointer) { return TRUE; }

} // namespace

// Connects the signals that do not depend on a client area. OnKey serves press and release, and
// OnFocus serves focus in and out; each reads the direction from the event. CreateNativeWindow
// adds the signals for moves, size and mouse itself.
void GtkConnectWindowSignals(GtkWidget* toplevel, HWND handle)
{
    g_signal_connect(toplevel, "delete-event", G_CALLBACK(OnDelete), HandleData(handle));
    g_signal_connect(toplevel, "key-press-event", G_CALLBACK(OnKey), HandleData(handle));
    g_signal_connect(toplevel, "key-release-event", G_CALLBACK(OnKey), HandleData(handle));
    g_signal_connect(toplevel, "focus-in-event", G_CALLBACK(OnFocus), HandleData(handle));
    g_signal_connect(toplevel, "focus-out-event", G_CALLBACK(OnFocus), HandleData(handle));
    g_signal_connect(toplevel, "window-state-event", G_CALLBACK(OnWindowState), HandleData(handle));
}

namespace {

// The most main loop turns one Pump call makes; events left over wait for the next call.
constexpr int kPumpLimit = 200;

// Carries out the core's window operations with GTK widgets. The link is the GtkWindowRecord hung
// on window.native: CreateNativeWindow makes it for top-level windows, the other methods read it
// through RecordOf, and DestroyNativeWindow frees it. Changes flow from the Window fields to the
// widgets here, while the signal handlers above report user actions back to the core.
class GtkBackend final : public Backend {
public:
    const char* Name() const override { return "gtk"; }

    void GetScreenSize(LONG* width, LONG* height) override
    {
        // Stays zero, and so gives a 0 by 0 screen, when the display has no monitor.
        GdkRectangle geometry = {0, 0, 0, 0};
        if (GdkMonitor* monitor = PrimaryMonitor()) {
            gdk_monitor_get_geometry(monitor, &geometry);
        }
        *width = geometry.width;
        *height = geometry.height;
    }

    void GetDialogBaseUnits(const DialogResource& dialog, int* baseX, int* baseY) override
    {
        GtkMeasureDialogFont(dialog, baseX, baseY);
    }

    FrameMetrics GetFrameMetrics(const Window& window) override
    {
        FrameMetrics frame = {0, 0, 0, 0};
        const GtkWindowRecord* record = RecordOf(window);
        // Without a record there is nothing to measure, and a fullscreen window has neither
        // decorations nor an offset to its client area.
        if (!record || record->fullscreen) {
            return frame;
        }
        GdkWindow* native = gtk_widget_get_window(record->toplevel);
        // Decorations are measured only while the window is mapped; before that the result holds
        // at most the menu bar. Outer extents of 810 by 640 at (100, 100) around an 800 by 605
        // window at (105, 130) give left 5, top 30, right 5 and bottom 5.
        if (native && gtk_widget_get_mapped(record->toplevel)) {
            GdkRectangle outer;
            gdk_window_get_frame_extents(native, &outer);
            int x = 0;
            int y = 0;
            gdk_window_get_origin(native, &x, &y);
            frame.left = x - outer.x;
            frame.top = y - outer.y;
            frame.right = outer.width - gdk_window_get_width(native) - frame.left;
            frame.bottom = outer.height - gdk_window_get_height(native) - frame.top;
        }
        // The menu bar lies inside GTK's window, but to the program it is part of the frame above
        // the client area. A bar of 25 pixels turns a top of 30 into 55.
        if (record->menuBar) {
            int minimum = 0;
            int natural = 0;
            gtk_widget_get_preferred_height(record->menuBar, &minimum, &natural);
            frame.top += natural;
        }
        return frame;
    }

    void CreateNativeWindow(Window& window) override
    {
        if (window.kind == WindowKind::Dialog) {
            GtkCreateDialog(window);
            ApplyIcon(window);
            return;
        }
        auto* record = new GtkWindowRecord;
        // Set before any signal is connected, as handlers and the Apply methods find the record
        // through the window.
        window.native = record;
        record->toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(record->toplevel), window.text.c_str());
        record->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_container_add(GTK_CONTAINER(record->toplevel), record->box);
        record->client = gtk_drawing_area_new();
        gtk_widget_set_hexpand(record->client, TRUE);
        gtk_widget_set_vexpand(record->client, TRUE);
        gtk_widget_set_can_focus(record->client, TRUE);
        gtk_widget_set_app_paintable(record->client, TRUE);
        // A drawing area does not receive button and motion events unless they are asked for.
        gtk_widget_add_events(record->client,
                              GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
        // Packed from the end and expanding, so the client area fills the box and leaves the top
        // edge free for a menu bar.
        gtk_box_pack_end(GTK_BOX(record->box), record->client, TRUE, TRUE, 0);
        const HWND handle = window.handle;
        GtkConnectWindowSignals(record->toplevel, handle);
        g_signal_connect(record->toplevel, "configure-event", G_CALLBACK(OnConfigure), HandleData(handle));
        g_signal_connect(record->client, "button-press-event", G_CALLBACK(OnButton), HandleData(handle));
        g_signal_connect(record->client, "button-release-event", G_CALLBACK(OnButton), HandleData(handle));
        g_signal_connect(record->client, "motion-notify-event", G_CALLBACK(OnMotion), HandleData(handle));
        g_signal_connect(record->client, "size-allocate", G_CALLBACK(OnClientAllocated), HandleData(handle));
        g_signal_connect(record->client, "draw", G_CALLBACK(OnDraw), nullptr);
        // Shows the contents but not the toplevel, which stays hidden until UpdateNativeWindow
        // gets kChangeVisibility.
        gtk_widget_show_all(record->box);
        // The renderer draws on the client area's own X window.
        gtk_widget_realize(record->client);
        // GDK may otherwise draw a child widget within its parent's X window; this gives the
        // client area an id of its own, which GetNativeSurface hands out.
        gdk_window_ensure_native(gtk_widget_get_window(record->client));
        if (window.menu) {
            GtkAttachMenuBar(window);
        }
        // The order matters: ApplyPlacement reads the fullscreen flag that ApplyStyle sets, and
        // adds the height of the menu bar attached just before.
        ApplyStyle(window);
        ApplyPlacement(window);
        ApplyIcon(window);
    }

    void DestroyNativeWindow(Window& window) override
    {
        GtkWindowRecord* record = RecordOf(window);
        if (!record) {
            return;
        }
        GtkDestroyDialogControls(*record);
        if (record->hiddenCursor) {
            g_object_unref(record->hiddenCursor);
        }
        // The record is deleted after the widgets, because destroying them can still run signal
        // handlers that look it up.
        gtk_widget_destroy(record->toplevel);
        delete record;
        window.native = nullptr;
        // Sends the destroy request to the X server now, without waiting for the next turn of the
        // event loop.
        Flush();
    }

    // Applies the fields named by the change bits. Menu and style come before placement, since the
    // placement depends on both. A window without a native side is left alone, and its fields keep
    // the new values.
    void UpdateNativeWindow(Window& window, unsigned changes) override
    {
        GtkWindowRecord* record = RecordOf(window);
        if (!record) {
            return;
        }
        GtkWindow* toplevel = GTK_WINDOW(record->toplevel);
        if (changes & kChangeText) {
            gtk_window_set_title(toplevel, window.text.c_str());
        }
        if (changes & kChangeIcon) {
            ApplyIcon(window);
        }
        if (changes & kChangeMenu) {
            GtkAttachMenuBar(window);
        }
        if (changes & kChangeStyle) {
            ApplyStyle(window);
        }
        if (changes & kChangePlacement) {
            ApplyPlacement(window);
        }
        if (changes & kChangeEnabled) {
            gtk_widget_set_sensitive(record->toplevel, window.enabled);
        }
        if (changes & kChangeVisibility) {
            if (window.visible) {
                gtk_widget_show(record->toplevel);
                // Showing alone may leave the window behind others; present also asks for it to be
                // raised and focused.
                gtk_window_present(toplevel);
            } else {
                gtk_widget_hide(record->toplevel);
            }
        }
        if (changes & kChangeMinimized) {
            if (window.minimized) {
                gtk_window_iconify(toplevel);
            } else {
                gtk_window_deiconify(toplevel);
            }
        }
    }

    void UpdateControl(Window& control) override { GtkMirrorControl(control); }
    void UpdateMenuStates(Window& window) override { GtkMirrorMenuStates(window); }

    POINT GetClientOrigin(const Window& window) override
    {
        const GtkWindowRecord* record = RecordOf(window);
        // A realized window is asked for its real position, and the offset of the client area
        // inside it is added. A toplevel at (105, 130) with a 25 pixel menu bar gives (105, 155).
        if (record && record->client && gtk_widget_get_realized(record->toplevel)) {
            int x = 0;
            int y = 0;
            gdk_window_get_origin(gtk_widget_get_window(record->toplevel), &x, &y);
            int dx = 0;
            int dy = 0;
            gtk_widget_translate_coordinates(record->client, record->toplevel, 0, 0, &dx, &dy);
            return {x + dx, y + dy};
        }
        // Before realization the origin is worked out from the stored outer rectangle and the
        // frame.
        const FrameMetrics frame = GetFrameMetrics(window);
        return {window.rect.left + frame.left, window.rect.top + frame.top};
    }

    void Pump() override
    {
        // Bounded, so a source that is always ready cannot hold the caller.
        for (int i = 0; i < kPumpLimit && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }

    // Blocks until the main loop has an event to handle. DialogBoxParamA calls it when its message
    // queue is empty, so an open dialog uses no processor time while idle.
    void WaitModal(Window&) override { g_main_context_iteration(nullptr, TRUE); }

    int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) override
    {
        return GtkRunMessageBox(ParentOf(owner), text, caption, type);
    }

    bool ChooseOpenFile(const OpenFileRequest& request, OpenFileAnswer* answer) override
    {
        return GtkRunOpenFile(ParentOf(request.owner), request, answer);
    }

    void SetPointerCapture(Window* window) override
    {
        GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
        // Any earlier grab is released first, so passing null just ends the capture.
        gdk_seat_ungrab(seat);
        GdkWindow* native = window ? ClientWindow(*window) : nullptr;
        if (native) {
            // With owner events off, pointer events go to the client area even while the pointer
            // is over another window, so a drag can leave the window.
            gdk_seat_grab(seat, native, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr, nullptr, nullptr);
        }
    }

    POINT GetPointerPosition() override
    {
        int x = 0;
        int y = 0;
        gdk_device_get_position(Pointer(), nullptr, &x, &y);
        return {x, y};
    }

    void WarpPointer(LONG x, LONG y) override
    {
        gdk_device_warp(Pointer(), gdk_display_get_default_screen(gdk_display_get_default()), x, y);
    }

    void SetCursorHidden(bool hidden) override
    {
        for (Window* window : TopLevelWindows()) {
            GtkWindowRecord* record = RecordOf(*window);
            GdkWindow* native = ClientWindow(*window);
            // Dialogs keep their visible pointer, and a window whose client area is not realized
            // has nothing to set a cursor on.
            if (!record || !native || window->kind != WindowKind::TopLevel) {
                continue;
            }
            // Made on the first hide and kept in the record for the next one; DestroyNativeWindow
            // releases it.
            if (hidden && !record->hiddenCursor) {
                record->hiddenCursor = gdk_cursor_new_for_display(gdk_display_get_default(), GDK_BLANK_CURSOR);
            }
            // A null cursor goes back to the one of the parent window.
            gdk_window_set_cursor(native, hidden ? record->hiddenCursor : nullptr);
        }
    }

    void GetNativeSurface(const Window& window, NativeWindowSurface* surface) override
    {
        // For a dialog or an unrealized window the surface is returned as the caller passed it in.
        // The width and height are likewise filled in only while the client area is mapped.
        GdkWindow* native = window.kind == WindowKind::TopLevel ? ClientWindow(window) : nullptr;
        if (!native) {
            return;
        }
        surface->x11Display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(native));
        surface->x11Window = GDK_WINDOW_XID(native);
        // What is on screen: in fullscreen the whole monitor, while the program keeps the mode's size.
        surface->shown = gtk_widget_get_mapped(RecordOf(window)->client);
        if (surface->shown) {
            surface->clientWidth = gdk_window_get_width(native);
            surface->clientHeight = gdk_window_get_height(native);
        }
    }

private:
    static GdkDevice* Pointer()
    {
        return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    }

    static GtkWindow* ParentOf(HWND owner)
    {
        Window* window = FindWindow(owner);
        // Goes up to the root window first, because a control has no toplevel of its own to serve
        // as the parent of a message box or file dialog.
        GtkWindowRecord* record = window ? RecordOf(*RootOf(*window)) : nullptr;
        return record ? GTK_WINDOW(record->toplevel) : nullptr;
    }

    static void Flush() { gdk_display_flush(gdk_display_get_default()); }

    void ApplyIcon(Window& window)
    {
        const WindowClass* windowClass = FindClassOf(window);
        GtkWindowRecord* record = RecordOf(window);
        if (!record || !windowClass) {
            return;
        }
        // A class without a known icon leaves the window's current icon in place.
        if (GdkPixbuf* pixbuf = IconPixbuf(windowClass->icon)) {
            gtk_window_set_icon(GTK_WINDOW(record->toplevel), pixbuf);
            // The window holds its own reference, so the one from IconPixbuf is given back.
            g_object_unref(pixbuf);
        }
    }

    void ApplyStyle(Window& window)
    {
        GtkWindowRecord* record = RecordOf(window);
        if (window.kind != WindowKind::TopLevel) {
            return;
        }
        const bool popup = (window.style & WS_POPUP) != 0;
        // A WS_POPUP top-level window is treated as fullscreen. This flag makes ApplyPlacement
        // cover the monitor and keeps OnClientAllocated and OnConfigure from reporting the native
        // size and position.
        record->fullscreen = popup;
        GtkWindow* toplevel = GTK_WINDOW(record->toplevel);
        // WS_CAPTION is made of two style bits, so both must be set; a plain border alone does not
        // bring a title bar.
        gtk_window_set_decorated(toplevel, !popup && (window.style & WS_CAPTION) == WS_CAPTION);
        gtk_window_set_keep_above(toplevel, popup);
        // A popup must be resizable even without WS_THICKFRAME, or GTK would not stretch it to the
        // monitor's size.
        gtk_window_set_resizable(toplevel, popup || (window.style & WS_THICKFRAME) != 0);
    }

    void ApplyPlacement(Window& window)
    {
        GtkWindowRecord* record = RecordOf(window);
        if (window.kind != WindowKind::TopLevel) {
            return;
        }
        GtkWindow* toplevel = GTK_WINDOW(record->toplevel);
        // The window covers the primary monitor, and window.rect and the client size are left
        // untouched, so they still hold the program's own values.
        if (record->fullscreen) {
            GdkRectangle monitor = {0, 0, 0, 0};
            gdk_monitor_get_geometry(PrimaryMonitor(), &monitor);
            gtk_window_move(toplevel, monitor.x, monitor.y);
            gtk_window_resize(toplevel, monitor.width, monitor.height);
            return;
        }
        int menuHeight = 0;
        if (record->menuBar) {
            int minimum = 0;
            gtk_widget_get_preferred_height(record->menuBar, &minimum, &menuHeight);
        }
        gtk_window_move(toplevel, window.rect.left, window.rect.top);
        // The size for GTK leaves out decorations but includes the menu bar: an 800 by 600 client
        // under a 25 pixel bar asks for 800 by 625. GTK requires sizes above zero, hence the lower
        // limit of 1.
        gtk_window_resize(toplevel, std::max<LONG>(1, window.clientWidth),
                          std::max<LONG>(1, window.clientHeight + menuHeight));
    }
};

} // namespace

// Returns null when DISPLAY is unset or empty or when GTK cannot start, so the caller learns that
// this backend is not available.
std::unique_ptr<Backend> CreateGtkBackend()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return nullptr;
    }
    // Must come before GTK is initialized. Other GDK backends are ruled out because
    // GetNativeSurface hands out an X display and window id.
    gdk_set_allowed_backends("x11");
    // The checking form reports failure, where gtk_init would end the program.
    if (!gtk_init_check(nullptr, nullptr)) {
        return nullptr;
    }
    return std::make_unique<GtkBackend>();
}

} // namespace corvane::win32
