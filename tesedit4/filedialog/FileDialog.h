#pragma once

// Every file or folder choice of the editor: the caller fills a request on
// the stack, calls Show and, when it returns true, reads the chosen path.
// Show reaches the desktop's chooser through one back-end table, the GTK one
// unless a test installs a scripted one. All strings are UTF-8. UI thread
// only; Show blocks in the chooser's own modal loop.

#include "filedialog/nfd_gtk.h"

#include <string>

struct TFileDialogBackend {
    nfd_result (*open)(const char* filterList, const char* defaultPath, const char* defaultName, const char* title,
                       SDL_Window* window, char** outPath);
    nfd_result (*save)(const char* filterList, const char* defaultPath, const char* defaultName, SDL_Window* window,
                       char** outPath);
    nfd_result (*pickFolder)(const char* defaultPath, SDL_Window* window, char** outPath);
    const char* (*getError)();
    void (*freePath)(void* path);
};

// The desktop's chooser (nfd_gtk).
const TFileDialogBackend& GtkFileDialogBackend();
// The table Show uses from now on.
void SetFileDialogBackend(const TFileDialogBackend& backend);

// Open or save one file. filter: the editor's filter text, descriptions and
// patterns alternating after "|" ("KED files (*.ked)|*.ked"). An empty
// default path or name counts as not given.
class TFileDialog {
public:
    TFileDialog(bool save, std::string title, std::string filter, std::string defaultPath, std::string defaultName);

    // True when a file was accepted (path holds it); false on cancel or
    // failure, the failure logged, path as it was.
    bool Show();

    std::string title;
    std::string filter;
    std::string path;
    std::string defaultPath;
    std::string defaultName;
    bool save = false;
};

// Choose one folder; the chooser shows its own title.
class TFolderDialog {
public:
    bool Show();

    std::string title;
    std::string path;
    std::string defaultPath;
};

// The back end's filter list of a filter text: the patterns without "*.",
// ";" within a pattern turned into ",", the patterns joined by ";".
std::string ConvertFilterList(const std::string& filter);
// Every match of needle replaced, the search going on one byte after where
// the match began (after a replacement longer than one byte).
std::string ReplaceAllNarrow(const std::string& text, const std::string& needle, const std::string& replacement);
