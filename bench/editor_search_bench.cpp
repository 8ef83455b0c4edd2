// The project search: a two-word query over 10,000 objects against a plain
// loop of ContainsNoCase over the same texts (goal at most 1.5 times); how
// soon a newer query ends a running scan (goal within 2 ms); and a full Lua
// index rebuild of 500 scripts against GetGlobals over the same texts (goal
// at most 1.3 times).

#include <benchmark/benchmark.h>

#include "OwnProcess.h"
#include "PairedBench.h"
#include "application/LuaIndexThread.h"
#include "application/LuaSymbolIndex.h"
#include "application/ProjectSearch.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTypeGroup.h"
#include "debug/ConsoleHelpers.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "orlin/services/LuaGlobals.h"
#include "platform/TUtf8String.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Scenes named like an author's, a tenth of them holding both words.
std::unique_ptr<TTessarlineGame> SearchProject(int objects) {
    RegisterXmlNames();
    auto root = std::make_unique<TTessarlineGame>();
    for (int i = 0; i < objects; ++i) {
        TTesObjRef scene = root->CreateObject(eScenes, TTesObjRef(), -1, true);
        const std::string name = i % 10 == 0 ? "Garden gate " + std::to_string(i) : "Hall of rooms " + std::to_string(i);
        scene.SetName(TUtf8String::FromCStr(name.c_str()));
    }
    return root;
}

// Every text the search reads: names and the string and path fields.
std::vector<const char*> SearchedTexts(TTessarlineGame& root, TObjectVector& keep) {
    std::vector<const char*> texts;
    root.GetObjects(eScenes, keep, true);
    const std::vector<TFieldDef>& fields = root.GetTableSchema(eScenes)->GetFields();
    for (const TTesObjRef& object : keep) {
        texts.push_back(object.GetName().c_str());
        for (const TFieldDef& def : fields)
            if (def.type == 2 || def.type == 3) texts.push_back(object.GetString(def.fieldId).c_str());
    }
    return texts;
}

void BM_SearchTwoWordsAgainstPlainLoop(benchmark::State& state) {
    // Its figure moved with what the benchmarks before it left (OwnProcess.h).
    if (RanInOwnProcess(state, "BM_SearchTwoWordsAgainstPlainLoop")) return;
    const int objects = QuickSize(10000, 500);
    std::unique_ptr<TTessarlineGame> root = SearchProject(objects);
    TObjectVector keep;
    const std::vector<const char*> texts = SearchedTexts(*root, keep);
    const SearchSources sources{root.get(), nullptr, nullptr, nullptr};
    const size_t expected = size_t(objects / 10);
    for (auto _ : state)
        ComparePaired(state, "two-word search / plain loop",
                      {"search", [&] { return RunProjectSearch("garden gate", sources).size() == expected; }},
                      {"plain", [&] {
                           size_t hits = 0;
                           for (const char* text : texts)
                               hits += ContainsNoCase(text, "garden") && ContainsNoCase(text, "gate") ? 1 : 0;
                           return hits == expected;
                       }});
}
BENCHMARK(BM_SearchTwoWordsAgainstPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

// From a newer query's flag to the scan's return, the longest of the rounds
// whose scan was still running when flagged (it returned fewer hits than the
// whole scan): a round whose scan ended first measured nothing. The flag
// comes a tenth of the whole scan's time after the start. What a cancelled
// scan lets go of waits, as on the search thread, until after the round.
// On one processor the flagging thread may run again only once the scan
// has had its share of it: a project whose rounds all ended first is
// doubled, up to 16 times the first.
struct TNewerQueryRounds {
    double longest = 0;
    int counted = 0;
    double wholeMs = 0, delayMs = 0;
};

TNewerQueryRounds RunNewerQueryRounds(TTessarlineGame& root) {
    TNewerQueryRounds rounds;
    const auto began = std::chrono::steady_clock::now();
    const size_t wholeHits = RunProjectSearch("rooms", {&root, nullptr, nullptr, nullptr}).size();
    const auto whole = std::chrono::steady_clock::now() - began;
    const auto delay = whole / 10;
    rounds.wholeMs = std::chrono::duration<double, std::milli>(whole).count();
    rounds.delayMs = std::chrono::duration<double, std::milli>(delay).count();
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> newer{false};
        std::atomic<bool> started{false};
        std::chrono::steady_clock::time_point ended;
        SearchResults hits;
        std::thread scan([&] {
            started = true;
            hits = RunProjectSearch("rooms", {&root, nullptr, nullptr, &newer});
            ended = std::chrono::steady_clock::now();
        });
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(delay);
        const auto flagged = std::chrono::steady_clock::now();
        newer = true;
        scan.join();
        const bool stillScanning = hits.size() < wholeHits;
        DeferSearchRelease(hits);
        ReleaseDeferredSearchHandles();
        if (!stillScanning) continue;
        ++rounds.counted;
        rounds.longest =
            std::max(rounds.longest, std::chrono::duration<double, std::milli>(ended - flagged).count());
    }
    return rounds;
}

void BM_NewerQueryEndsARunningScan(benchmark::State& state) {
    const int first = QuickSize(10000, 500);
    for (auto _ : state) {
        int objects = first;
        TNewerQueryRounds rounds;
        for (; objects <= 16 * first; objects *= 2) {
            std::unique_ptr<TTessarlineGame> root = SearchProject(objects);
            rounds = RunNewerQueryRounds(*root);
            if (rounds.counted > 0) break;
        }
        // The quick run's small project may end every scan before its flag
        // on a loaded machine: it only shows that the benchmark runs.
        if (rounds.counted == 0) {
            if (QuickBench())
                std::printf("the scan ended before the newer query\n");
            else
                state.SkipWithError("the scan ended before the newer query");
            continue;
        }
        state.counters["cancel_ms_max"] = rounds.longest;
        state.counters["rounds_counted"] = rounds.counted;
        state.counters["whole_scan_ms"] = rounds.wholeMs;
        state.counters["objects"] = objects;
        std::printf(
            "newer query ends a scan of %d objects: at most %.3f ms over %d of 20 rounds still scanning when "
            "flagged (whole scan %.3f ms, flag after %.3f ms; goal 2 ms)\n",
            objects, rounds.longest, rounds.counted, rounds.wholeMs, rounds.delayMs);
    }
}
BENCHMARK(BM_NewerQueryEndsARunningScan)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string ScriptText(int n) {
    std::string text;
    for (int f = 0; f < 8; ++f) {
        const std::string name = "room" + std::to_string(n) + "_" + std::to_string(f);
        text += "function " + name + "(actor)<br/>  local t = game.ui.scale * " + std::to_string(f) +
                "<br/>  showText(actor.name, t)<br/>  inventory.items[" + std::to_string(f) +
                "] = true<br/>end<br/>";
    }
    return text;
}

void BM_LuaIndexRebuildAgainstGetGlobals(benchmark::State& state) {
    RegisterXmlNames();
    TTessarlineGame root;
    std::vector<std::string> texts;
    for (int i = 0; i < QuickSize(500, 20); ++i) {
        TTesObjRef script = root.CreateObject(eScripts, TTesObjRef(), -1, true);
        const std::string text = ScriptText(i);
        script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr(text.c_str()), kSetAlways);
        texts.push_back(LinesOfStoredText(text));
    }
    LuaSymbolIndex index;
    LuaGlobalIndex globals;
    for (auto _ : state)
        ComparePaired(state, "Lua index rebuild / GetGlobals",
                      {"rebuild", [&] {
                           HandleLuaIndexRequest(root, TObjectId(-2, -2), index, globals);
                           return index.SourceCount() == texts.size() && index.FindLuaSymbol("game.ui.scale") != nullptr;
                       }},
                      {"getglobals", [&] {
                           size_t reports = 0;
                           std::vector<std::string> modules;
                           for (const std::string& text : texts)
                               GetGlobals(text, [&](const std::vector<const std::string*>&, int32_t, bool) { ++reports; },
                                          modules);
                           return reports > 0;
                       }});
}
BENCHMARK(BM_LuaIndexRebuildAgainstGetGlobals)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
