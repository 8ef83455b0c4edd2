/*
 * Builds the iOS archive by copying the player package and rewriting its Xcode project on the way.
 * Export scales the icons into the temporary folder, then describes the copy in a job: the game's
 * files, a renamed app bundle and a transform for the project file. The transform receives only
 * the file's bytes and the settings, so the list of game files reaches it through a file-level
 * pointer that is set around the copy. The rewriting itself finds its insertion points by two
 * fixed ids that the package's project must contain.
 */
#include "build/exporters/IOSPlaformExporter.h"

#include "build/BuildProgress.h"
#include "build/PlayerPackages.h"
#include "build/exporters/ExporterFiles.h"
#include "build/exporters/ZipArchives.h"
#include "build/exporters/MacPlaformExporter.h"
#include "platform/TFileStream.h"
#include "render/pictures/TPictureIO.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr const char* kBuildFileMarker = "F483A4E3238C4CBA00543C42";
constexpr const char* kFileReferenceMarker = "F483A4E1238C4CBA00543C42";
constexpr int kIosIconBases[] = {29, 40, 50, 72, 76};

// Atomic, so that ids made on different threads at the same time still get different numbers.
std::atomic<uint32_t> XcodeIdCounter{0};

// The files of the build that runs the copy; set for the copy only.
const std::vector<wxString>* RunningBuildFiles = nullptr;

// Only the first occurrence is looked at, and one at column 0 does not count: the marker needs
// something before it, such as the indentation.
bool HasMarkerAfterStart(const std::string& line, const char* marker) {
    const size_t at = line.find(marker);
    return at != std::string::npos && at > 0;
}

// A final line feed adds no empty line, but blank lines inside the text are kept: "a\n\nb\n" gives
// "a", "" and "b". A carriage return stays at the end of its line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string BaseName(const std::string& entry) {
    // One backslash anywhere makes backslash the separator; otherwise it is the slash.
    // "img/hero.png" gives "hero.png".
    const size_t slash = entry.find('\\') != std::string::npos ? entry.rfind('\\') : entry.rfind('/');
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

// A space, a hyphen or a non-ASCII byte is enough to need quotes, and so is an empty name, which
// has to appear as "".
bool NeedsNoQuotes(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '.' || c == '/' || c == '$';
        if (!plain) return false;
    }
    return true;
}

std::string EscapedInQuotes(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            // The line feed is already written as two characters; without the continue the raw one
            // would follow it.
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

PackageState IOSPlaformExporter::GetPackageState() {
    return ListedPackageState("iOS", kPackageFile);
}

void IOSPlaformExporter::UpdatePackage(std::function<void(bool)> done) {
    CheckUpdate("iOS", kPackageFile, std::move(done));
}

std::string MakeXcodeObjectId() {
    char counter[16];
    // The mask keeps the number to five digits, which with the 19 fixed ones make 24. The first id
    // of the process ends in 00001.
    std::snprintf(counter, sizeof counter, "%05x", unsigned(++XcodeIdCounter & 0xFFFFF));
    return std::string("F483A4E4239C4CBA005") + counter;
}

std::string XcodeQuoted(const std::string& name) {
    return NeedsNoQuotes(name) ? name : "\"" + EscapedInQuotes(name) + "\"";
}

std::string RewriteXcodeProjectFiles(const std::string& bytes, const std::vector<wxString>& files) {
    std::vector<std::string> entries;
    // Only the exact name is left out; a config.ini inside a subfolder is still listed.
    for (const wxString& file : files)
        if (file != wxString(L"config.ini")) entries.push_back(file.ToUtf8());
    // Every id is made before the walk, so that a file reference line that
    // comes before the first build file line still has its ids.
    std::vector<std::string> buildIds, referenceIds;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Index i ties the two ids to entries[i]. Starting from a new counter, the first file gets
        // 00001 and 00002, the second 00003 and 00004.
        buildIds.push_back(MakeXcodeObjectId());
        referenceIds.push_back(MakeXcodeObjectId());
    }
    int buildLines = 0, referenceLines = 0;
    std::string out;
    for (const std::string& line : SplitLines(bytes)) {
        // Tested first because a build file entry also names its file reference: a line with both
        // markers must count as a build line only, or the reference count would run ahead.
        if (HasMarkerAfterStart(line, kBuildFileMarker)) {
            for (size_t i = 0; i < entries.size(); ++i) {
                // The first marker line is taken as the entry in the object definitions and the
                // second as the one in a list of ids, so definitions go before the first and bare
                // ids before the second. Later marker lines are copied without additions. The
                // reference branch below works the same way.
                if (buildLines == 0)
                    out += "\t\t" + buildIds[i] + " = {isa = PBXBuildFile; fileRef = " + referenceIds[i] + "; };\n";
                if (buildLines == 1) out += "\t\t\t\t" + buildIds[i] + ",\n";
            }
            ++buildLines;
        } else if (HasMarkerAfterStart(line, kFileReferenceMarker)) {
            for (size_t i = 0; i < entries.size(); ++i) {
                if (referenceLines == 0)
                    out += "\t\t\t\t" + referenceIds[i] + " = {isa = PBXFileReference; name = " +
                           XcodeQuoted(BaseName(entries[i])) + "; path = \"" +
                           EscapedInQuotes(std::string(PlayerProjectName) + "/" + entries[i]) +
                           "\"; sourceTree = \"<group>\";};\n";
                if (referenceLines == 1) out += "\t\t\t\t" + referenceIds[i] + ",\n";
            }
            ++referenceLines;
        }
        // The original line follows whatever was inserted for it, so the package's own entries
        // stay. The output ends in a line feed even if the input did not.
        out += line + "\n";
    }
    return out;
}

std::string RewriteXcodeProject(const std::string& bytes, const BuildSettingsList&) {
    static const std::vector<wxString> kNoFiles;
    // Outside a copy the pointer is null, and the project then gets no new entries.
    return RewriteXcodeProjectFiles(bytes, RunningBuildFiles != nullptr ? *RunningBuildFiles : kNoFiles);
}

bool IOSPlaformExporter::Export(BuildContext& context) {
    TPictureIO icon;
    // An icon that is not set or does not load is no fault here; the export goes on without scaled
    // icons.
    if (LoadExportIcon(icon, context.iconFile)) {
        PostBuildLogLine(nullptr, wxString(L"Creating icons"));
        const wxString temp = ExportTempFolder(context);
        for (int size : kIosIconBases) {
            SaveSquareIcon(icon, size, temp);
            // Each base is also saved at double size, so 29 gives 29.png and 58.png.
            SaveSquareIcon(icon, 2 * size, temp);
        }
    }
    const wxString package = PlayerPackagePath(context, kPackageFile);
    if (!FileExists(package)) return ReportMissingPackage("iOS", package);
    PostBuildLogLine(nullptr, wxString(L"Creating zip"));
    static const BuildSettingsList kNoSettings;
    // The empty list only serves the lookup of the game's name; the job still receives the
    // context's own pointer, which may be null.
    const BuildSettingsList& settings = context.settings != nullptr ? *context.settings : kNoSettings;
    ZipCopyJob job;
    job.packagePath = package;
    job.prefix = wxString::FromCStr(PlayerProjectName);
    job.outputPath = ArchiveBesideGame(context.outputFile, L"_iOS.zip");
    job.files = context.producedFiles;
    job.transforms.push_back(
        {wxString::FromCStr(PlayerProjectName) + L".xcodeproj/project.pbxproj", RewriteXcodeProject});
    job.rename = {"Tessarline Player.app/", "Payload/" + BundleFolderName(GetBuildSetting(settings, "gamename"))};
    job.settings = context.settings;
    // Borrowed from the context, not copied, so the list must stay unchanged until the copy
    // returns. There is one pointer for the process, which means one iOS copy at a time.
    RunningBuildFiles = &context.producedFiles;
    const bool written = CopyPackageToZip(job);
    RunningBuildFiles = nullptr;
    if (!written) return ReportArchiveFailure(job.outputPath);
    return true;
}
