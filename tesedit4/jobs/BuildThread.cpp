/*
 * Runs one build job off the UI thread: SetJob takes the inputs before the run, Entry loads and
 * builds, and the plain result members may be read once done is set. ApplyBuildSettings turns the
 * option texts into the scale and picture flags, so it has to run before the job is handed over.
 */
#include "jobs/BuildThread.h"

#include "build/BuildSettings.h"
#include "build/PlatformExporter.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "platform/wxFileName.h"

#include <cstdlib>

namespace {

// The editor's mode of the loader: one pass, parents and links repaired.
constexpr int32_t kBuildLoadMode = 2;

// strtol gives 0 for empty or non-numeric text, so such a size becomes 1, as do 0 and values below
// -1, while -1 passes through: "1920" gives 1920, "-5" gives 1.
int32_t SizeSetting(const BuildSettingsList& settings, const char* key) {
    const int32_t value = int32_t(std::strtol(GetBuildSetting(settings, key).c_str(), nullptr, 10));
    return value < -1 || value == 0 ? 1 : value;
}

} // namespace

BuildThread::BuildThread(EventHandler* target) : target(target) {}

// The dialog waits for the thread before it deletes it.
BuildThread::~BuildThread() = default;

void BuildThread::SetJob(BuildJob newJob) {
    job = std::move(newJob);
    packageFolder = PlayerPackageFolder();
    bundledPackageFolder = BundledPackageFolder();
}

void* BuildThread::Entry() {
    auto root = std::make_unique<TTessarlineGame>();
    const wxString project = NormalizePathCopy(job.projectPath);
    LoadProject(root.get(), project, wxString(), 0, kBuildLoadMode, nullptr, nullptr, nullptr);
    BuildContext context;
    context.packageFolder = packageFolder;
    context.projectFolder = GetPathDirectory(project);
    context.allowOutsideFiles = job.allowOutsideFiles;
    context.bundledPackageFolder = bundledPackageFolder;
    const bool ok =
        BuildGameData(context, root.get(), NormalizePathCopy(job.outputPath), job.exporter.get(), wxString(),
                      &job.options, job.scale, job.convertToWebP, job.keepJpeg, target);
    // The exporter ends here, so GetJob later hands back a job without one; its platform number
    // remains.
    job.exporter.reset();
    root.reset();
    outsideFiles = std::move(context.outsideFiles);
    stoppedForOutsideFiles = context.stoppedForOutsideFiles;
    failure = std::move(context.failure);
    result.store(ok);
    // Stored after the other members, so a reader that sees done also sees the finished list,
    // failure text and result.
    done.store(true);
    return nullptr;
}

void ApplyBuildSettings(BuildJob& job) {
    if (IsBuildSettingOn(job.options, "general/scale"))
        job.scale = {SizeSetting(job.options, "general/scaleX"), SizeSetting(job.options, "general/scaleY")};
    else
        job.scale = {-1, -1};
    job.convertToWebP = IsBuildSettingOn(job.options, "general/webp");
    job.keepJpeg = IsBuildSettingOn(job.options, "general/dontConvertJpeg");
}
