#include "datalayer/EditorData.h"

#include <atomic>

#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

struct TEditorDataState {
    TTessarline* root = nullptr;
    TConfigFile* settings = nullptr;
    wxString basePath;
    wxString dataRoot;
};

TEditorDataState& State() {
    static TEditorDataState state;
    return state;
}

// The worker that sets it runs on another thread.
std::atomic<bool> g_rootBusy{false};

wxString WithTrailingSlash(wxString directory) {
    if (!directory.EndsWith(L"/")) directory += L"/";
    return directory;
}

} // namespace

TTessarline* GetTessarline() { return State().root; }
void SetTessarline(TTessarline* root) { State().root = root; }

// PathCollapseDots resolves ".." only; "." segments go first.
wxString EditorBasePath() {
    wxString path = State().basePath;
    while (path.Replace(L"/./", L"/") > 0) {}
    if (path.StartsWith(L"./")) path = path.Mid(2);
    return PathCollapseDots(path);
}

wxString EditorFilePath(const wxString& relative) { return State().dataRoot + relative; }

void SetEditorBasePath(const wxString& directory) { State().basePath = WithTrailingSlash(directory); }

void SetEditorDataRoot(const wxString& directory) {
    wxString normalised = directory;
    NormalizePath(normalised);
    State().dataRoot = WithTrailingSlash(normalised);
}

TConfigFile* GetEditorSettings() { return State().settings; }
void SetEditorSettings(TConfigFile* settings) { State().settings = settings; }

void SetDataRootBusy(bool busy) { g_rootBusy.store(busy); }
bool IsDataRootBusy() { return g_rootBusy.load(); }
