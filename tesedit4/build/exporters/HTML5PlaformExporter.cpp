/*
 * Unpacks the web player into the game's output folder and then fills the produced files' names
 * into its index.html. The page is edited in memory: its placeholder list is swapped for the names
 * as JSON strings, and the result replaces the page on disk. Extraction has to come first, because
 * the page that is read comes out of the package.
 */
#include "build/exporters/HTML5PlaformExporter.h"

#include "build/BuildProgress.h"
#include "build/PlayerPackages.h"
#include "build/exporters/ExporterFiles.h"
#include "build/exporters/ZipArchives.h"
#include "platform/FileReplacement.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <cstdio>

namespace {

constexpr const char* kPlaceholderStart = "\"config.ini\"";
// Counted from the opening quote of "config.ini"; it must equal the length of the page's own list,
// since whatever follows these characters is kept.
constexpr size_t kPlaceholderLength = 29;

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

PackageState HTML5PlaformExporter::GetPackageState() {
    return ListedPackageState("HTML5", kPackageFile);
}

void HTML5PlaformExporter::UpdatePackage(std::function<void(bool)> done) {
    CheckUpdate("HTML5", kPackageFile, std::move(done));
}

std::string PageFileList(const std::vector<wxString>& files) {
    std::string list;
    for (const wxString& file : files) {
        if (!list.empty()) list += ",";
        list += JsonString(file.ToUtf8());
    }
    return list;
}

bool ReplacePageFileList(std::string& page, const std::vector<wxString>& files) {
    const size_t at = page.find(kPlaceholderStart);
    if (at == std::string::npos) return false;
    // The new list brings its own quotes but no brackets, so those around the placeholder must
    // stay in the page. With no files the list becomes empty.
    page.replace(at, kPlaceholderLength, PageFileList(files));
    return true;
}

// The package folder comes from the editor's own paths, which the editor
// keeps set: the build thread does not touch the process-wide flag.
bool HTML5PlaformExporter::Export(BuildContext& context) {
    const wxString package = PlayerPackagePath(context, kPackageFile);
    if (!FileExists(package)) return ReportMissingPackage("HTML5", package);
    PostBuildLogLine(nullptr, wxString(L"Extracting zip"));
    wxString folder = GetPathDirectory(NormalizePathCopy(context.outputFile));
    if (!folder.EndsWith(L"/")) folder += L"/";
    if (!ExtractZipToFolder(package, folder))
        return ReportExportFault(
            wxString::Format(L"Failed to extract %ls into %ls", package.wc_str(), folder.wc_str()));
    const wxString pagePath = folder + L"index.html";
    std::string page = ReadFileToString(pagePath.ToUtf8().c_str());
    if (!ReplacePageFileList(page, context.producedFiles))
        return ReportExportFault(
            wxString::Format(L"The web page %ls has no file list to fill in", pagePath.wc_str()));
    page += "\r\n";
    // Put in place whole: a page cut off would still load, without its game.
    TFileReplacement replacement;
    // The order matters: a failed Begin or a short Write skips Commit, so an incomplete page is
    // not committed.
    if (!replacement.Begin(pagePath, kNoBackup) ||
        replacement.Write(page.data(), page.size()) != page.size() || !replacement.Commit())
        return ReportArchiveFailure(pagePath);
    return true;
}
