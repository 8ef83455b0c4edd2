// The link combo box over 10,000 candidate scenes: binding it to a link
// field (rule lookup, filter, links) and filling it, against a plain combo
// box given the same 10,000 names (goal: at most 2 times slower); and one
// rename delivered to it against refilling it (goal: at most 1 %).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "PairedBench.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/ValidLinks.h"
#include "platform/Log.h"
#include "window/ComboBox.h"
#include "window/ObjectComboItems.h"
#include "window/TesLinkComboBox.h"

namespace {

constexpr int kScenes = 10000;

// Holds the project, the link rule and both boxes for the two benchmarks. BindAndFill must run
// before Rename and Refill, which use the box it makes; PlainFill needs only the names. Each run
// returns whether its result is right, so a box with missing items does not pass as a fast one.
class TComboBench {
public:
    TComboBench() {
        SetLogLevel(0);
        SetTessarline(&root);
        const int count = QuickSize(kScenes, 200);
        for (int i = 0; i < count; ++i) {
            TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
            names.push_back("Scene " + std::to_string(i));
            scene.SetName(TUtf8String::FromCStr(names.back().c_str()));
            scenes.push_back(scene);
        }
        RegisterNameId(L"GameFirstScene", xn::GameFirstScene);
        std::string rule = "<ValidLinks version=\"1\"><field name=\"GameFirstScene\"><pair parentLink=\"0\">"
                           "<ObjFilter>\\eGame</ObjFilter><ObjFilterArray><ObjFilter>\\eScenes</ObjFilter>"
                           "</ObjFilterArray></pair></field></ValidLinks>";
        LoadValidLinksText(rule.data());
        // The last scene is the linked one, so the last item must be selected: 10,000 scenes give
        // 10,001 items and the selected index 10,000.
        root.GetGameObject().SetLink(xn::GameFirstScene, scenes.back(), false);
    }
    // The box goes first, then waiting events are dispatched while the project is still set. The
    // scene handles are dropped before the project is detached.
    ~TComboBench() {
        box.reset();
        DispatchLinkEvents();
        ClearValidLinks();
        ClearNameIndex();
        scenes.clear();
        SetTessarline(nullptr);
    }

    // One item per scene after the empty entry, the field's scene selected.
    bool BindAndFill() {
        box = std::make_unique<TesLinkComboBox>();
        box->SetObject(root.GetGameObject(), xn::GameFirstScene);
        return box->GetCount() == int32_t(scenes.size()) + 1 && box->GetSelection() == box->GetCount() - 1;
    }
    bool PlainFill() {
        plain = std::make_unique<ComboBox>();
        for (const std::string& name : names)
            plain->Append(name);
        return plain->GetCount() == int32_t(names.size());
    }
    // With 10,000 scenes the middle one is index 5,000 and its item index 5,001, as the empty
    // entry comes first. The name alternates between two texts, both unlike the one from the
    // constructor, so a text left from before fails the check.
    bool Rename() {
        TTesObjRef& scene = scenes[scenes.size() / 2];
        scene.SetName(TUtf8String::FromCStr(++renames % 2 ? "Renamed" : "Scene"));
        PostRename(scene);
        DispatchLinkEvents();
        return box->GetItem(int32_t(scenes.size() / 2) + 1)->text == scene.GetName().c_str();
    }
    // Refills the same box and keeps its binding, so a later Rename still has its item to update.
    bool Refill() {
        ClearObjectItems(*box);
        box->FillList();
        return box->GetCount() == int32_t(scenes.size()) + 1;
    }

    // Declared first and so destroyed last, after the scene handles and the boxes.
    TTessarlineGame root;
    std::vector<TTesObjRef> scenes;
    std::vector<std::string> names;
    std::unique_ptr<TesLinkComboBox> box;
    std::unique_ptr<ComboBox> plain;
    int renames = 0;
};

// The old box is dropped in the step before a run. Otherwise the assignment in BindAndFill or
// PlainFill would destroy the earlier box with its items inside the run.
void BM_LinkComboFillAgainstPlainCombo(benchmark::State& state) {
    TComboBench bench;
    for (auto _ : state)
        ComparePaired(state, "link combo bind and fill / plain combo of the names",
                      {"link_combo", [&] { return bench.BindAndFill(); }, [&] { bench.box.reset(); }},
                      {"plain_combo", [&] { return bench.PlainFill(); }, [&] { bench.plain.reset(); }});
}
BENCHMARK(BM_LinkComboFillAgainstPlainCombo)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LinkComboRenameAgainstRefill(benchmark::State& state) {
    TComboBench bench;
    if (!bench.BindAndFill()) {
        state.SkipWithError("the box did not fill");
        return;
    }
    for (auto _ : state)
        ComparePaired(state, "link combo one rename / refill",
                      {"rename", [&] { return bench.Rename(); }}, {"refill", [&] { return bench.Refill(); }});
}
BENCHMARK(BM_LinkComboRenameAgainstRefill)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
