// A dialog of 500 widgets (labels, buttons and check boxes in turn, 25 to a
// row) drawn through the toolkit, 20 frames into a 640 × 360 scene target
// with glFinish after each, against the same fills and texts drawn directly
// by the renderer and the font at the same places with the same glyph caches
// (goal: at most 2). Needs a display: run under xvfb-run.

#include "PairedBench.h"
#include "ScratchFolder.h"

#include "BenchRenderer.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Skin.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidgets = 500;
constexpr int32_t kPerRow = 25;
constexpr int32_t kWidgetFrames = 20;
constexpr uint32_t kDialogColor = 0x312d2b;
constexpr uint32_t kButtonColor = 0xea7e3d;
constexpr uint32_t kBoxColor = 0x201d1c;

const char* const kSkin = "dialog { background-color: #2b2d31; }\n"
                          "button { background-color: #3d7eea; padding: 1px; }\n"
                          "label { padding: 1px; }\n"
                          "checkbox { padding-left: 12px; }\n"
                          "checkbox glyph { left: 0px; top: 2px; width: 10px; height: 10px; "
                          "background-color: #1c1d20; }\n";

// What the baseline draws for one widget, taken from the laid-out tree.
struct PlainWidget {
    int32_t kind = 0; // 0 label, 1 button, 2 check box
    UiRect rect;      // screen pixels
    std::string text;
    float textX = 0, textY = 0;
    std::unique_ptr<GLCharBuffer> cache;
};

std::vector<PlainWidget> Flatten(Dialog& dialog, TFreetypeFont& font) {
    std::vector<PlainWidget> out;
    for (Component* c : dialog.GetContent()->GetChildren()) {
        PlainWidget w;
        int32_t sx = 0, sy = 0;
        c->LocalToScreen(sx, sy, false);
        w.rect = {float(sx), float(sy), c->width, c->height};
        if (auto* label = dynamic_cast<Label*>(c)) {
            w.text = label->GetText();
            w.textX = w.rect.x + label->paddingLeft;
            w.textY = w.rect.y + label->paddingTop;
        } else if (auto* button = dynamic_cast<Button*>(c)) {
            w.kind = 1;
            w.text = button->GetLabel();
            w.textX = w.rect.x + c->width / 2 - float(font.TextWidth(w.text) / 2);
            w.textY = w.rect.y + c->height / 2 - float(font.GetLineHeight() / 2);
        } else if (auto* box = dynamic_cast<CheckBox*>(c)) {
            w.kind = 2;
            w.text = box->GetLabel();
            w.textX = w.rect.x + box->paddingLeft;
            w.textY = w.rect.y + box->paddingTop;
        }
        // Labels and buttons keep their glyphs; check boxes lay theirs out
        // each time, as the toolkit's do.
        if (w.kind != 2) w.cache = std::make_unique<GLCharBuffer>();
        out.push_back(std::move(w));
    }
    return out;
}

void BM_WidgetDialogAgainstDirectDrawing(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    const std::string folder = MakeScratchFolder("tes-widget-bench");
    std::ofstream(folder + "/skin.css") << kSkin;
    Skin skin;
    skin.directory = folder;
    LoadSkin(skin);

    auto root = std::make_unique<BaseContainer>();
    root->SetSize(640, 360);
    auto* dialog = new Dialog("Widgets");
    dialog->SetRect({0, 0, 640, 360});
    auto* grid = new GridSizer;
    dialog->SetSizer(grid);
    for (int32_t i = 0; i < kWidgets; ++i) {
        const std::string text = "w" + std::to_string(i);
        Component* widget = i % 3 == 0   ? static_cast<Component*>(new Label(text))
                            : i % 3 == 1 ? static_cast<Component*>(new Button(text))
                                         : static_cast<Component*>(new CheckBox(text));
        grid->AddAt(widget, i / kPerRow, i % kPerRow);
    }
    dialog->Show(root.get());
    dialog->Release(); // the root's reference keeps it
    dialog->SetPosition(0, 0);
    dialog->UpdateSize();
    // The opening animation runs its 13 frames before the timing.
    for (int32_t f = 0; f < 13; ++f) {
        renderer->BeginFrame(true, 0);
        root->Draw();
        renderer->EndBatch();
    }
    TFreetypeFont& font = *UIFont();
    std::vector<PlainWidget> plain = Flatten(*dialog, font);

    auto subject = [&] {
        for (int32_t f = 0; f < kWidgetFrames; ++f) {
            renderer->BeginFrame(true, 0);
            root->Draw();
            renderer->EndBatch();
            glFinish();
        }
        return dialog->GetAnimState() == Dialog::kIdle;
    };
    auto baseline = [&] {
        for (int32_t f = 0; f < kWidgetFrames; ++f) {
            renderer->BeginFrame(true, 0);
            renderer->FillRect(TRect(0, 0, 640, 360), kDialogColor, 1.0f);
            for (PlainWidget& w : plain) {
                const TRect r(int32_t(w.rect.x), int32_t(w.rect.y), int32_t(w.rect.width),
                              int32_t(w.rect.height));
                if (w.kind == 1) renderer->FillRect(r, kButtonColor, 1.0f);
                if (w.kind == 2) renderer->FillRect(TRect(r.x, r.y + 2, 10, 10), kBoxColor, 1.0f);
                font.RenderString(w.textX, w.textY, w.text, 1.0f, w.cache.get(), false, nullptr, nullptr, 0,
                                  nullptr);
            }
            renderer->EndBatch();
            glFinish();
        }
        return true;
    };
    for (auto _ : state)
        ComparePaired(state, "widget dialog / direct drawing", {"toolkit", subject},
                      {"renderer and font", baseline});
    plain.clear();
    root.reset();
    ReleaseSkinShaders();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WidgetDialogAgainstDirectDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
