// What the debugger's line check costs interpreted Orlin code that does not
// stop: a loop of 1,000,000 iterations (a statement and the loop's own
// step on a line each) prepared with the line check, no breakpoints and no
// editor, against the same loop prepared without it, both interpreted in
// one process (goal: at most 1.25 times slower).

#include <benchmark/benchmark.h>

#include "OrlinCheck.h"
#include "PairedBench.h"
#include "debug/DebuggerState.h"
#include "debug/OrlinDebugging.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/Mir.h"
#include "orlin/library/LibraryUnits.h"

#include <string>

namespace {

constexpr int64_t kLoopSum = 2999997;

std::string LoopScript(const std::string& className) {
    return "class " + className +
           " {\n"
           "    static int Main() {\n"
           "        int n = 0;\n"
           "        for (int i = 0; i < 1000000; i++) {\n"
           "            n = n + i % 7;\n"
           "        }\n"
           "        return n;\n"
           "    }\n"
           "}\n";
}

// The class's Main compiled with its source lines, or null.
FunctionDef* CompileLoop(OrlinCheckedUnit& checked, const std::string& className) {
    ClassDef* owner = checked.messages.empty() ? checked.Class(className) : nullptr;
    if (!owner) return nullptr;
    CompileUnit unit;
    const std::vector<int32_t>& lines = checked.tokenLines;
    CompileUnitClassEmitter emitter(unit, [&lines](int32_t token) {
        return token >= 0 && size_t(token) < lines.size() ? lines[size_t(token)] : 0;
    });
    for (ClassDef* each : checked.unit.classes)
        each->EmitFunctions(emitter);
    if (!emitter.Refused().empty()) return nullptr;
    unit.FinishAndLink();
    for (ClassDef* each : checked.unit.classes)
        BuildDispatchTables(*each);
    for (FunctionDef* method : owner->methods)
        if (method->name == InternSymbol("Main")) return method;
    return nullptr;
}

void BM_OrlinLoopWithLineCheckAgainstWithout(benchmark::State& state) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(1);
    LoadScriptLibrary();
    Debugger() = TDebuggerState();
    // The functions of each batch are prepared for the interpreter at its
    // link: with the hook set, they carry the check.
    InstallOrlinLineChecks();
    OrlinCheckedUnit checkedUnit = CheckOrlinUnit(LoopScript("LineCheckedLoop"));
    FunctionDef* checked = CompileLoop(checkedUnit, "LineCheckedLoop");
    MIR_interp_set_line_hook(nullptr);
    OrlinCheckedUnit plainUnit = CheckOrlinUnit(LoopScript("PlainLoop"));
    FunctionDef* plain = CompileLoop(plainUnit, "PlainLoop");
    InstallOrlinLineChecks();
    if (!checked || !plain) {
        state.SkipWithError("the loop was refused");
    } else {
        const auto run = [](FunctionDef* main) {
            return [main] { return CallCompiledFunction(main) == kLoopSum; };
        };
        for (auto _ : state)
            ComparePaired(state, "interpreted loop with the line check / without",
                          {"line check", run(checked)}, {"plain", run(plain)});
    }
    MIR_interp_set_line_hook(nullptr);
    Debugger() = TDebuggerState();
    SetScriptInterpretation(interpretation);
}

BENCHMARK(BM_OrlinLoopWithLineCheckAgainstWithout)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
