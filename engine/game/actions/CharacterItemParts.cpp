// The built-in parts that switch the current character, dress it, hide it,
// show the scene it stands on, and move items between characters, into the
// player's hand and out of it.

#include "data/schema/GameTables.h"
#include "data/schema/TSCharacter.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/CharacterLinks.h"
#include "game/scenes/CommandExecution.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSceneChanges.h"

namespace {

// A skipped cutscene leaves the switch to its end: the character becomes
// current there, on its scene.
void ChangeCharacter(TPartContext& c) {
    TRunningInstances* instances = GetRunningInstances();
    if (instances == nullptr) return;
    const TTesObjRef character = c.Link(xn::ActionPartLink);
    if (c.skip) {
        if (c.record == nullptr) return;
        c.record->Character = character;
        const THCharacter* running = instances->GetCharacter(character);
        c.record->Scene = running != nullptr ? running->GetLink(xn::CharacterScene) : TTesObjRef();
        return;
    }
    if (!instances->CanSkipText()) return;
    instances->SetCurrentCharacter(character, c.Int(xn::ActionPartInt) != 0, TTesObjRef());
}

void ChangeOutfit(TPartContext& c) {
    const TTesObjRef outfit = c.Link(xn::ActionPartLink);
    if (outfit.IsEmpty()) return;
    outfit.GetParent().SetLink(xn::CharacterCurrentOutfit, outfit, true);
}

// The scene change of ShowScene to the character's scene; unlike ShowScene
// it leaves the action's running in a menu alone.
void ShowCharacter(TPartContext& c) {
    TSceneChanges* changes = GetSceneChanges();
    if (changes == nullptr) return;
    TSceneChanges& scenes = *changes;
    if (c.Started()) {
        if (scenes.IsChangeInProgress())
            c.wait = true;
        else
            c.SetStarted(false);
        return;
    }
    const THCharacter* character = LinkedCharacter(c, xn::ActionPartLink);
    const TTesObjRef scene = character != nullptr ? character->GetLink(xn::CharacterScene) : TTesObjRef();
    if (c.skip) {
        if (c.record != nullptr) c.record->Scene = scene;
        return;
    }
    scenes.RequestSceneChange(scene, c.Int(xn::ActionPartInt) != 0, false);
    if (!scenes.IsChangeInProgress()) return;
    c.SetStarted(true);
    c.wait = true;
}

// The item in hand goes first, whoever held it.
void RemoveAllItemsFromCharacter(TPartContext& c) {
    if (GetGameState() != nullptr) ResetUsedItem(false);
    TTesObjRef character = c.Link(xn::ActionPartLink);
    if (character.IsEmpty()) character = c.game.GetLink(xn::GameCurrentCharacter);
    character.SetLinks(xn::CharacterItems, TObjectVector(), true);
}

// To itself: the receiver takes what it has, then the giver (the same
// character) is emptied.
void GiveAllItemsToCharacter(TPartContext& c) {
    THCharacter* giver = LinkedCharacter(c, xn::ActionPartLink);
    const THCharacter* receiver = LinkedCharacter(c, xn::ActionPartAltLink);
    if (giver == nullptr || receiver == nullptr) return;
    giver->GiveAllItems(receiver->GetDataObject());
}

// 1 hides; any other value shows.
void HideCharacter(TPartContext& c) {
    CharacterOrCurrent(c, xn::ActionPartLink)
        .SetBool(xn::CharacterActive, c.Int(xn::ActionPartInt) != 1, kSetChanged);
}

void SetPickupItem(TPartContext& c) {
    TGameState* state = GetGameState();
    if (state == nullptr) return;
    SetUsedItem(state->GetObjectUnderCursor(), c.Link(xn::ActionPartLink), c.Int(xn::ActionPartInt) == 1);
}

// Int 0 adds (once; AltInt scrolls the item into view); any other Int takes
// the item away, first out of the player's hand when it is there, even from
// a character that does not hold it.
void AddRemoveItem(TPartContext& c) {
    const TTesObjRef item = c.Link(xn::ActionPartLink);
    TTesObjRef character = c.Link(xn::ActionPartAltLink);
    if (character.IsEmpty()) character = c.game.GetLink(xn::GameCurrentCharacter);
    if (c.Int(xn::ActionPartInt) == 0) {
        if (!character.IsEmpty()) TSCharacter(character).AddItem(item, c.Int(xn::ActionPartAltInt) != 0);
        return;
    }
    DropUsedItemIf(item);
    if (!character.IsEmpty()) TSCharacter(character).RemoveItem(item);
}

} // namespace

void AddCharacterItemParts(TPartTable& table) {
    using namespace linkkind;
    SetCase(table, ac::ChangeCharacter, ChangeCharacter, L"Change character", {&kCharacter});
    SetCase(table, ac::ChangeOutfit, ChangeOutfit, L"Change outfit", {&kOutfit});
    SetCase(table, ac::ShowCharacter, ShowCharacter, L"Show character", {&kCharacter});
    SetCase(table, ac::RemoveAllItemsFromCharacter, RemoveAllItemsFromCharacter,
            L"Remove all items from character", {&kCharacter});
    SetCase(table, ac::GiveAllItemsToCharacter, GiveAllItemsToCharacter, L"Give all items to character",
            {&kCharacter}, {&kCharacter});
    SetCase(table, ac::HideCharacter, HideCharacter, L"Hide character", {&kCharacter});
    SetCase(table, ac::SetPickupItem, SetPickupItem, L"Set pickup item", {&kItem});
    SetCase(table, ac::AddRemoveItem, AddRemoveItem, L"Add or remove item", {&kItem}, {&kCharacter});
}
