// Data wrappers of actions (eActions), their running records (eActiveActions)
// and action parts (eActionParts), with the command and execution-type sets
// that the action interpreter and the click matching consult.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/store/TTesObjRef.h"

class TSAction : public TTesObjRef {
public:
    TSAction() = default;
    explicit TSAction(const TTesObjRef& object) : TTesObjRef(object) {}
    virtual ~TSAction() = default;
    TSAction(const TSAction&) = default;
    TSAction& operator=(const TSAction&) = default;
};

class TSActiveAction : public TTesObjRef {
public:
    explicit TSActiveAction(const TTesObjRef& object) : TTesObjRef(object) {}
};

class TSActionPart : public TTesObjRef {
public:
    TSActionPart() = default;
    explicit TSActionPart(const TTesObjRef& object) : TTesObjRef(object) {}
};

namespace tsaction {
// The step loop asks for every part it runs: the fixed set is one load,
// inline, instead of a call.
inline constexpr int32_t kFixedTableSize = 256;
extern const std::array<bool, kFixedTableSize> kIsFixedBlockCommand;
bool IsScriptBlockCommand(int32_t command);
} // namespace tsaction

// True for the commands that open a block (closed by command 6, continued by
// command 5): a fixed set, and from 1000 on the script action parts
// registered as opening one.
inline bool IsBlockCommand(int32_t command) {
    if (static_cast<uint32_t>(command) < static_cast<uint32_t>(tsaction::kFixedTableSize))
        return tsaction::kIsFixedBlockCommand[static_cast<size_t>(command)];
    return tsaction::IsScriptBlockCommand(command);
}
// Called by the registration of script action parts with their block flag.
void RegisterBlockCommand(int32_t command);
// Execution types that match a click without an argument object.
bool IsNoArgExecutionType(int32_t executionType);
