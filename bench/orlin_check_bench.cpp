// The checker's declaration passes and layout against Lua's own compiler:
// a generated unit of 200 classes (chains of bases, an interface, variables,
// overloads and overrides) is taken through the class passes, from its
// freshly built tree, against luaL_loadbuffer of Lua text of the same
// number of bytes. Building the tree and freeing it are not timed. This is
// reported only; the goal for checking, emitting and linking together
// belongs to the whole compiler.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "lua/LuaApi.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "platform/Log.h"

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kCheckedClasses = 200;

std::string CheckedClass(int n) {
    const std::string i = std::to_string(n);
    // Chains of ten classes: member tables repeat their bases' members.
    const std::string base = n % 10 == 0 ? "Shape" : "Shape" + std::to_string(n - 1);
    std::string text = "class Shape" + i + " : " + base + ", IArea {\n";
    text += "    int width" + i + ";\n";
    text += "    float scale" + i + " = 1.5;\n";
    text += "    var label" + i + " = \"shape\";\n";
    text += "    Shape" + i + "(int w) { width" + i + " = w; }\n";
    // An override of an override is refused: only a chain's first overrides.
    if (n % 10 == 0) text += "    override int Area() { return width" + i + "; }\n";
    else text += "    int Size" + i + "() { return width" + i + "; }\n";
    text += "    int Grow(int by) { return by; }\n";
    text += "    int Grow(string by) { return 0; }\n";
    text += "    virtual int Corners" + i + "() { return 4; }\n";
    return text + "}\n";
}

std::string CheckedUnit() {
    std::string script = "interface IArea { int Area(); }\n"
                         "class Shape { int id; virtual int Area() { return 0; } }\n";
    for (int n = 0; n < kCheckedClasses; ++n) script += CheckedClass(n);
    return script;
}

std::string LuaOfSize(size_t bytes) {
    std::string script = "local Shapes = {}\n";
    for (int n = 0; script.size() < bytes; ++n) {
        const std::string i = std::to_string(n);
        script += "function Shapes.area" + i + "(w, scale)\n  local label = \"shape\"\n  if w > " + i +
                  " then return w * scale else return 0 end\nend\n";
    }
    return script + "return Shapes\n";
}

} // namespace

void BM_OrlinClassPassesAgainstLuaLoad(benchmark::State& state) {
    SetLogLevel(0);
    RegisterEngineApi();
    const std::string orlin = CheckedUnit();
    const std::string lua = LuaOfSize(orlin.size());
    lua_State* L = luaL_newstate();
    std::unique_ptr<CompileContext> context;
    std::optional<CompileResult> unit;
    std::vector<std::unique_ptr<ClassDef>> made;
    const TPairSide check{"check",
                          [&] {
                              made = CheckUnitClasses(*unit, *context);
                              return true;
                          },
                          [&] {
                              made.clear();
                              unit.reset();
                              context = std::make_unique<CompileContext>();
                              unit = BuildSyntaxTree(orlin, OrlinUnitRule::CompileUnit, *context);
                          },
                          [&] {
                              return unit.has_value() && unit->classes.size() == kCheckedClasses + 2 &&
                                     context->errors.empty() && unit->classes.back()->objectSize > 0;
                          }};
    const TPairSide load{"luaL_loadbuffer", [&] {
                             const bool loaded = luaL_loadbuffer(L, lua.data(), lua.size(), "=bench") == LUA_OK;
                             lua_settop(L, 0);
                             return loaded;
                         }};
    for (auto _ : state)
        ComparePaired(state, "Orlin class passes of 200 classes / luaL_loadbuffer of as many bytes (reported)", check,
                      load);
    made.clear();
    unit.reset();
    lua_close(L);
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinClassPassesAgainstLuaLoad)->Iterations(1)->Unit(benchmark::kMillisecond);
