#pragma once

// Untrusted stored units, as savegames and projects from anywhere carry
// them: the input is read both as unit bytes and as the text form ("#" +
// Base64 of the compressed container) through LoadSerializedUnit. What
// reads is written again, and that must read back; then it goes the game
// script's way: the checker's passes over its classes and extensions, and
// the printer over all of it. The loader's log lines go to standard output,
// which is closed. Last it goes the player's way as the code of a block
// container of an action part: read, checked and compiled in a batch (its
// code is not run: a unit that loads into a game is the game's own). Checks:
// nothing crashes, leaks, overflows the stack or hangs, and what the writer
// makes of a read unit is a unit the reader takes.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace stored_unit_input {

inline void Check(bool condition) {
    if (!condition) std::abort();
}

inline void WriteAgain(const StoredUnit& stored) {
    std::string bytes;
    std::string error;
    if (!WriteUnitBytes(stored.unit, nullptr, bytes, error)) return;
    StoredUnit again;
    Check(ReadUnitBytes(bytes, again));
}

// refusalsBefore: the symbol table's refusals before the unit was read,
// which a name refused in the reading ends the check with.
inline void CheckAndPrint(StoredUnit& stored, uint64_t refusalsBefore) {
    CompileContext context;
    context.refusalsAtStart = refusalsBefore;
    std::vector<std::unique_ptr<ClassDef>> made = CheckUnitClasses(stored.unit, context);
    // A check the full table stopped ends with its one message.
    if (context.NamesRanOut())
        Check(!context.errors.empty() &&
              context.errors.back().message == ProcessSymbolTable().RefusalMessage());
    size_t printed = 0;
    for (ClassDef* found : stored.unit.classes)
        if (found != nullptr) printed += found->ToSource(0).size();
    if (stored.unit.block != nullptr) printed += stored.unit.block->ToSource(0).size();
    Check(printed < (size_t(1) << 40));
    // The made classes point into the unit: they go first.
    made.clear();
    stored.unit.Clear();
}

template <class Read> void Load(StoredUnit& stored, Read&& read) {
    const uint64_t refusalsBefore = ProcessSymbolTable().Refusals();
    if (!read(stored)) return;
    WriteAgain(stored);
    CheckAndPrint(stored, refusalsBefore);
}

inline void Prepare() {
    SetLogLevel(0);
    RegisterEngineApi();
    Check(std::freopen("/dev/null", "w", stdout) != nullptr);
}

inline void Run(const uint8_t* data, size_t size) {
    if (size > 65536) return;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    StoredUnit fromBytes;
    Load(fromBytes, [&](StoredUnit& out) { return ReadUnitBytes(input, out); });
    StoredUnit fromText;
    Load(fromText, [&](StoredUnit& out) { return LoadSerializedUnit(input, out); });
    TStoredScript container;
    container.code = input.empty() || input.front() != '#' ? "#" + std::string(input) : std::string(input);
    container.partId = 1;
    container.partCommand = kIfOrlinCommand;
    CompileGameScriptBatch({container}, std::string_view());
    // A player loads one game's batch; here the next input must not find
    // this one's classes (the batch itself stays, as in the player).
    GameClassTable().Clear();
    GameEnumTable().Clear();
}

} // namespace stored_unit_input
