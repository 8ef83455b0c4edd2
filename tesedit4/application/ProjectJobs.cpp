#include "application/ProjectJobs.h"

#include "application/PathBoxDialog.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "platform/wxFileName.h"

namespace {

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
        if (result == 1 && !dialog->GetPath().IsEmpty()) chosen(dialog->GetPath());
    });
}
