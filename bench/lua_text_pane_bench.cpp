// A script's text scroll pane of 2,000 lines: laid out (one new pane a run)
// and drawn for 60 frames, scrolled on every frame, against wrapping and
// measuring the same text once and drawing the visible lines of each frame
// straight through the font, clipped the same way. Goal: at most 1.5 ×.
// Needs a display: run the benchmark program under xvfb-run.

#include "BenchRenderer.h"
#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/LuaTextScrollPane.h"
#include "game/control/TGameControl.h"
#include "platform/Log.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"
#include "text/TextLanguages.h"

#include <GL/glew.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kLines = 2000;
constexpr int kFrames = 60;
// Position 20, 20 and size 400 x 300; both sides draw into this one rectangle and wrap to its
// width.
const TRect kRect(20, 20, 400, 300);

// The break goes before each line but the first, so the text has exactly kLines lines and no empty
// one at the end; both sides' height checks count on that.
std::string LongText() {
    std::string text;
    for (int i = 1; i <= kLines; ++i)
        text += (i > 1 ? "<br/>" : "") + std::string("Line ") + std::to_string(i) + " of the help text";
    return text;
}

// Scroll positions that visit the whole content, one per frame.
int32_t ScrollAt(int frame, int32_t content) {
    // Stays within 0 to content - 301. With a content of 38000, frame 1 gives 7919 and frame 5
    // gives 39595 % 37700 = 1895. The max keeps the divisor at 1 when the content is no taller
    // than the rectangle, and the position is then 0.
    return int32_t((int64_t(frame) * 7919) % std::max(content - kRect.height, 1));
}

void BM_TextPaneScrolledAgainstVisibleLines(benchmark::State& state) {
    // Declared before the renderer, so that it is destroyed after it.
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRenderer(context, renderer) || !std::filesystem::exists(kFont)) {
        state.SkipWithError("needs a display and DejaVu Sans");
        return;
    }
    const int32_t level = GetLogLevel();
    SetLogLevel(-1);
    {
        TGameControl control;
        TTessarlineGame& root = *control.GetGame();
        TTesObjRef font = root.CreateObject(eFonts, TTesObjRef(), -1, true);
        font.SetBool(xn::FontTrueTypeFont, true, kSetQuiet);
        font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromCStr(kFont), kSetQuiet);
        font.SetFloat(xn::FontSize, 16.0f, kSetQuiet);
        // Loading comes first: the next line dereferences what FindFont returns for this object.
        control.GetFontManager()->LoadFonts(TObjectVector{font});
        TCFont& glyphs = *control.GetFontManager()->FindFont(font);
        TTesObjRef text = root.CreateObject(eTexts, TTesObjRef(), -1, true);
        TTextRecord record;
        record.text = TUtf8String::FromCStr(LongText().c_str());
        record.language = GetCurrentLanguage();
        text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetAlways);
        // The height of one line on both sides, and the divisor that finds the first visible line
        // below.
        const int32_t step = glyphs.GetLineHeight() + font.GetInt(xn::VerticalLetterSpacing);
        int32_t paneContent = 0;
        TGraphicsSubSystemGL& graphics = context->GetGraphics();
        for (auto _ : state)
            ComparePaired(
                state, "text pane / visible lines",
                {"pane",
                 [&] {
                     LuaTextScrollPane pane;
                     pane.rect = kRect;
                     pane.AddText(text, font, -1, 0, 0, "", wxPoint(), 0);
                     pane.ClampScroll();
                     paneContent = pane.ContentHeight();
                     for (int frame = 0; frame < kFrames; ++frame) {
                         pane.scrollPosition = ScrollAt(frame, paneContent);
                         pane.Draw();
                     }
                     // Waits until OpenGL has carried out the draws, so the time covers the
                     // drawing and not just its queueing.
                     glFinish();
                     // A line wrapped in two or a lost break would change the height and fail the
                     // run.
                     return paneContent == kLines * step;
                 }},
                {"plain", [&] {
                     wxString words = TextInCurrentLanguage(text);
                     words.Replace(L"<br/>", L"\n");
                     std::vector<wxString> lines;
                     glyphs.WrapText(words, lines, kRect.width, false);
                     std::vector<int32_t> widths;
                     for (const wxString& line : lines) {
                         wxSize size;
                         glyphs.GetTextWidth(line, size);
                         widths.push_back(size.width);
                     }
                     const int32_t content = int32_t(lines.size()) * step;
                     for (int frame = 0; frame < kFrames; ++frame) {
                         const int32_t scroll = ScrollAt(frame, content);
                         // Draws batched earlier go out before the scissor changes, or they would
                         // be clipped by it.
                         renderer->FlushBatch();
                         // OpenGL counts a scissor's y from the bottom, hence 360 - 20 - 300 = 40.
                         graphics.SetScissor(kRect.x, 360 - kRect.y - kRect.height, kRect.width, kRect.height);
                         const size_t first = size_t(scroll / step);
                         for (size_t i = first; i < lines.size() && (int32_t(i) * step - scroll) < kRect.height; ++i)
                             glyphs.DrawText(nullptr, lines[i], 0, wxPoint(kRect.x, kRect.y + int32_t(i) * step - scroll),
                                             -1, 1.0f, false);
                         // The glyphs must be flushed while the scissor is still on, or they would
                         // be drawn unclipped.
                         renderer->FlushBatch();
                         graphics.DisableScissor();
                     }
                     glFinish();
                     return content == kLines * step;
                 }});
    }
    // Restored after the block, so the control is also destroyed at the quiet level.
    SetLogLevel(level);
}
BENCHMARK(BM_TextPaneScrolledAgainstVisibleLines)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
