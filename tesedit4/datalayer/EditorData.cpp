#include "datalayer/EditorData.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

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
// What a waiter for the root sleeps on; the flag changes under the lock so
// that a wake between the test and the wait is not lost.
std::mutex g_rootLock;
std::condition_variable g_rootFree;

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

void SetDataRootBusy(bool busy) {
    {
        const std::lock_guard<std::mutex> guard(g_rootLock);
        g_rootBusy.store(busy);
    }
    if (!busy) g_rootFree.notify_all();
}

bool IsDataRootBusy() { return g_rootBusy.load(); }

bool WaitForDataRoot(int32_t milliseconds) {
    std::unique_lock<std::mutex> held(g_rootLock);
    return g_rootFree.wait_for(held, std::chrono::milliseconds(std::max(milliseconds, 0)),
                               [] { return !g_rootBusy.load(); });
}
