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

private:
    EventHandler* target;
    BuildJob job;
    // Read on the thread that sets the job, never on the worker.
    wxString packageFolder;
    wxString bundledPackageFolder;
    std::atomic<bool> done{false};
    std::atomic<bool> result{false};
};

// The build inputs the settings give (scale, WebP, keep JPEG).
void ApplyBuildSettings(BuildJob& job);
