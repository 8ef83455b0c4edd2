#pragma once

// How the main frame has a project loaded or saved, and how it asks for a
// file name: both through hooks that the program registers at start-up (the
// background jobs and the file dialogs lie above the main frame). Without a
// job hook the work runs at once on the calling thread; without a chooser
// hook a dialog with one path box asks.

#include "platform/wxString.h"

#include <functional>
#include <memory>
#include <mutex>

class BaseContainer;
class TTessarline;

struct LoadSaveJob {
    BaseContainer* root = nullptr;
    TTessarline* data = nullptr;
    wxString path;
    bool load = false;
    // Runs on the worker as soon as the load or save has returned.
    std::function<void()> workDone;
    // Runs on the UI thread once, with the job's result.
    std::function<void(bool ok)> done;
};
using LoadSaveJobStarter = std::function<void(LoadSaveJob job)>;
void SetLoadSaveJobStarter(LoadSaveJobStarter starter);

// The normalised path, made absolute against the working directory of the
// moment: a load, a save and a new project move the working directory to the
// project's folder.
wxString FullProjectPath(const wxString& path);

// Marks the data root busy until the work has returned, then runs the job
// through the registered starter.
void StartLoadSaveJob(BaseContainer* root, TTessarline* data, const wxString& path, bool load,
                      std::function<void(bool ok)> done);

// The first error line the project readers log from Start to Stop, on any
// thread: why a load failed, in the words of the log. One capture at a time
// (it holds the readers' only log sink).
class LoadErrorCapture {
public:
    static std::shared_ptr<LoadErrorCapture> Start();
    void Stop();
    wxString FirstError() const;

private:
    mutable std::mutex lock;
    wxString first;
};

struct FileChoice {
    std::string title;
    wxString startPath; // folder and suggested name, may be empty
    bool save = false;
    // Empty: the chooser's own choice of project kinds.
    std::string filter;
};
// chosen runs only when a path was confirmed; a cancelled choice ends there.
using FileChooser =
    std::function<void(BaseContainer* root, const FileChoice& choice, std::function<void(const wxString&)> chosen)>;
void SetFileChooser(FileChooser chooser);
void ChooseFile(BaseContainer* root, const FileChoice& choice, std::function<void(const wxString&)> chosen);
