// Saving the running game into a savegame slot or bookmark and loading it
// back: the running state is written into the data root, the root into the
// slot's container, and after a load the running instances are rebuilt from
// the loaded data. Slot numbers: 0 or more a bookmark; -1 the savegame
// selected in the menu on screen; -2 (existence only) the menu's slot under
// the mouse; -3 (existence only) any savegame file.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ComposedFileRegistry.h"
#include "files/ContainerPasswords.h"
#include "files/GameDataLoading.h"
#include "files/ProjectFiles.h"
#include "files/TXMLWriter.h"
#include "game/actions/RunningActions.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/entities/SceneComponents.h"
#include "game/objects/AnimationPersistence.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "game/scenes/TMSavegame.h"
#include "lua/SavegameLuaTables.h"
#include "platform/Log.h"
#include "platform/TStandardPaths.h"

#include <cstdint>
#include <memory>

namespace {

// Turns a slot number into a TMSavegame and runs the whole save or load through it. A save goes
// through WriteSavegame, where PrepareSaveState first copies the running state into the data root.
// A load goes through LoadSavegame, which fills the root from the file and then has
// RestoreRunningState rebuild texts, actions, characters and interfaces from it. The game object's
// fields and links carry the state between the two, so a change to what PrepareSaveState stores
// needs its counterpart in the restore. LoadGame and LoadStartSavegame keep m_rebuilding set
// around the load.
constexpr int32_t kSlotSelected = -1;
constexpr int32_t kSlotUnderMouse = -2;
constexpr int32_t kSlotAny = -3;

std::unique_ptr<TMSavegame> MakeBookmark(int32_t number, TTessarline* root) {
    return std::make_unique<TMSavegame>(true, number, 0, 0, root);
}

} // namespace

// Null during ordinary play, so the operations on a selected slot do nothing unless a menu is the
// active scene.
THScene* TGameControl::ActiveSavegameMenu() const {
    THScene* scene = GetActiveScene();
    return scene != nullptr && scene->IsMenu() ? scene : nullptr;
}

// Negative numbers other than -1 are ignored.
void TGameControl::SaveGame(int32_t number) {
    if (number >= 0) {
        WriteSavegame(*MakeBookmark(number, m_game.get()));
        return;
    }
    if (number != kSlotSelected) return;
    THScene* menu = ActiveSavegameMenu();
    if (TMSavegame* slot = menu ? menu->GetSelectedSavegame(true) : nullptr) WriteSavegame(*slot);
}

bool TGameControl::WriteSavegame(TMSavegame& slot) {
    slot.PrepareSnapshot();
    PrepareSaveState();
    TXMLStringWriter writer;
    bool saved = WriteSavegameData(m_game.get(), writer);
    if (!saved && GetLogLevel() >= 1) Log(1, L"SaveGame: Writing the game data failed");
    // A failed write of the data skips the slot's Save, but the steps below still run, so the game
    // is put back in order after a failure too.
    saved = saved && slot.Save(writer);
    DeleteTempFiles();
    // The script variables have to stay in the root until the writer is done; emptied any earlier,
    // they would be absent from the savegame.
    m_game->ClearTable(eScriptVariables);
    // PrepareSaveState pointed this link at the scene to be saved; the running game needs its
    // active scene there again.
    if (THScene* scene = GetActiveScene())
        m_game->GetGameObject().SetLink(xn::GameCurrentScene, scene->GetDataObject(), false);
    if (!saved) EngineEventHandler("SavingSavegameFailed", slot.GetFileName().ToUtf8());
    return saved;
}

// The bookmark is declared outside the branch because slot points into it until the load is over.
// A selected slot belongs to the menu, and no slot at all returns false.
bool TGameControl::LoadGame(int32_t number) {
    std::unique_ptr<TMSavegame> bookmark;
    TMSavegame* slot = nullptr;
    if (number >= 0) {
        bookmark = MakeBookmark(number, m_game.get());
        bookmark->Load();
        slot = bookmark.get();
    } else if (number == kSlotSelected) {
        THScene* menu = ActiveSavegameMenu();
        slot = menu ? menu->GetSelectedSavegame(false) : nullptr;
    }
    if (slot == nullptr) return false;
    // RestoreRunningState lowers the flag itself before it requests the scene; the reset after the
    // call covers the loads that fail earlier.
    m_rebuilding = true;
    const bool loaded = LoadSavegame(*slot);
    m_rebuilding = false;
    return loaded;
}

bool TGameControl::LoadSavegame(TMSavegame& slot) {
    const wxString path = slot.GetFileName();
    const std::string payload = path.ToUtf8();
    const wxString current = SafeGameFileName(m_gamePath);
    const wxString saved = slot.GetSavedGameFile();
    if (!RegisterComposedFile(path, GetSavegamePassword())) {
        EngineEventHandler("LoadingSavegameFailed", payload);
        return false;
    }
    // A failed switch ends the load before any of the savegame is read.
    if (saved.HasText() && ComposedFilesActive() && saved != current && !SwitchGame(saved, false)) {
        EngineEventHandler("LoadingSavegameFailed", payload);
        return false;
    }
    // The leading :: picks the free function that reads the file; a plain name would find this
    // method instead.
    if (!::LoadSavegame(m_game.get(), path, GetSavegamePassword())) {
        EngineEventHandler("LoadingSavegameFailed", payload);
        return false;
    }
    // The success event comes after the restore, which has read the event handlers back by then.
    RestoreRunningState();
    EngineEventHandler("LoadingSavegameSuccess", payload);
    ApplyConfigPresets();
    return true;
}

// A bookmark is tested through a temporary object. Slot -2 uses the last raw mouse position, and
// an unknown negative number gives false.
bool TGameControl::SavegameExists(int32_t number) {
    if (number >= 0) return MakeBookmark(number, m_game.get())->Exists();
    THScene* menu = ActiveSavegameMenu();
    switch (number) {
    case kSlotSelected: {
        TMSavegame* slot = menu ? menu->GetSelectedSavegame(false) : nullptr;
        return slot != nullptr && slot->Exists();
    }
    case kSlotUnderMouse: {
        TMSavegame* slot = menu ? menu->GetSavegameAt(m_rawMousePosition) : nullptr;
        return slot != nullptr && slot->Exists();
    }
    case kSlotAny:
        return HasSavegameFiles();
    default:
        return false;
    }
}

void TGameControl::DeleteSavegame(int32_t number) {
    if (number >= 0) {
        MakeBookmark(number, m_game.get())->Delete();
        return;
    }
    if (number != kSlotSelected) return;
    THScene* menu = ActiveSavegameMenu();
    TMSavegame* slot = menu ? menu->GetSelectedSavegame(false) : nullptr;
    // The menu entry goes only when the deletion succeeded. A slot that is not null implies a
    // menu, so menu needs no test of its own.
    if (slot != nullptr && slot->Delete()) menu->RemoveSelectedSavegame();
}

void TGameControl::PrepareSaveState() {
    TTesObjRef game = m_game->GetGameObject();
    const TTesObjRef characterScene =
        m_currentCharacter ? m_currentCharacter->GetDataObject().GetLink(xn::CharacterScene) : TTesObjRef();
    // The name is built from the current character's scene, not the active one, which may be the
    // menu the player saves from. Without a character the scene is an empty reference.
    game.SetStringWx(xn::GameSaveGameName, BuildSavegameName(characterScene), kSetAlways);
    // The game file a load switches back to (only games of composed files).
    if (ComposedFilesActive()) game.SetStringWx(xn::GameComposedFile, m_gamePath, kSetQuiet);
    TTesObjRef scene;
    wxPoint scroll;
    m_sceneControl->GetSaveState(scene, scroll);
    game.SetLink(xn::GameCurrentScene, scene, false);
    game.SetPoint(xn::GameScrollPosition, scroll, kSetQuiet);
    // A menu hides the dialog of the scene behind it; the savegame keeps it.
    TTesObjRef dialog = m_dialogDisplay->GetDialog();
    if (dialog.IsEmpty() && ActiveSavegameMenu() != nullptr) dialog = game.GetLink(xn::GameHiddenDialog);
    game.SetLink(xn::GameDialog, dialog, false);
    // All three holders of texts store their elapsed time; a new holder would have to be added
    // here and in RestoreSavedTexts.
    if (m_speechText) m_speechText->SaveElapsed();
    for (const std::unique_ptr<THText>& text : m_texts) text->SaveElapsed();
    for (const std::unique_ptr<THText>& text : m_backgroundTexts) text->SaveElapsed();
    PrepareActionsForSave();
    PrepareAnimationsForSave();
    for (const std::unique_ptr<THCharacter>& character : m_characters) character->StorePosition();
    WriteEventHandlers();
    SaveLuaGlobals(*m_game);
}

// Sorts each saved text into its holder: one with an owner goes to the background texts, the one
// linked as GameCurrentText becomes the spoken line, the rest go to m_texts. Active objects
// without a saved text are skipped.
void TGameControl::RestoreSavedTexts() {
    const TTesObjRef currentText = m_game->GetGameObject().GetLink(xn::GameCurrentText);
    TObjectVector activeTexts;
    m_game->GetObjects(eActiveTexts, activeTexts, false);
    for (const TTesObjRef& active : activeTexts) {
        const TTesObjRef text = active.GetLink(xn::TextSavedObject);
        if (text.IsEmpty()) continue;
        auto restored = std::make_unique<THText>(active, text);
        const TTesObjRef owner = active.GetLink(xn::TextOwner);
        restored->RestoreFromData(nullptr);
        if (!owner.IsEmpty()) {
            // The raw pointer is taken before the move, which leaves restored null. The list owns
            // the text from then on.
            THText* placed = restored.get();
            m_backgroundTexts.push_back(std::move(restored));
            const int32_t entity = GetEntityOfObject(owner);
            // An owner without an entity has a negative number here; its text stays in the list
            // unattached.
            if (entity >= 0) AttachTextToEntity(entity, placed);
        } else if (active == currentText) {
            SetSpeechText(std::move(restored));
        } else {
            m_texts.push_back(std::move(restored));
        }
    }
}

void TGameControl::RestoreRunningState() {
    TTesObjRef game = m_game->GetGameObject();
    // The speed is stored in thousandths: 1500 becomes 1.5.
    m_scrollSpeed = float(game.GetInt(xn::GameScrollSpeed)) / 1000.0f;
    StopAllTexts();
    m_currentCharacter = FindCharacter(game.GetLink(xn::GameCurrentCharacter));
    const TTesObjRef scene = game.GetLink(xn::GameCurrentScene);
    const TTesObjRef dialog = game.GetLink(xn::GameDialog);
    if (!dialog.IsEmpty()) OpenDialog(dialog);
    RestoreSavedTexts();
    // The interfaces drop their items before the characters bring the saved
    // ones, and take their saved look once actions and animations run again.
    for (const std::unique_ptr<THInterface>& interface : m_interfaces) interface->ClearItems();
    LoadRunningActions();
    RestoreAnimations();
    for (const std::unique_ptr<THCharacter>& character : m_characters) character->Restore();
    for (const std::unique_ptr<THInterface>& interface : m_interfaces) interface->ApplyState();
    RestoreSavedObject(m_objectUnderCursor, GetEntityOfObject(game.GetLink(xn::GameSavedObject)));
    SyncInterfaces();
    // The loaded items replace the shown ones without a field notice.
    if (m_currentCharacter != nullptr) ShowCharacterItems(*m_currentCharacter);
    ReadEventHandlers();
    RestoreLuaGlobals(*m_game);
    // Lowered before the scene is requested, so the change and all that follows run outside the
    // rebuilding state.
    m_rebuilding = false;
    // The saved scroll is handed over before the request, so it is already waiting when the change
    // runs.
    m_sceneControl->SetPendingScroll(game.GetPoint(xn::GameScrollPosition));
    if (!scene.IsEmpty()) m_sceneControl->RequestSceneChange(scene, true, true);
    // A requested scroll that was running goes on; the mouse at an edge
    // must not take the view from it.
    if (RSceneScroll* scroll = ActiveSceneScroll())
        scroll->edgeScrolling =
            !game.GetBool(xn::GameScrollTo) && GetActiveScene()->GetDataObject().GetBool(xn::SceneScrollOnEdges);
    m_scrollCharacter = FindCharacterOrNull(game.GetLink(xn::GameScrollCharacter));
    const TTesObjRef language = game.GetLink(xn::GameStandardLanguage);
    // Cleared silently and set again with notification, so the loaded language arrives as a change
    // from empty, although the value is the same as before.
    game.ClearLink(xn::GameStandardLanguage, false);
    game.SetLink(xn::GameStandardLanguage, language, true);
    if (m_rawMousePosition != wxPoint(-1, -1)) UpdateHover(m_rawMousePosition);
}

// The number is remembered even when it is out of range. The check precedes the narrowing cast:
// 2147483648 is refused instead of turning into another slot's number.
bool TGameControl::LoadStartSavegame(int64_t number) {
    m_startSavegame = number;
    if (number < 0 || number > INT32_MAX) return false;
    TMSavegame slot(false, static_cast<int32_t>(number), 0, 0, m_game.get());
    slot.Load();
    m_rebuilding = true;
    const bool loaded = LoadSavegame(slot);
    m_rebuilding = false;
    return loaded;
}
