/*
 * Downloads a plug-in's zip into the cache and unpacks it into the plug-in's folder, for a new
 * installation or over an existing one. Each job has two halves: one starts the transfer, the
 * other is the callback that takes its result and does the work on disk. Both unpack through the
 * same check of the folder and end by reloading the plug-ins, after the project record or the
 * cached picture has been dealt with.
 */
#include "plugins/PluginInstall.h"

#include "build/exporters/ZipArchives.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/EditorData.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "plugins/PluginConfig.h"
#include "plugins/PluginDirectoryReply.h"
#include "plugins/PluginPictureCache.h"
#include "plugins/PluginTransfers.h"
#include "plugins/PluginsPage.h"
#include "ui/toolkit/Dialog.h"

namespace {

// The message is logged first, so it is not lost when there is no root to show a box over.
void ShowError(BaseContainer* root, const char* message) {
    if (GetLogLevel() >= 0) Log(0, L"%s", wxString::FromCStr(message).wc_str());
    if (root == nullptr) return;
    auto* box = new MessageDialog(message, "Error", false);
    box->ShowModal(root, [](char) {});
}

void StartDownload(BaseContainer* root, const std::string& idText, const wxString& archive,
                   std::function<void(bool)> done) {
    const std::string url = PluginArchiveUrl(PluginDirectoryAddress(GetEditorSettings()), idText);
    const PluginTransfers& transfers = GetPluginTransfers();
    if (url.empty() || !transfers.download) {
        // The callback runs here, before StartDownload returns, so a missing address or transfer
        // ends in the same "Download failed" box as a broken download.
        done(false);
        return;
    }
    transfers.download(root, url, idText, archive, std::move(done));
}

// The folder (with its parents) and then the archive's safe entries in it;
// nothing when the folder is a link out of the project.
bool Unpack(const wxString& archive, const wxString& pluginFolder) {
    // Must come before the folders are made: MakeDirectories would otherwise already write through
    // a link that leaves the project.
    if (!PluginFolderStaysInProject(pluginFolder)) return false;
    if (!DirExists(pluginFolder) && !MakeDirectories(pluginFolder)) return false;
    return ExtractZipToFolder(archive, pluginFolder);
}

void RecordInstall(const wxString& name) {
    TTessarline* root = GetTessarline();
    if (root == nullptr) return;
    // A direct write, no command: the plug-in's files are unpacked on disk,
    // which no undo takes back.
    TTesObjRef plugin = root->CreateObject(ePlugins, root->GetGameObject(), xn::GamePlugins, true);
    plugin.SetName(TUtf8String::FromWx(name));
    plugin.SetBool(xn::PluginActive, true, kSetChanged);
    // The plain folder name is stored, not a path.
    plugin.SetStringWx(xn::PluginDirectory, name, kSetChanged);
    plugin.SetStringWx(xn::PluginData, wxString(), kSetChanged);
}

} // namespace

// For a project file "/p/game" and the name "Foo" this gives "/p/plugins/Foo/". InstallPlugin
// relies on the closing slash when it appends "config.ini".
wxString PluginInstallFolder(const wxString& projectPath, const wxString& name) {
    return PluginDirectoryOf(projectPath) + L"/" + name + L"/";
}

void InstallPlugin(BaseContainer* root, const wxString& projectPath, const std::string& idText,
                   const wxString& cacheFolder, const wxString& name) {
    const wxString folder = PluginInstallFolder(projectPath, name);
    // Tested before anything is downloaded. A folder without config.ini does not count as in use,
    // so an installation can be repeated over what an incomplete one left.
    if (DirExists(folder) && FileExists(folder + L"config.ini")) {
        ShowError(root, "Installation failed. The directory is already in use.");
        return;
    }
    const wxString archive = PluginCacheFile(cacheFolder, idText, L".zip");
    // The strings are copied into the callback, but root is a bare pointer and has to outlive the
    // transfer.
    StartDownload(root, idText, archive, [root, archive, name, folder](bool result) {
        OnPluginInstallDownloaded(root, result, archive, name, folder);
    });
}

// There is no test for a folder in use, as an update is meant to unpack over the existing one.
void UpdatePlugin(BaseContainer* root, const std::string& idText, const wxString& pluginFolder,
                  const wxString& cacheFolder) {
    const wxString archive = PluginCacheFile(cacheFolder, idText, L".zip");
    StartDownload(root, idText, archive, [root, archive, pluginFolder, cacheFolder, idText](bool result) {
        OnPluginUpdateDownloaded(root, result, archive, pluginFolder, cacheFolder, idText);
    });
}

void OnPluginInstallDownloaded(BaseContainer* root, bool result, const wxString& archive,
                               const wxString& name, const wxString& pluginFolder) {
    if (!result) {
        ShowError(root, "Download failed");
        return;
    }
    if (!Unpack(archive, pluginFolder)) {
        ShowError(root, "Extraction failed");
        return;
    }
    // Recorded only once the files are in place, so a failed download or extraction adds no entry,
    // and before the reload, so that the reload can find it.
    RecordInstall(name);
    ReloadPluginsAndRebuildPage();
}

void OnPluginUpdateDownloaded(BaseContainer* root, bool result, const wxString& archive,
                              const wxString& pluginFolder, const wxString& cacheFolder,
                              const std::string& idText) {
    if (!result) {
        ShowError(root, "Download failed");
        return;
    }
    if (!Unpack(archive, pluginFolder)) {
        ShowError(root, "Extraction failed");
        return;
    }
    // The picture's file name carries the ID but no version, so the former version's picture would
    // otherwise go on being found under it.
    const wxString picture = PluginCacheFile(cacheFolder, idText, L".png");
    if (FileExists(picture)) RemoveFile(picture);
    ReloadPluginsAndRebuildPage();
}
