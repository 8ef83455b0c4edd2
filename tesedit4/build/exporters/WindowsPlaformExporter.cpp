/*
 * Exports by describing the whole archive in one ZipCopyJob and leaving the work to
 * CopyPackageToZip. The package state, the update and the export all use the same package file
 * name, and an absent package ends the export before the job is built.
 */
#include "build/exporters/WindowsPlaformExporter.h"

#include "build/BuildProgress.h"
#include "build/PlayerPackages.h"
#include "build/exporters/ExecutableResources.h"
#include "build/exporters/ExporterFiles.h"
#include "build/exporters/ZipArchives.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

PackageState WindowsPlaformExporter::GetPackageState() {
    return ListedPackageState("Windows", kPackageFile);
}

void WindowsPlaformExporter::UpdatePackage(std::function<void(bool)> done) {
    CheckUpdate("Windows", kPackageFile, std::move(done));
}

std::string PatchExecutableEntry(const std::string& bytes, const BuildSettingsList& settings) {
    return RewriteExecutableResources(bytes, settings);
}

// The icon needs both the setting and a file, while the manifest setting is enough alone. Only the
// exact text "true" counts.
bool WantsResourceRewrite(const BuildSettingsList& settings, const wxString& iconFile) {
    return (GetBuildSetting(settings, "windows/changeIcon") == "true" && iconFile.HasText()) ||
           GetBuildSetting(settings, "windows/changeManifest") == "true";
}

bool WindowsPlaformExporter::Export(BuildContext& context) {
    const wxString package = PlayerPackagePath(context, kPackageFile);
    if (!FileExists(package)) return ReportMissingPackage("Windows", package);
    PostBuildLogLine(nullptr, wxString(L"Creating zip"));
    // Only the file name of this path is used, as the new name of the player: "Game.tes" becomes
    // "Game.exe".
    wxString executable = NormalizePathCopy(context.outputFile);
    wxFileName::SetExt(executable, wxString(L"exe"));
    static const BuildSettingsList kNoSettings;
    const BuildSettingsList& settings = context.settings != nullptr ? *context.settings : kNoSettings;
    ZipCopyJob job;
    job.packagePath = package;
    // This prefix puts the game's files at the top of the archive, with no folder before their
    // names.
    job.prefix = wxString(L"/");
    job.outputPath = ArchiveBesideGame(context.outputFile, L"_win32.zip");
    job.files = context.producedFiles;
    if (WantsResourceRewrite(settings, context.iconFile)) {
        // The pattern is matched before entries are renamed, so it must be the name used in the
        // package.
        job.transforms.push_back({wxString(L"tesplayer.exe"), PatchExecutableEntry});
        // A transform receives only the bytes and the settings, so the icon path is set here,
        // before the copy runs.
        ExportIconPath = context.iconFile;
    }
    job.rename = {"tesplayer.exe", wxFileName::GetFullName(executable).ToUtf8()};
    job.settings = context.settings;
    if (!CopyPackageToZip(job)) return ReportArchiveFailure(job.outputPath);
    return true;
}
