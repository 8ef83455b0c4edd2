#pragma once

// Script arguments from the JSON settings of a component or a plug-in: one
// JSON value becomes one call argument of a parameter's type, written into
// its 16-byte slot of the argument array. What the converter allocates is
// recorded in the caller's value list, released after the call. Settings
// are the game's data, written by the editor but read as outside input: a
// value of another JSON type than the parameter's gets the parameter's
// missing-member value and one log line; nothing reads past the linked
// objects.

#include "orlin/codegen/ScriptValueList.h"
#include "orlin/ir/Mir.h"

#include "platform/RapidJson.h"

#include <cstdint>
#include <vector>

class bpType;
class ClassDef;

struct TScriptArgumentSource {
    // The component's linked objects; a class-typed parameter's number
    // indexes them (null where a link did not resolve).
    std::vector<void*> objects;
    // Makes the script wrapper of a linked object, with one reference for
    // the caller; null when the runtime has none.
    void* (*wrap)(void* object) = nullptr;
    // The class being made, for the log.
    const char* className = "";
};

// value null: the member is missing (false, 0, 0.0, an empty array, null;
// an empty text for string and path).
void ConvertSettingArgument(const rapidjson::Value* value, const bpType& type, const char* parameter,
                            MirValue* slots, size_t index, ScriptValueList& values,
                            const TScriptArgumentSource& source);

struct TJsonPoint {
    int32_t x = 0, y = 0;
};
// Members "x" and "y" as numbers truncated to 32-bit integers; a missing or
// non-numeric member reads as 0.
TJsonPoint JsonPointValue(const rapidjson::Value& object);
