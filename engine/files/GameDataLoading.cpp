#include "files/GameDataLoading.h"

#include "data/schema/DataUpgrade.h"
#include "data/store/LoadSaveProgress.h"
#include "data/store/TRootLoadGuard.h"
#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "files/ComposedFileRegistry.h"
#include "files/FormatLog.h"
#include "files/ProjectFiles.h"
#include "files/TComposedFile.h"
#include "files/TKedFile.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"

namespace {

void Post(TProgressReceiver* progress, const wchar_t* key) {
    PostLoadSave(progress, key, 0, false);
}

} // namespace

wxString GetFileNamePart(const wxString& path) {
    const wchar_t* text = path.wc_str();
    int last = -1;
    for (int i = 0; text[i]; ++i)
        if (text[i] == L'\\') last = i;
    if (last < 0)
        for (int i = 0; text[i]; ++i)
            if (text[i] == L'/') last = i;
    return last < 0 ? path : path.Mid(last + 1);
}

bool UpgradeData(TTessarline* root, int32_t loadedVersion, bool editorMode) {
    return UpgradeGameData(root, loadedVersion, editorMode);
}

bool LoadGameData(TTessarline* root, const wxString& path, const wxString& password, int32_t loadMode,
                  bool checkPath, TSignalSlot* listener, TProgressReceiver* progress) {
    if (checkPath && !FileExists(path)) return false;
    wxString name = checkPath ? path : GetFileNamePart(path);
    Post(progress, L"ProgressLoad");
    // A load whose upgrade fails is a failed load too: the root stays as it was.
    TRootLoadGuard guard(root, loadMode != 0 && loadMode != 2);
    int32_t version = -1;
    if (!LoadProject(root, name, password, 0, loadMode, &version, listener, progress)) return false;
    Post(progress, L"ProgressUpdateVersion");
    bool ok = UpgradeData(root, version, loadMode == 2);
    Post(progress, L"ProgressLoadFinalizing");
    int32_t current = root->GetDataVersion();
    if (version != current) {
        // The values of fields only older versions declare go with their
        // blocks, freed by the layout they were made with.
        root->FreeOutOfLineData();
        root->DeclareSchema(current);
    }
    if (!ok) return false;
    guard.Commit();
    root->SetModified(false);
    return true;
}

namespace {

// A savegame container holds the saved data as the entry written first and
// the thumbnail after it; the index sorts entries by name hash, so the first
// entry is the one whose bytes come first in the file.
bool LoadSavegameContainer(TTessarline* root, const wxString& path, const wxString& password,
                           int32_t& version) {
    TComposedFile container;
    if (!container.Setup(path, password, -1)) return false;
    int64_t first = -1;
    for (int64_t i = 0; i < container.GetEntryCount(); ++i) {
        const TComposedEntry* e = container.GetEntry(i);
        if (e && (first < 0 || e->offset < container.GetEntry(first)->offset)) first = i;
    }
    TKedFile file;
    if (first < 0 || !container.OpenEntry(file, path, first)) {
        if (FormatLogEnabled(0)) FormatLogError(L"The savegame '%ls' holds no saved data.", path.wc_str());
        return false;
    }
    return LoadProjectFromFile(root, file, path, password, 1, 2, &version, nullptr, nullptr);
}

} // namespace

bool LoadSavegame(TTessarline* root, const wxString& path, const wxString& password) {
    int32_t version = -1;
    bool loaded = IsComposedFile(path) ? LoadSavegameContainer(root, path, password, version)
                                       : LoadProject(root, path, password, 1, 2, &version, nullptr, nullptr);
    if (!loaded) return false;
    UpgradeSavegameData(root, version);
    return true;
}
