#include "files/GameFileHooks.h"

#include "platform/FileOperations.h"
#include "platform/wxString.h"

#include <mutex>
#include <utility>

namespace {

// The hooks are set on the main thread at start-up, before any worker thread
// opens files. The folder may change while the picture preloaders open
// files (the editor opens another project): it is read under its lock.
struct TGameFileHookSet {
    TComposedFileMissingHook missing;
    TComposedFileAvailableHook available;
    std::mutex folderLock;
    wxString gameFolder;
    wxString realGameFolder;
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
    // Resolved once, where the folder is named: a relative one against the
    // working folder of this moment.
    const wxString real = folder.IsEmpty() ? wxString() : RealPath(folder);
    TGameFileHookSet& hooks = GameFileHookSet();
    std::lock_guard lock(hooks.folderLock);
    hooks.gameFolder = folder;
    hooks.realGameFolder = real;
}

wxString GetGameFolder() {
    TGameFileHookSet& hooks = GameFileHookSet();
    std::lock_guard lock(hooks.folderLock);
    return hooks.gameFolder;
}

wxString GetRealGameFolder() {
    TGameFileHookSet& hooks = GameFileHookSet();
    std::lock_guard lock(hooks.folderLock);
    return hooks.realGameFolder;
}
