#include "jobs/LoadSaveThread.h"

#include "files/ProjectFiles.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/PostedEvents.h"

namespace {

// The steps of the loader and the saver, passed on as they come.
class PostingReceiver : public TProgressReceiver {
public:
    explicit PostingReceiver(EventHandler* target) : target(target) {}

    void PostLoadSaveProgress(const LoadSaveProgressEvent& event) override {
        LoadSaveJobEvent step(event);
        step.progress.kind = kLoadSaveStep;
        PostEvent(target, step);
    }

private:
    EventHandler* target;
};

// The editor's mode of the loader: one pass, parents and links repaired.
constexpr int32_t kEditorLoadMode = 2;

} // namespace

void LoadSaveThread::SetJob(TTessarline* jobRoot, const wxString& jobPath, bool jobLoad) {
    root = jobRoot;
    path = jobPath;
    load = jobLoad;
}

bool LoadSaveThread::Work(const wxString& normalised) {
    if (root == nullptr) return false;
    PostingReceiver receiver(target);
    if (!load) return SaveProject(root, normalised, &receiver);
    if (!wxFileName::FileExists(normalised)) return false;
    return LoadProject(root, normalised, wxString(), 0, kEditorLoadMode, nullptr, nullptr, &receiver);
}

void* LoadSaveThread::Entry() {
    EventHandler* const to = target;
    // Its own copy: after the post the worker touches nothing of its own.
    const std::function<void(bool)> done = workDone;
    const bool ok = Work(NormalizePathCopy(path));
    LoadSaveJobEvent last;
    last.progress.kind = ok ? kLoadSaveFinished : kLoadSaveFailed;
    if (ok) last.progress.text = wxString(L"ProgressLoadSaveFinished");
    PostEvent(to, last);
    if (done) done(ok);
    return nullptr;
}
