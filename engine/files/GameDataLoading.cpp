#include "files/GameDataLoading.h"

#include "data/store/LoadSaveProgress.h"
#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "files/FormatLog.h"
#include "files/ProjectFiles.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"

namespace {

// Version steps up to 173, in order; 154 runs only for 151 to 153.
constexpr int32_t kEarlySteps[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                                   115, 118, 119, 121, 122, 123, 124, 127, 129, 131, 134, 135, 137, 140, 142,
                                   144, 147, 149, 152, 154, 159, 160, 163, 164, 165, 167, 168, 171, 173};
constexpr int32_t kLateSteps[] = {180, 183, 185, 187, 190, 191, 194, 196, 198, 199, 203, 206, 207};
constexpr int32_t kLastStep = 209;

// Savegame fields the savegame upgrade touches.
enum : int32_t {
    kGameScrollCenterCharacter = 561,
    kGameTextOutput = 583,
    kTextOwner = 684,
    kTextSpeaker = 528,
    kAnimationStartedByUser = 691,
    kTextAlignment = 744,
};
constexpr int32_t kActiveTexts = 24, kActiveAnimations = 26;

void RunStep(TTessarline* root, int32_t threshold, bool editorMode) {
    if (DataUpgradeSteps().versionStep) DataUpgradeSteps().versionStep(root, threshold, editorMode);
}

void Post(TProgressReceiver* progress, const wchar_t* key) {
    PostLoadSave(progress, key, 0, false);
}

template <typename F> void ForEachObject(TTessarline* root, int32_t tableIndex, F f) {
    TObjectVector objects;
    root->GetObjects(tableIndex, objects, false);
    for (const TTesObjRef& ref : objects)
        if (ref.Get()) f(ref.Get());
}

void UpgradeSavegame(TTessarline* root, int32_t v) {
    TTessarlineObject* game = root->GetGameObjectPtr();
    if (v < 50 && game) game->SetBool(kGameScrollCenterCharacter, true, TTessarlineObject::kSetQuiet);
    if (v < 59 && game) game->SetInt(kGameTextOutput, 0, TTessarlineObject::kSetQuiet);
    if (v < 125)
        ForEachObject(root, kActiveTexts, [](TTessarlineObject* text) {
            text->SetLinkField(kTextOwner, text->GetLinkRef(kTextSpeaker).GetTarget(), false, true);
        });
    if (v < 133)
        ForEachObject(root, kActiveAnimations, [](TTessarlineObject* animation) {
            animation->SetBool(kAnimationStartedByUser, true, TTessarlineObject::kSetQuiet);
        });
    if (v < 155)
        ForEachObject(root, kActiveTexts, [](TTessarlineObject* text) {
            text->SetInt(kTextAlignment, 0, TTessarlineObject::kSetQuiet);
        });
}

} // namespace

TDataUpgradeSteps& DataUpgradeSteps() {
    static TDataUpgradeSteps steps;
    return steps;
}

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
    if (loadedVersion < kOldestUpgradableVersion) {
        if (FormatLogEnabled(0))
            FormatLogError(
                L"only games in Version >= 99 are supported... (please convert your game from 2.x to 3.0 "
                L"with the converter tool)");
        return false;
    }
    if (loadedVersion > root->GetDataVersion()) {
        if (FormatLogEnabled(0))
            FormatLogError(L"Data version %d is newer than this program's version %d and cannot be upgraded.",
                           loadedVersion, root->GetDataVersion());
        return false;
    }
    for (int32_t threshold : kEarlySteps) {
        if (loadedVersion >= threshold) continue;
        if (threshold == 154 && loadedVersion < 151) continue;
        RunStep(root, threshold, editorMode);
    }
    TDataUpgradeSteps& steps = DataUpgradeSteps();
    if (steps.everyLoadRepairs) steps.everyLoadRepairs(root, editorMode);
    if (!editorMode && steps.playerRepairs && !steps.playerRepairs(root)) return false;
    for (int32_t threshold : kLateSteps)
        if (loadedVersion < threshold) RunStep(root, threshold, editorMode);
    if (steps.audioBusRepair) steps.audioBusRepair(root);
    if (loadedVersion < kLastStep) RunStep(root, kLastStep, editorMode);
    return true;
}

bool LoadGameData(TTessarline* root, const wxString& path, const wxString& password, int32_t loadMode,
                  bool checkPath, TLoadListener* listener, TProgressReceiver* progress) {
    if (checkPath && !FileExists(path)) return false;
    wxString name = checkPath ? path : GetFileNamePart(path);
    Post(progress, L"ProgressLoad");
    int32_t version = -1;
    if (!LoadProject(root, name, password, 0, loadMode, &version, listener, progress)) return false;
    Post(progress, L"ProgressUpdateVersion");
    bool ok = UpgradeData(root, version, loadMode == 2);
    Post(progress, L"ProgressLoadFinalizing");
    int32_t current = root->GetDataVersion();
    if (version != current) {
        root->DeclareSchema(current);
        root->FreeOutOfLineData();
    }
    root->SetModified(false);
    return ok;
}

bool LoadSavegame(TTessarline* root, const wxString& path, const wxString& password) {
    int32_t version = -1;
    if (!LoadProject(root, path, password, 1, 2, &version, nullptr, nullptr)) return false;
    UpgradeSavegame(root, version);
    return true;
}
