/*
 * Runs a project load or save, and asks for a file path, through replaceable hooks that have
 * built-in fallbacks. StartLoadSaveJob marks the data root busy, packs a LoadSaveJob and hands it
 * to the registered starter, or to RunHere when none is set. A LoadErrorCapture placed around a
 * load keeps the first error the readers log.
 */
#include "application/ProjectJobs.h"

#include "application/PathBoxDialog.h"
#include "datalayer/EditorData.h"
#include "files/FormatLog.h"
#include "files/ProjectFiles.h"
#include "platform/wxFileName.h"

namespace {

// Built on first use, so a hook can be registered before this file's other statics would exist. It
// stays empty until then, and the callers test for that.
LoadSaveJobStarter& Starter() {
    static LoadSaveJobStarter starter;
    return starter;
}

FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}

void RunHere(LoadSaveJob job) {
    const wxString path = NormalizePathCopy(job.path);
    bool ok = false;
    if (job.data != nullptr && job.load)
        ok = wxFileName::FileExists(path) && LoadProject(job.data, path, wxString(), 0, 2, nullptr, nullptr, nullptr);
    else if (job.data != nullptr)
        ok = SaveProject(job.data, path, nullptr);
    // Both callbacks run even when data is null or the file is missing, with ok false. workDone
    // comes first: it clears the busy mark, so done already finds the data root free.
    job.workDone();
    job.done(ok);
}

} // namespace

void SetLoadSaveJobStarter(LoadSaveJobStarter starter) {
    Starter() = std::move(starter);
}

void StartLoadSaveJob(BaseContainer* root, TTessarline* data, const wxString& path, bool load,
                      std::function<void(bool)> done) {
    SetDataRootBusy(true);
    LoadSaveJob job;
    job.root = root;
    job.data = data;
    job.path = path;
    job.load = load;
    job.workDone = [] { SetDataRootBusy(false); };
    job.done = std::move(done);
    if (Starter())
        Starter()(std::move(job));
    else
        RunHere(std::move(job));
}

std::shared_ptr<LoadErrorCapture> LoadErrorCapture::Start() {
    auto capture = std::make_shared<LoadErrorCapture>();
    // The sink holds the capture weakly: a capture dropped without Stop
    // leaves a sink that does nothing, never one that writes freed memory.
    SetFormatLogSink([weak = std::weak_ptr<LoadErrorCapture>(capture)](int level, const wxString& line) {
        const std::shared_ptr<LoadErrorCapture> held = weak.lock();
        // Only level 0 lines count, and the first non-empty one stays.
        if (held == nullptr || level != 0) return;
        const std::lock_guard<std::mutex> guard(held->lock);
        if (held->first.IsEmpty()) held->first = line;
    });
    return capture;
}

void LoadErrorCapture::Stop() {
    SetFormatLogSink(nullptr);
}

wxString LoadErrorCapture::FirstError() const {
    const std::lock_guard<std::mutex> guard(lock);
    return first;
}

void SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

void ChooseFile(BaseContainer* root, const FileChoice& choice, std::function<void(const wxString&)> chosen) {
    if (Chooser()) {
        Chooser()(root, choice, std::move(chosen));
        return;
    }
    auto* dialog = new PathBoxDialog(choice.title, choice.startPath);
    dialog->ShowModal(root, [dialog, chosen = std::move(chosen)](char result) {
        // An empty path counts as cancelled, even when confirmed.
        if (result == 1 && !dialog->GetPath().IsEmpty()) chosen(dialog->GetPath());
    });
}
