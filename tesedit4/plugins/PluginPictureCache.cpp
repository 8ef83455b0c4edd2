/*
 * Keeps downloaded plug-in pictures as files that go stale at midnight. A caller takes the folder,
 * joins the ID text onto it, and asks whether that file is fresh; if not, it fetches the bytes and
 * hands them over to be stored under the same path.
 */
#include "plugins/PluginPictureCache.h"

#include "platform/FileOperations.h"
#include "platform/FileReplacement.h"
#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"

namespace {

// Year, month and day of the local calendar, comparable as one number.
long LocalDay(std::time_t when) {
    std::tm parts{};
    if (localtime_r(&when, &parts) == nullptr) return 0;
    // The year stands in the highest digits, so comparing numbers compares dates: 9 March 2024
    // gives 20240309, below 20240310.
    return (parts.tm_year + 1900L) * 10000L + (parts.tm_mon + 1L) * 100L + parts.tm_mday;
}

} // namespace

wxString PluginCacheFolder() {
    const wxString folder = PathCollapseDots(TStandardPaths().GetLogFileDir() + L"/cache/");
    if (!DirExists(folder) && !MakeDirectories(folder)) return wxString();
    return folder;
}

wxString PluginCacheFile(const wxString& folder, const std::string& idText, const wchar_t* extension) {
    return PathCollapseDots(folder + wxString::FromStdString(idText) + extension);
}

bool IsPluginPictureFresh(const wxString& path, std::time_t now) {
    TFileInfo info;
    StatFile(path, info);
    // A zero time or size counts as stale, so an empty file is fetched again.
    if (info.modificationTime == 0 || info.size == 0) return false;
    return LocalDay(std::time_t(info.modificationTime)) >= LocalDay(now);
}

bool StorePluginPicture(const wxString& path, const std::string& bytes) {
    if (bytes.empty()) {
        if (GetLogLevel() >= 1) Log(1, L"no picture came for %s; none is cached", path.wc_str());
        return false;
    }
    TFileReplacement file;
    if (!file.Begin(path, kNoBackup)) return false;
    file.Write(bytes.data(), bytes.size());
    return file.Commit();
}
