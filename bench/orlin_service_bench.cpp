// The Orlin language service. Parse as every keystroke runs it (lexing,
// parsing, the syntax tree, the checks, colours and markers) on a generated
// 2,000-line script after a one-character edit: goal under 50 ms on one
// core, warm. And the per-token table, cleared and refilled with 10,000
// entries and as many lookups, against std::unordered_map cleared, reserved
// and filled the same way (goal: at most 1.5 times slower), with no
// allocation per refill once the table has grown.

#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "PairedBench.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/services/OrlinLangInterface.h"
#include "orlin/analysis/PrimeHashTable.h"
#include "ui/toolkit/ScriptEditor.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace {

// Classes of about ten lines each: fields, a method with locals, a loop, a
// condition and calls.
std::string OrlinScript(int lines) {
    std::string text;
    for (int i = 0; i * 10 < lines; ++i) {
        const std::string n = std::to_string(i);
        text += "class Room" + n + " {\n"
                "    int visits;\n"
                "    string name = \"room " + n + "\";\n"
                "    int Enter(int step) {\n"
                "        int count = visits + step * 2;\n"
                "        for k in 0 ... 3 { count = count + k; }\n"
                "        if (count > 10) { count = count / 2; }\n"
                "        visits = count; // " + n + "\n"
                "        return count; }\n"
                "}\n";
    }
    return text;
}

void BM_OrlinServiceParse2000LinesAfterAnEdit(benchmark::State& state) {
    RegisterEngineApi();
    ScriptEditor editor;
    editor.SetLangInterface(std::unique_ptr<OrlinLangInterface>(NewOrlinLangInterface(&editor, false, 0, false)));
    std::string text = OrlinScript(QuickSize(2000, 100));
    editor.SetText(text);
    // The edit: one digit of the first comment, back and forth.
    const size_t digit = text.find("// 0") + 3;
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        text[digit] = flip ? '0' : '1';
        flip = !flip;
        state.ResumeTiming();
        editor.SetText(text);
        benchmark::DoNotOptimize(editor.styleRegions.data());
    }
    if (!editor.annotations.empty()) state.SkipWithError("the script has messages");
    editor.SetLangInterface(nullptr);
}
BENCHMARK(BM_OrlinServiceParse2000LinesAfterAnEdit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrimeHashTableRefillAgainstUnorderedMap(benchmark::State& state) {
    const int32_t entries = QuickSize(10000, 1000);
    PrimeHashTable<int32_t, void*> table(31);
    std::unordered_map<int32_t, void*> map;
    auto fillTable = [&] {
        table.Clear();
        for (int32_t key = 0; key < entries; ++key) table.InsertOrAssign(key, &table);
        for (int32_t key = 0; key < entries; ++key)
            if (table.Find(key) == nullptr) return false;
        return table.Count() == uint64_t(entries);
    };
    auto fillMap = [&] {
        map.clear();
        map.reserve(size_t(entries));
        for (int32_t key = 0; key < entries; ++key) map[key] = &table;
        for (int32_t key = 0; key < entries; ++key)
            if (map.find(key) == map.end()) return false;
        return map.size() == size_t(entries);
    };
    fillTable();
    const int64_t refill = CountAllocations([&] { fillTable(); });
    if (refill != 0) state.SkipWithError("a warm refill of the table allocates");
    for (auto _ : state)
        ComparePaired(state, "PrimeHashTable / unordered_map", {"table", fillTable}, {"unordered_map", fillMap});
}
BENCHMARK(BM_PrimeHashTableRefillAgainstUnorderedMap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
