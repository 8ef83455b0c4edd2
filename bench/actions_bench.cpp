// The action interpreter's step loop: one action of 5,000 SetValue parts
// (add 1 to one value) stepped once, against a plain loop over the same
// parts that reads each as the part reads itself and does the same
// notifying write. The subject pays for the loop's bookkeeping (the hook
// lookups, the link checks, moving the stored part index) on top of that.
// Goal: ratio at most 3. Also against the 5,000 writes alone (no goal): they
// touch one object, and the plain loop that reads the parts too (a megabyte
// of objects) takes 1.75 times as long as they do.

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
    // The same writes by a plain loop that reads each part as the part
    // reads itself: its operand, its link's object found by id, its second
    // operand. The parts are 5,000 objects of their own (a megabyte, past
    // the second-level cache), which the plain writes never touch.
    TObjectVector parts;
    action.GetLinkedObjects(xn::ActionActionParts, parts);
    const auto plainOverParts = [&] {
        for (const TTesObjRef& part : parts) {
            TTessarlineObject* object = part.Get();
            const TLink& link = *static_cast<const TLink*>(object->GetValue(xn::ActionPartLink, kTypeLink));
            TTessarlineObject* target = object->GetRoot()->FindObject(link.target);
            if (target == nullptr || object->GetInt(xn::ActionPartCommand) != ac::SetValue ||
                object->GetInt(xn::ActionPartInt) != 1)
                return false;
            target->SetInt(xn::ValueInt, target->GetInt(xn::ValueInt) + object->GetInt(xn::ActionPartAltInt),
                           kSetChanged);
        }
        return true;
    };
    for (auto _ : state) {
        ComparePaired(state, "action step / plain loop reading the parts (goal 3)",
                      {"action",
                       [&] {
                           run->Execute(0, false, &record);
                           return run->Finished;
                       },
                       startFromZero, counted},
                      {"plain over the parts", plainOverParts, [&] { value.SetInt(xn::ValueInt, 0, kSetQuiet); },
                       counted});
        ComparePaired(state, "action step / plain writes (no goal)",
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
    }
    DeleteAllActions();
}
BENCHMARK(BM_ActionStepAgainstPlainWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
