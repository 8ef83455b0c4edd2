#pragma once

// The compiled functions the action interpreter calls: the action-part hooks
// and registered parts of plug-ins, and the functions the script loader
// compiles for IfOrlin and ExecOrlin parts, some of them coroutines. Each call
// runs under the script guard, so a script error ends the call, which then
// reports failure. Until the script runtime exists nothing makes them and no
// part has a compiled function; the defaults are those of a function without
// code.

#include "data/store/TTesObjRef.h"
#include "orlin/codegen/ScriptObjects.h"

#include <cstdint>
#include <span>
#include <unordered_map>

class CoroutineObject : public ScriptObject {
public:
    // Runs to the next yield; true while the coroutine has not ended. A
    // script error ends it.
    virtual bool Step() { return false; }
};

class ScriptFunction : public ScriptObject {
public:
    virtual bool HasCode() const { return false; }
    virtual bool IsCoroutine() const { return false; }
    // Without arguments: false after a script error, else result is the
    // function's 64-bit result (0 is false).
    virtual bool Call(int64_t& result) {
        result = 0;
        return false;
    }
    // A coroutine function's new coroutine, with one reference for the
    // caller; null when the call failed.
    virtual CoroutineObject* StartCoroutine() { return nullptr; }
    // With the data objects wrapped as script objects, which are released
    // after the call: false after a script error, else result is the
    // function's boolean.
    virtual bool CallWithObjects(std::span<const TTesObjRef> objects, bool& result) {
        (void)objects;
        result = false;
        return false;
    }
};

// The functions compiled for action parts, named "__ap<id>" in the class of
// part functions, by the part's object id; the script loader fills it, one
// reference each.
inline std::unordered_map<int32_t, ScriptFunction*>& ActionPartFunctions() {
    static std::unordered_map<int32_t, ScriptFunction*> functions;
    return functions;
}
