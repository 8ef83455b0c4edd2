// The action interpreter's step loop: one action of 5,000 SetValue parts
// (add 1 to one value) stepped once, against a plain loop doing the same
// 5,000 notifying writes on the same value object. The subject pays for the
// loop's bookkeeping (reading each part, the hook lookups, moving the stored
// part index) on top of the writes. Goal: ratio at most 3.

#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/RunningActions.h"

namespace {

constexpr int32_t kParts = 5000;

void BM_ActionStepAgainstPlainWrites(benchmark::State& state) {
    TTessarlineGame root;
    TTesObjRef value = root.CreateObject(eValues, TTesObjRef(), -1, true);
    TTesObjRef action = root.CreateObject(eActions, root.GetGameObject(), xn::GameActions, true);
    for (int32_t i = 0; i < kParts; ++i) {
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, ac::SetValue, kSetQuiet);
        part.SetInt(xn::ActionPartInt, 1, kSetQuiet);
        part.SetInt(xn::ActionPartAltInt, 1, kSetQuiet);
        part.SetLink(xn::ActionPartLink, value, false);
    }
    TGAction* run = nullptr;
    TActionSkipRecord record;
    const auto startFromZero = [&] {
        DeleteAllActions();
        value.SetInt(xn::ValueInt, 0, kSetQuiet);
        run = StartAction(action);
    };
    const auto counted = [&] { return value.GetInt(xn::ValueInt) == kParts; };
    for (auto _ : state)
        ComparePaired(state, "action step / plain writes",
                      {"action",
                       [&] {
                           run->Execute(0, false, &record);
                           return run->Finished;
                       },
                       startFromZero, counted},
                      {"plain",
                       [&] {
                           for (int32_t i = 0; i < kParts; ++i)
                               value.SetInt(xn::ValueInt, value.GetInt(xn::ValueInt) + 1, kSetChanged);
                           return true;
                       },
                       [&] { value.SetInt(xn::ValueInt, 0, kSetQuiet); }, counted});
    DeleteAllActions();
}
BENCHMARK(BM_ActionStepAgainstPlainWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
