#include "files/GameFileHooks.h"

#include "platform/wxString.h"

#include <utility>

namespace {

// Set on the main thread at start-up, before any worker thread opens files.
struct THooks {
    TComposedFileMissingHook missing;
    TComposedFileAvailableHook available;
    wxString gameFolder;
};

THooks& Hooks() {
    static THooks hooks;
    return hooks;
}

} // namespace

void SetComposedFileMissingHook(TComposedFileMissingHook hook) {
    Hooks().missing = std::move(hook);
}
void SetComposedFileAvailableHook(TComposedFileAvailableHook hook) {
    Hooks().available = std::move(hook);
}

void CallComposedFileMissingHook(TComposedFile& container, const wxString& reason) {
    if (Hooks().missing) Hooks().missing(container, reason);
}

void CallComposedFileAvailableHook() {
    if (Hooks().available) Hooks().available();
}

void SetGameFolder(const wxString& folder) {
    Hooks().gameFolder = folder;
}
const wxString& GetGameFolder() {
    return Hooks().gameFolder;
}
