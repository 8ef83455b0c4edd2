// The Characters page. Choosing a character of 50 outfits with 20
// animations each, which fills the whole page, against the outfits tree
// alone rebuilding the same model (goal: at most 2 ×). Moving one frame of a
// 500-frame animation by the frame list's command group (goal: at most
// 10 ms). Needs a display: run under xvfb-run.

#include "EditorBenchScreen.h"
#include "EditorBenchGame.h"
#include "FirstComponentOf.h"
#include "OwnProcess.h"
#include "PairedBench.h"

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjectList.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "window/DockManager.h"
#include "workspaces/CharactersWorkspace.h"
#include "workspaces/FramesDataProvider.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

// Test data for both benchmarks: the first needs two characters that differ only in their name and
// outfits, the second uses just the inherited data to build a single animation.
struct CharacterData : EditorBenchGame {
    TTesObjRef dressed;
    TTesObjRef plain;
    TTesObjRef Character(const char* name) {
        TTesObjRef character = data->CreateObject(eCharacters, data->GetGameObject(), xn::GameCharacterLinks, true);
        character.SetName(TUtf8String::FromCStr(name));
        return character;
    }
    // Every animation goes into the walk link of its outfit, so the tree gets one long branch per
    // outfit. With 50 and 20 this creates 50 outfits and 1,000 animations.
    void Dress(const TTesObjRef& character, int outfits, int animations) {
        for (int o = 0; o < outfits; ++o) {
            TTesObjRef outfit = data->CreateObject(eOutfits, character, xn::CharacterOutfits, true);
            for (int a = 0; a < animations; ++a) data->CreateObject(eAnimations, outfit, xn::OutfitWalkAnimations, true);
        }
    }
};


// The dispatch belongs to the measured action: work that waits for link events is counted in the
// page's time and is done before the row check reads the tree.
void Choose(TesObjListCtrl& list, const TTesObjRef& character) {
    list.SelectObject(character);
    DispatchLinkEvents();
}

void BM_CharacterChoiceAgainstTheOutfitsTreeAlone(benchmark::State& state) {
    // Its figure moved with what the benchmarks before it left (OwnProcess.h).
    if (RanInOwnProcess(state, "BM_CharacterChoiceAgainstTheOutfitsTreeAlone")) return;
    // Declared first so that it is destroyed last, after the fixture and the root container below.
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    CharacterData fixture;
    fixture.dressed = fixture.Character("Dressed");
    fixture.plain = fixture.Character("Plain");
    fixture.Dress(fixture.dressed, QuickSize(50, 5), QuickSize(20, 4));
    // With 50 outfits of 20 animations this is 2 + 50 × 27 = 1,352. The checks below accept one
    // row fewer, 1,351.
    const int32_t rows = 1 + 1 + QuickSize(50, 5) * (1 + 6 + QuickSize(20, 4));
    BaseContainer root;
    root.SetRect({0, 0, 1600, 900});
    ShowObjectsFunction search;
    DockManager* page = CreateCharactersWorkspace(search);
    root.AddChild(page);
    page->SetRect({0, 0, 1600, 900});
    page->UpdateSize();
    // The cast gives null for a window of another type as well as for an absent one, so the test
    // below covers both before either pointer is used.
    auto* characters = dynamic_cast<TesObjectList*>(page->GetRegisteredWindow("characters"));
    TesObjTreeCtrl* pageTree = FirstComponentOf<TesObjTreeCtrl>(page->GetRegisteredWindow("outfits"));
    if (characters == nullptr || pageTree == nullptr) {
        state.SkipWithError("the page has no characters list or outfits tree");
        return;
    }
    auto* tree = new TesObjTreeCtrl();
    root.AddChild(tree);
    tree->SetModel("OutfitAnimations");
    tree->SetExpandAll(false);
    // A lambda cannot name itself, so it receives itself as the second argument. The item passed
    // in is counted too, and a null root gives 0, which fails the row check.
    const auto count = [](TreeItem* item, const auto& self) -> int32_t {
        int32_t n = item != nullptr ? 1 : 0;
        if (item != nullptr)
            for (TreeItem* child : item->children) n += self(child, self);
        return n;
    };
    // Each side switches to the character without outfits between choices, so that choosing the
    // dressed one is a real change and not a repeat. The last function of each side proves that
    // the rows were built, so a side that did nothing cannot pass as fast.
    for (auto _ : state)
        ComparePaired(state, "choosing a character / outfits tree alone",
                      {"page", [&] { Choose(*characters->GetListCtrl(), fixture.dressed); return true; },
                       [&] { Choose(*characters->GetListCtrl(), fixture.plain); },
                       [&] { return count(pageTree->GetRoot(), count) >= rows - 1; }},
                      {"tree", [&] { return tree->SetObject(fixture.dressed); }, [&] { tree->SetObject(fixture.plain); },
                       [&] { return count(tree->GetRoot(), count) >= rows - 1; }});
    // Detached before deletion, because the root outlives both children and would otherwise keep
    // pointers to freed objects.
    root.RemoveChild(tree);
    delete tree;
    root.RemoveChild(page);
    delete page;
}
BENCHMARK(BM_CharacterChoiceAgainstTheOutfitsTreeAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameMoveInA500FrameAnimation(benchmark::State& state) {
    CharacterData fixture;
    // Created with an empty parent reference and link -1, so it belongs to no outfit.
    TTesObjRef animation = fixture.data->CreateObject(eAnimations, TTesObjRef(), -1, true);
    TSpriteList sprites;
    for (int i = 0; i < 500; ++i) sprites.emplace_back(wxString::Format(L"pictures/frame%03d.png", i));
    animation.SetSprites(xn::AnimationSprites, sprites, kSetAlways);
    // Only every 25th sprite gets a frame object, at indices 0, 25, up to 475, so a move has to
    // deal with sprites that have one and sprites that don't.
    for (int i = 0; i < 20; ++i) {
        TTesObjRef frame = fixture.data->CreateObject(eAnimationFrames, animation, xn::AnimationPropertyFrames, true);
        frame.SetInt(xn::AnimationFrameIndex, i * 25, kSetAlways);
    }
    FramesDataProvider provider;
    provider.SetAnimation(animation);
    // The slowest move is kept, since an average over the iterations could hide a single slow one.
    double worst = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Position 500 is one past the last index, 499. The order is not restored, so each
        // iteration starts from the list the previous one left.
        provider.MoveItem(0, 500);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        // Checked after the clock is read, so the count does not add to the worst time.
        if (provider.GetCount(false) != 500) state.SkipWithError("the move lost a frame");
    }
    state.counters["worst_ms"] = worst;
    // Reported beside the worst time for comparison; exceeding it does not fail the run.
    state.counters["goal_ms"] = 10.0;
}
BENCHMARK(BM_FrameMoveInA500FrameAnimation)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
