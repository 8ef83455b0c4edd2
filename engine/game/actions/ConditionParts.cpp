// The built-in parts over conditions, characters and texts (set and test a
// condition, a character's direction, items and outfit, compare two texts),
// the two parts that wait for a value or a condition to change, and the part
// that animates a value.

#include "data/schema/TSCharacter.h"
#include "data/schema/TSCondition.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/objects/TGCharacter.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"

#include <cstring>

namespace {

// The data object of a character's running instance; an empty or unknown
// character gives the current one's. Empty without an instance.
TTesObjRef InstanceObject(const TTesObjRef& character) {
    TRunningInstances* instances = GetRunningInstances();
    THCharacter* instance = instances ? instances->GetCharacter(character) : nullptr;
    return instance ? instance->GetDataObject() : TTesObjRef();
}

void SetCondition(TPartContext& c) {
    TSCondition condition(c.Link(xn::ActionPartLink));
    const int32_t mode = c.Int(xn::ActionPartInt);
    // Mode 0 sets true, mode 2 inverts the stored value and any other mode sets false: with true
    // stored, mode 2 writes false. The inversion reads the stored field, not the result of
    // Evaluate().
    condition.SetValue(mode == 0 || (mode == 2 && !condition.GetBool(xn::ConditionValue)));
}

void IfCondition(TPartContext& c) {
    // Int 0 asks for a condition that holds, any other Int for one that does not.
    const bool expected = c.Int(xn::ActionPartInt) == 0;
    Branch(c, TSCondition(c.Link(xn::ActionPartLink)).Evaluate() == expected);
}

// Plain integers: there is no wrap-around at 360 degrees.
void IfCharacterIsAlignedTo(TPartContext& c) {
    TTesObjRef character = c.Link(xn::ActionPartLink);
    if (character.IsEmpty()) character = c.game.GetLink(xn::GameCurrentCharacter);
    // Held in 64 bits so that adding or subtracting the width cannot overflow.
    const int64_t d = character.GetInt(xn::CharacterDirection);
    const int64_t direction = c.Int(xn::ActionPartInt);
    const int64_t width = c.Int(xn::ActionPartAltInt2);
    // Case 0 accepts the width on both sides, case 1 only upwards. With direction 90 and width 20,
    // case 0 takes 70 to 110 and case 1 takes 90 to 110. With direction 350 the upper bound is
    // 370, so a character facing 5 does not match.
    switch (c.Int(xn::ActionPartAltInt)) {
    case 0:
        Branch(c, direction - width <= d && d <= direction + width);
        return;
    case 1:
        Branch(c, direction <= d && d <= direction + width);
        return;
    default:
        return;
    }
}

void IfCharacterHasItem(TPartContext& c) {
    const TTesObjRef character = InstanceObject(c.Link(xn::ActionPartLink));
    // Without a running character the answer is false, and the items are not asked for.
    Branch(c, !character.IsEmpty() && TSCharacter(character).HasItem(c.Link(xn::ActionPartAltLink)));
}

// Byte for byte: letter case counts, and an empty text equals an empty text
// however it is stored.
void IfStringEq(TPartContext& c) {
    const TTesObjRef value = c.Link(xn::ActionPartLink);
    const TTesObjRef other = c.Link(xn::ActionPartAltLink);
    // The second text is the linked value's string, or the text stored in the part itself when
    // AltLink is empty.
    const TUtf8String& text = value.GetString(xn::ValueString);
    const TUtf8String& second =
        other.IsEmpty() ? c.Part().GetString(xn::ActionPartString) : other.GetString(xn::ValueString);
    Branch(c, std::strcmp(text.c_str(), second.c_str()) == 0);
}

void IfCharacterIsCurrentOutfit(TPartContext& c) {
    TTesObjRef character = c.Link(xn::ActionPartLink);
    // Only an empty link is turned into the running current character. A filled link is read as it
    // stands, so a character that is not running can be tested too, unlike in IfCharacterHasItem.
    if (character.IsEmpty()) character = InstanceObject(character);
    Branch(c, SameObject(character.GetLink(xn::CharacterCurrentOutfit), c.Link(xn::ActionPartAltLink)));
}

// Mode 0 waits for a change against the number kept when the part began;
// modes 1 to 6 wait until the relation =, !=, <=, <, >=, > holds.
void WaitonValueChanged(TPartContext& c) {
    const int32_t mode = c.Int(xn::ActionPartInt);
    const int32_t a = ValueNumber(c.LinkedObject(xn::ActionPartLink));
    TTesObjRef& active = c.Active();
    // The number is kept on the active action, so it outlives this pass. If the value is 5 at the
    // start, 5 is saved and the test below waits; once a pass reads 7, the wait ends and the mark
    // is cleared.
    if (!c.Started() && mode == 0) {
        active.SetInt(xn::ActionSavedValue, a, kSetChanged);
        c.SetStarted(true);
    }
    // Comes after the saving step, so a mark set in this very pass is cleared as well.
    if (c.skip) {
        c.SetStarted(false);
        return;
    }
    if (mode == 0) {
        if (a == active.GetInt(xn::ActionSavedValue)) {
            c.wait = true;
            return;
        }
        c.SetStarted(false);
        return;
    }
    // Compare counts its relations from 0 while mode 0 is taken here by the change test, hence the
    // shift: mode 1 becomes relation 0, which is =. These modes set no mark, and both operands are
    // read again in each pass. Other modes do not wait.
    if (mode >= 1 && mode <= 6) c.wait = !Compare(mode - 1, a, SecondOperand(c));
}

void WaitonConditionChanged(TPartContext& c) {
    const int32_t mode = c.Int(xn::ActionPartInt);
    const TSCondition condition(c.Link(xn::ActionPartLink));
    TTesObjRef& active = c.Active();
    if (!c.Started() && mode == 0) {
        // The result is stored as 1 or 0 in the same field that WaitonValueChanged uses, so an
        // action holds one saved state at a time.
        active.SetInt(xn::ActionSavedValue, condition.Evaluate() ? 1 : 0, kSetChanged);
        c.SetStarted(true);
    }
    if (c.skip) {
        c.SetStarted(false);
        return;
    }
    switch (mode) {
    case 0:
        if ((condition.Evaluate() ? 1 : 0) == active.GetInt(xn::ActionSavedValue)) {
            c.wait = true;
            return;
        }
        c.SetStarted(false);
        return;
    case 1:
        // Mode 1 waits for the condition to hold, mode 2 below for it to stop holding. Both end at
        // once when that is already so.
        c.wait = !condition.Evaluate();
        return;
    case 2:
        c.wait = condition.Evaluate();
        return;
    default:
        return;
    }
}

void TweenValue(TPartContext& c) {
    const TTesObjRef value = c.Link(xn::ActionPartLink);
    TGameState* state = GetGameState();
    if (value.IsEmpty() || !state) return;
    const TTesObjRef target = c.Link(xn::ActionPartAltLink);
    // The end number is read once, here; a later change of the linked target value does not
    // redirect the tween.
    const double to = target.IsEmpty() ? c.Int(xn::ActionPartInt) : target.GetFloat(xn::ValueFloat);
    ObjectTween tween;
    tween.first.Init(EaseLinearIn, false, false, value.GetFloat(xn::ValueFloat), to,
                     c.Int(xn::ActionPartAltInt));
    // A tween has two channels, and a number needs just the first; the second stays at 0.
    tween.second.Init(EaseLinearIn, false, false, 0, 0, 1);
    tween.object = value;
    tween.fieldId = xn::ValueFloat;
    // No wait is set, so the action goes on while the value is being animated.
    state->AddObjectTween(tween);
}

} // namespace

void AddConditionParts(TPartTable& table) {
    using namespace linkkind;
    SetCase(table, ac::SetCondition, SetCondition, L"Set condition", {&kCondition});
    SetCase(table, ac::IfCondition, IfCondition, L"If condition", {&kCondition});
    SetCase(table, ac::IfCharacterIsAlignedTo, IfCharacterIsAlignedTo, L"If character is aligned to",
            {&kCharacter});
    SetCase(table, ac::IfCharacterHasItem, IfCharacterHasItem, L"If character has item", {&kCharacter},
            {&kItem});
    SetCase(table, ac::WaitonValueChanged, WaitonValueChanged, L"Wait on value changed", {&kValue},
            {&kValue});
    SetCase(table, ac::WaitonConditionChanged, WaitonConditionChanged, L"Wait on condition changed",
            {&kCondition});
    SetCase(table, ac::TweenValue, TweenValue, L"Tween value", {&kValue}, {&kValue});
    SetCase(table, ac::IfStringEq, IfStringEq, L"If string equals", {&kValue}, {&kValue});
    SetCase(table, ac::IfCharacterIsCurrentOutfit, IfCharacterIsCurrentOutfit,
            L"If character is current outfit", {&kCharacter}, {&kOutfit});
}
