/*
 * Works out the paths the platform exporters use, scales the game's icon and reports faults. The
 * reporting helpers return false, so an exporter can report and end in one return statement. A
 * missing package goes through the general fault route, while an archive that could not be written
 * is posted as a message instead. No state is kept here between calls.
 */
#include "build/exporters/ExporterFiles.h"

#include "build/BuildProgress.h"
#include "datalayer/EditorTranslation.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/RegexMatches.h"

wxString PlayerPackagePath(const BuildContext& context, const char* packageFile) {
    return PlayerPackageFile(context.packageFolder, context.bundledPackageFolder,
                             wxString::FromCStr(packageFile));
}

wxString ArchiveBesideGame(const wxString& outputFile, const wchar_t* suffix) {
    wxString path = NormalizePathCopy(outputFile);
    wxFileName::SetFullName(path, wxFileName::GetNameOnly(path) + suffix);
    return path;
}

bool ReportArchiveFailure(const wxString& archivePath) {
    const wxString failed = wxString::Format(L"Failed to write %ls", archivePath.wc_str());
    WriteBuildReportLine(failed);
    PostBuildMessage(failed);
    NoteBuildFault(failed);
    return false;
}

bool ReportExportFault(const wxString& text) {
    WriteBuildReportLine(text);
    PostBuildFault(text);
    NoteBuildFault(text);
    return false;
}

bool ReportMissingPackage(const char* platformName, const wxString& packagePath) {
    std::string text = tr("#PlatformNotAvailable%s");
    // A translated text without "%s" simply loses the platform name; the path is still added.
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, platformName);
    text += " (" + packagePath.ToUtf8() + ")";
    return ReportExportFault(wxString::FromUtf8(text.data(), text.size()));
}

wxString ExportTempFolder(const BuildContext& context) {
    wxString folder = GetPathDirectory(NormalizePathCopy(context.tempProjectPath));
    while (folder.HasText() && folder.EndsWith(L"/")) folder = folder.Left(int(folder.Len()) - 1);
    return folder;
}

bool LoadExportIcon(TPictureIO& picture, const wxString& iconFile) {
    return iconFile.HasText() && picture.LoadFile(NormalizePathCopy(iconFile), 2);
}

// Folder "tmp" and size 58 give "tmp/58.png"; the slash is added here, which is why
// ExportTempFolder strips its own.
wxString SquareIconPath(const wxString& folder, int size) {
    return folder + wxString::Format(L"/%d.png", size);
}

// Scaling goes into a separate picture, so one loaded icon can serve for a whole series of sizes.
bool SaveSquareIcon(const TPictureIO& picture, int size, const wxString& folder) {
    TPictureIO scaled;
    return ScalePicture(scaled, picture, wxSize(size, size), 0, false) &&
           scaled.SaveImage(SquareIconPath(folder, size), false);
}

bool MatchesWhole(const char* pattern, const std::string& value) {
    if (value.empty()) return false;
    bool whole = false;
    ForEachMatch(pattern, value, [&](const MatchSlots& slots) {
        // For "1.2.3" only a match from 0 to 5 counts; one that covers part of the value leaves
        // the answer false.
        if (slots[0] == 0 && slots[1] == int64_t(value.size())) whole = true;
    });
    return whole;
}

int64_t FileSizeOf(const wxString& path) {
    TFileStream file;
    if (!file.Open(path, wxString(L"rb"))) return -1;
    return file.Length();
}
