#include "files/GameFileHooks.h"

#include "platform/wxString.h"

#include <utility>

namespace {

// Set on the main thread at start-up, before any worker thread opens files.
struct TGameFileHookSet {
    TComposedFileMissingHook missing;
    TComposedFileAvailableHook available;
    wxString gameFolder;
};

TGameFileHookSet& GameFileHookSet() {
    static TGameFileHookSet hooks;
    return hooks;
}

} // namespace

void SetComposedFileMissingHook(TComposedFileMissingHook hook) {
    GameFileHookSet().missing = std::move(hook);
}
void SetComposedFileAvailableHook(TComposedFileAvailableHook hook) {
    GameFileHookSet().available = std::move(hook);
}

void CallComposedFileMissingHook(TComposedFile& container, const wxString& reason) {
    if (GameFileHookSet().missing) GameFileHookSet().missing(container, reason);
}

void CallComposedFileAvailableHook() {
    if (GameFileHookSet().available) GameFileHookSet().available();
}

void SetGameFolder(const wxString& folder) {
    GameFileHookSet().gameFolder = folder;
}
const wxString& GetGameFolder() {
    return GameFileHookSet().gameFolder;
}
