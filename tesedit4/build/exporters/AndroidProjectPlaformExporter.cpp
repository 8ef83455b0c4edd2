#include "build/exporters/AndroidProjectPlaformExporter.h"

#include "build/BuildProgress.h"
#include "build/PlayerPackages.h"
#include "build/exporters/ExporterFiles.h"
#include "build/exporters/ZipArchives.h"
#include "platform/TFileStream.h"

PackageState AndroidProjectPlaformExporter::GetPackageState() {
    return ListedPackageState("Android Project", kPackageFile);
}

void AndroidProjectPlaformExporter::UpdatePackage(std::function<void(bool)> done) {
    CheckUpdate("Android Project", kPackageFile, std::move(done));
}

bool AndroidProjectPlaformExporter::Export(BuildContext& context) {
    const wxString package = PlayerPackagePath(context, kPackageFile);
    if (!FileExists(package)) return ReportMissingPackage("Android Project", package);
    PostBuildLogLine(nullptr, wxString(L"Creating Zip"));
    ZipCopyJob job;
    job.packagePath = package;
    job.prefix = wxString(L"app/src/main/assets");
    job.outputPath = ArchiveBesideGame(context.outputFile, L"_androidp.zip");
    job.files = context.producedFiles;
    job.settings = context.settings;
    job.store = true;
    if (!CopyPackageToZip(job)) return ReportArchiveFailure(job.outputPath);
    return true;
}
