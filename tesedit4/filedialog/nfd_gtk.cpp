/*
 * Shows one modal GTK 3 file chooser per call and hands the accepted path or paths back in malloc
 * blocks. An entry point gets the function table from InitGtk, builds a dialog, adds filters and a
 * start folder, then has it shown over the SDL window, run and closed. GTK, GLib and X11 functions
 * are called through a table of pointers filled on the first call. The table, the initialised flag
 * and the error buffer are process-wide and have no lock. Names that GTK allocates are copied and
 * released with g_free here, so a caller needs nothing but nfd_free or nfd_path_set_free.
 */
#include "filedialog/nfd_gtk.h"

#include "platform/LibraryFunctions.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Shared by the error text and the filter strings, so changing it moves all their limits: 255
// bytes of text, and 253 for an extension.
constexpr size_t kBufferSize = 256;
// Empty at start. A success or a cancel does not clear it, so the text belongs to the latest
// failure and means something only after NFD_ERROR.
char errorText[kBufferSize];

// The list is expanded twice, once into the members of the table and once into the slots to fill,
// so the two cannot drift apart. A function called through the table has to be named here.
#define TES_GTK_FUNCTIONS(X)                                                                                 \
    X(gtk_disable_setlocale)                                                                                 \
    X(gtk_init_check) X(gtk_file_chooser_dialog_new) X(gtk_file_chooser_set_do_overwrite_confirmation)       \
        X(gtk_file_chooser_set_select_multiple) X(gtk_file_filter_new) X(gtk_file_filter_add_pattern)        \
            X(gtk_file_filter_set_name) X(gtk_file_chooser_add_filter) X(gtk_file_chooser_set_filename)      \
                X(gtk_file_chooser_set_current_folder) X(gtk_file_chooser_set_current_name)                  \
                    X(gtk_file_chooser_get_filename) X(gtk_file_chooser_get_filenames) X(gtk_widget_realize) \
                        X(gtk_widget_show) X(gtk_widget_get_window) X(gtk_widget_destroy) X(gtk_dialog_run)  \
                            X(gtk_events_pending) X(gtk_main_iteration) X(gdk_display_get_default)           \
                                X(gdk_x11_display_get_type) X(gdk_x11_display_get_xdisplay)                  \
                                    X(gdk_x11_window_get_xid) X(g_free) X(g_slist_free) X(g_slist_length)    \
                                        X(g_type_check_instance_is_a) X(XSetTransientForHint)                \
                                            X(gtk_window_get_size) X(gtk_window_resize) X(gtk_window_move)   \
                                                X(gdk_display_get_monitor_at_window)                         \
                                                    X(gdk_monitor_get_workarea) X(gdk_window_focus)      \
                                                        X(gtk_dialog_set_default_response)              \
                                                            X(gtk_window_set_default_size)              \
                                                                X(gtk_window_set_geometry_hints)

struct TGtkFunctions {
    TES_GTK_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Both statics are set up on the first call, and the outcome is kept: after a failed opening,
// later calls get null again without another try. The table comes first because the slots in the
// second initialiser point into it.
const TGtkFunctions* Gtk() {
    static TGtkFunctions table;
    static const bool opened = OpenLibraryFunctions(
        {"libgtk-3.so.0", "libgdk-3.so.0", "libgobject-2.0.so.0", "libglib-2.0.so.0", "libX11.so.6"},
        "show the file chooser", {TES_GTK_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}

// The one test for "not given": null and "" are treated alike, so callers below never pass an
// empty title or start folder on to GTK.
bool Given(const char* text) { return text != nullptr && text[0] != '\0'; }

// GTK sets the process locale from the environment unless told not to; under
// a decimal-comma locale every "%g" of the command texts would then break.
const TGtkFunctions* InitGtk() {
    const TGtkFunctions* gtk = Gtk();
    if (gtk == nullptr) {
        nfd_set_error("the GTK+ libraries could not be opened");
        return nullptr;
    }
    static bool initialised = false;
    // Has an effect only before GTK is initialised, so it must stay ahead of gtk_init_check. The
    // flag is set after a success; a failed start therefore comes through here again on the next
    // call.
    if (!initialised) gtk->gtk_disable_setlocale();
    // Unlike gtk_init, this returns false instead of ending the process when no display can be
    // opened. Once GTK is initialised, repeating the call does no harm.
    if (!gtk->gtk_init_check(nullptr, nullptr)) {
        // The tests compare this text letter for letter.
        nfd_set_error("gtk_init_check failed to initilaize GTK+");
        return nullptr;
    }
    initialised = true;
    return gtk;
}

// A plain cast, since the checked GTK_FILE_CHOOSER macro would call GTK and GObject functions by
// name and not through the table.
GtkFileChooser* Chooser(GtkWidget* dialog) { return reinterpret_cast<GtkFileChooser*>(dialog); }

// The buttons are pairs of label and response, ended by the null. The parent is null because the
// owner is an SDL window, not a GtkWindow; ShowOver ties the two together through X11 instead.
GtkWidget* NewDialog(const TGtkFunctions& gtk, const char* title, GtkFileChooserAction action, const char* accept) {
    GtkWidget* dialog = gtk.gtk_file_chooser_dialog_new(title, nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                                        accept, GTK_RESPONSE_ACCEPT, nullptr);
    // Return after a typed name accepts it, as the accept button does.
    if (dialog != nullptr)
        gtk.gtk_dialog_set_default_response(reinterpret_cast<GtkDialog*>(dialog), GTK_RESPONSE_ACCEPT);
    return dialog;
}

// A new GTK filter starts with a floating reference, which the chooser takes over when the filter
// is added, so nothing is released here. An empty list adds no filter and the chooser shows every
// file.
void AddFilters(const TGtkFunctions& gtk, GtkWidget* dialog, const char* filterList) {
    for (const NfdFilter& filter : NfdParseFilters(filterList)) {
        GtkFileFilter* gtkFilter = gtk.gtk_file_filter_new();
        for (const std::string& pattern : filter.patterns) gtk.gtk_file_filter_add_pattern(gtkFilter, pattern.c_str());
        gtk.gtk_file_filter_set_name(gtkFilter, filter.name.c_str());
        gtk.gtk_file_chooser_add_filter(Chooser(dialog), gtkFilter);
    }
}

// stat follows symbolic links, so a link to a folder counts as one. A missing path or a failing
// stat gives false.
bool IsFolder(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// A start folder that names an existing folder without a closing "/" still
// means a file inside it: "gfx" and "a.png" select gfx/a.png.
std::string JoinStart(const char* folder, const char* name) {
    // A start that is no existing folder is joined as it stands: "pics/img_" and "a.png" give
    // "pics/img_a.png".
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '/' && IsFolder(folder)) joined += '/';
    return joined + name;
}

void SetOpenStart(const TGtkFunctions& gtk, GtkWidget* dialog, const char* defaultPath, const char* defaultName) {
    // Without a start folder the name is ignored too.
    if (!Given(defaultPath)) return;
    if (Given(defaultName)) {
        // Selecting a file also opens its folder, so the call for the bare folder is needed only
        // when no name is given.
        gtk.gtk_file_chooser_set_filename(Chooser(dialog), JoinStart(defaultPath, defaultName).c_str());
        return;
    }
    gtk.gtk_file_chooser_set_current_folder(Chooser(dialog), defaultPath);
}

// Handles what is queued and returns. The pending test matters: gtk_main_iteration blocks when
// there is no event.
void DrainEvents(const TGtkFunctions& gtk) {
    while (gtk.gtk_events_pending())
        gtk.gtk_main_iteration();
}

// Without a window manager nothing keeps the chooser on the screen or gives
// it the keys: its own default size was taller than a 768-pixel screen, and
// typed keys went to the editor behind it. Before it is shown it is fitted
// inside the screen with a margin and centred there: shown first at the
// screen's corner and moved after, it left its picture there on the
// editor, which draws nothing while the chooser runs.
void FitCentred(const TGtkFunctions& gtk, GtkWidget* dialog) {
    // Taken off the whole width and height, which leaves at least 20 pixels on each side.
    constexpr int kMargin = 40;
    // GTK's own size for a chooser, which it takes only once it is shown.
    constexpr int kWidth = 900, kHeight = 640;
    auto* window = reinterpret_cast<GtkWindow*>(dialog);
    // Null until the widget is realized, so ShowOver realizes the dialog before it calls this.
    GdkWindow* native = gtk.gtk_widget_get_window(dialog);
    GdkDisplay* display = gtk.gdk_display_get_default();
    GdkMonitor* monitor = native != nullptr && display != nullptr
                              ? gtk.gdk_display_get_monitor_at_window(display, native)
                              : nullptr;
    // With no monitor to measure, the dialog keeps the size and place GTK gives it.
    if (monitor == nullptr) return;
    GdkRectangle area{};
    gtk.gdk_monitor_get_workarea(monitor, &area);
    // A work area of 1024 x 768 gives min(900, 984) = 900 by min(640, 728) = 640; one of 800 x 600
    // gives 760 by 560.
    const int width = std::min(kWidth, area.width - kMargin), height = std::min(kHeight, area.height - kMargin);
    if (width <= 0 || height <= 0) return;
    // The size it is shown at, not one it grows to once shown.
    GdkGeometry most{};
    // Just the two maximum fields are filled, and GDK_HINT_MAX_SIZE tells GTK to read no others.
    most.max_width = width;
    most.max_height = height;
    gtk.gtk_window_set_geometry_hints(window, nullptr, &most, GDK_HINT_MAX_SIZE);
    gtk.gtk_window_set_default_size(window, width, height);
    gtk.gtk_window_resize(window, width, height);
    // The work area's own corner is added because a monitor need not start at 0,0. For 1024 x 768
    // at the origin, the 900 x 640 dialog goes to 62,64.
    gtk.gtk_window_move(window, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

// Draining first lets GTK handle the events that showing the dialog has queued; the X server
// refuses the focus to a window that is not yet viewable.
void Focus(const TGtkFunctions& gtk, GtkWidget* dialog) {
    DrainEvents(gtk);
    if (GdkWindow* shown = gtk.gtk_widget_get_window(dialog)) gtk.gdk_window_focus(shown, GDK_CURRENT_TIME);
}

void ShowOver(const TGtkFunctions& gtk, GtkWidget* dialog, SDL_Window* window) {
    // Creates the native window without putting it on the screen. The transient hint and
    // FitCentred both need that window, and both must be done before the show below.
    gtk.gtk_widget_realize(dialog);
    GdkDisplay* display = gtk.gdk_display_get_default();
    // On Wayland the GDK display is not an X11 one, and the gdk_x11 calls below may be made only
    // on an X11 display.
    const bool x11 = display != nullptr &&
        gtk.g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(display), gtk.gdk_x11_display_get_type());
    const unsigned long parent = x11 ? NfdX11WindowOf(window) : 0;
    // 0 stands for no SDL window or one that is not on X11; the dialog is then shown without an
    // owner.
    if (parent != 0) {
        gtk.XSetTransientForHint(gtk.gdk_x11_display_get_xdisplay(display),
                                 gtk.gdk_x11_window_get_xid(gtk.gtk_widget_get_window(dialog)), parent);
    }
    FitCentred(gtk, dialog);
    gtk.gtk_widget_show(dialog);
    Focus(gtk, dialog);
}

// The first drain handles events still queued for the living dialog. The second lets GTK finish
// the removal, as gtk_dialog_run has ended and no loop of this code would do it later.
void Close(const TGtkFunctions& gtk, GtkWidget* dialog) {
    DrainEvents(gtk);
    gtk.gtk_widget_destroy(dialog);
    DrainEvents(gtk);
}

// Runs the dialog; on accept hands GTK's chosen file name over in a block of
// our own.
nfd_result RunForOnePath(const TGtkFunctions& gtk, GtkWidget* dialog, SDL_Window* window, char** outPath) {
    ShowOver(gtk, dialog, window);
    // Stays so for every response other than accept: the cancel button, Escape or a closed window.
    nfd_result result = NFD_CANCEL;
    if (gtk.gtk_dialog_run(reinterpret_cast<GtkDialog*>(dialog)) == GTK_RESPONSE_ACCEPT) {
        char* chosen = gtk.gtk_file_chooser_get_filename(Chooser(dialog));
        // Counts the NUL: "/a" needs 3 bytes. A null name from GTK is handed over as an empty
        // string of 1 byte.
        const size_t size = chosen != nullptr ? strlen(chosen) + 1 : 1;
        auto* block = static_cast<char*>(NFDi_Malloc(size));
        // On failure NFDi_Malloc has already set the error text, and outPath is left unwritten.
        result = block != nullptr ? NFD_OKAY : NFD_ERROR;
        if (block != nullptr) {
            memcpy(block, chosen != nullptr ? chosen : "", size);
            *outPath = block;
        }
        gtk.g_free(chosen);
    }
    Close(gtk, dialog);
    return result;
}

// Packs the names into one block and notes where each begins: "/a" and "/bc" take 3 + 4 = 7 bytes
// with offsets 0 and 3. It takes over the GTK list and frees the names and the nodes, also when
// memory runs out.
nfd_result CopyPaths(const TGtkFunctions& gtk, GSList* names, nfd_path_set* out) {
    const uint64_t count = gtk.g_slist_length(names);
    // At least one element is requested, because malloc(0) may return null and would then look
    // like a failure.
    auto* indices = static_cast<uint64_t*>(NFDi_Malloc(sizeof(uint64_t) * (count > 0 ? count : 1)));
    size_t total = 0;
    for (GSList* node = names; node != nullptr; node = node->next) total += strlen(static_cast<char*>(node->data)) + 1;
    // Stays null when the index block failed, so testing buf alone covers both allocations below.
    auto* buf = indices != nullptr ? static_cast<char*>(NFDi_Malloc(total > 0 ? total : 1)) : nullptr;
    size_t offset = 0;
    uint64_t index = 0;
    for (GSList* node = names; node != nullptr; node = node->next, ++index) {
        auto* name = static_cast<char*>(node->data);
        const size_t size = strlen(name) + 1;
        // Without a buffer the loop still runs on, to free the remaining names.
        if (buf != nullptr) {
            memcpy(buf + offset, name, size);
            indices[index] = offset;
        }
        offset += size;
        gtk.g_free(name);
    }
    gtk.g_slist_free(names);
    if (buf == nullptr) {
        free(indices);
        return NFD_ERROR;
    }
    // The set is written only after both allocations worked; from here its blocks belong to the
    // caller.
    out->buf = buf;
    out->indices = indices;
    out->count = count;
    return NFD_OKAY;
}

} // namespace

// The closing NUL counts as a separator, so the last extension is stored by the same steps as
// those before it.
bool nfd_is_filter_separator(char c) { return c == ',' || c == ';' || c == '\0'; }

// Collects characters up to a separator, then stores them as a pattern. "png,jpg;ked" gives "png,
// jpg" with *.png and *.jpg, then "ked" with *.ked, then the catch-all.
std::vector<NfdFilter> NfdParseFilters(const char* filterList) {
    std::vector<NfdFilter> filters;
    if (!Given(filterList)) return filters;
    NfdFilter current;
    std::string extension;
    // No end condition here: the NUL must first go through the body to store the last filter, and
    // the break below then leaves the loop.
    for (const char* p = filterList;; ++p) {
        if (!nfd_is_filter_separator(*p)) {
            extension += *p;
            continue;
        }
        // "*.", the extension and the NUL share one 256-byte buffer.
        if (extension.size() > kBufferSize - 3) {
            // 253 bytes still fit, 254 do not. Only this extension is dropped; the separator after
            // it is handled as usual.
            Log(1, L"file chooser: an extension of %lu bytes is left out of the filters",
                static_cast<unsigned long>(extension.size()));
        } else {
            current.patterns.push_back("*." + extension);
            if (!current.name.empty()) current.name += ", ";
            current.name += extension;
            // Cuts the shown name alone; the patterns keep working in full.
            if (current.name.size() > kBufferSize - 1) current.name.resize(kBufferSize - 1);
        }
        extension.clear();
        // A comma keeps the filter open for its next extension; ";" and the NUL close it.
        if (*p == ',') continue;
        filters.push_back(std::move(current));
        // A moved-from object has unspecified contents, so the next filter starts from a fresh
        // one.
        current = NfdFilter();
        if (*p == '\0') break;
    }
    filters.push_back({"*.*", {"*"}});
    return filters;
}

unsigned long NfdX11WindowOf(SDL_Window* window) {
    if (window == nullptr) return 0;
    SDL_SysWMinfo info;
    // SDL checks this version to learn which layout of the struct the caller was built with, so it
    // must be set before the query.
    SDL_VERSION(&info.version);
    // The subsystem may be read only after the query succeeded, hence the order of the two tests.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

// Points at the shared buffer, so the next nfd_set_error changes the text under the caller; copy
// it to keep it.
const char* nfd_get_error() { return errorText; }

void nfd_set_error(const char* message) {
    // strncpy writes no NUL when the message has 255 bytes or more; the line after it closes the
    // text.
    strncpy(errorText, message, kBufferSize - 1);
    errorText[kBufferSize - 1] = '\0';
}

void* NFDi_Malloc(size_t size) {
    void* block = malloc(size);
    if (block == nullptr) nfd_set_error("NFDi_Malloc failed.");
    return block;
}

void nfd_free(void* block) { free(block); }

uint64_t nfd_path_set_count(const nfd_path_set* set) { return set->count; }

// index must be below count. The result points into the set's own block and ends with
// nfd_path_set_free; it is not to be freed by itself.
char* nfd_path_set_path(const nfd_path_set* set, uint64_t index) { return set->buf + set->indices[index]; }

// Clearing the members makes a second call harmless and leaves an empty set.
void nfd_path_set_free(nfd_path_set* set) {
    free(set->indices);
    free(set->buf);
    set->indices = nullptr;
    set->buf = nullptr;
    set->count = 0;
}

nfd_result nfd_open_dialog(const char* filterList, const char* defaultPath, const char* defaultName, const char* title,
                           SDL_Window* window, char** outPath) {
    const TGtkFunctions* gtk = InitGtk();
    if (gtk == nullptr) return NFD_ERROR;
    // Untitled, the chooser a picture or sound field opens was a nameless
    // window: on a bare display nothing told what it was, and nothing could
    // find it by its name.
    GtkWidget* dialog =
        NewDialog(*gtk, Given(title) ? title : "Open File", GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
    AddFilters(*gtk, dialog, filterList);
    SetOpenStart(*gtk, dialog, defaultPath, defaultName);
    return RunForOnePath(*gtk, dialog, window, outPath);
}

nfd_result nfd_open_dialog_multiple(const char* filterList, const char* defaultPath, const char* defaultName,
                                    SDL_Window* window, nfd_path_set* outPaths) {
    const TGtkFunctions* gtk = InitGtk();
    if (gtk == nullptr) return NFD_ERROR;
    GtkWidget* dialog = NewDialog(*gtk, "Open Files", GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
    gtk->gtk_file_chooser_set_select_multiple(Chooser(dialog), TRUE);
    AddFilters(*gtk, dialog, filterList);
    SetOpenStart(*gtk, dialog, defaultPath, defaultName);
    ShowOver(*gtk, dialog, window);
    nfd_result result = NFD_CANCEL;
    if (gtk->gtk_dialog_run(reinterpret_cast<GtkDialog*>(dialog)) == GTK_RESPONSE_ACCEPT)
        result = CopyPaths(*gtk, gtk->gtk_file_chooser_get_filenames(Chooser(dialog)), outPaths);
    // Comes after CopyPaths, which has its own copies by then, so destroying the dialog does not
    // touch the result.
    Close(*gtk, dialog);
    return result;
}

nfd_result nfd_save_dialog(const char* filterList, const char* defaultPath, const char* defaultName,
                           SDL_Window* window, char** outPath) {
    const TGtkFunctions* gtk = InitGtk();
    if (gtk == nullptr) return NFD_ERROR;
    GtkWidget* dialog = NewDialog(*gtk, "Save File", GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
    // GTK itself asks before an existing file is chosen, so NFD_OKAY for such a file means the
    // user agreed to replace it.
    gtk->gtk_file_chooser_set_do_overwrite_confirmation(Chooser(dialog), TRUE);
    AddFilters(*gtk, dialog, filterList);
    if (Given(defaultPath)) {
        gtk->gtk_file_chooser_set_current_folder(Chooser(dialog), defaultPath);
        // Only proposes text for the name entry, so the file need not exist yet. As in the open
        // dialog, a name without a folder is ignored.
        if (Given(defaultName)) gtk->gtk_file_chooser_set_current_name(Chooser(dialog), defaultName);
    }
    return RunForOnePath(*gtk, dialog, window, outPath);
}

nfd_result nfd_pick_folder(const char* defaultPath, SDL_Window* window, char** outPath) {
    const TGtkFunctions* gtk = InitGtk();
    if (gtk == nullptr) return NFD_ERROR;
    GtkWidget* dialog = NewDialog(*gtk, "Select folder", GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select");
    gtk->gtk_file_chooser_set_do_overwrite_confirmation(Chooser(dialog), TRUE);
    if (Given(defaultPath)) gtk->gtk_file_chooser_set_current_folder(Chooser(dialog), defaultPath);
    return RunForOnePath(*gtk, dialog, window, outPath);
}
