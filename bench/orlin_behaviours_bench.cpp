// One frame of script behaviours: Update dispatched to 1,000 script
// behaviour objects through their engine adapters, under the interpreter,
// against 1,000 calls of an empty C++ virtual function (goal 3).

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"

#include <memory>
#include <vector>

namespace {

constexpr int kBehaviours = 1000;

struct TNativeHook {
    virtual ~TNativeHook() = default;
    virtual void Update(float) {}
};

// Made apart, so the compiler cannot see which override each call reaches.
[[gnu::noinline]] std::vector<std::unique_ptr<TNativeHook>> NativeHooks() {
    std::vector<std::unique_ptr<TNativeHook>> hooks;
    for (int i = 0; i < kBehaviours; ++i) hooks.push_back(std::make_unique<TNativeHook>());
    return hooks;
}

void BM_ScriptUpdatesAgainstVirtualCalls(benchmark::State& state) {
    SetScriptInterpretation(1);
    LoadScriptLibrary();
    const bool compiled = CompileGameScriptBatch(
        {}, "class BenchBuzzer : GameBehaviour { int frames = 0; override void Update(float delta) { frames += 1; } }");
    if (compiled) RunGameScriptConstructors();
    ClassDef* owner = compiled ? LastCompiledClassDerivedFrom("GameBehaviour") : nullptr;
    std::vector<GameBehaviour*> behaviours;
    std::vector<MIR_val_t> leading(1);
    for (int i = 0; owner != nullptr && i < kBehaviours; ++i) {
        void* script = MakeScriptObject(*owner, leading, nullptr, TScriptArgumentSource());
        if (script == nullptr) break;
        behaviours.push_back(GameBehaviourAdapter(script));
        ScriptObjectRelease(script);
    }
    const auto hooks = NativeHooks();
    for (auto _ : state)
        ComparePaired(state, "script Update to 1,000 behaviours / 1,000 virtual calls (goal 3, interpreted)",
                      {"script behaviours",
                       [&] {
                           for (GameBehaviour* behaviour : behaviours) behaviour->Update(0.016f);
                           return behaviours.size() == size_t(kBehaviours);
                       }},
                      {"virtual calls", [&] {
                           for (const auto& hook : hooks) hook->Update(0.016f);
                           benchmark::ClobberMemory();
                           return true;
                       }});
    for (GameBehaviour* behaviour : behaviours) behaviour->Release();
    SetScriptInterpretation(0);
}
BENCHMARK(BM_ScriptUpdatesAgainstVirtualCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
