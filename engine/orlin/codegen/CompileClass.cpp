/*
 * Takes one checked class to linked code in a fixed order: emit the class, emit what that code
 * uses, link, fill the dispatch tables, record. CompileClass notes the lengths of the unit's lists
 * before it emits anything, so EmitUses and Record see only what this call added. A refusal ends
 * the run before the link. The table of compiled functions is shared by all calls and stays sorted
 * by code address.
 */
#include "orlin/codegen/CompileClass.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/ScriptWorld.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>

void EmitUses(CompileUnitClassEmitter& emitter, CompileUnit& unit, size_t classFrom, size_t functionFrom,
              std::vector<ClassDef*>& prepared) {
    // Both lists are walked by index and their sizes are read again on each turn, because emitting
    // can append to them while the loop runs. Waiting functions go first; a class is taken only
    // when no function is left.
    for (size_t i = classFrom, j = functionFrom; i < unit.usedClasses.size() || j < unit.usedFunctions.size();) {
        if (j < unit.usedFunctions.size()) {
            FunctionDef* used = unit.usedFunctions[j++];
            const auto* runtime = static_cast<const TFunctionRuntime*>(used->compiledCode);
            if (!runtime || !runtime->mainItem) emitter.EmitBody(*used);
            continue;
        }
        ClassDef* used = unit.usedClasses[i++];
        if (used->isEmitted) continue;
        used->EmitFunctions(emitter);
        prepared.push_back(used);
    }
}

namespace {

// Under the interpreter the function has no code of its own: its address is
// the closure that C callers reach it through.
uint64_t CodeAddress(FunctionDef* function) {
    // The result is 0 for a function without a main item. Generated code is preferred, and MIR is
    // asked for an address only when codeStart is null.
    const auto* runtime = static_cast<const TFunctionRuntime*>(function->compiledCode);
    if (!runtime || !runtime->mainItem) return 0;
    if (runtime->codeStart) return reinterpret_cast<uint64_t>(runtime->codeStart);
    return reinterpret_cast<uint64_t>(MIR_func_address(ScriptMirContext(), runtime->mainItem));
}

void Record(ClassDef& owner, const std::vector<FunctionDef*>& emitted, const TokenLineFunction& lineOf) {
    std::vector<TCompiledFunctionRecord>& table = CompiledFunctionTable();
    const size_t sorted = table.size();
    for (size_t i = 0; i < emitted.size(); ++i) {
        // A constructor is in the unit twice, for its two entries.
        if (i > 0 && emitted[i] == emitted[i - 1]) continue;
        FunctionDef* function = emitted[i];
        const int32_t first = function->span.firstToken;
        const int64_t line = lineOf && first >= 0 ? lineOf(first) : 0;
        table.push_back({&owner, function, line, CodeAddress(function)});
    }
    // Only the new records are sorted, then merged into the sorted rest.
    const auto before = [](const TCompiledFunctionRecord& a, const TCompiledFunctionRecord& b) {
        return a.codeAddress < b.codeAddress;
    };
    // Taken after the appending, since push_back may move the table and invalidate earlier
    // iterators.
    const auto added = table.begin() + std::ptrdiff_t(sorted);
    std::sort(added, table.end(), before);
    std::inplace_merge(table.begin(), added, table.end(), before);
}

} // namespace

std::vector<TCompiledFunctionRecord>& CompiledFunctionTable() {
    static std::vector<TCompiledFunctionRecord> table;
    return table;
}

bool CompileClass(ClassDef& owner, CompileUnit& unit, const TokenLineFunction& lineOf) {
    if (owner.isNative || !owner.typeParams.empty()) return true;
    // An empty lineOf is replaced by a function that returns 0, so the emitter always holds one
    // that can be called.
    CompileUnitClassEmitter emitter(unit, lineOf ? lineOf : [](int32_t) { return 0; });
    const size_t functionsBefore = unit.functions.size();
    const size_t classesBefore = unit.usedClasses.size();
    const size_t usesBefore = unit.usedFunctions.size();
    owner.EmitFunctions(emitter);
    std::vector<ClassDef*> prepared;
    EmitUses(emitter, unit, classesBefore, usesBefore, prepared);
    if (!emitter.Refused().empty()) {
        if (GetLogLevel() >= 0)
            Log(0, L"%s", wxString::FromStdString("code generation refused " + emitter.Refused().front()).wc_str());
        return false;
    }
    // Holds the class's own functions and those EmitUses added, as functionsBefore was read ahead
    // of both.
    const std::vector<FunctionDef*> emitted(unit.functions.begin() + functionsBefore, unit.functions.end());
    unit.FinishAndLink();
    BuildDispatchTables(owner);
    for (ClassDef* used : prepared) BuildDispatchTables(*used);
    Record(owner, emitted, lineOf);
    return true;
}
