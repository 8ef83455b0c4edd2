#pragma once

// The compiled script classes as the engine builds behaviours from component
// settings: a class by name with its constructor's parameters (names and
// types, after the owner and the entity the engine passes first) and the
// constructor. The game's compiled behaviour classes are entered when its
// scripts load; tests enter their own.

#include "data/store/TTesObjRef.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ObjectBehaviour;

enum class TScriptType { Number, Text, Bool, Object };

struct TScriptParameter {
    std::string name;
    TScriptType type = TScriptType::Number;
};

// One constructor argument; a parameter without a value gets a null one.
struct TScriptArgument {
    bool isNull = true;
    double number = 0;
    std::string text;
    bool flag = false;
    TTesObjRef object;
};

struct TScriptClass {
    std::vector<TScriptParameter> parameters;
    // The operations of its base class that the class defines itself
    // ("Awake", "Render"...): the engine calls or draws only those.
    std::vector<std::string> overrides;
    // Owner, entity (-1 for none), then one argument per parameter; the new
    // object with one reference, or null.
    std::function<ObjectBehaviour*(const TTesObjRef& owner, int64_t entity,
                                   const std::vector<TScriptArgument>& arguments)>
        construct;
    // A compiled class reads its arguments from the component's settings
    // itself (the JSON text and the linked objects); used before construct.
    std::function<ObjectBehaviour*(const TTesObjRef& owner, int64_t entity, const std::string& settings,
                                   const TObjectVector& links)>
        constructFromSettings;

    bool Overrides(const std::string& method) const {
        return std::find(overrides.begin(), overrides.end(), method) != overrides.end();
    }
};

inline std::map<std::string, TScriptClass>& ScriptClassTable() {
    static std::map<std::string, TScriptClass> table;
    return table;
}

// Null for a class the runtime does not know.
inline const TScriptClass* FindScriptClass(const std::string& name) {
    auto found = ScriptClassTable().find(name);
    return found == ScriptClassTable().end() ? nullptr : &found->second;
}
