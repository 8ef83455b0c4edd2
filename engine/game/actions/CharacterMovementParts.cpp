// The built-in parts that make characters walk, turn, follow each other,
// stop, stand at an object or at a point, and the part that waits for a
// character. They write the character's fields (CharacterDestination starts
// a walk, CharacterPosition places it, CharacterDirection turns it); the
// running character carries the movement out.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/TraceFlags.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/CharacterLinks.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/Log.h"

namespace {

// Where a scene object stands: its position moved by its offset.
wxPoint ObjectPoint(const TTesObjRef& object) {
    const wxPoint& position = object.GetPoint(xn::ObjectPosition);
    const wxPoint& offset = object.GetPoint(xn::ObjectOffset);
    return wxPoint(position.x + offset.x, position.y + offset.y);
}

// The walk of both goto forms. A skipped cutscene places the character at
// once and never waits; with the wait option the part waits while the
// character is busy, so a walk to where it stands ends in the same frame.
void WalkPart(TPartContext& c, bool waits, const wxPoint& target) {
    THCharacter* character = LinkedCharacter(c, xn::ActionPartLink);
    if (!(waits && c.Started())) {
        if (character != nullptr)
            character->SetPoint(c.skip ? xn::CharacterPosition : xn::CharacterDestination, target,
                                kSetChanged);
        if (!waits) return;
        c.SetStarted(true);
    }
    if (!c.skip && character != nullptr && character->IsBusy()) {
        c.wait = true;
        return;
    }
    c.SetStarted(false);
}

void CharacterGoto(TPartContext& c) {
    const bool waits = c.Int(xn::ActionPartInt) != 0;
    // The target is read only when the walk starts.
    WalkPart(c, waits, waits && c.Started() ? wxPoint() : ObjectPoint(c.Link(xn::ActionPartAltLink)));
}

void CharacterGotoXy(TPartContext& c) {
    WalkPart(c, c.Int(xn::ActionPartAltInt2) != 0, wxPoint(c.Int(xn::ActionPartInt), c.Int(xn::ActionPartAltInt)));
}

void WaitonCharacter(TPartContext& c) {
    if (c.skip) return;
    const THCharacter* character = LinkedCharacter(c, xn::ActionPartLink);
    if (character != nullptr && character->IsBusy()) c.wait = true;
}

// Direction -1 takes the object's own direction.
void SetCharacterToObject(TPartContext& c) {
    TGameState* state = GetGameState();
    TRunningInstances* instances = GetRunningInstances();
    if (state == nullptr || instances == nullptr || state->GetActiveScene() == nullptr) return;
    THCharacter* character = instances->GetCharacter(CharacterOrCurrent(c, xn::ActionPartLink));
    const TTesObjRef object = c.Link(xn::ActionPartAltLink);
    if (character == nullptr || object.IsEmpty()) return;
    int32_t direction = c.Int(xn::ActionPartInt);
    if (direction == -1) direction = object.GetInt(xn::ObjectDirection);
    state->GetActiveScene()->SetCharacterToObject(*character, object, direction);
}

// Only a standing or talking character is turned; the part waits while the
// running character turns.
void AlignCharacter(TPartContext& c) {
    TRunningInstances* instances = GetRunningInstances();
    THCharacter* character =
        instances != nullptr ? instances->GetCharacter(CharacterOrCurrent(c, xn::ActionPartLink)) : nullptr;
    if (character == nullptr) return;
    if (!c.Started()) {
        const int32_t state = character->GetInt(xn::CharacterState);
        if (state == kStateStanding || state == kStateTalking) {
            const TTesObjRef object = c.Link(xn::ActionPartAltLink);
            int32_t direction = c.Int(xn::ActionPartInt);
            if (!object.IsEmpty()) {
                const wxPoint from = character->GetPoint(xn::CharacterPosition), to = ObjectPoint(object);
                direction = VectorToDirection(float(to.x - from.x), float(to.y - from.y));
            }
            character->SetInt(xn::CharacterDirection, direction, kSetChanged);
        }
    }
    if (!c.skip && character->GetState() == kStateTurning) {
        c.SetStarted(true);
        c.wait = true;
        return;
    }
    c.SetStarted(false);
}

void SetCharacterspeed(TPartContext& c) {
    CharacterOrCurrent(c, xn::ActionPartLink)
        .GetLink(xn::CharacterCurrentOutfit)
        .SetInt(xn::OutfitCharacterSpeed, c.Int(xn::ActionPartInt), kSetChanged);
}

// Mode 1: the current character follows the linked one; any other mode the
// other way round. An empty link is the current character, which then
// follows itself as the game asked.
void FollowCharacter(TPartContext& c) {
    const TTesObjRef linked = CharacterOrCurrent(c, xn::ActionPartLink);
    const TTesObjRef current = CurrentCharacterObject();
    const bool currentFollows = c.Int(xn::ActionPartInt) == 1;
    TTesObjRef follower = currentFollows ? current : linked;
    const TTesObjRef followed = currentFollows ? linked : current;
    follower.SetInt(xn::CharacterFollowReachDistance, c.Int(xn::ActionPartAltInt), kSetChanged);
    follower.SetLink(xn::CharacterFollowAction, c.Link(xn::ActionPartAltLink), true);
    follower.SetLink(xn::CharacterFollowCharacter, followed, true);
}

void StopFollow(TPartContext& c) {
    if (THCharacter* character = LinkedCharacter(c, xn::ActionPartLink))
        character->ClearLink(xn::CharacterFollowCharacter, true);
}

void StopCharacter(TPartContext& c) {
    if (THCharacter* character = LinkedCharacter(c, xn::ActionPartLink)) character->StopWalking();
}

void ChangeWalkingsound(TPartContext& c) {
    CharacterOrCurrent(c, xn::ActionPartLink)
        .SetStringWx(xn::CharacterWalkingSound, c.Part().GetPathWx(xn::ActionPartPath), kSetChanged);
}

// The character of Link (the current one when empty) onto the scene of
// AltLink (the shown one when empty) at (Int, AltInt) facing AltInt2; -1
// keeps the direction.
void SetCharacterToPosition(TPartContext& c) {
    TGameState* state = GetGameState();
    if (state == nullptr || state->GetActiveScene() == nullptr) return;
    THCharacter* character = LinkedCharacter(c, xn::ActionPartLink);
    if (character == nullptr) return;
    TTesObjRef scene = c.Link(xn::ActionPartAltLink);
    if (scene.IsEmpty()) scene = state->GetActiveScene()->GetDataObject();
    state->GetActiveScene()->SetCharacterPosition(
        *character, scene, wxPoint(c.Int(xn::ActionPartInt), c.Int(xn::ActionPartAltInt)),
        c.Int(xn::ActionPartAltInt2));
}

// The way system becomes its scene's current one, and every character on
// that scene takes it (a walk under way stops); characters elsewhere keep
// theirs.
void ChangeWaysystem(TPartContext& c) {
    const TTesObjRef waySystem = c.Link(xn::ActionPartLink);
    TTesObjRef scene = waySystem.GetParent();
    if (waySystem.IsEmpty() || scene.IsEmpty()) return;
    scene.SetLink(xn::SceneCurrentWaySystem, waySystem, true);
    TRunningInstances* instances = GetRunningInstances();
    if (instances == nullptr) return;
    for (const std::unique_ptr<THCharacter>& character : instances->GetCharacters())
        if (character->GetLink(xn::CharacterScene) == scene) character->SetWaySystem(waySystem);
}

void SetCharacteranimIndex(TPartContext& c) {
    CharacterOrCurrent(c, xn::ActionPartLink)
        .SetInt(xn::CharacterAnimIndex, c.Int(xn::ActionPartInt), kSetChanged);
}

// An object in AltLink gives the place and direction; otherwise the numbers.
void ChangeCharacterInteractionPosition(TPartContext& c) {
    TTesObjRef character = CharacterOrCurrent(c, xn::ActionPartLink);
    const TTesObjRef object = c.Link(xn::ActionPartAltLink);
    if (!object.IsEmpty()) {
        character.SetPoint(xn::CharacterActionDestPosition, object.GetPoint(xn::ObjectPosition), kSetChanged);
        character.SetInt(xn::CharacterActionDestDirection, object.GetInt(xn::ObjectDirection), kSetChanged);
        return;
    }
    character.SetPoint(xn::CharacterActionDestPosition,
                       wxPoint(c.Int(xn::ActionPartInt), c.Int(xn::ActionPartAltInt)), kSetChanged);
    character.SetInt(xn::CharacterActionDestDirection, c.Int(xn::ActionPartAltInt2), kSetChanged);
}

// Characters load with the scene they stand on, so there is nothing to do;
// the trace tells the author when the part met the shown scene's character.
void PreloadUnloadCharacter(TPartContext& c) {
    if ((TraceFlags() & kTraceAction) == 0 || GetLogLevel() <= 1) return;
    TRunningInstances* instances = GetRunningInstances();
    const TTesObjRef character = c.Link(xn::ActionPartLink);
    const THCharacter* running = instances != nullptr ? instances->FindCharacterOrNull(character) : nullptr;
    const TTesObjRef shown = ActiveSceneObject();
    if (running == nullptr || shown.IsEmpty() || running->GetLink(xn::CharacterScene) != shown) return;
    Log(2,
        L"'Preload/Unload character' action part of action '%s' (data id: %d) was not executed because "
        L"character '%s' (id: %d) is on current scene.",
        c.ActionName().wc_str(), c.ActionId(), character.GetName().ToWx().wc_str(), character.GetRef().objectId);
}

} // namespace

void AddCharacterMovementParts(TPartTable& table) {
    using namespace linkkind;
    SetCase(table, ac::CharacterGoto, CharacterGoto, L"Character go to", {&kCharacter}, {&kSceneObject});
    SetCase(table, ac::CharacterGotoP, CharacterGoto, L"Character go to p", {&kCharacter}, {&kSceneObject});
    SetCase(table, ac::WaitonCharacter, WaitonCharacter, L"Wait on character", {&kCharacter});
    SetCase(table, ac::CharacterGotoXy, CharacterGotoXy, L"Character go to xy", {&kCharacter});
    SetCase(table, ac::CharacterGotoXyp, CharacterGotoXy, L"Character go to xyp", {&kCharacter});
    SetCase(table, ac::SetCharacterToObject, SetCharacterToObject, L"Set character to object", {&kCharacter},
            {&kSceneObject});
    SetCase(table, ac::AlignCharacter, AlignCharacter, L"Align character", {&kCharacter}, {&kSceneObject});
    SetCase(table, ac::SetCharacterspeed, SetCharacterspeed, L"Set character speed", {&kCharacter});
    SetCase(table, ac::FollowCharacter, FollowCharacter, L"Follow character", {&kCharacter}, {&kAction});
    SetCase(table, ac::StopFollow, StopFollow, L"Stop following", {&kCharacter});
    SetCase(table, ac::StopCharacter, StopCharacter, L"Stop character", {&kCharacter});
    SetCase(table, ac::ChangeWalkingsound, ChangeWalkingsound, L"Change walking sound", {&kCharacter});
    SetCase(table, ac::SetCharacterToPosition, SetCharacterToPosition, L"Set character to position",
            {&kCharacter}, {&kScene});
    SetCase(table, ac::ChangeWaysystem, ChangeWaysystem, L"Change way system", {&kWaySystem});
    SetCase(table, ac::SetCharacteranimIndex, SetCharacteranimIndex, L"Set character animation index",
            {&kCharacter});
    SetCase(table, ac::ChangeCharacterInteractionPosition, ChangeCharacterInteractionPosition,
            L"Change character interaction position", {&kCharacter}, {&kSceneObject});
    SetCase(table, ac::PreloadUnloadCharacter, PreloadUnloadCharacter, L"Preload or unload character",
            {&kCharacter});
}
