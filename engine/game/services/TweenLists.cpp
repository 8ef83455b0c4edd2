#include "game/services/TweenLists.h"

#include "data/store/FieldValue.h"
#include "lua/LuaFrameCalls.h"
#include "lua/LuaRunners.h"
#include "orlin/codegen/ScriptObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr size_t kNotFound = static_cast<size_t>(-1);

uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

template <class Record> void Append(std::vector<Record>& list, Record record) {
    record.serial = NextSerial();
    list.push_back(std::move(record));
}

// Where the record of the serial is now: at the hint unless scripts moved
// it; kNotFound once it has been removed.
template <class Record> size_t FindSerial(const std::vector<Record>& list, uint64_t serial, size_t hint) {
    if (hint < list.size() && list[hint].serial == serial) return hint;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].serial == serial) return i;
    return kNotFound;
}

// Steps every record; step(list, i) returns true when the record is done,
// which the walk then erases and hands to release. A step may call scripts
// that add records or remove any: the walk finds its record again by serial
// (one removed meanwhile was released by whoever removed it), and a step
// reads its record by index, never through a reference held across a call.
template <class Record, class Step, class Release>
void StepList(std::vector<Record>& list, Step step, Release release) {
    for (size_t i = 0; i < list.size();) {
        const uint64_t serial = list[i].serial;
        const bool done = step(list, i);
        const size_t at = FindSerial(list, serial, i);
        if (at == kNotFound) {
            i = std::min(i, list.size());
            continue;
        }
        if (!done) {
            i = at + 1;
            continue;
        }
        Record record = std::move(list[at]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        release(record);
        i = at;
    }
}

template <class Record> void KeepAll(Record&) {}

// A script object stays alive through its own call, even when the call
// empties the list that held it.
template <class Call> void CallHolding(ScriptObject* object, Call call) {
    object->AddRef();
    call(object);
    object->Release();
}

void AssignLuaVariable(const std::string& name, double value) {
    ResetLuaStack();
    if (name.find('.') == std::string::npos) {
        SetLuaGlobalNumber(name.c_str(), value);
        return;
    }
    char number[64];
    std::snprintf(number, sizeof(number), "%f", value);
    RunLuaString((name + " = " + number).c_str());
}

// Values from savegames and scripts may lie outside the int range; they
// stop at its ends instead of being undefined.
int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

bool ObjectTween::Step(double frameTime) {
    first.Advance(static_cast<float>(frameTime));
    second.Advance(static_cast<float>(frameTime));
    if (object.IsEmpty()) return false;
    switch (object.GetFieldType(fieldId)) {
    case kTypeFloat:
        object.SetFloat(fieldId, static_cast<float>(first.value), kSetQuiet);
        break;
    case kTypePoint:
        object.SetPoint(fieldId, wxPoint(TruncateToInt(first.value), TruncateToInt(second.value)), kSetQuiet);
        break;
    case kTypeInt:
        object.SetInt(fieldId, TruncateToInt(first.value), kSetQuiet);
        break;
    default:
        return false;
    }
    return !first.IsFinished() || !second.IsFinished();
}

void TTweenLists::AddVariableTween(const TTween& tween, const std::string& name) {
    std::erase_if(luaVariableTweens, [&name](const LuaVariableTween& entry) { return entry.name == name; });
    Append(luaVariableTweens, LuaVariableTween{tween, name});
}

void TTweenLists::AddObjectTween(const ObjectTween& tween) {
    if (tween.object.IsEmpty()) return;
    std::erase_if(objectTweens, [&tween](const ObjectTween& entry) {
        return entry.fieldId == tween.fieldId && entry.object == tween.object;
    });
    Append(objectTweens, tween);
}

void TTweenLists::AddLuaTween(const TTween& tween, int32_t reference) {
    Append(luaFunctionTweens, LuaFunctionTween{tween, reference});
}

void TTweenLists::AddScriptTween(const TTween& tween, ScriptObject* object) {
    Append(scriptTweens, ScriptTween{tween, object});
}

void TTweenLists::AddDelayedLuaText(double delay, const std::string& code) {
    Append(luaCodeTimers, LuaCodeTimer{delay, code});
}

void TTweenLists::AddScriptTimer(double delay, ScriptObject* object) {
    Append(scriptTimers, ScriptTimer{delay, object});
}

void TTweenLists::AddDelayedLuaFunction(double delay, int32_t reference) {
    Append(luaFunctionTimers, LuaFunctionTimer{delay, reference});
}

void TTweenLists::Advance(int32_t frameTime) {
    const float step = static_cast<float>(frameTime);
    StepList(
        luaFunctionTweens,
        [step](std::vector<LuaFunctionTween>& list, size_t i) {
            list[i].tween.Advance(step);
            const int32_t reference = list[i].reference;
            const bool finished = list[i].tween.IsFinished();
            ResetLuaStack();
            PushLuaNumber(list[i].tween.value);
            return !CallLuaReference(reference, 1) || finished;
        },
        [](LuaFunctionTween& record) { ReleaseLuaReference(record.reference); });
    StepList(
        scriptTweens,
        [step](std::vector<ScriptTween>& list, size_t i) {
            list[i].tween.Advance(step);
            const float value = static_cast<float>(list[i].tween.value);
            const bool finished = list[i].tween.IsFinished();
            CallHolding(list[i].object, [value](ScriptObject* object) { object->Invoke(value); });
            return finished;
        },
        [](ScriptTween& record) { record.object->Release(); });
    StepList(
        objectTweens,
        [frameTime](std::vector<ObjectTween>& list, size_t i) { return !list[i].Step(frameTime); },
        KeepAll<ObjectTween>);
    StepList(
        luaVariableTweens,
        [step](std::vector<LuaVariableTween>& list, size_t i) {
            list[i].tween.Advance(step);
            const bool done = list[i].tween.IsFinished();
            AssignLuaVariable(std::string(list[i].name), list[i].tween.value);
            return done;
        },
        KeepAll<LuaVariableTween>);
    StepList(
        luaCodeTimers,
        [frameTime](std::vector<LuaCodeTimer>& list, size_t i) {
            list[i].delay -= frameTime;
            if (list[i].delay > 0) return false;
            const std::string code = list[i].code;
            ResetLuaStack();
            RunLuaString(code.c_str());
            return true;
        },
        KeepAll<LuaCodeTimer>);
    StepList(
        scriptTimers,
        [frameTime](std::vector<ScriptTimer>& list, size_t i) {
            list[i].delay -= frameTime;
            if (list[i].delay > 0) return false;
            CallHolding(list[i].object, [](ScriptObject* object) { object->Invoke(); });
            return true;
        },
        [](ScriptTimer& record) { record.object->Release(); });
    StepList(
        luaFunctionTimers,
        [frameTime](std::vector<LuaFunctionTimer>& list, size_t i) {
            list[i].delay -= frameTime;
            if (list[i].delay > 0) return false;
            const int32_t reference = list[i].reference;
            ResetLuaStack();
            CallLuaReference(reference, 0);
            return true;
        },
        [](LuaFunctionTimer& record) { ReleaseLuaReference(record.reference); });
}

void TTweenLists::Clear() {
    // Taken out first: a release may run script code that adds records.
    TTweenLists old = std::move(*this);
    *this = TTweenLists();
    for (LuaFunctionTween& entry : old.luaFunctionTweens)
        ReleaseLuaReference(entry.reference);
    for (ScriptTween& entry : old.scriptTweens)
        entry.object->Release();
    for (ScriptTimer& entry : old.scriptTimers)
        entry.object->Release();
    for (LuaFunctionTimer& entry : old.luaFunctionTimers)
        ReleaseLuaReference(entry.reference);
}
