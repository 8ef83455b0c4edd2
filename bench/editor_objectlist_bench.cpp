// The editor's object list over a generated project of 10,000 objects: 1,000
// frames, each scrolled one wheel step and drawn, then the search "7",
// against the toolkit's list box over the same names in a plain string
// provider that hides rows by the same case-ignoring test. Goal: at most
// 1.5 ×. And the row one added object gets in a list of 100,000 objects,
// against rebuilding that list: goal at most 2 ms.
// Needs a display: run under xvfb-run.

#include "EditorBenchScreen.h"
#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "debug/ConsoleHelpers.h"
#include "objectlists/TesObjListCtrl.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <GL/glew.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kListFrames = QuickSize(1000, 50);
constexpr float kListWidth = 400;
constexpr float kListHeight = 600;

// The plain side: names in a string provider, rows hidden by the search.
class SearchedNames : public StringVecDataProvider {
public:
    SearchedNames() { filtered = true; }
    bool IsItemVisible(int64_t index) override { return shown.empty() || shown[size_t(index)]; }
    void Search(const std::string& text) {
        shown.clear();
        if (text.empty()) return;
        for (const std::string& name : GetItems())
            shown.push_back(ContainsNoCase(name.c_str(), text.c_str()));
    }
    std::vector<bool> shown;
};

struct GeneratedProject {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef scene;
    std::vector<std::string> names;

    explicit GeneratedProject(int objects) {
        SetTessarline(game.get());
        scene = game->CreateObject(eScenes, game->GetGameObject(), xn::GameSceneLinks, true);
        for (int i = 0; i < objects; ++i) {
            TTesObjRef object = game->CreateObject(eObjects, scene, xn::SceneObjects, true);
            names.push_back("Object " + std::to_string(i));
            object.SetName(TUtf8String::FromCStr(names.back().c_str()));
        }
        DiscardLinkNotifications();
    }
    ~GeneratedProject() {
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
};

void BM_ObjectListAgainstStringList(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    const int objects = QuickSize(10000, 200);
    GeneratedProject project(objects);
    {
        BaseContainer listRoot;
        listRoot.SetRect({0, 0, kListWidth, kListHeight});
        auto* list = new TesObjListCtrl;
        auto* listPane = new ScrollPane(list);
        listRoot.AddChild(listPane);
        listPane->SetRect({0, 0, kListWidth, kListHeight});
        TTesObjFilter filter;
        filter.Parse(project.game.get(), "\\eScenes\\VSceneObjects\\eObjects");
        list->SetSource(&filter, 1, project.scene);
        listRoot.UpdateSize();

        BaseContainer plainRoot;
        plainRoot.SetRect({0, 0, kListWidth, kListHeight});
        auto* names = new SearchedNames;
        auto* plain = new ListBox(names);
        auto* plainPane = new ScrollPane(plain);
        plainRoot.AddChild(plainPane);
        plainPane->SetRect({0, 0, kListWidth, kListHeight});
        names->SetItems(project.names);
        plainRoot.UpdateSize();

        for (auto _ : state)
            ComparePaired(
                state, "object list / string list",
                {"object list",
                 [&] {
                     for (int frame = 0; frame < kListFrames; ++frame)
                         ScrollAndDraw(listRoot, *listPane);
                     list->SetSearchText("7");
                     screen.renderer->FlushBatch();
                     glFinish();
                     return list->RowCount() == objects && list->GetMatchCount() > 0;
                 },
                 [&] {
                     list->SetSearchText("");
                     listPane->ScrollTo(0, 0);
                 }},
                {"string list",
                 [&] {
                     for (int frame = 0; frame < kListFrames; ++frame)
                         ScrollAndDraw(plainRoot, *plainPane);
                     names->Search("7");
                     plain->ClearItemState(-1);
                     screen.renderer->FlushBatch();
                     glFinish();
                     return !names->shown.empty();
                 },
                 [&] {
                     names->Search("");
                     plainPane->ScrollTo(0, 0);
                 }});
    }
}
BENCHMARK(BM_ObjectListAgainstStringList)->Iterations(1)->Unit(benchmark::kMillisecond);

// The notice of one object added to the list's parent inserts its row,
// against the whole rebuild (keeping the selection) that the list did for it
// before: one list of 100,000 objects with a row selected, an object added
// before each run, with the notice for the insert and without it for the
// rebuild.
void BM_ObjectListInsertAgainstRebuild(benchmark::State& state) {
    const int objects = QuickSize(100000, 200);
    GeneratedProject project(objects);
    TTesObjFilter filter;
    filter.Parse(project.game.get(), "\\eScenes\\VSceneObjects\\eObjects");
    TesObjListCtrl list;
    list.SetSource(&filter, 1, project.scene);
    list.SelectObject(list.GetObjectAt(objects / 2));
    TTesObjRef added;
    const auto add = [&](bool notify) {
        added = project.game->CreateObject(eObjects, project.scene, xn::SceneObjects, true);
        DiscardLinkNotifications();
        if (notify) PostChildAdded(project.scene, xn::SceneObjects, added, true);
    };
    const auto listed = [&] {
        return list.IndexOfObjectId(added.GetRef().objectId) == list.RowCount() - 1 &&
               list.GetSelectedObjects().size() == 1;
    };
    for (auto _ : state)
        ComparePaired(state, "insert / rebuild",
                      {"insert",
                       [&] {
                           DispatchLinkEvents();
                           return true;
                       },
                       [&] { add(true); }, listed},
                      {"rebuild",
                       [&] {
                           list.RememberSelection();
                           list.Refresh(true, 0);
                           list.RestoreSelection();
                           return true;
                       },
                       [&] { add(false); }, listed});
}
BENCHMARK(BM_ObjectListInsertAgainstRebuild)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
