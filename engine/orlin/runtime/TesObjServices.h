#pragma once

// What scripts ask of the data object behind a wrapper beyond its fields:
// tween a field, copy it with what it owns, create a child object, and
// remove an object a script made. Copies and created objects are temporary
// (marked); only those can be removed, the game's loaded data stays.

#include <cstdint>
#include <string>

class TTesObjRef;
struct TTween;
struct ScriptPoint;
template <int N> struct ScriptVec;

// The running game's field tweens: replaces a running tween of the same
// object and field. A point field runs x in first and y in second; the other
// fields run first, second idles alongside.
using TObjectTweenHook = void (*)(const TTween& first, const TTween& second, const TTesObjRef& object,
                                  int32_t field);
void SetObjectTweenHook(TObjectTweenHook hook);

// From the field's current value to value over duration seconds with the
// easing of ease; nothing without a running game or for an empty wrapper.
void TesObjToPoint(void* self, int32_t field, const ScriptPoint* value, float duration, int32_t ease);
void TesObjToInt(void* self, int32_t field, int32_t value, float duration, int32_t ease);
void TesObjToFloat(void* self, int32_t field, float value, float duration, int32_t ease);

// The copy of the object in its parent's field, its owned objects copied
// with it and their links leading to the copies; named when name is not
// empty. An empty wrapper gives an empty one; the game object fails the call.
void* TesObjDuplicate(void* self, const std::string* name);
// A new object of the field's target table in that field of the object;
// a field the table lacks, or one without a target table, fails the call.
void* TesObjCreate(void* self, int32_t field, const std::string* name);
// Deletes a temporary object and what it owns; anything else is logged
// and kept.
void TesObjRemove(void* self);

// The running game's actions and animations as scripts start and stop
// them; each hook may be null (no game): starts do nothing, an action is
// not running and has no active object.
struct TRunningObjectHooks {
    void (*startAction)(const TTesObjRef& action) = nullptr;
    // Every unfinished run of the action.
    void (*stopAction)(const TTesObjRef& action) = nullptr;
    bool (*isActionRunning)(const TTesObjRef& action) = nullptr;
    // The active object of the action's run; empty when none.
    void (*activeAction)(const TTesObjRef& action, TTesObjRef& active) = nullptr;
    void (*playAnimation)(const TTesObjRef& animation, bool reversed) = nullptr;
    void (*stopAnimation)(const TTesObjRef& animation) = nullptr;
};
void SetRunningObjectHooks(const TRunningObjectHooks& hooks);

// Action.Start, Stop, IsRunning and GetActiveAction (null when not running).
void ActionStart(void* self);
void ActionStop(void* self);
uint8_t ActionIsRunning(void* self);
void* ActionGetActiveAction(void* self);
// Animation.Start forward, Start(reversed) and Stop.
void AnimationStart(void* self);
void AnimationStartReversed(void* self, uint8_t reversed);
void AnimationStop(void* self);

// Curve.CurveAt, CurveDirection and CurveDerivate: the curve's point (each
// coordinate cut toward zero), direction and derivative at t; zero for a
// wrapper that holds no curve.
void CurveGetAt(ScriptPoint* result, void* self, double t);
float CurveGetDirection(void* self, double t);
void CurveGetDerivate(ScriptVec<2>* result, void* self, double t);

// The game control's one dialog-option display, whatever Dialog object
// scripts reach it through; without a game every member reads 0 and
// changes nothing.
struct TDialogDisplayHooks {
    int32_t (*activeOption)() = nullptr;
    // Makes the option active and scrolls it into view.
    void (*setActiveOption)(int32_t option) = nullptr;
    int32_t (*scrollPosition)() = nullptr;
    void (*setScrollPosition)(int32_t lines) = nullptr;
    int32_t (*optionCount)() = nullptr;
};
void SetDialogDisplayHooks(const TDialogDisplayHooks& hooks);

// Dialog.CurrentOption, ScrollPosition, OptionCount and SelectOption (the
// active option made active again, so it is scrolled into view).
int32_t DialogGetCurrentOption(void* self);
void DialogSetCurrentOption(void* self, int32_t option);
int32_t DialogGetScrollPosition(void* self);
void DialogSetScrollPosition(void* self, int32_t lines);
int32_t DialogGetOptionCount(void* self);
void DialogSelectOption(void* self);
