#pragma once

// The tweens and timers that the main loop advances every frame, one list per
// kind: the value of a tween goes to an object's field, a Lua variable, a Lua
// function or a script object; a timer runs Lua code, a script object or a
// Lua function once its delay has passed. Times are milliseconds. Records
// leave their list in place; the rest keep their order.

#include "data/store/TTesObjRef.h"
#include "tween/TTween.h"

#include <cstdint>
#include <string>
#include <vector>

class ScriptObject;

struct ObjectTween {
    TTween first;  // the value, or a point's x
    TTween second; // a point's y; for other fields it runs alongside
    TTesObjRef object;
    int32_t fieldId = -1;
    uint64_t serial = 0;

    // Advances both tweens and writes the field without notification; false
    // once both are finished, the object is gone, or the field is not a
    // float, point or int.
    bool Step(double frameTime);
};

struct LuaVariableTween {
    TTween tween;
    std::string name; // a global, or a "table.field" path
    uint64_t serial = 0;
};

struct LuaFunctionTween {
    TTween tween;
    int32_t reference = 0; // Lua registry reference
    uint64_t serial = 0;
};

struct ScriptTween {
    TTween tween;
    ScriptObject* object = nullptr; // holds one reference
    uint64_t serial = 0;
};

struct LuaCodeTimer {
    double delay = 0;
    std::string code;
    uint64_t serial = 0;
};

struct ScriptTimer {
    double delay = 0;
    ScriptObject* object = nullptr; // holds one reference
    uint64_t serial = 0;
};

struct LuaFunctionTimer {
    double delay = 0;
    int32_t reference = 0;
    uint64_t serial = 0;
};

struct TTweenLists {
    std::vector<LuaFunctionTween> luaFunctionTweens;
    std::vector<ScriptTween> scriptTweens;
    std::vector<ObjectTween> objectTweens;
    std::vector<LuaVariableTween> luaVariableTweens;
    std::vector<LuaCodeTimer> luaCodeTimers;
    std::vector<ScriptTimer> scriptTimers;
    std::vector<LuaFunctionTimer> luaFunctionTimers;

    // Every match goes before the new record is appended.
    void AddVariableTween(const TTween& tween, const std::string& name);
    // Nothing for an empty object; replaces tweens of the same object and field.
    void AddObjectTween(const ObjectTween& tween);
    // The lists own what their records hold: a Lua reference, one reference
    // of a script object.
    void AddLuaTween(const TTween& tween, int32_t reference);
    void AddScriptTween(const TTween& tween, ScriptObject* object);
    void AddDelayedLuaText(double delay, const std::string& code);
    void AddScriptTimer(double delay, ScriptObject* object);
    void AddDelayedLuaFunction(double delay, int32_t reference);

    // The main loop's pass, in its order: function, script, object and
    // variable tweens, then code, script and function timers. The scripts a
    // step runs may add records and remove any (a game switch empties every
    // list).
    void Advance(int32_t frameTime);
    // Drops every record, releasing what each holds.
    void Clear();
};
