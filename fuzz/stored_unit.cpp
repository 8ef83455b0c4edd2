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
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void WriteAgain(const StoredUnit& stored) {
    std::string bytes;
    std::string error;
    if (!WriteUnitBytes(stored.unit, nullptr, bytes, error)) return;
    StoredUnit again;
    Check(ReadUnitBytes(bytes, again));
}

void CheckAndPrint(StoredUnit& stored) {
    CompileContext context;
    std::vector<std::unique_ptr<ClassDef>> made = CheckUnitClasses(stored.unit, context);
    size_t printed = 0;
    for (ClassDef* found : stored.unit.classes)
        if (found != nullptr) printed += found->ToSource(0).size();
    if (stored.unit.block != nullptr) printed += stored.unit.block->ToSource(0).size();
    Check(printed < (size_t(1) << 40));
    // The made classes point into the unit: they go first.
    made.clear();
    stored.unit.Clear();
}

void Load(bool read, StoredUnit& stored) {
    if (!read) return;
    WriteAgain(stored);
    CheckAndPrint(stored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogLevel(0);
    RegisterEngineApi();
    Check(std::freopen("/dev/null", "w", stdout) != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    StoredUnit fromBytes;
    Load(ReadUnitBytes(input, fromBytes), fromBytes);
    StoredUnit fromText;
    Load(LoadSerializedUnit(input, fromText), fromText);
    TStoredScript container;
    container.code = input.empty() || input.front() != '#' ? "#" + std::string(input) : std::string(input);
    container.partId = 1;
    container.partCommand = kIfOrlinCommand;
    CompileGameScriptBatch({container}, std::string_view());
    // A player loads one game's batch; here the next input must not find
    // this one's classes (the batch itself stays, as in the player).
    GameClassTable().Clear();
    GameEnumTable().Clear();
    return 0;
}
