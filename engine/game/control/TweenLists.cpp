/*
 * Moves the running tweens and timers on by one frame and hands their values to Lua functions,
 * script objects, object fields or Lua variables. Advance takes the lists in a fixed order, tweens
 * before timers, and StepList drops a record once its step reports it done. A script called from a
 * step may add records, and one added to a list not yet passed is stepped in the same frame.
 * Records with a Lua reference or a script object own it, and give it up either when they are done
 * or in Clear.
 */
#include "game/control/TweenLists.h"

#include "data/store/FieldValue.h"
#include "lua/LuaFrameCalls.h"
#include "lua/LuaRunners.h"
#include "orlin/codegen/ScriptObjects.h"

#include <cmath>
#include <cstdio>

namespace {

// Steps every record; step(list, i) returns true when the record is done and
// is then removed, the rest keeping their order. A step may call scripts that
// add records, so it reads its record by index, never through a reference
// held across such a call.
template <class Record, class Step> void StepList(std::vector<Record>& list, Step step) {
    // The size is read anew each round, so records appended during the pass are stepped too. After
    // a removal i stays, because the next record has moved into its place.
    for (size_t i = 0; i < list.size();) {
        const bool done = step(list, i);
        // A script that emptied the list (a game switch) ends the pass.
        if (i >= list.size()) break;
        if (done)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void AssignLuaVariable(const std::string& name, double value) {
    ResetLuaStack();
    // A plain name is set directly as a global. A dotted one such as "door.angle" with 12.5 runs
    // as the Lua text "door.angle = 12.500000", which leaves finding the table to Lua.
    if (name.find('.') == std::string::npos) {
        SetLuaGlobalNumber(name.c_str(), value);
        return;
    }
    char number[64];
    std::snprintf(number, sizeof(number), "%f", value);
    RunLuaString((name + " = " + number).c_str());
}

} // namespace

// Returns true while the tween has to go on. An empty object or a field type other than the three
// below ends it without a write.
bool ObjectTween::Step(double frameTime) {
    first.Advance(static_cast<float>(frameTime));
    second.Advance(static_cast<float>(frameTime));
    if (object.IsEmpty()) return false;
    switch (object.GetFieldType(fieldId)) {
    case kTypeFloat:
        object.SetFloat(fieldId, static_cast<float>(first.value), 2);
        break;
    case kTypePoint:
        object.SetPoint(fieldId,
                        wxPoint(static_cast<int32_t>(std::trunc(first.value)),
                                static_cast<int32_t>(std::trunc(second.value))),
                        2);
        break;
    case kTypeInt:
        object.SetInt(fieldId, static_cast<int32_t>(std::trunc(first.value)), 2);
        break;
    default:
        return false;
    }
    // The write comes before this test, so the final value reaches the field. Both tweens count
    // even for float and int fields, which take their value from the first.
    return !first.IsFinished() || !second.IsFinished();
}

void TTweenLists::AddVariableTween(const TTween& tween, const std::string& name) {
    // A variable has one tween at a time: a new one replaces the old instead of both writing in
    // turn.
    std::erase_if(luaVariableTweens, [&name](const LuaVariableTween& entry) { return entry.name == name; });
    luaVariableTweens.push_back({tween, name});
}

void TTweenLists::AddObjectTween(const ObjectTween& tween) {
    if (tween.object.IsEmpty()) return;
    // Object and field together form the key, so tweens on different fields of one object run side
    // by side.
    std::erase_if(objectTweens, [&tween](const ObjectTween& entry) {
        return entry.fieldId == tween.fieldId && entry.object == tween.object;
    });
    objectTweens.push_back(tween);
}

void TTweenLists::Advance(int32_t frameTime) {
    const float step = static_cast<float>(frameTime);
    StepList(luaFunctionTweens, [step](std::vector<LuaFunctionTween>& list, size_t i) {
        list[i].tween.Advance(step);
        // Reference and end state are copied before the call, as the Lua function may add tweens
        // and so move the records in memory.
        const int32_t reference = list[i].reference;
        const bool finished = list[i].tween.IsFinished();
        ResetLuaStack();
        PushLuaNumber(list[i].tween.value);
        // The call stands first, so the function also gets the final value. A failed call ends the
        // tween early.
        const bool done = !CallLuaReference(reference, 1) || finished;
        if (done) ReleaseLuaReference(reference);
        return done;
    });
    StepList(scriptTweens, [step](std::vector<ScriptTween>& list, size_t i) {
        list[i].tween.Advance(step);
        ScriptObject* object = list[i].object;
        const bool finished = list[i].tween.IsFinished();
        object->Invoke(static_cast<float>(list[i].tween.value));
        if (finished) object->Release();
        return finished;
    });
    // Step reports "still running" while StepList expects "done", hence the negation.
    StepList(objectTweens,
             [frameTime](std::vector<ObjectTween>& list, size_t i) { return !list[i].Step(frameTime); });
    StepList(luaVariableTweens, [step](std::vector<LuaVariableTween>& list, size_t i) {
        list[i].tween.Advance(step);
        const bool done = list[i].tween.IsFinished();
        AssignLuaVariable(std::string(list[i].name), list[i].tween.value);
        return done;
    });
    StepList(luaCodeTimers, [frameTime](std::vector<LuaCodeTimer>& list, size_t i) {
        // A delay of 40 with frames of 16 goes to 24, 8 and -8, and fires in the third frame; the
        // overshoot is dropped.
        list[i].delay -= frameTime;
        if (list[i].delay > 0) return false;
        const std::string code = list[i].code;
        ResetLuaStack();
        RunLuaString(code.c_str());
        return true;
    });
    StepList(scriptTimers, [frameTime](std::vector<ScriptTimer>& list, size_t i) {
        list[i].delay -= frameTime;
        if (list[i].delay > 0) return false;
        ScriptObject* object = list[i].object;
        object->Invoke();
        object->Release();
        return true;
    });
    StepList(luaFunctionTimers, [frameTime](std::vector<LuaFunctionTimer>& list, size_t i) {
        list[i].delay -= frameTime;
        if (list[i].delay > 0) return false;
        const int32_t reference = list[i].reference;
        ResetLuaStack();
        // The result is ignored: the timer fires once, and its reference is released even if the
        // call failed.
        CallLuaReference(reference, 0);
        ReleaseLuaReference(reference);
        return true;
    });
}

// Releases what the records own without calling it, so pending timers do not fire. The other three
// lists hold nothing to release and are simply emptied by the assignment.
void TTweenLists::Clear() {
    for (LuaFunctionTween& entry : luaFunctionTweens)
        ReleaseLuaReference(entry.reference);
    for (ScriptTween& entry : scriptTweens)
        entry.object->Release();
    for (ScriptTimer& entry : scriptTimers)
        entry.object->Release();
    for (LuaFunctionTimer& entry : luaFunctionTimers)
        ReleaseLuaReference(entry.reference);
    *this = TTweenLists();
}
