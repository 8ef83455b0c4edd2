#pragma once

// The worker of a game build. It loads the saved project file into a data
// root of its own and builds the game from that copy, so the project open
// in the editor is never read or changed by the build. Its progress reaches
// the dialog only as posted events of the build.

#include "build/BuildSettings.h"
#include "build/GameBuild.h"
#include "platform/wxString.h"
#include "platform/wxThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class EventHandler;
class PlatformExporter;

struct BuildJob {
    wxString projectPath;
    wxString outputPath;
    std::unique_ptr<PlatformExporter> exporter;
    BuildSettingsList options;
    BuildTargetSize scale;
    bool convertToWebP = false;
    bool keepJpeg = false;
    // Inputs from outside the project folder are packed (and named) rather
    // than stopping the build: for a trusted project, or when asked.
    bool allowOutsideFiles = false;
    // The exporter's platform number, for a second run of the same build.
    int32_t platform = -1;
};

class BuildThread : public wxThread {
public:
    explicit BuildThread(EventHandler* target);
    ~BuildThread() override;

    void SetJob(BuildJob job);
    void* Entry() override;
    // True once Entry has returned (set as its very last step).
    bool IsDone() const { return done.load(); }
    bool GetResult() const { return result.load(); }
    // Once done: the inputs from outside the project folder, and whether
    // the build stopped for them.
    const std::vector<wxString>& GetOutsideFiles() const { return outsideFiles; }
    bool StoppedForOutsideFiles() const { return stoppedForOutsideFiles; }
    // Once done and failed: why, when the build said so.
    const wxString& GetFailure() const { return failure; }
    const BuildJob& GetJob() const { return job; }

private:
    EventHandler* target;
    BuildJob job;
    // Read on the thread that sets the job, never on the worker.
    wxString packageFolder;
    std::vector<wxString> outsideFiles;
    bool stoppedForOutsideFiles = false;
    wxString failure;
    wxString bundledPackageFolder;
    std::atomic<bool> done{false};
    std::atomic<bool> result{false};
};

// The build inputs the settings give (scale, WebP, keep JPEG).
void ApplyBuildSettings(BuildJob& job);
