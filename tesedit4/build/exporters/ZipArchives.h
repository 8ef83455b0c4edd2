#pragma once

// Archive work of the platform exporters: a list of files into a new zip, a
// player package copied into a new zip with entries replaced, rewritten,
// dropped, renamed and added, and a zip unpacked into a folder (never
// outside it).

#include "build/BuildSettings.h"
#include "platform/wxString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// An entry's bytes in, new bytes out.
using EntryRewrite = std::function<std::string(const std::string& bytes, const BuildSettingsList& settings)>;

struct EntryTransform {
    wxString pattern; // an entry matches when its name contains it
    EntryRewrite rewrite;
};

struct ZipCopyJob {
    wxString packagePath;
    wxString prefix; // "/" puts the added files at the top
    wxString outputPath;
    std::vector<wxString> files;                                   // relative to the output archive's folder
    std::vector<std::pair<std::string, std::string>> replacements; // entry name, local file
    std::vector<EntryTransform> transforms;
    std::vector<wxString> skip;
    std::vector<std::pair<std::string, std::string>> extraFiles; // entry name, local file
    std::pair<std::string, std::string> rename;
    const BuildSettingsList* settings = nullptr;
    bool store = false;
};

// Both answer false, with a log line naming the archive and the reason,
// when the archive was not written whole (a package that unpacks to more
// than a package of its size may, a cancelled build, the program quitting);
// nothing new is then left at its path, and an archive already there stays
// as it was.
bool WriteFilesToZip(const std::string& prefix, const wxString& archivePath,
                     const std::vector<wxString>& files, bool store);
bool CopyPackageToZip(const ZipCopyJob& job);
// False when the archive cannot be opened, or (with a log line) when it
// unpacks to more than an archive of its size may: what it wrote is then
// removed again.
bool ExtractZipToFolder(const wxString& archivePath, const wxString& folder);
void ReportZipProgress(double fraction);
