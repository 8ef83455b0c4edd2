// The link-target chooser over a generated project of 100 scenes with 100
// objects each, on the two-list target "\eScenes\VSceneObjects\eObjects":
// opening it on a preselected object (its target found by walking up from
// the object, the scenes listed, the object's scene's objects listed, both
// selected) against two object lists over the same filter steps, filled and
// selected directly. Goal: at most 1.5 ×.
//
// The animation studio: one draw of its canvas with two 8-frame animations
// (the compared one on the cross-hair, the edited one over it, the two
// lines) against the two pictures drawn through the same paint box. Goal:
// at most 1.2 ×, and no allocation per frame (counted and reported). 20
// frames into a 1280 × 720 target, glFinish after each; needs a display:
// run the benchmark program under xvfb-run.

#include "AllocationCount.h"
#include "BenchRenderer.h"
#include "EditorBenchScreen.h"
#include "PairedBench.h"

#include "application_dialogs/DlgAnimationStudio.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorUtilities.h"
#include "paintbox/TPaintBox.h"
#include "paintbox/TScrolledPaintBox.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/UiDraw.h"
#include "window/ComboBox.h"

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

#include <GL/glew.h>

#include <memory>
#include <string>

namespace {

// Keeps a generated game installed as the current one for as long as the struct lives. The
// destructor withdraws it before the members are destroyed, and since members go in reverse order,
// chosen is released before the game that holds its object.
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
                // Integer halves pick a row in the middle of both lists: with 100 by 100 the
                // chosen object is "Object 50" of "Scene 50", so neither list can pass by
                // selecting its first row.
                if (s == scenes / 2 && i == objects / 2) chosen = object;
            }
        }
        // Drops notices still queued from building the project, so none of them is pending when
        // the timing starts.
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
    // The target has two steps, first the scenes and then the objects linked to each. The filter
    // parsed next is the first step alone, which is what the plain parent list shows.
    target.Parse(project.game.get(), "\\eScenes\\VSceneObjects\\eObjects");
    TTesObjFilter scenes;
    scenes.Parse(project.game.get(), "\\eScenes");
    // Looked up once and untimed. The plain side is handed the scene, while the chooser has to
    // find it from the chosen object within its timed run.
    const TTesObjRef scene = project.chosen.GetParent();

    // Held outside the lambdas because the untimed setup of each side makes the widgets and the
    // timed part then uses them.
    std::unique_ptr<DlgChooseTesObjAdv> chooser;
    std::unique_ptr<TesObjListCtrl> parents;
    std::unique_ptr<TesObjListCtrl> objects;
    for (auto _ : state)
        ComparePaired(state, "chooser / two object lists",
                      {"chooser",
                       [&] {
                           if (!chooser->InitForLink(xn::GameFirstScene, TTesObjRef())) return false;
                           chooser->SelectObject(project.chosen);
                           // A run counts only if it ends on the chosen object with both lists
                           // filled. The target list must hold side rows, the objects of one
                           // scene: 100, not the 10,000 of the whole project.
                           return chooser->GetChosenObject() == project.chosen &&
                                  chooser->GetParentList()->RowCount() == side &&
                                  chooser->GetTargetList()->RowCount() == side;
                       },
                       [&] {
                           // The dialog's widgets are made untimed, as the
                           // lists of the other side are.
                           auto links = std::make_unique<TTesObjFilterPairArray>(1);
                           // The array is made with one element, so front() is valid before the
                           // filter is added to it.
                           links->front().targetFilters.push_back(target);
                           chooser = std::make_unique<DlgChooseTesObjAdv>();
                           chooser->SetValidLinks(std::move(links));
                       }},
                      {"object lists",
                       [&] {
                           parents->SetTableSource(&scenes, 1);
                           parents->SelectObject(scene);
                           // A copy is marked relative so that its steps start at the given scene.
                           // The original must stay as parsed, since the chooser's setup puts it
                           // into its links.
                           TTesObjFilter fromScene(target);
                           fromScene.relative = true;
                           objects->SetSource(&fromScene, 1, scene);
                           objects->SelectObject(project.chosen);
                           TTesObjRef selected;
                           return objects->GetSelectedObject(selected) && selected == project.chosen &&
                                  parents->RowCount() == side && objects->RowCount() == side;
                       },
                       [&] {
                           // Fresh lists for each run, so no rows or selection carry over from the
                           // run before.
                           parents = std::make_unique<TesObjListCtrl>();
                           objects = std::make_unique<TesObjListCtrl>();
                       }});
}
BENCHMARK(BM_ChooserInitAgainstObjectLists)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int32_t kStudioFrames = 8;
// Draws in one timed run, and also the divisor that turns the allocation count into a figure per
// draw.
const int kStudioDraws = QuickSize(20, 2);

// Two animations of eight demo frames, the first edited, the second
// compared: what the studio shows once an entry is chosen.
struct StudioScene {
    // Declared first and so destroyed last: the renderer outlives the studio, the animations and
    // the game.
    EditorBenchScreen screen;
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    std::unique_ptr<TEditableAnimation> edited;
    std::unique_ptr<DlgAnimationStudio> studio;
    TTesObjRef compared;

    // Makes an animation whose eight frames all name the same picture file, each with the same
    // pause. Both animations hang on the same outfit, which puts the second among the entries the
    // studio offers for comparing.
    TTesObjRef MakeAnimation(const TTesObjRef& outfit, const char* picture) {
        TTesObjRef animation = game->CreateObject(eAnimations, outfit, xn::OutfitWalkAnimations, true);
        TSpriteList sprites;
        const std::string path = std::string(TES_SOURCE_DIR) + "/data/demo/pictures/" + picture;
        for (int32_t i = 0; i < kStudioFrames; ++i) {
            sprites.emplace_back(wxString::FromStdString(path));
            sprites.back().SetPause(40);
        }
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        return animation;
    }

    // Builds the whole scene and returns false if the screen does not open, the comparison is not
    // set up or a picture is missing. The destructor copes with a half-built scene, since
    // resetting an empty pointer does nothing.
    bool Open() {
        if (!screen.Open()) return false;
        SetLogLevel(0);
        SetTessarline(game.get());
        RegisterXmlNames();
        // Both ends are included, so 860 names are registered before any object of this game is
        // created.
        for (int32_t id = 101; id <= 960; ++id)
            RegisterNameId(GetXmlNameString(id), id);
        const TTesObjRef character = game->CreateObject(eCharacters, TTesObjRef(), -1, true);
        const TTesObjRef outfit = game->CreateObject(eOutfits, character, xn::CharacterOutfits, true);
        const TTesObjRef own = MakeAnimation(outfit, "butterfly-1.png");
        compared = MakeAnimation(outfit, "butterfly-2.png");
        edited = std::make_unique<TEditableAnimation>(game->CreateActiveObject(eActiveAnimations, own), own);
        edited->LoadAllFrames();
        edited->GotoFrame(0);
        studio = std::make_unique<DlgAnimationStudio>();
        studio->SetRect({0, 0, 1280, 720});
        // The same rectangle as the plain paint box of the benchmark, so both sides draw into an
        // area of equal size.
        studio->GetCanvas()->GetPaintBox()->SetRect({0, 0, 1280, 660});
        studio->SetAnimation(edited.get());
        ComboBox& chooser = *studio->GetCompareChooser();
        // Finds the entry by its object rather than by its position. The check for a compared
        // animation below catches the case where no entry led to one.
        for (int32_t i = 0; i < chooser.GetCount(); ++i)
            if (studio->EntryObject(i) == compared) chooser.Select(i);
        DiscardLinkNotifications();
        if (studio->GetComparedAnimation() == nullptr) return false;
        studio->GetComparedAnimation()->LoadAllFrames();
        return edited->GetPicture() != nullptr && studio->GetComparedAnimation()->GetPicture() != nullptr;
    }

    // The studio goes first because it was given a bare pointer to the edited animation. Both go
    // while the game is still the current one.
    ~StudioScene() {
        studio.reset();
        edited.reset();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    // Runs whole frames, waiting for the GPU after each so that its work falls within the measured
    // time. The callable is taken by its own type, so no std::function wrapper can add a heap
    // allocation to the count.
    template <typename Draw> bool Frames(Draw paint) {
        for (int f = 0; f < kStudioDraws; ++f) {
            screen.renderer->BeginFrame(true, 0);
            paint();
            screen.renderer->EndBatch();
            glFinish();
        }
        return true;
    }
};

// The draw callback is a plain function whose single context argument already carries the paint
// box, so the scene reaches it through this pointer. It must be set before the plain box draws.
StudioScene* plainScene = nullptr;

// The studio's two pictures without the studio.
void DrawTwoPictures(void* context) {
    auto& box = *static_cast<TPaintBox*>(context);
    const TMatrix3 transform = box.GetTransform();
    const float at[2] = {0, 0};
    // The compared picture is drawn first and the edited one over it, in the studio's order.
    box.DrawPicture(transform, plainScene->studio->GetComparedAnimation()->GetPicture(), at, 0xFFFFFF, nullptr, 1.0f);
    box.DrawPicture(transform, plainScene->edited->GetPicture(), at, 0xFFFFFF, nullptr, 1.0f);
}

void BM_StudioDrawAgainstTwoPictures(benchmark::State& state) {
    StudioScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run), or the demo's pictures did not load");
        return;
    }
    plainScene = &scene;
    TPaintBox& box = *scene.studio->GetCanvas()->GetPaintBox();
    const auto studio = [&] {
        DrawOrigin() = {0, 0};
        box.Draw();
    };
    TPaintBox plain;
    plain.SetRect({0, 0, 1280, 660});
    // The box passes itself as context, which is how the callback gets back to the box it draws
    // with.
    plain.SetDrawCallback(&DrawTwoPictures, &plain);
    const auto pictures = [&] {
        DrawOrigin() = {0, 0};
        plain.Draw();
    };
    // One run ahead of the count, so that allocations made only on the first draws are not charged
    // to every frame.
    scene.Frames(studio);
    const int64_t allocations = CountAllocations([&] { scene.Frames(studio); });
    for (auto _ : state)
        ComparePaired(state, "one studio draw of two 8-frame animations / two pictures",
                      {"studio", [&] { return scene.Frames(studio); }},
                      {"two pictures", [&] { return scene.Frames(pictures); }});
    // The cast keeps fractions: 10 allocations over 20 draws are reported as 0.5, not 0.
    state.counters["allocations per draw"] = static_cast<double>(allocations) / kStudioDraws;
    plainScene = nullptr;
}
BENCHMARK(BM_StudioDrawAgainstTwoPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
