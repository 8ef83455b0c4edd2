// The action editor over an action of 2,000 parts: one direct add after the
// middle line (the part created, placed by its changeOrder commands, given
// command 23 and the list rebuilt from the notices), alone: goal at most
// 20 ms. And 1,000 frames of its part list, each scrolled one wheel step and
// drawn, against the toolkit's list box over the same line texts: goal at
// most 1.5 ×. Needs a display: run under xvfb-run.

#include "EditorBenchScreen.h"
#include "PairedBench.h"

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDefinitionNode.h"
#include "objectlists/TActionDataProvider.h"
#include "panels/EditorActionProperties.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Both lists get a pane of this size, so neither side draws a larger area than the other.
constexpr float kPartListWidth = 400;
constexpr float kPartListHeight = 600;

// A project with the editor's commands and part definitions and one action
// of show-text parts.
struct LongAction {
    // Declared first and so destroyed last: the references in action and parts are gone before the
    // game that holds their objects.
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef action;
    TObjectVector parts;
    // Stays false unless the definition file loaded, so a benchmark can stop with an error before
    // it uses the editor.
    bool definitions = false;

    explicit LongAction(int count) {
        SetTessarline(game.get());
        InitEditorCommands(game.get());
        const std::string path = std::string(TES_SOURCE_DIR) + "/data/editor/xml/actionParts.xml";
        definitions = LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), path.c_str());
        action = game->CreateObject(eActions, game->GetGameObject(), xn::GameActions, true);
        for (int i = 0; i < count; ++i) {
            TTesObjRef part = game->CreateObject(eActionParts, action, xn::ActionActionParts, true);
            part.SetInt(xn::ActionPartCommand, 23, kSetAlways);
            // Kept in creation order, which the list benchmark uses as its line order.
            parts.push_back(part);
        }
        // Creating the parts has queued link notices. They are dropped here, or the first timed
        // DispatchLinkEvents would also deliver those of the whole setup.
        DiscardLinkNotifications();
    }
    // Undoes the process-wide setup, so the next project loads its definitions into empty lists.
    // The body runs before the members are destroyed, so the game is still alive while the
    // commands shut down and the global pointer is cleared.
    ~LongAction() {
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        SetTessarline(nullptr);
    }
};

void BM_ActionEditorDirectAdd(benchmark::State& state) {
    const int count = QuickSize(2000, 100);
    LongAction project(count);
    if (!project.definitions) {
        state.SkipWithError("the action-part definitions did not load");
        return;
    }
    // Declared after project, so the widgets are destroyed while the objects they show still
    // exist.
    BaseContainer root;
    root.SetRect({0, 0, 1200, 800});
    auto* editor = new EditorActionProperties("Bench");
    root.AddChild(editor);
    editor->SetObject(project.action);
    // The action is not rebuilt between iterations. It starts at 2,000 parts and holds 2,010 after
    // ten adds, so the count expected has to grow along.
    int64_t expected = count;
    for (auto _ : state) {
        state.PauseTiming();
        // An add may move the selection, so the same middle line is selected again before each
        // one, outside the timing.
        editor->GetPartList()->ClearSelection();
        editor->GetPartList()->SelectItem(count / 2, true);
        state.ResumeTiming();
        const TTesObjRef part = editor->OnAdd(true);
        // The list learns of the new part through these notices. The dispatch belongs to the timed
        // work, and the check below needs it done.
        DispatchLinkEvents();
        ++expected;
        if (part.IsEmpty() || int64_t(editor->GetProvider()->Objects().size()) != expected ||
            editor->GetProvider()->GetObjectAt(count / 2 + 1) != part)
            state.SkipWithError("the part is not on the line after the current one");
    }
}
BENCHMARK(BM_ActionEditorDirectAdd)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ActionPartListAgainstListBox(benchmark::State& state) {
    // Declared before the widgets and the project, so the screen and its renderer outlive
    // everything drawn on them.
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    LongAction project(QuickSize(2000, 100));
    const int frames = QuickSize(1000, 50);
    // The line texts and regions as the action editor gives them.
    std::vector<std::string> texts;
    // Sized in full beforehand, because each label call is given a pointer to its own element and
    // the vector must not move them.
    std::vector<std::vector<TLabelRegion>> regions(project.parts.size());
    for (size_t i = 0; i < project.parts.size(); ++i)
        texts.push_back(BuildActionPartLabel(project.parts[i], true, true, &regions[i]).ToUtf8());
    {
        BaseContainer partRoot;
        partRoot.SetRect({0, 0, kPartListWidth, kPartListHeight});
        // Lives on the stack and is destroyed before partRoot and the list in it, which is why the
        // list is detached from it at the end of the block.
        TActionDataProvider provider;
        auto* parts = new ListBox(nullptr);
        parts->SetSkinName("actionpartlistbox");
        parts->SetDataProvider(&provider);
        provider.SetList(parts);
        auto* partPane = new ScrollPane(parts);
        partRoot.AddChild(partPane);
        partPane->SetRect({0, 0, kPartListWidth, kPartListHeight});
        provider.SetParts(project.parts, texts);
        // Regions are set by line index, so the parts have to be in the provider first.
        for (size_t i = 0; i < regions.size(); ++i) provider.SetLabelRegions(int64_t(i), regions[i], {});
        partRoot.UpdateSize();

        BaseContainer plainRoot;
        plainRoot.SetRect({0, 0, kPartListWidth, kPartListHeight});
        auto* lines = new StringVecDataProvider;
        auto* plain = new ListBox(lines);
        auto* plainPane = new ScrollPane(plain);
        plainRoot.AddChild(plainPane);
        plainPane->SetRect({0, 0, kPartListWidth, kPartListHeight});
        // The same texts as the part list shows, so the two sides differ in how lines are drawn
        // and not in what they say.
        lines->SetItems(texts);
        plainRoot.UpdateSize();

        for (auto _ : state)
            ComparePaired(state, "part list / list box",
                          {"part list",
                           [&] {
                               // The setup step scrolls back to the top before each run, so both
                               // sides pass over the same stretch of lines.
                               for (int frame = 0; frame < frames; ++frame) ScrollAndDraw(partRoot, *partPane);
                               screen.renderer->FlushBatch();
                               // Waits until OpenGL has carried out everything flushed to it.
                               // Otherwise the time would cover queueing the draws but not the
                               // drawing.
                               glFinish();
                               return provider.GetCount(false) == project.parts.size();
                           },
                           [&] { partPane->ScrollTo(0, 0); }},
                          {"list box",
                           [&] {
                               for (int frame = 0; frame < frames; ++frame) ScrollAndDraw(plainRoot, *plainPane);
                               screen.renderer->FlushBatch();
                               glFinish();
                               return lines->GetCount(false) == texts.size();
                           },
                           [&] { plainPane->ScrollTo(0, 0); }});
        // The provider goes out of scope before the list does, so the list must let go of it here.
        parts->SetDataProvider(nullptr);
    }
}
BENCHMARK(BM_ActionPartListAgainstListBox)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
