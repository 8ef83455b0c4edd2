/*
 * Builds the Linux download by copying the player package into a new zip beside the game file,
 * together with the produced game files. Export fills one ZipCopyJob and leaves the copying to
 * CopyPackageToZip. The job names RewriteStartScript as the transform for the "start" entry, and
 * that function passes the script line by line through RewriteLine, which takes the company and
 * game name from the build settings.
 */
#include "build/exporters/LinuxPlaformExporter.h"

#include "build/BuildProgress.h"
#include "build/PlayerPackages.h"
#include "build/exporters/ExporterFiles.h"
#include "build/exporters/ZipArchives.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

namespace {

// Inside double quotes a shell still acts on backslash, quote, dollar and backtick, so these four
// get a backslash: a$b becomes "a\$b".
std::string ShellQuoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '\\' || c == '"' || c == '$' || c == '`') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string RewriteLine(const std::string& line, const BuildSettingsList& settings) {
    std::string out = line;
    if (out.find("COMPANY_NAME=") != std::string::npos)
        out = "COMPANY_NAME=" + ShellQuoted(GetBuildSetting(settings, "company"));
    if (out.find("GAME_NAME=") != std::string::npos)
        out = "GAME_NAME=" + ShellQuoted(GetBuildSetting(settings, "gamename"));
    return out;
}

} // namespace

PackageState LinuxPlaformExporter::GetPackageState() {
    return ListedPackageState("Linux", kPackageFile);
}

void LinuxPlaformExporter::UpdatePackage(std::function<void(bool)> done) {
    CheckUpdate("Linux", kPackageFile, std::move(done));
}

const BuildSettingDef* LinuxPlaformExporter::GetSettingsTable() {
    return EmptyBuildSettings();
}

wxString LinuxArchivePath(const wxString& outputFile) {
    wxString path = NormalizePathCopy(outputFile);
    // The extension goes with the old name: "games/foo.bar" gives "games/foo_linux.zip".
    wxFileName::SetFullName(path, wxFileName::GetNameOnly(path) + L"_linux.zip");
    return path;
}

bool LinuxPlaformExporter::Export(BuildContext& context) {
    const wxString package = PlayerPackagePath(context, kPackageFile);
    if (!FileExists(package)) return ReportMissingPackage("Linux", package);
    PostBuildLogLine(nullptr, wxString(L"Creating zip"));
    ZipCopyJob job;
    job.packagePath = package;
    job.prefix = wxString(L"/");
    job.outputPath = LinuxArchivePath(context.outputFile);
    job.files = context.producedFiles;
    job.transforms.push_back({wxString(L"start"), RewriteStartScript});
    job.settings = context.settings;
    if (!CopyPackageToZip(job)) return ReportArchiveFailure(job.outputPath);
    return true;
}

std::string RewriteStartScript(const std::string& bytes, const BuildSettingsList& settings) {
    if (bytes.find('\0') != std::string::npos) return bytes;
    std::string out;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A last line without a line feed ends at the end of the text and gains one: "a\nb"
        // becomes "a\nb\n", while empty input stays empty.
        if (end == std::string::npos) end = bytes.size();
        out += RewriteLine(bytes.substr(start, end - start), settings) + "\n";
        start = end + 1;
    }
    return out;
}
