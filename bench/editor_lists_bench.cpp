// The editor's list providers. An action of 2,000 parts given to the action
// data provider with its labels, then 1,000 frames of its visible rows,
// against building the same 2,000 labels once: labels are built when the
// parts change, not per frame, so the goal is at most 1.3 ×. And the object
// data provider rebuilt by a new-game notice over 10,000 objects against
// collecting them through the same filter and sorting them by ordering
// number: goal at most 1.5 ×.

#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TActionDataProvider.h"
#include "objectlists/TTesObjDataProvider.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Must not exceed the number of parts, since the frames ask for rows 0 to 39; the quick run still
// has 100.
constexpr int kVisibleRows = 40;

// The editor's own action-part definitions give the labels their templates.
struct ListsProject {
    // Owned here and released only after the destructor's body has detached it.
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    bool definitions = false;
    ListsProject() {
        SetTessarline(game.get());
        const std::string path = std::string(TES_SOURCE_DIR) + "/data/editor/xml/actionParts.xml";
        // A failed load is only recorded. The label benchmark checks the flag and stops; the
        // object benchmark builds no labels and does without the definitions.
        definitions = LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), path.c_str());
    }
    // The definition tables outlive this struct, so they are emptied for the next project to load
    // into. Waiting notices are discarded before the project they concern is detached.
    ~ListsProject() {
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
};

// If, part, Else, part, End if, over and over.
TObjectVector MakeParts(TTessarlineGame& game, int count) {
    // The count should be a multiple of 5 so that each If gets its End if: 2,000 parts make 400
    // closed blocks, while 2,002 would end inside an open one.
    static const int32_t commands[] = {69, 1, 5, 1, 6};
    TTesObjRef action = game.CreateObject(eActions, game.GetGameObject(), xn::GameActions, true);
    TObjectVector parts;
    for (int i = 0; i < count; ++i) {
        TTesObjRef part = game.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, commands[i % 5], kSetAlways);
        parts.push_back(part);
    }
    // Creating the parts is only preparation, so its notices are thrown away and not left for a
    // later dispatch.
    DiscardLinkNotifications();
    return parts;
}

size_t BuildLabels(const TObjectVector& parts, std::vector<std::vector<TLabelRegion>>& regions) {
    // Sized once before the loop, so the address of each entry stays valid while its label is
    // built, and regions of an earlier run are gone.
    regions.assign(parts.size(), {});
    size_t characters = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        characters += BuildActionPartLabel(parts[i], true, true, &regions[i]).Length() + 1;
    return characters;
}

// The first side builds the labels too, so its excess over the second is what the provider costs:
// taking the parts and regions, then preparing 40 rows in each of 1,000 frames. Building labels
// again in every frame would push the ratio far past the goal.
void BM_ActionRowsAgainstLabels(benchmark::State& state) {
    // Declared first, so the parts and the provider are destroyed before the project is detached.
    ListsProject project;
    if (!project.definitions) {
        state.SkipWithError("the action-part definitions did not load");
        return;
    }
    const TObjectVector parts = MakeParts(*project.game, QuickSize(2000, 100));
    const int frames = QuickSize(1000, 20);
    TActionDataProvider provider;
    std::vector<std::vector<TLabelRegion>> regions;
    for (auto _ : state)
        ComparePaired(state, "action rows / labels",
                      {"action rows",
                       [&] {
                           if (BuildLabels(parts, regions) < parts.size()) return false;
                           // The regions that follow are given by row number, so the parts that
                           // define the rows go in first.
                           provider.SetParts(parts);
                           for (size_t row = 0; row < parts.size(); ++row)
                               provider.SetLabelRegions(int64_t(row), regions[row], {});
                           // Counts visible rows over all frames: 1,000 × 40 = 40,000, or 800 in
                           // the quick run. One hidden row makes the run fail.
                           int64_t shown = 0;
                           for (int frame = 0; frame < frames; ++frame) {
                               provider.HasCustomDraw();
                               for (int64_t row = 0; row < kVisibleRows; ++row) {
                                   provider.PrepareItem(row);
                                   shown += provider.IsItemVisible(row) ? 1 : 0;
                               }
                           }
                           return provider.GetCount(false) == parts.size() && shown == int64_t(frames) * kVisibleRows;
                       }},
                      {"labels", [&] { return BuildLabels(parts, regions) >= parts.size(); }});
}
BENCHMARK(BM_ActionRowsAgainstLabels)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ObjectRowsAgainstCollectAndSort(benchmark::State& state) {
    ListsProject project;
    TTessarlineGame& game = *project.game;
    TTesObjRef scene = game.CreateObject(eScenes, game.GetGameObject(), xn::GameSceneLinks, true);
    const int objects = QuickSize(10000, 200);
    for (int i = 0; i < objects; ++i) game.CreateObject(eObjects, scene, xn::SceneObjects, true);
    DiscardLinkNotifications();
    TTesObjFilter filter;
    filter.Parse(&game, "\\eScenes\\VSceneObjects\\eObjects");
    TTesObjDataProvider provider;
    // The number 1 and the scene must match those given to ResolveTarget below, or the two sides
    // would collect by different terms.
    provider.SetFilter(filter, 1, scene);
    TesLinkEvent newGame;
    newGame.kind = ON_NEWGAME;
    TObjectVector collected;
    for (auto _ : state)
        ComparePaired(state, "object rows / collect and sort",
                      {"object rows",
                       [&] {
                           // The notice is handed straight to the provider without the queue, so
                           // no posting or dispatching is measured. The same event serves every
                           // run.
                           provider.HandleEvent(&newGame);
                           return provider.GetCount(false) == size_t(objects);
                       }},
                      {"collect and sort", [&] {
                           // Clearing keeps the vector's capacity, so later runs need not grow it
                           // again.
                           collected.clear();
                           filter.ResolveTarget(collected, scene, 1);
                           // Stable, so objects with equal ordering numbers keep the order in
                           // which the filter found them.
                           std::stable_sort(collected.begin(), collected.end(),
                                            [](const TTesObjRef& a, const TTesObjRef& b) {
                                                return a.GetSortIndex() < b.GetSortIndex();
                                            });
                           return collected.size() == size_t(objects);
                       }});
}
BENCHMARK(BM_ObjectRowsAgainstCollectAndSort)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
