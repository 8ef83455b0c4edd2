// The link-target chooser over a generated project of 100 scenes with 100
// objects each, on the two-list target "\eScenes\VSceneObjects\eObjects":
// opening it on a preselected object (its target found by walking up from
// the object, the scenes listed, the object's scene's objects listed, both
// selected) against two object lists over the same filter steps, filled and
// selected directly. Goal: at most 1.5 ×.

#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "objectlists/TesObjListCtrl.h"
#include "structure_dialogs/DlgChooseTesObjAdv.h"
#include "ui/toolkit/BaseContainer.h"

#include <memory>
#include <string>

namespace {

struct ChooserProject {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef chosen;

    ChooserProject(int scenes, int objects) {
        SetTessarline(game.get());
        for (int s = 0; s < scenes; ++s) {
            TTesObjRef scene = game->CreateObject(eScenes, game->GetGameObject(), xn::GameSceneLinks, true);
            scene.SetName(TUtf8String::FromCStr(("Scene " + std::to_string(s)).c_str()));
            for (int i = 0; i < objects; ++i) {
                TTesObjRef object = game->CreateObject(eObjects, scene, xn::SceneObjects, true);
                object.SetName(TUtf8String::FromCStr(("Object " + std::to_string(i)).c_str()));
                if (s == scenes / 2 && i == objects / 2) chosen = object;
            }
        }
        DiscardLinkNotifications();
    }
    ~ChooserProject() {
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
};

void BM_ChooserInitAgainstObjectLists(benchmark::State& state) {
    const int side = QuickSize(100, 10);
    ChooserProject project(side, side);
    BaseContainer root;
    root.SetRect({0, 0, 1280, 720});
    TTesObjFilter target;
    target.Parse(project.game.get(), "\\eScenes\\VSceneObjects\\eObjects");
    TTesObjFilter scenes;
    scenes.Parse(project.game.get(), "\\eScenes");
    const TTesObjRef scene = project.chosen.GetParent();

    std::unique_ptr<DlgChooseTesObjAdv> chooser;
    std::unique_ptr<TesObjListCtrl> parents;
    std::unique_ptr<TesObjListCtrl> objects;
    for (auto _ : state)
        ComparePaired(state, "chooser / two object lists",
                      {"chooser",
                       [&] {
                           if (!chooser->InitForLink(xn::GameFirstScene, TTesObjRef())) return false;
                           chooser->SelectObject(project.chosen);
                           return chooser->GetChosenObject() == project.chosen &&
                                  chooser->GetParentList()->RowCount() == side &&
                                  chooser->GetTargetList()->RowCount() == side;
                       },
                       [&] {
                           // The dialog's widgets are made untimed, as the
                           // lists of the other side are.
                           auto links = std::make_unique<ValidLinkList>(1);
                           links->front().targetFilters.push_back(target);
                           chooser = std::make_unique<DlgChooseTesObjAdv>();
                           chooser->SetValidLinks(std::move(links));
                       }},
                      {"object lists",
                       [&] {
                           parents->SetTableSource(&scenes, 1);
                           parents->SelectObject(scene);
                           TTesObjFilter fromScene(target);
                           fromScene.relative = true;
                           objects->SetSource(&fromScene, 1, scene);
                           objects->SelectObject(project.chosen);
                           TTesObjRef selected;
                           return objects->GetSelectedObject(selected) && selected == project.chosen &&
                                  parents->RowCount() == side && objects->RowCount() == side;
                       },
                       [&] {
                           parents = std::make_unique<TesObjListCtrl>();
                           objects = std::make_unique<TesObjListCtrl>();
                       }});
}
BENCHMARK(BM_ChooserInitAgainstObjectLists)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
