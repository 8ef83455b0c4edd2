#pragma once

// What the platform exporters share: where a player package lies, where the
// archive beside the game file goes, the build's "tmp" folder, the game's
// icon scaled into it, and the whole-text checks of their settings.

#include "build/PlatformExporter.h"

#include <string>

class TPictureIO;

// The package file in the context's package folder, or in its bundled
// folder when only that one has it (PlayerPackageFile).
wxString PlayerPackagePath(const BuildContext& context, const char* packageFile);
// The game file's folder, its name without extension, then suffix.
wxString ArchiveBesideGame(const wxString& outputFile, const wchar_t* suffix);
// "Failed to write <archive>" in the build's report and log, as for the
// build's own files; false, the export's answer.
bool ReportArchiveFailure(const wxString& archivePath);
// "The player package for <platform> is not available." (the interface's
// text) with the path looked at, in the build's report, its progress and the
// log at error level; false, the export's answer: a build without its
// player package made no game for the platform.
bool ReportMissingPackage(const char* platformName, const wxString& packagePath);
// A fault of the export (a file it could not read or write, a tool that
// failed) the same three ways; false.
bool ReportExportFault(const wxString& text);
// The folder of the context's temporary project, without a final '/'.
wxString ExportTempFolder(const BuildContext& context);
// The game's icon, decoded only; false (nothing logged) when it does not load.
bool LoadExportIcon(TPictureIO& picture, const wxString& iconFile);
// The picture stretched to size × size, written as PNG to folder/<size>.png.
bool SaveSquareIcon(const TPictureIO& picture, int size, const wxString& folder);
wxString SquareIconPath(const wxString& folder, int size);
// The whole value matches the pattern (PCRE, UTF-8); an empty value never does.
bool MatchesWhole(const char* pattern, const std::string& value);
// The size of a file in bytes, 64 bits wide; -1 when it cannot be opened.
int64_t FileSizeOf(const wxString& path);
