// rapidjson comes first: clang ignores its sanitizer attribute on functions
// that headers included before it already defined.
#include "platform/RapidJson.h"

#include "build/PlayerPackages.h"

#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "http/DownloadDialog.h"
#include "http/ServiceAddress.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/TFileStream.h"
#include "ui/toolkit/BaseContainer.h"

#include <cstdio>
#include <filesystem>

namespace {

struct ListedPackage {
    std::string date;
    std::string hash;
};

struct Day {
    int year = 0, month = 0, day = 0;
};

// Needs three numbers but checks no ranges, and text after the day is ignored. On failure the day
// may be partly filled, so callers must not use it.
bool ReadDay(const std::string& text, Day& day) {
    return std::sscanf(text.c_str(), "%d-%d-%d", &day.year, &day.month, &day.day) == 3;
}

// Strictly later: two equal days give false, which CheckPlatformPackage takes as up to date.
bool IsLater(const Day& a, const Day& b) {
    if (a.year != b.year) return a.year > b.year;
    if (a.month != b.month) return a.month > b.month;
    return a.day > b.day;
}

// A missing member and one that is not a string both give "", so a listed entry without a hash is
// still found, with an empty hash.
std::string StringMember(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsString()) return "";
    return found->value.GetString();
}

// The first entry of the platform in the server list.
bool FindListedPackage(const std::string& platformName, ListedPackage& listed) {
    const std::string& text = ServerPlatformList();
    if (text.empty()) return false;
    rapidjson::Document document;
    // The iterative parser keeps deeply nested server text from using up the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    const auto platforms = document.FindMember("Platforms");
    if (!MemberFound(document, platforms) || !platforms->value.IsArray()) return false;
    for (const rapidjson::Value& entry : platforms->value.GetArray()) {
        if (!entry.IsObject() || StringMember(entry, "name") != platformName) continue;
        listed.date = StringMember(entry, "date");
        listed.hash = StringMember(entry, "hash");
        return true;
    }
    return false;
}

// An empty result means that no date is recorded, which CheckPlatformPackage treats as a package
// still to be downloaded.
std::string InstalledDate(const std::string& platformName) {
    const TConfigFile* settings = GetEditorSettings();
    wxString date;
    if (settings == nullptr ||
        !settings->GetString(wxString::FromCStr(InstalledDateKey(platformName).c_str()), date))
        return "";
    return date.ToUtf8();
}

PackageState LocalState(const std::string& path) {
    return std::filesystem::is_regular_file(path) ? PackageAvailable : PackageNotAvailable;
}

// The checked download takes the package's place.
bool InstallDownload(const std::string& download, const std::string& package) {
    std::error_code failed;
    // The download lies in the package's own folder, so the rename replaces the old file without
    // copying. If it fails, the old package stays and the download is removed.
    std::filesystem::rename(download, package, failed);
    if (!failed) return true;
    if (GetLogLevel() >= 0)
        Log(0, L"the downloaded player package could not replace '%s'",
            wxString::FromUtf8(package.data(), package.size()).wc_str());
    std::filesystem::remove(download, failed);
    return false;
}

// Saved at once. Without settings the date is lost, and a listed package will be reported as to be
// downloaded again.
void StoreInstalledDate(const std::string& platformName, const std::string& date) {
    TConfigFile* settings = GetEditorSettings();
    if (settings == nullptr) return;
    StoreEditorSetting(*settings, wxString::FromCStr(InstalledDateKey(platformName).c_str()),
                       wxString::FromUtf8(date.data(), date.size()));
    settings->Save();
}

} // namespace

// One list for the whole process, handed out by reference so that it can be filled; while it is
// empty, no package counts as listed.
std::string& ServerPlatformList() {
    static std::string list;
    return list;
}

// Reading and storing share this key so that they cannot drift apart. "Linux" gives
// "Platform/LinuxVersion", whose value is a date.
std::string InstalledDateKey(const std::string& platformName) {
    return "Platform/" + platformName + "Version";
}

// With a null localPath this only tells whether the package exists in either folder. Otherwise the
// installed date is compared with the server list, and expectedHash and serverDate are written
// only when the platform is listed there.
PackageState CheckPlatformPackage(const std::string& platformName, const std::string& packageFile,
                                  std::string* localPath, std::string* expectedHash,
                                  std::string* serverDate) {
    // A download goes to the per-user file; without a listed one, the
    // package beside the programs serves as well.
    const std::string path = PlayerPackageFolder().ToUtf8() + packageFile;
    const std::string found = PlayerPackageFile(PlayerPackageFolder(), BundledPackageFolder(),
                                                wxString::FromUtf8(packageFile.data(), packageFile.size()))
                                  .ToUtf8();
    if (localPath == nullptr) return LocalState(found);
    *localPath = path;
    const std::string installed = InstalledDate(platformName);
    ListedPackage listed;
    if (!FindListedPackage(platformName, listed)) return LocalState(found);
    if (expectedHash != nullptr) *expectedHash = listed.hash;
    if (serverDate != nullptr) *serverDate = listed.date;
    // For a listed platform only the per-user file counts: a bundled copy alone, or a file without
    // a recorded date, still leads to a download.
    if (installed.empty() || LocalState(path) != PackageAvailable) return PackageWillDownload;
    Day server;
    Day local;
    // Dates that cannot be read cannot be compared, so the package on disk is accepted.
    if (!ReadDay(listed.date, server) || !ReadDay(installed, local)) return LocalState(path);
    // A listed 2024-05-02 against an installed 2024-04-30 is out of date, since month 5 is later
    // than 4.
    return IsLater(server, local) ? PackageOutOfDate : PackageAvailable;
}

// The path is thrown away; passing it is what asks for the comparison with the server list.
PackageState ListedPackageState(const std::string& platformName, const std::string& packageFile) {
    std::string path;
    return CheckPlatformPackage(platformName, packageFile, &path);
}

// Returns null when no dialog is opened, and done has then already been called. Otherwise done is
// called from the dialog's result callback, so callers must be ready for both.
DownloadDialog* CheckUpdate(const std::string& platformName, const std::string& packageFile,
                            std::function<void(bool)> done) {
    std::string path;
    std::string hash;
    std::string date;
    const PackageState state = CheckPlatformPackage(platformName, packageFile, &path, &hash, &date);
    if (state != PackageWillDownload && state != PackageOutOfDate) {
        done(state == PackageAvailable);
        return nullptr;
    }
    const std::string url = ServiceUrlFromSettings(GetEditorSettings(), "/download/download.php");
    BaseContainer* root = GlobalRootContainer();
    if (url.empty() || root == nullptr) {
        done(false);
        return nullptr;
    }
    // Downloaded under another name so that the present package stays usable until the new one is
    // complete.
    const std::string download = path + ".download";
    auto* dialog = new DownloadDialog("Downloading Platform");
    dialog->AddFormField("file", "platforms/" + packageFile);
    dialog->DownloadFile(url, download, hash);
    dialog->ShowModal(root, [platformName, path, download, date, done = std::move(done)](char result) {
        // A failed download never touches the package. The date is stored only after the file is
        // in place, so a failed attempt is offered again at the next check.
        bool usable = result != 0 && InstallDownload(download, path);
        if (usable) StoreInstalledDate(platformName, date);
        std::error_code ignored;
        if (!usable) std::filesystem::remove(download, ignored);
        done(usable);
    });
    return dialog;
}
