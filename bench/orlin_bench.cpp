// The Orlin front end against Lua's own compiler, on texts of one size: a
// generated script of 10,000 lines is lexed and parsed in SLL mode
// (OrlinParse::Run with compileUnit, no syntax tree built) against
// luaL_loadbuffer of Lua text of the same number of bytes doing the same
// kind of work (goal: at most 25 times slower, warm). luaL_loadbuffer does
// more, it also compiles; the parse has the runtime's adaptive prediction
// to pay for. The first parse of a process fills the shared prediction
// caches: it is reported on its own, after the caches are cleared.
// Then the syntax tree: building the tree of the parsed script against
// lexing and parsing it (goal: at most 1 times), and lexing, parsing and
// building together against luaL_loadbuffer (goal: at most 30 times, warm).
// Freeing a tree is left out of the timing, as the Lua side's collection is.
// Large scripts: lexing, parsing and building the tree of 8 MB of
// statements against 1 MB of them (goal: time at most 9 times, so the front
// end stays linear; peak memory at most 100 bytes per byte of source, both
// printed), and the 8 MB as one method, whose statements are built one by
// one (peak printed). Lexing the script with a comment on every line in
// Cyrillic against the same with comments in Latin letters (goal: at most
// 1.5 times). Failing calls: 1,000 guarded calls of a script
// function that fails two calls down, releasing what its frames held,
// against 1,000 that return (goal: at most 3 times); the failures' log lines
// are off.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "PairedBench.h"
#include "lua/LuaApi.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/frontend/OrlinLexerSimulator.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "platform/Log.h"

#include "OrlinLexer.h"
#include "OrlinParser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A tenth of it in the quick run: the checks of the parse and the tree are
// the same, and at full size the three benchmarks below were twenty seconds
// of it.
const size_t kScriptLines = QuickSize<size_t>(10000, 1000);

// One method of about twenty lines with the usual statements.
std::string OrlinMethod(int n) {
    const std::string i = std::to_string(n);
    return "    int Method" + i + "(int a, List<int> items) {\n"
           "        var total = 0;\n"
           "        for (int k = 0; k < a; k++) {\n"
           "            total += items[k] * " + i + ";\n"
           "        }\n"
           "        if total > " + i + " {\n"
           "            total = total - a;\n"
           "        } else if total < 0 {\n"
           "            total = -total;\n"
           "        } else {\n"
           "            Log(\"total: ${total|N2} of $a\");\n"
           "        }\n"
           "        while total > 1000 {\n"
           "            total /= 2;\n"
           "        }\n"
           "        switch a {\n"
           "            case 1: total++;\n"
           "            default: total--;\n"
           "        }\n"
           "        var f = x => x * 2 + a;\n"
           "        return f(total) ?? 0;\n"
           "    }\n";
}

std::string LuaFunction(int n) {
    const std::string i = std::to_string(n);
    return "function Script.method" + i + "(a, items)\n"
           "    local total = 0\n"
           "    for k = 0, a - 1 do\n"
           "        total = total + items[k] * " + i + "\n"
           "    end\n"
           "    if total > " + i + " then\n"
           "        total = total - a\n"
           "    elseif total < 0 then\n"
           "        total = -total\n"
           "    else\n"
           "        log(string.format(\"total: %.2f of %s\", total, a))\n"
           "    end\n"
           "    while total > 1000 do\n"
           "        total = total // 2\n"
           "    end\n"
           "    if a == 1 then total = total + 1 else total = total - 1 end\n"
           "    local f = function(x) return x * 2 + a end\n"
           "    return f(total) or 0\n"
           "end\n";
}

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Classes of 20 methods until the script has kScriptLines lines.
std::string OrlinScript() {
    std::string script;
    for (int method = 0; Lines(script) < kScriptLines; ++method) {
        if (method % 20 == 0) script += (method == 0 ? "" : "}\n") + std::string("class Script") +
                                        std::to_string(method / 20) + " {\n";
        script += OrlinMethod(method);
    }
    return script + "}\n";
}

std::string LuaScript(size_t bytes) {
    std::string script = "local Script = {}\n";
    for (int function = 0; script.size() < bytes; ++function)
        script += LuaFunction(function);
    return script + "return Script\n";
}

size_t Classes(const std::string& script) {
    size_t classes = 0;
    for (size_t at = script.find("class "); at != std::string::npos; at = script.find("class ", at + 1))
        ++classes;
    return classes;
}

bool ParseOrlin(const std::string& script, size_t classes) {
    CompileContext context;
    OrlinParse parse(script, context);
    OrlinParser::CompileUnitContext* unit = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    return !parse.HasErrors() && unit->classDef().size() == classes;
}

bool LoadLua(lua_State* L, const std::string& script) {
    const bool loaded = luaL_loadbuffer(L, script.data(), script.size(), "=bench") == LUA_OK;
    lua_settop(L, 0);
    return loaded;
}

// The shared lexer and parser caches as a new process has them.
void ClearPredictionCaches() {
    antlr4::ANTLRInputStream input("");
    OrlinLexer lexer(&input);
    ClearOrlinLexerTables(lexer);
    antlr4::CommonTokenStream tokens(&lexer);
    OrlinParser parser(&tokens);
    parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->clearDFA();
}

double SecondsOf(const std::function<bool()>& run, bool& right) {
    const auto start = std::chrono::steady_clock::now();
    right = run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OrlinParseAgainstLuaLoad(benchmark::State& state) {
    SetLogLevel(0);
    const std::string orlin = OrlinScript();
    const std::string lua = LuaScript(orlin.size());
    const size_t classes = Classes(orlin);
    lua_State* L = luaL_newstate();
    for (auto _ : state) {
        ClearPredictionCaches();
        bool parsed = false, loaded = false;
        const double cold = SecondsOf([&] { return ParseOrlin(orlin, classes); }, parsed);
        const double load = SecondsOf([&] { return LoadLua(L, lua); }, loaded);
        if (!parsed || !loaded) {
            state.SkipWithError("the cold parse or load failed");
            break;
        }
        state.counters["cold_parse_ms"] = cold * 1e3;
        state.counters["cold_ratio"] = cold / load;
        std::printf("Orlin cold first parse of %zu lines, %zu bytes: %.4g ms, %.1f times luaL_loadbuffer (%.4g ms)\n",
                    Lines(orlin), orlin.size(), cold * 1e3, cold / load, load * 1e3);
        ComparePaired(state, "Orlin lex + SLL parse / luaL_loadbuffer, warm (goal <= 25)",
                      {"orlin", [&] { return ParseOrlin(orlin, classes); }}, {"lua", [&] { return LoadLua(L, lua); }});
    }
    lua_close(L);
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinParseAgainstLuaLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// A parse made untimed, for the tree side to build from.
struct TUntimedParse {
    CompileContext context;
    std::unique_ptr<OrlinParse> parse;
    OrlinParser::CompileUnitContext* unit = nullptr;
};

bool HasClasses(antlrcpp::Any& tree, size_t classes) {
    return tree.is<CompileResult>() && tree.as<CompileResult>().classes.size() == classes;
}

void BM_OrlinTreeAgainstParse(benchmark::State& state) {
    SetLogLevel(0);
    RegisterEngineApi();
    const std::string orlin = OrlinScript();
    const size_t classes = Classes(orlin);
    TUntimedParse parsed;
    antlrcpp::Any tree;
    const TPairSide build{"tree", [&] {
                              tree = BuildTreeOf(parsed.unit, parsed.context);
                              return !tree.isNull();
                          },
                          [&] {
                              parsed.parse = std::make_unique<OrlinParse>(orlin, parsed.context);
                              parsed.unit = parsed.parse->Run([](OrlinParser& p) { return p.compileUnit(); });
                          },
                          [&] {
                              const bool right = HasClasses(tree, classes) && parsed.context.errors.empty();
                              tree = antlrcpp::Any();
                              return right;
                          }};
    for (auto _ : state)
        ComparePaired(state, "Orlin syntax tree of a parsed script / its lex + SLL parse (goal <= 1)", build,
                      {"parse", [&] { return ParseOrlin(orlin, classes); }});
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinTreeAgainstParse)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinTreeAndParseAgainstLuaLoad(benchmark::State& state) {
    SetLogLevel(0);
    RegisterEngineApi();
    const std::string orlin = OrlinScript();
    const std::string lua = LuaScript(orlin.size());
    const size_t classes = Classes(orlin);
    lua_State* L = luaL_newstate();
    std::optional<CompileResult> unit;
    const TPairSide whole{"orlin",
                          [&] {
                              CompileContext context;
                              unit = BuildSyntaxTree(orlin, OrlinUnitRule::CompileUnit, context);
                              return unit.has_value();
                          },
                          {},
                          [&] {
                              const bool right = unit->classes.size() == classes;
                              unit.reset();
                              return right;
                          }};
    for (auto _ : state)
        ComparePaired(state, "Orlin lex + SLL parse + syntax tree / luaL_loadbuffer, warm (goal <= 30)", whole,
                      {"lua", [&] { return LoadLua(L, lua); }});
    lua_close(L);
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinTreeAndParseAgainstLuaLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every line of the script with a comment of the same length in code
// points, in Cyrillic or in Latin letters.
std::string Commented(const std::string& script, const std::string& comment) {
    std::string commented;
    for (size_t from = 0, end = script.find('\n'); end != std::string::npos;
         from = end + 1, end = script.find('\n', from))
        commented.append(script, from, end - from).append(" // ").append(comment).append("\n");
    return commented;
}

// The lexer over text above ASCII (a script commented in another alphabet)
// against the same script commented in ASCII (goal: at most 1.5 times).
void BM_OrlinNonAsciiLexAgainstAscii(benchmark::State& state) {
    SetLogLevel(0);
    const std::string script = OrlinScript();
    const std::string cyrillic =
        Commented(script, "\u0441\u0443\u043c\u043c\u0430 \u0438\u0442\u043e\u0433\u0430");
    const std::string latin = Commented(script, "summa itoga");
    size_t tokens = 0;
    const auto lex = [&](const std::string& text) {
        CompileContext context;
        OrlinParse parse(text, context);
        if (tokens == 0) tokens = parse.Tokens().size();
        return !parse.HasErrors() && parse.Tokens().size() == tokens;
    };
    for (auto _ : state)
        ComparePaired(state, "Orlin lex of a script commented above ASCII / commented in ASCII (goal <= 1.5)",
                      {"above", [&] { return lex(cyrillic); }}, {"ascii", [&] { return lex(latin); }});
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinNonAsciiLexAgainstAscii)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- large scripts

// Statements of the usual kinds, about 200 bytes a round, in methods of a
// thousand rounds unless told, until the script has the size.
std::string StatementsScript(size_t bytes, int roundsPerMethod = 1000) {
    std::string script = "class Large {\n";
    for (int round = 0; script.size() < bytes; ++round) {
        if (round % roundsPerMethod == 0)
            script += (round == 0 ? "" : "    }\n") + std::string("    int Method") +
                      std::to_string(round / roundsPerMethod) + "(int a, List<int> items) {\n        var total = 0;\n";
        const std::string i = std::to_string(round);
        script += "        total += items[a % " + i + "] * " + i + ";\n"
                  "        if total > " + i + " { total = total - a; } else { Log(\"total ${total|N2} of $a\"); }\n"
                  "        while total > 1000 { total /= 2; }\n"
                  "        var f = x => x * 2 + a;\n";
    }
    return script + "        return total;\n    }\n}\n";
}

// The resident set's peak since ResetPeakMemory, and the resident set now,
// in bytes, from the kernel's accounts of this process.
int64_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field))) * 1024;
    return -1;
}

// Memory freed before is handed back first, so that the peak counts only
// what the work itself touches.
void ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct LargeRun {
    double seconds = 0;
    int64_t peakBytes = 0;
    bool right = false;
};

LargeRun ParseLarge(const std::string& script) {
    LargeRun run;
    ResetPeakMemory();
    const int64_t before = StatusBytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    {
        CompileContext context;
        const std::optional<CompileResult> unit = BuildSyntaxTree(script, OrlinUnitRule::CompileUnit, context);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.right = unit.has_value() && unit->classes.size() == 1 && context.errors.empty();
        run.peakBytes = StatusBytes("VmHWM:") - before;
    }
    return run;
}

void BM_OrlinLargeScriptAgainstSmall(benchmark::State& state) {
    SetLogLevel(0);
    RegisterEngineApi();
    const size_t small = QuickSize<size_t>(1 << 20, 1 << 14), large = 8 * small;
    const std::string smallScript = StatementsScript(small), largeScript = StatementsScript(large);
    const std::string oneMethod = StatementsScript(large, 1 << 30);
    for (auto _ : state) {
        ParseLarge(smallScript); // the prediction caches filled
        const LargeRun one = ParseLarge(smallScript), eight = ParseLarge(largeScript);
        const LargeRun whole = ParseLarge(oneMethod);
        if (!one.right || !eight.right || !whole.right) {
            state.SkipWithError("a large script did not parse");
            break;
        }
        const double ratio = eight.seconds / one.seconds;
        state.counters["time_ratio"] = ratio;
        state.counters["peak_bytes_per_byte"] = double(eight.peakBytes) / double(largeScript.size());
        std::printf("Orlin lex + parse + tree of %zu bytes of statements: %.4g ms, peak %.1f bytes per byte\n",
                    smallScript.size(), one.seconds * 1e3, double(one.peakBytes) / double(smallScript.size()));
        std::printf("Orlin lex + parse + tree of %zu bytes of statements: %.4g ms, peak %.1f bytes per byte\n",
                    largeScript.size(), eight.seconds * 1e3, double(eight.peakBytes) / double(largeScript.size()));
        std::printf("8 MB / 1 MB of statements: %.2f times the time (goal <= 9), %.1f bytes of peak memory per byte "
                    "(goal <= 100)\n",
                    ratio, double(eight.peakBytes) / double(largeScript.size()));
        std::printf("The same 8 MB in one method: %.4g ms, peak %.1f bytes per byte (goal <= 100)\n",
                    whole.seconds * 1e3, double(whole.peakBytes) / double(oneMethod.size()));
    }
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinLargeScriptAgainstSmall)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- failing calls

// Both entries make an object and a text in each of three frames; Fails
// ends with a range check in the innermost.
const char kFailingScript[] = R"(
class BenchItem { string name; BenchItem(string n) { name = n; } }
class BenchCalls {
    static int[] three;
    static int Inner(BenchItem lent, string text, int at) {
        BenchItem own = new BenchItem(text);
        if (three == null) { three = new int[](3); }
        return three[at] + own.name.Len();
    }
    static int Middle(int at) {
        BenchItem local = new BenchItem("middle");
        string text = local.name + "!";
        return Inner(new BenchItem(text), text, at);
    }
    static int Fails() { string text = "outer"; BenchItem item = new BenchItem(text); return Middle(7); }
    static int Returns() { string text = "outer"; BenchItem item = new BenchItem(text); return Middle(1); }
    // The statics live in the code's memory, which the leak checker does
    // not search.
    static void Teardown() { three = null; }
}
)";

FunctionDef* BenchCall(const char* name) {
    static const std::vector<ClassDef*> classes = [] {
        LoadScriptLibrary();
        CompileGameScriptBatch({}, kFailingScript);
        return LastCompiledGameClasses();
    }();
    for (ClassDef* owner : classes)
        for (FunctionDef* method : owner->methods)
            if (method->name == InternSymbol(name)) return method;
    return nullptr;
}

// Machine code; the calls' results are checked: each failing call false,
// each returning one true.
bool ThousandCalls(FunctionDef* function, bool fail) {
    bool right = true;
    for (int i = 0; i < 1000; ++i) {
        int64_t result = 0;
        right = TryCallCompiledFunction(function, result) != fail && right;
    }
    return right;
}

void BM_OrlinFailingCallsAgainstReturning(benchmark::State& state) {
    SetLogLevel(-1);
    FunctionDef* fails = BenchCall("Fails");
    FunctionDef* returns = BenchCall("Returns");
    if (!fails || !returns) {
        state.SkipWithError("the failing script was refused");
        SetLogLevel(3);
        return;
    }
    for (auto _ : state)
        ComparePaired(state, "1,000 failing guarded calls, frames released / 1,000 returning ones (goal <= 3)",
                      {"failing", [&] { return ThousandCalls(fails, true); }},
                      {"returning", [&] { return ThousandCalls(returns, false); }});
    int64_t ignored = 0;
    if (FunctionDef* teardown = BenchCall("Teardown")) TryCallCompiledFunction(teardown, ignored);
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinFailingCallsAgainstReturning)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
