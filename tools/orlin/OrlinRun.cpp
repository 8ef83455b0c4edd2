#include "OrlinRun.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/SourceCompilation.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptPrint.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/codegen/ScriptWaits.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"

#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// "static int Main()" or "static string Main()" of class Program.
FunctionDef* FindMain(const std::vector<ClassDef*>& classes) {
    const int16_t program = InternSymbol("Program");
    const int16_t main = InternSymbol("Main");
    for (ClassDef* owner : classes) {
        if (owner == nullptr || owner->name != program) continue;
        for (FunctionDef* method : owner->methods)
            if (method->name == main && method->isStatic && method->params.empty() && method->type.args.size() == 1 &&
                (method->type.args.back().kind == kTypeInt || method->type.args.back().kind == kTypeString))
                return method;
    }
    return nullptr;
}

std::string Diagnostics(const std::string& file, const std::vector<TokenStreamNode::TokenPlace>& tokens,
                        const std::vector<CompileErrorRecord>& errors) {
    std::string text;
    for (const CompileErrorRecord& error : errors) {
        const bool placed = error.firstToken >= 0 && static_cast<size_t>(error.firstToken) < tokens.size();
        text += file;
        if (placed) text += ":" + std::to_string(tokens[static_cast<size_t>(error.firstToken)].line);
        text += ": " + error.message + "\n";
    }
    return text;
}

// A string result comes back through the hidden result slot, which then
// holds one reference to the text.
bool CallMain(FunctionDef* main, std::string& result) {
    int64_t value = 0;
    if (main->type.args.back().kind != kTypeString) {
        if (!TryCallCompiledFunction(main, value)) return false;
        result = std::to_string(static_cast<int32_t>(value));
        return true;
    }
    std::string* text = nullptr;
    const bool ran = TryCallCompiledFunction1(main, reinterpret_cast<int64_t>(&text), value);
    if (ran && text != nullptr) result = *text;
    ScriptStringCleanUp(text);
    return ran;
}

// The waiting coroutines are stepped as the main loop steps them, until
// none is left.
void RunWaits() {
    while (HasPendingScripts(nullptr)) {
        ResumeDueScripts(nullptr);
        if (HasPendingScripts(nullptr)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The statics' objects and texts go when the script is done, also after a
// failure; the last class's first.
void RunStaticFinalizers(const std::vector<ClassDef*>& classes) {
    for (auto at = classes.rbegin(); at != classes.rend(); ++at) {
        ClassDef* owner = *at;
        if (owner == nullptr || !owner->staticData || owner->staticFinalizer == nullptr) continue;
        int64_t ignored = 0;
        TryCallCompiledFunction(owner->staticFinalizer, ignored);
    }
}

} // namespace

OrlinRunResult RunOrlinText(const std::string& file, std::string_view text) {
    OrlinRunResult run;
    // The errors are printed below with their file and line; the log's own
    // lines of them would repeat them. Failures of the run log at level 0.
    const int level = GetLogLevel();
    SetLogLevel(1);
    LoadScriptLibrary();
    // What the script prints comes before its result, also when it fails;
    // static constructors print while the unit compiles.
    SetScriptPrintSink([&run](const std::string& line) { run.output += line + "\n"; });
    CompileContext parseRecord;
    ParsedScript parsed = ParseScriptSource(text, &parseRecord);
    // Compiling moves the declarations out of the parsed unit.
    const bool parsedNothing = parsed.Empty();
    std::vector<CompileErrorRecord> errors;
    const bool compiled = !parsedNothing && CompileParsedUnit(parsed, text, &errors);
    SetLogLevel(level);
    if (!compiled) {
        SetScriptPrintSink(nullptr);
        run.output += Diagnostics(file, parsed.tokens->tokens, parsedNothing ? parseRecord.errors : errors);
        if (parsedNothing && parseRecord.errors.empty()) run.output += file + ": declares nothing to run\n";
        return run;
    }
    const std::vector<ClassDef*> classes = LastCompiledGameClasses();
    FunctionDef* main = FindMain(classes);
    if (main == nullptr) {
        SetScriptPrintSink(nullptr);
        run.output += file + ": no class Program with a static int or string Main()\n";
        return run;
    }
    std::string result;
    const bool ran = CallMain(main, result);
    if (ran) RunWaits();
    RunStaticFinalizers(classes);
    SetScriptPrintSink(nullptr);
    if (!ran) return run;
    run.status = 0;
    run.output += result + "\n";
    return run;
}
