/*
 * Carries out what scripts ask of a data object as a whole: tweening fields, duplicating, creating
 * and removing objects, running actions and animations, evaluating curves and driving the
 * dialog-option display. Calls on an object first turn the script's wrapper into a store handle,
 * then work through the store or through function pointers kept in function-local statics. The Set
 * functions fill those pointers, and until then the calls behind them do nothing or give zero or
 * null. Objects made here are marked, and TesObjRemove demands that mark before it deletes
 * anything.
 */
#include "orlin/runtime/TesObjServices.h"

#include "animation/curves/TCurve.h"
#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/VectorNatives.h"
#include "platform/Log.h"
#include "tween/TTween.h"

#include <string>

namespace {

// A function-local static exists from its first use on, so the hook can be set or read whatever
// the order in which other files' statics are initialised.
TObjectTweenHook& TweenHook() {
    static TObjectTweenHook hook = nullptr;
    return hook;
}

TTesObjRef HandleOf(void* wrapper) { return TTesObjRef(TesObjObject(wrapper)); }

TUtf8String Utf8Of(const std::string* text) {
    if (text == nullptr) return TUtf8String();
    return TUtf8String::FromRange(text->data(), text->data() + text->size());
}

// Scripts give seconds and the tween takes milliseconds: a duration of 0.25 becomes 250.
TTween Eased(int32_t ease, double from, double to, float duration) {
    TTween tween;
    tween.Init(EaseByIndex(ease), false, false, from, to, double(duration) * 1000.0);
    return tween;
}

// The hook takes two tweens in every case, so fields with a single value pass this one, from 0 to
// 0 over no time, as the second.
TTween Idle() {
    TTween tween;
    tween.Init(EaseLinearIn, false, false, 0, 0, 0);
    return tween;
}

// The callers have read the field's start value before this check runs, so that read happens even
// when no tween starts.
void StartTween(void* self, int32_t field, const TTween& first, const TTween& second) {
    const TTesObjRef object = HandleOf(self);
    if (TweenHook() == nullptr || object.IsEmpty()) return;
    TweenHook()(first, second, object, field);
}

// Every object the object owns, through all levels, breadth first.
TObjectVector OwnedTree(const TTesObjRef& object) {
    TObjectVector owned;
    object.GetOwnedObjects(owned);
    // The vector is result and work queue at once: the children of entry i go in behind the
    // others, and size() is read anew on each turn so that they get theirs. For an object owning A
    // and B, where A owns C, the list grows from A, B to A, B, C.
    for (size_t i = 0; i < owned.size(); ++i) {
        // Held by value, because the next call grows the same vector and a reallocation would
        // leave a reference to owned[i] dangling.
        const TTesObjRef next = owned[i];
        next.GetOwnedObjects(owned);
    }
    return owned;
}

// What the object owns first, depth first, then the object.
void RemoveTree(const TTesObjRef& object) {
    TObjectVector owned;
    // The children are gathered before the first removal, so the loop walks a list of its own
    // while the object's links change.
    object.GetOwnedObjects(owned);
    for (const TTesObjRef& child : owned) RemoveTree(child);
    // Remove uses up one reference: this call's own.
    if (TTessarlineObject* raw = object.GetAddRef()) raw->Remove(true, true);
}

} // namespace

// Passing null switches tweening off again, since StartTween tests the pointer on every call.
void SetObjectTweenHook(TObjectTweenHook hook) { TweenHook() = hook; }

void TesObjToPoint(void* self, int32_t field, const ScriptPoint* value, float duration, int32_t ease) {
    // One read of the field supplies both start coordinates, and both tweens share easing and
    // duration, so x and y move in step.
    const wxPoint from = HandleOf(self).GetPoint(field);
    StartTween(self, field, Eased(ease, from.x, value->x, duration), Eased(ease, from.y, value->y, duration));
}

void TesObjToInt(void* self, int32_t field, int32_t value, float duration, int32_t ease) {
    StartTween(self, field, Eased(ease, HandleOf(self).GetInt(field), value, duration), Idle());
}

void TesObjToFloat(void* self, int32_t field, float value, float duration, int32_t ease) {
    StartTween(self, field, Eased(ease, HandleOf(self).GetFloat(field), value, duration), Idle());
}

// The order of steps matters: list the owned objects, copy the object, copy what it owns, and only
// then remap the links between the copies.
void* TesObjDuplicate(void* self, const std::string* name) {
    const TTesObjRef object = HandleOf(self);
    TTessarline* root = object.GetRoot();
    if (root == nullptr || object.IsEmpty()) return TesObjWrap(TTesObjRef());
    // It owns the whole game, and a game has one game object.
    if (object->GetTableIndex() == -1) {
        RuntimeFailLater("can't duplicate the game object: a game has only one");
        return nullptr;
    }
    // Listed before the first copy exists, so the list holds originals only.
    const TObjectVector owned = OwnedTree(object);
    root->RefreshTables();
    TTesObjRef copy = root->DuplicateObject(object, object.GetParent().GetRef(), object.GetParentField());
    // When the object itself can't be copied, the call ends before any child is duplicated, so no
    // ownerless copies are left behind.
    if (copy.IsEmpty()) return TesObjWrap(copy);
    copy.SetMarked(true);
    // The children go without a parent of their own: the copies' links,
    // remapped below, own them.
    for (const TTesObjRef& child : owned) root->DuplicateObject(child, TObjectId(), -1).SetMarked(true);
    // Has to follow the last copy, since a link can lead to a copy only once that copy exists.
    root->RemapDuplicatedLinks(false);
    if (name != nullptr && !name->empty()) copy.SetName(Utf8Of(name));
    return TesObjWrap(copy);
}

void* TesObjCreate(void* self, int32_t field, const std::string* name) {
    const TTesObjRef object = HandleOf(self);
    // Each lookup leans on the one before: no object gives no schema, and no schema gives no field
    // definition, so the test of def below covers all three.
    const TTypeGroup* schema = object.Get() != nullptr ? object->GetSchema() : nullptr;
    const TFieldDef* def = schema != nullptr ? schema->HasField(field) : nullptr;
    if (def == nullptr || def->GetIndex() == -2 || object.GetRoot() == nullptr) {
        RuntimeFailLater("don't know which table the field " + std::to_string(field) + " has");
        return nullptr;
    }
    // The table comes from the field's definition and not from the object, whose own table may be
    // a different one.
    TTesObjRef created = object.GetRoot()->CreateObject(def->GetIndex(), object, def->GetFieldId(), true);
    if (created.IsEmpty()) return TesObjWrap(created);
    if (name != nullptr && !name->empty()) created.SetName(Utf8Of(name));
    // Without the mark TesObjRemove would refuse to delete the object later.
    created.SetMarked(true);
    return TesObjWrap(created);
}

void TesObjRemove(void* self) {
    const TTesObjRef object = HandleOf(self);
    // Only the object named by the script is tested for the mark. What it owns goes with it,
    // whatever marks those objects carry.
    if (object.IsEmpty() || !object->IsMarked()) {
        if (GetLogLevel() >= 0) Log(0, L"can't remove an object which is not temporary");
        return;
    }
    RemoveTree(object);
}

namespace {

TRunningObjectHooks& RunningHooks() {
    static TRunningObjectHooks hooks;
    return hooks;
}

} // namespace

// The whole set is replaced, so a pointer left null in the new set turns its call off even if the
// earlier set had one.
void SetRunningObjectHooks(const TRunningObjectHooks& hooks) { RunningHooks() = hooks; }

void ActionStart(void* self) {
    const TTesObjRef action = HandleOf(self);
    // Empty handles are dropped here and in the calls below, so a running-object hook is handed
    // only handles that hold an object.
    if (RunningHooks().startAction != nullptr && !action.IsEmpty()) RunningHooks().startAction(action);
}

void ActionStop(void* self) {
    const TTesObjRef action = HandleOf(self);
    if (RunningHooks().stopAction != nullptr && !action.IsEmpty()) RunningHooks().stopAction(action);
}

uint8_t ActionIsRunning(void* self) {
    const TTesObjRef action = HandleOf(self);
    return RunningHooks().isActionRunning != nullptr && !action.IsEmpty() && RunningHooks().isActionRunning(action)
               ? 1 : 0;
}

void* ActionGetActiveAction(void* self) {
    const TTesObjRef action = HandleOf(self);
    // Starts empty and stays so when no hook fills it. The script then gets null and not a wrapper
    // around an empty object, as TesObjDuplicate would give.
    TTesObjRef active;
    if (RunningHooks().activeAction != nullptr && !action.IsEmpty()) RunningHooks().activeAction(action, active);
    return active.IsEmpty() ? nullptr : TesObjWrap(active);
}

void AnimationStart(void* self) { AnimationStartReversed(self, 0); }

void AnimationStartReversed(void* self, uint8_t reversed) {
    const TTesObjRef animation = HandleOf(self);
    if (RunningHooks().playAnimation != nullptr && !animation.IsEmpty())
        RunningHooks().playAnimation(animation, reversed != 0);
}

void AnimationStop(void* self) {
    const TTesObjRef animation = HandleOf(self);
    if (RunningHooks().stopAnimation != nullptr && !animation.IsEmpty()) RunningHooks().stopAnimation(animation);
}

namespace {

// The table index decides: a wrapper around an object of another table counts as holding no curve.
// GetCurve is called only after this test.
bool HoldsCurve(void* self) {
    const TTesObjRef curve = HandleOf(self);
    return !curve.IsEmpty() && curve.GetRef().tableIndex == eCurves;
}

} // namespace

// The result is zeroed before the test, so the early return still leaves a defined value in the
// caller's storage.
void CurveGetAt(ScriptPoint* result, void* self, double t) {
    *result = ScriptPoint{0, 0};
    if (!HoldsCurve(self)) return;
    const wxPoint at = GetCurve(HandleOf(self)).PositionAt(static_cast<float>(t));
    *result = ScriptPoint{at.x, at.y};
}

float CurveGetDirection(void* self, double t) {
    return HoldsCurve(self) ? GetCurve(HandleOf(self)).DirectionAt(static_cast<float>(t)) : 0.0f;
}

void CurveGetDerivate(ScriptVec2* result, void* self, double t) {
    *result = ScriptVec2{{0.0f, 0.0f}};
    if (!HoldsCurve(self)) return;
    const CurvePoint derivative = GetCurve(HandleOf(self)).DerivativeAt(static_cast<float>(t));
    *result = ScriptVec2{{derivative.x, derivative.y}};
}

namespace {

TDialogDisplayHooks& DialogHooks() {
    static TDialogDisplayHooks hooks;
    return hooks;
}

} // namespace

void SetDialogDisplayHooks(const TDialogDisplayHooks& hooks) { DialogHooks() = hooks; }

int32_t DialogGetCurrentOption(void*) {
    return DialogHooks().activeOption != nullptr ? DialogHooks().activeOption() : 0;
}

void DialogSetCurrentOption(void*, int32_t option) {
    if (DialogHooks().setActiveOption != nullptr) DialogHooks().setActiveOption(option);
}

int32_t DialogGetScrollPosition(void*) {
    return DialogHooks().scrollPosition != nullptr ? DialogHooks().scrollPosition() : 0;
}

void DialogSetScrollPosition(void*, int32_t lines) {
    if (DialogHooks().setScrollPosition != nullptr) DialogHooks().setScrollPosition(lines);
}

int32_t DialogGetOptionCount(void*) {
    return DialogHooks().optionCount != nullptr ? DialogHooks().optionCount() : 0;
}

// Writing back the option just read changes no choice, but the write is what brings the option
// into view.
void DialogSelectOption(void* self) { DialogSetCurrentOption(self, DialogGetCurrentOption(self)); }
