// The built-in parts that begin and end cutscenes, load, save, test and
// delete savegames and bookmarks, scroll a savegame menu and restart the
// game. The savegame work itself is the game control's.

#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/actions/RunningActions.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameState.h"
#include "game/services/TSavegames.h"

namespace {
constexpr int32_t kMenuSelection = -1;
constexpr int32_t kHighestBookmark = 99;

int32_t PartIndex(const TPartContext& c) {
    return c.Active().GetInt(xn::ActionActionPartIndex);
}

void SetPartIndex(const TPartContext& c, int32_t index) {
    c.Active().SetInt(xn::ActionActionPartIndex, index, kSetQuiet);
}

void BeginEndCutscene(TPartContext& c) {
    TTesObjRef game = c.game;
    const bool begin = c.Int(xn::ActionPartInt) == 0;
    game.SetBool(xn::GameHideCursor, begin, kSetChanged);
    game.SetBool(xn::GameHideInterfaces, begin, kSetChanged);
    if (begin) {
        game.SetLink(xn::GameCutsceneAction, c.Active(), true);
        return;
    }
    if (c.skip) {
        // The skipping stops here: the parts after the cutscene run
        // normally from the next frame.
        c.action.MoveTo(c.position, c.position + 1);
        c.noAdvance = true;
        if (c.position < static_cast<int32_t>(c.parts.size())) c.wait = true;
    }
    game.ClearLink(xn::GameCutsceneAction, true);
}

// Saving with goesOn: a load of this save resumes the action at the part
// after this one (or not at all when this was its last part).
void SaveKeepingPosition(TPartContext& c, TSavegames& savegames, int32_t slot, bool goesOn) {
    if (!goesOn) {
        c.action.Finished = true;
        savegames.SaveGame(slot);
        return;
    }
    const int32_t index = PartIndex(c);
    SetPartIndex(c, index + 1);
    if (index + 1 >= static_cast<int32_t>(c.parts.size())) c.action.Finished = true;
    savegames.SaveGame(slot);
    SetPartIndex(c, index);
}

void LoadSaveBookmark(TPartContext& c) {
    TSavegames* savegames = GetSavegames();
    const int32_t number = c.Int(xn::ActionPartAltInt);
    const bool inRange = number >= 0 && number <= kHighestBookmark;
    if (c.Int(xn::ActionPartInt) == 0) {
        c.wait = true;
        c.action.Finished = true;
        if (inRange && savegames != nullptr) savegames->LoadGame(number);
        return;
    }
    if (!inRange || savegames == nullptr) return;
    SaveKeepingPosition(c, *savegames, number, c.Int(xn::ActionPartAltInt2) != 0);
    c.action.Finished = false;
}

void LoadSaveGame(TPartContext& c) {
    TSavegames* savegames = GetSavegames();
    if (c.Int(xn::ActionPartInt) == 0) {
        c.wait = true;
        c.action.Finished = true;
        if (savegames != nullptr) savegames->LoadGame(kMenuSelection);
        return;
    }
    if (savegames != nullptr)
        SaveKeepingPosition(c, *savegames, kMenuSelection, c.Int(xn::ActionPartAltInt) != 0);
    // Unlike a bookmark's save, the run stays finished: it ends here.
    if (c.action.Finished) c.wait = true;
}

void DeleteSavegame(TPartContext& c) {
    TSavegames* savegames = GetSavegames();
    if (savegames == nullptr) return;
    savegames->DeleteSavegame(c.Int(xn::ActionPartInt) == 0 ? kMenuSelection : c.Int(xn::ActionPartAltInt));
}

void IfSavegameExists(TPartContext& c) {
    TSavegames* savegames = GetSavegames();
    const int32_t kind = c.Int(xn::ActionPartInt);
    if (kind < 0 || kind > 3 || savegames == nullptr) {
        Branch(c, true);
        return;
    }
    // 0 the selected savegame, 1 the one under the mouse, 2 any, 3 a bookmark.
    const int32_t slot = kind == 3 ? c.Int(xn::ActionPartAltInt) : -1 - kind;
    Branch(c, savegames->SavegameExists(slot));
}

void ScrollSavegames(TPartContext& c) {
    TGameState* state = GetGameState();
    THScene* scene = state ? state->GetActiveScene() : nullptr;
    if (scene == nullptr || !scene->IsMenu()) return;
    scene->ScrollSavegames(c.Int(xn::ActionPartInt) != 0);
}

void ResetGame(TPartContext& c) {
    c.wait = true;
    c.action.Finished = true;
    TSavegames* savegames = GetSavegames();
    TGameState* state = GetGameState();
    if (savegames == nullptr || state == nullptr) return;
    const TObjectId part = c.Part().GetRef();
    if (!savegames->RestartGame()) return;
    TTesObjRef reloaded;
    if (!state->GetGame()->FindObjectById(part, reloaded, false) || reloaded.IsEmpty()) return;
    const TTesObjRef next = reloaded.GetLink(xn::ActionPartLink);
    if (!next.IsEmpty()) StartAction(next);
}

// Int 0 loads; the editor offers 1 for a save.
constexpr TPartChoice kLoadOrSave[] = {{0, L"Load"}, {1, L"Save"}};
constexpr TPartChoices kLoadSaveGameChoices[] = {{xn::ActionPartInt, kLoadOrSave}};

} // namespace

void AddSavegameParts(TPartTable& table) {
    using namespace linkkind;
    SetCase(table, ac::DeleteSavegame, DeleteSavegame, L"Delete savegame");
    SetCase(table, ac::IfSavegameExists, IfSavegameExists, L"If savegame exists");
    SetCase(table, ac::BeginEndCutscene, BeginEndCutscene, L"Begin or end cutscene");
    SetCase(table, ac::LoadSaveBookmark, LoadSaveBookmark, L"Load or save bookmark");
    SetCase(table, ac::LoadSaveGame, LoadSaveGame, L"Load or save game");
    SetChoices(table, ac::LoadSaveGame, kLoadSaveGameChoices);
    SetCase(table, ac::ScrollSavegames, ScrollSavegames, L"Scroll savegames");
    SetCase(table, ac::ResetGame, ResetGame, L"Reset game", {&kAction});
}
