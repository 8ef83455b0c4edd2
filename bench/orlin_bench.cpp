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

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "lua/LuaApi.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "platform/Log.h"

#include "OrlinLexer.h"
#include "OrlinParser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kScriptLines = 10000;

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
    lexer.getInterpreter<antlr4::atn::LexerATNSimulator>()->clearDFA();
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
struct ParsedScript {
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
    ParsedScript parsed;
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

} // namespace
