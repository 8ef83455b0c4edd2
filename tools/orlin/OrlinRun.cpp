#include "OrlinRun.h"

#include "OrlinCheck.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptPrint.h"
#include "orlin/codegen/ScriptWorld.h"

#include <memory>
#include <string_view>
#include <vector>

namespace {

FunctionDef* FindMain(const OrlinCheckedUnit& checked) {
    ClassDef* program = checked.Class("Program");
    if (!program) return nullptr;
    const int16_t main = InternSymbol("Main");
    for (FunctionDef* method : program->methods)
        if (method->name == main && method->isStatic && method->params.empty() && method->type.args.size() == 1 &&
            method->type.args.back().kind == kTypeInt)
            return method;
    return nullptr;
}

// The class the checker made for a function literal with its captured
// values (named after the literal's code name).
bool IsClosureClass(const ClassDef* made) {
    return made && SymbolName(made->name) && std::string_view(SymbolName(made->name)).substr(0, 12) == "FunctionNode";
}

} // namespace

OrlinRunResult RunOrlinText(const std::string& file, std::string_view text) {
    OrlinRunResult run;
    OrlinCheckedUnit checked = CheckOrlinUnit(text);
    for (const OrlinCheckMessage& message : checked.messages) run.output += FormatCheckMessage(file, message) + "\n";
    if (!checked.messages.empty()) return run;
    FunctionDef* main = FindMain(checked);
    if (!main) {
        run.output = file + ": no class Program with a static int Main()\n";
        return run;
    }
    const auto lineOf = [&checked](int32_t token) {
        return token >= 0 && static_cast<size_t>(token) < checked.tokenLines.size() ? checked.tokenLines[token] : 0;
    };
    CompileUnit unit;
    CompileUnitClassEmitter emitter(unit, lineOf);
    std::vector<FunctionDef*> initializers, finalizers;
    std::vector<ClassDef*> classes = checked.unit.classes;
    // The classes the checks made: closures' and template instances.
    for (const std::unique_ptr<ClassDef>& made : checked.made)
        if (IsClosureClass(made.get()) || (made->templateOrigin && made->typeParams.empty()))
            classes.push_back(made.get());
    for (ClassDef* owner : classes) {
        owner->EmitFunctions(emitter);
        if (!owner->staticInitializer) continue;
        initializers.push_back(owner->staticInitializer);
        if (owner->staticFinalizer) finalizers.insert(finalizers.begin(), owner->staticFinalizer);
    }
    if (!emitter.Refused().empty()) {
        run.output = file + ": code generation refused " + emitter.Refused().front() + "\n";
        return run;
    }
    unit.FinishAndLink();
    for (ClassDef* owner : classes) BuildDispatchTables(*owner);
    // What the script prints comes before its result, also when it fails.
    SetScriptPrintSink([&run](const std::string& text) { run.output += text + "\n"; });
    int64_t value = 0;
    bool ran = true;
    for (FunctionDef* initializer : initializers) ran = ran && TryCallCompiledFunction(initializer, value);
    ran = ran && TryCallCompiledFunction(main, value);
    // The statics' objects and texts go when the script is done, also after
    // a failure.
    int64_t ignored = 0;
    for (FunctionDef* finalizer : finalizers) TryCallCompiledFunction(finalizer, ignored);
    SetScriptPrintSink(nullptr);
    if (!ran) return run;
    run.status = 0;
    run.value = static_cast<int32_t>(value);
    run.output += std::to_string(run.value) + "\n";
    return run;
}
