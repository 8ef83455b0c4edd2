// The Lua language service on generated scripts. A whole parse, as opening
// a script runs it (lexing, parsing, the scope tree, name resolution,
// colours and markers), of a 2,000-line script: goal under 50 ms on one
// core, warm.
// And lexing, parsing and resolving a 1,000-line script against
// luaL_loadbuffer of the same text (goal: at most 30 times slower, warm);
// luaL_loadbuffer also compiles, the parse has the runtime's adaptive
// prediction to pay for.
// And one key typed into a 1 MiB script in its editor with the service, as
// an author types it (the text's lines, its colours, markers, outline and
// completion brought up to date), against the same key in a plain TextBox
// of that text: goal at most 50 ms a key.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "lua/LuaApi.h"
#include "orlin/services/LuaLangInterface.h"
#include "orlin/services/LuaLangVisitor.h"
#include "orlin/services/LuaParse.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScriptEditor.h"

#include "LuaParser.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A script of the given number of lines: functions with locals, loops,
// conditions, tables and calls on engine-like globals.
std::string LuaScript(int lines) {
    std::string text;
    for (int i = 0; i * 10 < lines; ++i) {
        const std::string n = std::to_string(i);
        text += "function room" + n + ".enter(actor, ...)\n"
                "  local count, name = 0, actor.name .. '" + n + "'\n"
                "  for k, v in pairs(items" + n + ") do\n"
                "    if v.visible and k ~= name then count = count + #v.tags * 2 ^ 3 end\n"
                "  end\n"
                "  while count > 10 do count = count // 2 end\n"
                "  local t = {x = " + n + ", [count] = name; 'extra'}\n"
                "  t.y = math.max(t.x, count) showText(\"line " + n + "\", t.y)\n"
                "  return t\n"
                "end\n";
    }
    return text;
}

bool ParseAndResolve(const std::string& script) {
    LuaParse parse(script);
    LuaLangVisitor visitor;
    parse.Chunk()->accept(&visitor);
    std::unique_ptr<LScopeNode> root = visitor.TakeRoot();
    LookupVars(nullptr, root.get());
    return parse.Errors().empty() && !root->globals.empty();
}

void BM_LuaServiceParse2000Lines(benchmark::State& state) {
    ScriptEditor editor;
    auto owned = std::make_unique<LuaLangInterface>(&editor, nullptr, nullptr);
    LuaLangInterface* service = owned.get();
    editor.SetLangInterface(std::move(owned));
    editor.SetText(LuaScript(2000));
    for (auto _ : state) {
        service->Reset();
        service->Parse();
        benchmark::DoNotOptimize(editor.styleRegions.data());
    }
    if (!editor.annotations.empty()) state.SkipWithError("the script has syntax errors");
}
BENCHMARK(BM_LuaServiceParse2000Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LuaParse1000LinesAgainstLoadbuffer(benchmark::State& state) {
    const std::string script = LuaScript(1000);
    lua_State* L = luaL_newstate();
    for (auto _ : state)
        ComparePaired(state, "Lua service parse / luaL_loadbuffer", {"parse", [&] { return ParseAndResolve(script); }},
                      {"luaL_loadbuffer", [&] {
                           const bool loaded = luaL_loadbuffer(L, script.data(), script.size(), "=bench") == LUA_OK;
                           lua_settop(L, 0);
                           return loaded;
                       }});
    lua_close(L);
}
BENCHMARK(BM_LuaParse1000LinesAgainstLoadbuffer)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr size_t kLargeScriptBytes = size_t(1) << 20;
constexpr double kKeyGoalSeconds = 0.050;

// A key typed at a place of the box's text and taken away again untimed,
// so that every round types into the same text.
struct TTypedKey {
    TextBox& box;
    size_t at;

    void Place() { box.GetCarets().assign(1, {at, at, at, 0}); }
    bool Type() {
        Event event(kEventText, nullptr);
        event.key = 'x';
        box.HandleEvent(&event);
        return box.GetText()[at] == 'x';
    }
    void TakeBack() {
        if (box.GetText()[at] != 'x') return;
        Event event(kEventKeyDown, nullptr);
        event.key = kKeyDelete;
        Place();
        box.HandleEvent(&event);
    }
};

void BM_LuaServiceKeyIn1MiBAgainstTextBox(benchmark::State& state) {
    const std::string script = LuaScript(int(QuickSize(kLargeScriptBytes, kLargeScriptBytes / 16) / 37));
    // In the middle of a function's loop: "count" of the line "if v.visible".
    const size_t at = script.find("k ~= name then count", script.size() / 2) + 15;
    BaseContainer root;
    auto* editor = new ScriptEditor;
    root.AddChild(editor);
    editor->SetLangInterface(std::make_unique<LuaLangInterface>(editor, nullptr, nullptr));
    editor->ResetText(script);
    auto* box = new TextBox;
    root.AddChild(box);
    box->SetMultiLine(true);
    box->SetText(script);
    TTypedKey inEditor{*editor, at}, inBox{*box, at};
    for (auto _ : state) {
        const TPairResult result = RunPaired({"script editor", [&] { return inEditor.Type(); },
                                              [&] {
                                                  inEditor.TakeBack();
                                                  inEditor.Place();
                                              }},
                                             {"text box", [&] { return inBox.Type(); },
                                              [&] {
                                                  inBox.TakeBack();
                                                  inBox.Place();
                                              }});
        if (!ReportPaired(state, "key in a 1 MiB Lua script / in a plain text box", result)) break;
        std::printf("a key in the script editor: %.2f ms (goal 50 ms: %s)\n", result.subjectSeconds * 1e3,
                    result.subjectSeconds <= kKeyGoalSeconds ? "met" : "missed");
        state.counters["goal_ms"] = kKeyGoalSeconds * 1e3;
    }
    if (!editor->annotations.empty()) state.SkipWithError("the script has syntax errors");
}
BENCHMARK(BM_LuaServiceKeyIn1MiBAgainstTextBox)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
