// What the graphical debug console costs where it is felt:
// - searching a list of 20,000 objects for "ab" (FilterObjectList, which
//   also records the match ranges its list highlights), against a plain
//   loop of ContainsNoCase and std::string::find over the same names (goal:
//   at most 1.5 times slower);
// - one shown frame of the console on its Values tab listing 5,000 values
//   (the view's refresh, the statistics, the dialog, the list with its
//   numbers), against drawing a plain list of the same 5,000 texts in a
//   scroll pane of the same size (goal: at most 2 times slower), both on the
//   recording back end with the console's skin; and, like for like, the
//   Values list's own scroll pane against the plain list.
// The frame is the settled one: the dialog folds in and the selected tab's
// colours ease in over the first frames after the console opens, and those
// frames are drawn before the timing starts.
// Measured on the Release tesbench, pinned to one processor of a loaded
// machine, medians of seven rounds per run: the search 0.95 to 1.0 times
// the plain loop; the frame 1.92 to 2.0 times the plain list (the median of
// twelve runs 1.97), the Values list's pane 1.05 to 1.1 times. Nearly all
// of either side is the recording back end logging each draw and each
// number it is given; a draw costs about the same whether it is a row or
// chrome. A value row lays out its name and number as one text (one draw,
// like a plain row), and the plain list is 22 draws. The frame is 43: its
// 20 rows, the rest of the list's pane, and the console's chrome: the
// statistics bar, the dialog, the tab column (the strip's and the selected
// button's backgrounds one fill, its sixteen captions one text draw per
// caption colour, their border lines one batch), the view's search box,
// switch and spinner (a face's background and filled edges one draw, the
// spinner's arrows' too, before their picture), and the pointer.

#include <benchmark/benchmark.h>

#include "FirstComponentOf.h"
#include "PairedBench.h"
#include "RecordingGraphics.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/ConsoleHost.h"
#include "debug/ConsoleProviders.h"
#include "debug/ConsoleSwitches.h"
#include "debug/TConsoleGUI.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiDraw.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

constexpr int kSearchObjects = 20000;
constexpr int kValues = 5000;

class BenchHost : public TConsoleHost {
public:
    TTessarlineGame root;
    TTessarline* GetGameRoot() override { return &root; }
};

// Names in mixed case, about one in four holding "ab" or "AB".
void AddObjects(TTessarlineGame& root, int32_t table, int count, TObjectVector& out) {
    const char* const stems[] = {"Table", "Door", "CABIN", "Lamp", "Slab", "Window", "Crab", "Chair"};
    for (int i = 0; i < count; ++i) {
        TTesObjRef object = root.CreateObject(table, TTesObjRef(), -1, false);
        const std::string name = std::string(stems[i % 8]) + " " + std::to_string((i * 7919) % count);
        object.SetName(TUtf8String::FromCStr(name.c_str()));
        // Only value objects carry a number; other tables would refuse the field.
        if (table == eValues) object.SetInt(xn::ValueInt, i - count / 2, kSetAlways);
        out.push_back(object);
    }
}

void BM_FilterObjectListAgainstPlainLoop(benchmark::State& state) {
    BenchHost host;
    TObjectVector objects;
    AddObjects(host.root, eObjects, kSearchObjects, objects);
    BaseContainer root;
    auto* search = new TextBox();
    root.AddChild(search);
    search->SetText("ab");
    SearchableTesObjProvider provider;
    TObjectVector kept;
    std::vector<std::vector<size_t>> found;
    const auto plain = [&] {
        kept.clear();
        found.clear();
        const std::string needle = search->GetText();
        for (const TTesObjRef& object : objects) {
            const char* name = object.GetName().c_str();
            if (!ContainsNoCase(name, needle.c_str())) continue;
            kept.push_back(object);
            found.emplace_back();
            const std::string text = name;
            for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
                found.back().push_back(at);
        }
        return !kept.empty();
    };
    plain();
    const size_t expected = kept.size();
    for (auto _ : state)
        ComparePaired(state, "FilterObjectList / plain loop",
                      {"FilterObjectList",
                       [&] {
                           FilterObjectList(objects, provider, search);
                           return !provider.items.empty();
                       },
                       {},
                       [&] { return provider.items.size() == expected; }},
                      {"plain loop", plain});
}
BENCHMARK(BM_FilterObjectListAgainstPlainLoop)->Iterations(1)->Unit(benchmark::kMillisecond);


// Whether c or anything below it still animates: a dialog folding in or
// out, or a widget's skin fading between two states.
bool Animating(Component* c) {
    if (auto* dialog = dynamic_cast<Dialog*>(c); dialog != nullptr && dialog->GetAnimState() != Dialog::kIdle)
        return true;
    if (const CssSkinnedObject* skin = c->GetSkinned(); skin != nullptr && !skin->GetTransitions().empty())
        return true;
    auto* container = dynamic_cast<Container*>(c);
    if (container == nullptr) return false;
    for (Component* child : container->GetChildren())
        if (Animating(child)) return true;
    return false;
}

bool ConsoleAnimating(const TConsoleGUI& console) {
    for (Component* overlay : console.root->GetOverlays())
        if (Animating(overlay)) return true;
    return Animating(console.root);
}

void BM_ConsoleValuesFrameAgainstTextList(benchmark::State& state) {
    auto* graphics = new TGraphicsSubSystemRecording; // the renderer deletes it
    SetGraphicsSubSystem(graphics);
    TRenderer renderer(false, 1, false, false, false, wxSize(1280, 720));
    TRect viewport;
    if (!renderer.InitSurface(wxSize(1280, 720), wxSize(1280, 720), viewport)) {
        state.SkipWithError("the recording renderer did not start");
        return;
    }
    BenchHost host;
    TObjectVector values;
    AddObjects(host.root, eValues, kValues, values);
    SetConsoleHost(&host);
    ConsoleCurrentSceneOnly() = false;
    {
        TConsoleGUI console;
        SDL_Event tab{};
        tab.type = SDL_KEYDOWN;
        tab.key.keysym.sym = SDLK_TAB;
        console.HandleSdlEvent(tab);
        renderer.BeginFrame(true, 0);
        renderer.SetupSurfaceProjection();
        console.Draw();
        console.SelectTab(6);
        console.Draw();
        // The Values tab's list, found below the console's root.
        ListBox* valuesList = FirstComponentOf<ListBox>(console.GetCurrentView());
        if (valuesList == nullptr || valuesList->GetDataProvider()->GetCount(false) != uint64_t(kValues)) {
            state.SkipWithError("the Values tab does not list the values");
            SetConsoleHost(nullptr);
            return;
        }
        // The plain list: the same texts in a scroll pane of the same place
        // and size, hung below the root (so it takes the skin) but hidden
        // from the console's own drawing.
        auto* holder = new Container("");
        console.root->AddChild(holder);
        holder->visible = false;
        auto* texts = new StringVecDataProvider();
        std::vector<std::string> names;
        for (const TTesObjRef& value : values)
            names.emplace_back(value.GetName().c_str());
        texts->SetItems(names);
        auto* list = new ListBox(texts);
        auto* pane = new ScrollPane(list);
        holder->AddChild(pane);
        const Component* valuesPane = valuesList->GetScrollPane();
        pane->SetRect(valuesPane != nullptr ? valuesPane->GetRect() : valuesList->GetRect());
        pane->UpdateSize();
        // The shown frame is the settled one: the dialog's fold and the
        // selected tab's fade run over the first frames after opening.
        constexpr int kMostOpeningFrames = 100;
        for (int frame = 0; frame < kMostOpeningFrames && ConsoleAnimating(console); ++frame)
            console.Draw();
        if (ConsoleAnimating(console)) {
            state.SkipWithError("the console's opening animation does not end");
            SetConsoleHost(nullptr);
            return;
        }
        // Both sides start where every timed run leaves the renderer: with
        // an open batch.
        renderer.FlushBatch();
        const auto clear = [&] { graphics->ClearLog(); };
        const auto drew = [&] { return !graphics->GetDraws().empty(); };
        // Like for like: the Values list's own pane, where it lies on the
        // screen, against the plain list.
        Component* valuesPaneDrawn = valuesList->GetScrollPane();
        int32_t paneX = int32_t(valuesPaneDrawn->x), paneY = int32_t(valuesPaneDrawn->y);
        valuesPaneDrawn->GetParent()->LocalToScreen(paneX, paneY, false);
        const bool rowsOnly = state.range(0) != 0;
        const TPairSide textList{"text list",
                                 [&] {
                                     DrawOrigin() = {0, 0};
                                     pane->Draw();
                                     renderer.FlushBatch();
                                     return true;
                                 },
                                 clear, drew};
        for (auto _ : state)
            if (rowsOnly)
                ComparePaired(state, "Values list / text list",
                              {"Values list",
                               [&] {
                                   DrawOrigin() = {float(paneX), float(paneY)};
                                   valuesPaneDrawn->Draw();
                                   renderer.FlushBatch();
                                   return true;
                               },
                               clear, drew},
                              textList);
            else
                ComparePaired(state, "Values frame / text list",
                              {"Values frame",
                               [&] {
                                   console.Draw();
                                   renderer.FlushBatch();
                                   return true;
                               },
                               clear, drew},
                              textList);
    }
    SetConsoleHost(nullptr);
}
// 0: the whole shown frame of the console; 1: the Values list alone.
BENCHMARK(BM_ConsoleValuesFrameAgainstTextList)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
