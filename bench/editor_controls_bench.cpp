// A property panel's 60 field controls (30 text boxes, 30 check boxes over
// the control base) bound to one object, drawn per frame, against the same
// 60 widgets unbound: drawing reads no field, only whether the object is
// still there (goal: at most 1.2 ×). Then with one setValue per frame whose
// notice refreshes one control, against setting that widget's text directly
// (goal: at most 1.5 ×). Needs a display: run under xvfb-run.

#include "EditorBenchScreen.h"
#include "PairedBench.h"

#include "commands/EditorCommands.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "lua/CommandSystem.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiDraw.h"
#include "window/TesControl.h"

#include <GL/glew.h>

#include <memory>
#include <string>

namespace {

constexpr int kFrames = 60;
constexpr int kPairsOfControls = 30;

// A text box joined with the data binding: Attach tells the binding which widget it serves, and
// the overrides route events, drawing and refreshes through both halves.
class BenchTextControl : public TextBox, public TesControl {
public:
    BenchTextControl() { Attach(this); }
    // The binding sees each event first, and the text box gets only those the binding does not
    // take.
    bool HandleEvent(Event* event) override { return HandleLinkEvent(event) || TextBox::HandleEvent(event); }
    void Draw() override {
        BeforeDraw();
        TextBox::Draw();
    }
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    // Reads the field through the link and puts it into the box. This is the only place where the
    // control reads its field; Draw works with the text already set.
    bool UpdateFromData() override {
        return RefreshFrame([this] { SetText(link->object.GetString(link->field).c_str()); });
    }
};

class BenchCheckControl : public CheckBox, public TesControl {
public:
    BenchCheckControl() : CheckBox("check") { Attach(this); }
    bool HandleEvent(Event* event) override { return HandleLinkEvent(event) || CheckBox::HandleEvent(event); }
    void Draw() override {
        BeforeDraw();
        CheckBox::Draw();
    }
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    // Writes the state straight into the widget's member from the linked field, as the text
    // control does with its text.
    bool UpdateFromData() override { return RefreshFrame([this] { checked = link->object.GetBool(link->field); }); }
};

// A column of 60 widgets below a root, bound to the game or not.
struct Panel {
    BaseContainer root;
    Container* column = new Container("");
    TextBox* firstBox = nullptr;

    Panel(bool bound, const TTesObjRef& game) {
        root.SetRect({0, 0, 640, 360});
        column->SetSizer(new AlignSizer(1));
        root.AddChild(column);
        column->SetRect({0, 0, 640, 360});
        for (int i = 0; i < kPairsOfControls; ++i) {
            // Both branches give a TextBox pointer, so the bound and the plain panel are built by
            // the same code and differ only in the objects made.
            TextBox* box = bound ? new BenchTextControl : new TextBox;
            CheckBox* check = bound ? new BenchCheckControl : new CheckBox("check");
            column->AddToSizer(box, 1);
            column->AddToSizer(check, 1);
            // The cast succeeds only for the bound classes. For a plain widget it gives null and
            // the binding is skipped.
            if (auto* control = dynamic_cast<TesControl*>(box)) control->SetObject(game, xn::GameGameName);
            if (auto* control = dynamic_cast<TesControl*>(check)) control->SetObject(game, xn::GameFullScreenIntro);
            // Gives the plain boxes the text that the bound ones take from the field, so both
            // panels draw the same strings.
            if (!bound) box->SetText(game.GetString(xn::GameGameName).c_str());
            if (firstBox == nullptr) firstBox = box;
        }
        // Laid out once while the panel is built, so the timed loops contain no explicit layout
        // call.
        column->Layout();
        column->UpdateSize();
    }

    void Draw() {
        DrawOrigin() = {0, 0};
        column->Draw();
    }
};

// Called once after all 60 frames, not after each: it submits what is batched and waits for the
// GPU, so that neither side leaves work behind for the other.
bool Finish(TRenderer& renderer) {
    renderer.FlushBatch();
    glFinish();
    return true;
}

void BM_EditorControlsAgainstPlainWidgets(benchmark::State& state) {
    // The benchmark's argument selects the variant: 0 only draws, 1 adds one write before each
    // frame.
    const bool withWrites = state.range(0) != 0;
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    // The data layer traces every notice above level 2.
    const int oldLevel = GetLogLevel();
    SetLogLevel(0);
    auto data = std::make_unique<TTessarlineGame>();
    SetTessarline(data.get());
    InitEditorCommands(data.get());
    const TTesObjRef game = data->GetGameObject();
    {
        // The inner block ends both panels before the command system shuts down and the game is
        // withdrawn, since the bound controls refer to that game's object.
        Panel bound(true, game);
        Panel plain(false, game);
        // Shared by both sides and never reset, so each write brings a new text: the first run
        // writes "Name 1" to "Name 60", and the next goes on from 61.
        int serial = 0;
        for (auto _ : state)
            ComparePaired(
                state, withWrites ? "bound controls with a write / plain widgets" : "bound controls / plain widgets",
                {"bound",
                 [&] {
                     for (int frame = 0; frame < kFrames; ++frame) {
                         if (withWrites) {
                             const std::string text =
                                 "setValue(VGameGameName,'Name " + std::to_string(++serial) + "','')";
                             if (!ExecuteCommandString(wxString::FromStdString(text), nullptr, 0, L"")) return false;
                             // Delivers the write's notice before the draw, so the frame shows the
                             // new text and the refresh is part of its time.
                             DispatchLinkEvents();
                         }
                         bound.Draw();
                     }
                     // The waiting is done before the result is checked. Without writes the check
                     // passes whatever the text is.
                     Finish(*screen.renderer);
                     // Every bound box follows the field.
                     return !withWrites || bound.firstBox->GetText() == "Name " + std::to_string(serial);
                 }},
                {"plain", [&] {
                     for (int frame = 0; frame < kFrames; ++frame) {
                         if (withWrites) plain.firstBox->SetText("Name " + std::to_string(++serial));
                         plain.Draw();
                     }
                     return Finish(*screen.renderer);
                 }});
    }
    ShutdownEditorCommands();
    DiscardLinkNotifications();
    SetTessarline(nullptr);
    // Restores the level found at the start for benchmarks that run later in the same process. The
    // early return above comes before the level is changed.
    SetLogLevel(oldLevel);
}
BENCHMARK(BM_EditorControlsAgainstPlainWidgets)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
