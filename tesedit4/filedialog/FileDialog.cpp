#include "filedialog/FileDialog.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "window/TesWindow.h"
#include "window/WindowList.h"

#include <cstring>
#include <utility>

namespace {

const TFileDialogBackend gtkBackend{nfd_open_dialog, nfd_save_dialog, nfd_pick_folder, nfd_get_error, nfd_free};
TFileDialogBackend backend = gtkBackend;

// The chooser had the focus; without a window manager nobody gives it back
// and the editor would hear no more keys. Its window goes in the desktop's
// own time after the chooser returned, and the focus may go with it: taken
// again over the next half second.
void TakeFocusAfterChooser() {
    TakeWindowFocus(MainSdlWindow());
    const uint64_t until = GetTicksMs() + 500;
    GetWindowList()->AddPassWatch([until] {
        TakeWindowFocus(MainSdlWindow());
        return GetTicksMs() < until;
    });
}

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Okay: the path is copied out and the back end's block freed.
bool Finish(nfd_result result, char* chosen, std::string& path) {
    if (result == NFD_OKAY) {
        path = chosen != nullptr ? chosen : "";
        backend.freePath(chosen);
        return true;
    }
    if (result == NFD_ERROR && GetLogLevel() >= 0) {
        const char* error = backend.getError();
        Log(0, L"Error: %ls\n", wxString::FromUtf8(error, strlen(error)).wc_str());
    }
    return false;
}

} // namespace

const TFileDialogBackend& GtkFileDialogBackend() { return gtkBackend; }

void SetFileDialogBackend(const TFileDialogBackend& table) { backend = table; }

TFileDialog::TFileDialog(bool save, std::string title, std::string filter, std::string defaultPath,
                         std::string defaultName)
    : title(std::move(title)), filter(std::move(filter)), defaultPath(std::move(defaultPath)),
      defaultName(std::move(defaultName)), save(save) {}

bool TFileDialog::Show() {
    const std::string filters = ConvertFilterList(filter);
    char* chosen = nullptr;
    const nfd_result result = save
        ? backend.save(filters.c_str(), OrNull(defaultPath), OrNull(defaultName), MainSdlWindow(), &chosen)
        : backend.open(filters.c_str(), OrNull(defaultPath), OrNull(defaultName), OrNull(title), MainSdlWindow(),
                       &chosen);
    TakeFocusAfterChooser();
    return Finish(result, chosen, path);
}

bool TFolderDialog::Show() {
    char* chosen = nullptr;
    const nfd_result result = backend.pickFolder(OrNull(defaultPath), MainSdlWindow(), &chosen);
    TakeFocusAfterChooser();
    return Finish(result, chosen, path);
}

std::string ReplaceAllNarrow(const std::string& text, const std::string& needle, const std::string& replacement) {
    std::string result = text;
    if (needle.empty()) return result;
    // On one byte after where the match began, as the filters need ("*.*"
    // keeps its "*"), but never inside a longer replacement: one that holds
    // the needle would be found again for ever.
    const size_t step = replacement.size() > 1 ? replacement.size() : 1;
    for (size_t at = result.find(needle); at != std::string::npos; at = result.find(needle, at + step))
        result.replace(at, needle.size(), replacement);
    return result;
}

std::string ConvertFilterList(const std::string& filter) {
    std::vector<std::string> fields;
    if (!filter.empty()) {
        size_t start = 0;
        for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
            fields.push_back(filter.substr(start, bar - start));
            start = bar + 1;
        }
        fields.push_back(filter.substr(start));
    }
    std::string list;
    for (size_t i = 1; i < fields.size(); i += 2) {
        if (i > 1) list += ';';
        list += ReplaceAllNarrow(ReplaceAllNarrow(fields[i], "*.", ""), ";", ",");
    }
    return list;
}
