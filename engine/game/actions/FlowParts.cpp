// The built-in parts that steer a run (Else and Endif, Goto, ExitAction,
// MakePause, QuitGame), the If parts over values, characters, the language
// the active command and the object under the cursor, and the parts that set
// numbers, save and clear the saved object and run the saved object in place
// of the one under the cursor.

#include "data/schema/GameTables.h"
#include "data/schema/TSValue.h"
#include "debug/TraceFlags.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/CommandExecution.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "platform/Log.h"
#include "text/TextLanguages.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kMillisecondsPerSecond = 1000;
constexpr int32_t kMillisecondsPerMinute = 60000;

TTesObjRef CurrentCharacterObject() {
    TRunningInstances* instances = GetRunningInstances();
    THCharacter* current = instances ? instances->GetCurrentCharacter() : nullptr;
    return current ? current->GetDataObject() : TTesObjRef();
}

void ExitAction(TPartContext& c) {
    c.action.Finished = true;
    c.wait = true;
    // The active id names this running copy of the action, the data id the action it was made
    // from.
    if ((TraceFlags() & kTraceAction) != 0 && GetLogLevel() >= 2)
        Log(2, L"Current action stopped: \"%s\" (active id: %d, data id: %d)",
            c.action.GetName().ToWx().wc_str(), c.action.GetRef().objectId, c.ActionId());
}

void QuitGame(TPartContext&) {
    if (TGameState* state = GetGameState()) state->RequestQuit();
}

void IfValue(TPartContext& c) {
    // Int goes to Compare unshifted, so 0 is the first relation here, whereas in
    // WaitonValueChanged the first relation is mode 1.
    Branch(c, Compare(c.Int(xn::ActionPartInt), ValueNumber(c.LinkedObject(xn::ActionPartLink)),
                      SecondOperand(c)));
}

void WarnValue(const TPartContext& c, const TTesObjRef& value, const wchar_t* problem) {
    if (GetLogLevel() < 1) return;
    Log(1, L"Value '%s' in 'Set value' action part of action '%s' (data id: %d) %s",
        value.GetName().ToWx().wc_str(), c.ActionName().wc_str(), c.ActionId(), problem);
}

// Sums, differences and products wrap around in 32 bits; a division that has
// no 32-bit result (by 0, or the smallest number by -1) is refused.
void SetValue(TPartContext& c) {
    TTessarlineObject* value = c.LinkedObject(xn::ActionPartLink);
    if (!value || value->IsEmpty()) {
        WarnValue(c, TTesObjRef(value), L"cannot be set because it is empty");
        return;
    }
    // The arithmetic is done in 64 bits and narrowed only when the result is stored. For
    // 2147483647 plus 1 the sum is 2147483648, which is stored as -2147483648.
    const int64_t a = value->GetInt(xn::ValueInt);
    const int64_t b = SecondOperand(c);
    int64_t result = 0;
    switch (c.Int(xn::ActionPartInt)) {
    case 0:
        result = b;
        break;
    case 1:
        result = a + b;
        break;
    case 2:
        result = a - b;
        break;
    case 3:
        result = a * b;
        break;
    case 4:
        // The smallest number divided by -1 would be 2147483648, one more than 32 bits can hold.
        // Returning here leaves the value unwritten.
        if (b == 0 || (a == std::numeric_limits<int32_t>::min() && b == -1)) {
            WarnValue(c, TTesObjRef(value), L"cannot be divided by this operand and is left as it is");
            return;
        }
        // Integer division drops the fraction towards zero: -7 divided by 2 gives -3.
        result = a / b;
        break;
    default:
        // An unknown operator leaves the value untouched and gives no warning.
        return;
    }
    value->SetInt(xn::ValueInt, static_cast<int32_t>(result), kSetChanged);
}

void Goto(TPartContext& c) {
    const int64_t step = c.Int(xn::ActionPartAltInt);
    // Int 0 makes the step relative to the current part; any other Int makes it a part number
    // counted from 1. From index 4, a relative step of -2 leads to index 2, and so does the
    // absolute number 3.
    const int64_t target =
        c.Int(xn::ActionPartInt) == 0 ? c.action.GetInt(xn::ActionActionPartIndex) + step : step - 1;
    // Raised for both outcomes, because each of them sets the position itself.
    c.noAdvance = true;
    if (target >= 0 && target < static_cast<int64_t>(c.parts.size())) {
        c.action.MoveTo(c.position, static_cast<int32_t>(target));
        // Reset so that what the field held before the jump does not carry over to the target
        // part.
        c.action.SetInt(xn::ActionContinueWaitForEndIfElse, 0, kSetChanged);
        return;
    }
    // A target outside the list ends the run of parts. With five parts, the absolute number 6
    // gives index 5 and the number 0 gives index -1; both end here, with the position one past the
    // last part.
    c.action.SetInt(xn::ActionActionPartIndex, -1, kSetChanged);
    c.position = static_cast<int32_t>(c.parts.size());
    c.wait = true;
}

void IfCharacter(TPartContext& c) {
    Branch(c, SameObject(c.Link(xn::ActionPartLink), CurrentCharacterObject()));
}

void SetRandomValue(TPartContext& c) {
    TSValue(c.Link(xn::ActionPartLink)).SetRandom(c.Int(xn::ActionPartInt), c.Int(xn::ActionPartAltInt));
}

void IfCharacterOnScene(TPartContext& c) {
    TRunningInstances* instances = GetRunningInstances();
    TGameState* state = GetGameState();
    THCharacter* character = instances ? instances->GetCharacter(c.Link(xn::ActionPartLink)) : nullptr;
    // GetCharacter falls back to the current character for an empty or unknown link, so this is
    // reached only without a game control or without any character.
    if (!character) {
        Branch(c, false);
        return;
    }
    TTesObjRef scene = c.Link(xn::ActionPartAltLink);
    if (scene.IsEmpty() && state->GetActiveScene()) scene = state->GetActiveScene()->GetDataObject();
    Branch(c, SameObject(character->GetDataObject().GetLink(xn::CharacterScene), scene));
}

void IfLanguage(TPartContext& c) {
    // Languages are compared by object id alone; the table of the link is not looked at.
    Branch(c, c.Link(xn::ActionPartLink).GetRef().objectId == GetCurrentLanguage());
}

void IfCommand(TPartContext& c) {
    Branch(c, SameObject(c.Link(xn::ActionPartLink), c.game.GetLink(xn::GameActiveCommand)));
}

void ClearSavedobject(TPartContext& c) {
    TTesObjRef game = c.game;
    game.ClearLink(xn::GameSavedObject, true);
}

void SaveObject(TPartContext&) {
    if (TGameState* state = GetGameState()) SaveObjectUnderCursor(state->GetObjectUnderCursor());
}

// Modes past the last count as true.
bool IsCurrentObjectOfKind(const TTesObjRef& object, int32_t mode) {
    // -1 stands for no object, which lets modes 0 and 1 ask for any object and for none.
    const int32_t table = object.IsEmpty() ? -1 : object.GetRef().tableIndex;
    switch (mode) {
    case 0:
        return table != -1;
    case 1:
        return table == -1;
    case 2:
        // Items and other scene objects share one table, and ObjectIsItem tells them apart. The
        // table is tested first, so the field is read only from a row that belongs to that table.
        return table == eObjects && !object.GetBool(xn::ObjectIsItem);
    case 3:
        return table == eObjects && object.GetBool(xn::ObjectIsItem);
    case 4:
        return table == eCharacters;
    default:
        return true;
    }
}

void IfCurrentObject(TPartContext& c) {
    TGameState* state = GetGameState();
    // Without a game state the object counts as empty: mode 1 then answers true, modes 0 and 2 to
    // 4 false.
    const TTesObjRef object = state ? GetObjectUnderCursorData(state->GetObjectUnderCursor()) : TTesObjRef();
    Branch(c, IsCurrentObjectOfKind(object, c.Int(xn::ActionPartInt)));
}

void ExecSavedobject(TPartContext&) {
    if (TGameState* state = GetGameState()) ExecuteOnSavedObject(state->GetObjectUnderCursor());
}

// The frame in which the pause starts does not count. Durations are
// computed in 64 bits, so a long pause in minutes does not wrap; the elapsed
// time stops growing at the largest 32-bit number.
void MakePause(TPartContext& c) {
    TGAction& action = c.action;
    if (c.skip) {
        // A pause under way ends with the skip; the next pause starts afresh.
        action.SetBool(xn::ActionTimerStarted, false, kSetChanged);
        return;
    }
    // The timer mark lives on the action and tells the starting pass from the counting ones. The
    // elapsed time has to be set to 0 here, since the action still holds the count of its previous
    // pause.
    if (!action.GetBool(xn::ActionTimerStarted)) {
        action.SetBool(xn::ActionTimerStarted, true, kSetChanged);
        action.PauseElapsedMs = 0;
        c.wait = true;
        return;
    }
    action.PauseElapsedMs = static_cast<int32_t>(std::min<int64_t>(
        static_cast<int64_t>(action.PauseElapsedMs) + c.delta, std::numeric_limits<int32_t>::max()));
    const TTesObjRef value = c.Link(xn::ActionPartLink);
    // Read again in each pass, so changing the linked value during the pause makes it longer or
    // shorter.
    const int64_t amount = value.IsEmpty() ? c.Int(xn::ActionPartInt) : ValueNumber(value);
    const int32_t unit = c.Int(xn::ActionPartAltInt);
    // Any unit other than 1 and 2 counts as milliseconds. An amount of 3 gives 3000 in seconds and
    // 180000 in minutes.
    const int64_t duration = amount * (unit == 1   ? kMillisecondsPerSecond
                                       : unit == 2 ? kMillisecondsPerMinute
                                                   : 1);
    // The elapsed time must exceed the duration, not just reach it. For 100 ms at 20 ms a frame,
    // the first pass starts the timer, the next five count to 100 and still wait, and the one
    // after them reaches 120 and ends the pause. Clearing the mark lets the next pause start from
    // zero.
    if (action.PauseElapsedMs > duration) {
        action.SetBool(xn::ActionTimerStarted, false, kSetChanged);
        return;
    }
    c.wait = true;
}

// MakePause's unit of its duration, and SetValue's operators.
constexpr TPartChoice kPauseUnits[] = {{0, L"Milliseconds"}, {1, L"Seconds"}, {2, L"Minutes"}};
// The choice is stored in AltInt, where MakePause reads its unit; the numbers in the list must
// agree with the ones tested there.
constexpr TPartChoices kMakePauseChoices[] = {{xn::ActionPartAltInt, kPauseUnits}};
constexpr TPartChoices kIfValueChoices[] = {{xn::ActionPartInt, kCompareChoices}};
// The numbers are the case labels of SetValue's switch, so a new operator needs an entry here and
// a case there.
constexpr TPartChoice kSetValueOperators[] = {
    {0, L"set"}, {1, L"add"}, {2, L"sub"}, {3, L"mul"}, {4, L"div"}};
constexpr TPartChoices kSetValueChoices[] = {{xn::ActionPartInt, kSetValueOperators}};

} // namespace

void AddFlowParts(TPartTable& table) {
    using namespace linkkind;
    // Else and Endif have no behaviour of their own; they mark places in the part list for the If
    // parts.
    SetCase(table, ac::Else, DoNothing, L"Else");
    SetCase(table, ac::Endif, DoNothing, L"End if");
    SetCase(table, ac::ExitAction, ExitAction, L"Exit action");
    SetCase(table, ac::MakePause, MakePause, L"Make pause", {&kValue});
    SetChoices(table, ac::MakePause, kMakePauseChoices);
    SetCase(table, ac::QuitGame, QuitGame, L"Quit game");
    SetCase(table, ac::IfValue, IfValue, L"If value", {&kValue}, {&kValue});
    SetChoices(table, ac::IfValue, kIfValueChoices);
    SetCase(table, ac::SetValue, SetValue, L"Set value", {&kValue}, {&kValue});
    SetChoices(table, ac::SetValue, kSetValueChoices);
    SetCase(table, ac::Goto, Goto, L"Go to part");
    SetCase(table, ac::IfCharacter, IfCharacter, L"If character", {&kCharacter});
    SetCase(table, ac::SetRandomValue, SetRandomValue, L"Set random value", {&kValue});
    SetCase(table, ac::IfCharacterOnScene, IfCharacterOnScene, L"If character on scene", {&kCharacter},
            {&kScene});
    SetCase(table, ac::IfLanguage, IfLanguage, L"If language", {&kLanguage});
    SetCase(table, ac::IfCommand, IfCommand, L"If command", {&kCommand3, &kCommand6});
    SetCase(table, ac::ClearSavedobject, ClearSavedobject, L"Clear saved object");
    SetCase(table, ac::SaveObject, SaveObject, L"Save object");
    SetCase(table, ac::ExecSavedobject, ExecSavedobject, L"Execute saved object");
    SetCase(table, ac::IfCurrentObject, IfCurrentObject, L"If current object");
}
