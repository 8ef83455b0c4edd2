#pragma once

// The desktop's file chooser: one modal GTK 3 dialog per call, marked
// transient for the editor's SDL window on X11. A C-style layer: results are
// heap strings the caller frees with nfd_free, failures leave their text in
// one process-wide buffer (nfd_get_error). GTK is opened the first time a
// dialog is shown. UI thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

enum nfd_result {
    NFD_ERROR = 0,
    NFD_OKAY = 1,
    NFD_CANCEL = 2,
};

// The chosen paths of the multiple-file dialog, back to back with their NULs.
struct nfd_path_set {
    char* buf = nullptr;
    uint64_t* indices = nullptr;
    uint64_t count = 0;
};

// A null or empty string argument counts as not given. filterList: filters
// separated by ";", the extensions of one filter by ",", each without "*.".
nfd_result nfd_open_dialog(const char* filterList, const char* defaultPath, const char* defaultName, const char* title,
                           SDL_Window* window, char** outPath);
nfd_result nfd_open_dialog_multiple(const char* filterList, const char* defaultPath, const char* defaultName,
                                    SDL_Window* window, nfd_path_set* outPaths);
nfd_result nfd_save_dialog(const char* filterList, const char* defaultPath, const char* defaultName,
                           SDL_Window* window, char** outPath);
nfd_result nfd_pick_folder(const char* defaultPath, SDL_Window* window, char** outPath);

const char* nfd_get_error();
// Keeps at most 255 bytes of the message and its NUL.
void nfd_set_error(const char* message);
// malloc; on failure the error text is "NFDi_Malloc failed." and the result null.
void* NFDi_Malloc(size_t size);
void nfd_free(void* block);

uint64_t nfd_path_set_count(const nfd_path_set* set);
char* nfd_path_set_path(const nfd_path_set* set, uint64_t index);
void nfd_path_set_free(nfd_path_set* set);

bool nfd_is_filter_separator(char c);

// One GTK filter the list asks for: its name and its patterns.
struct NfdFilter {
    std::string name;
    std::vector<std::string> patterns;
};
// The filters a list gives, the catch-all "*.*" last; none for an empty list.
// An extension that does not fit the 255-byte buffer is left out with a
// warning in the log.
std::vector<NfdFilter> NfdParseFilters(const char* filterList);

// The X11 window id of an SDL window; 0 when it has none (not on X11, null).
unsigned long NfdX11WindowOf(SDL_Window* window);
