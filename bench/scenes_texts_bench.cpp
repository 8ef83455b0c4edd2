// Displayed texts: 50 speech texts of 200 characters with markup (colour,
// sub-font and wiggle tags over parts of each line), each frame measured as
// a block, placed next to its speaker inside the view and drawn with its tags
// through the font manager, against drawing the same plain lines as glyph
// quads through the TrueType renderer's text path. The markup is parsed once
// per text, as a running text parses it once per part. Goal: at most 1.5 ×.
// Needs a display: run the benchmark program under xvfb-run.

#include "GLTestContext.h"
#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/scenes/THText.h"
#include "text/FXTag.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"
#include "text/TFreetypeFont.h"
#include "text/TextDrawHost.h"
#include "text/TextHooks.h"
#include "text/TextMarkup.h"

#include <GL/glew.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The benchmark skips itself when this file is absent, so it measures only on systems that keep
// DejaVu Sans at this path.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kTexts = 50;

// 200 visible characters in four lines, a quarter of them under tags.
std::wstring MarkedUpText(int n) {
    // Each word carries its trailing space, so one round of nine adds 43 visible characters. The
    // caller's n picks the first word, which makes neighbouring texts differ; n = 0 and n = 9 give
    // the same text.
    const std::wstring words[] = {L"the ", L"<#fc3>quick</#> ", L"brown ", L"<b>fox</b> ", L"jumps ",
                                  L"<wg>over</wg> ", L"a ", L"lazy ", L"dog, "};
    std::wstring text;
    int visible = 0, line = 0;
    // Whole words are added, so a text may run slightly past 200: for n = 0 four rounds give 172,
    // and the next six words bring it to 203.
    for (int i = n; visible < 200; ++i) {
        const std::wstring& word = words[i % 9];
        text += word;
        for (size_t k = 0; k < word.size(); ++k) {
            // Jumps to the closing bracket, which the loop's ++k then steps over, so "<b>fox</b> "
            // counts as four characters. Every '<' in the word list needs a '>' after it: with
            // none, find returns npos, ++k wraps to 0 and the loop never ends.
            if (word[k] == L'<') k = word.find(L'>', k);
            else ++visible;
        }
        // Breaks after the word that reaches 50, 100 or 150 characters; for n = 0 that is at 53,
        // 102 and 155. The limit of three breaks keeps every text at four lines.
        if (visible >= (line + 1) * 50 && line < 3) {
            text += L"<br/>";
            ++line;
        }
    }
    return text;
}

// One parsed text with what both sides need to draw it. widths and utf8 hold one entry per line of
// markup.lines, in the same order, and are filled before timing starts.
struct TShownText {
    TTextMarkup markup;
    std::vector<int32_t> widths;
    std::vector<std::string> utf8;
    wxPoint speaker;
};

void BM_SpeechTextsWithMarkupAgainstPlainGlyphs(benchmark::State& state) {
    GLTestContext context(640, 480);
    if (!context.IsReady() || !std::filesystem::exists(kFont)) {
        state.SkipWithError("needs a display and DejaVu Sans");
        return;
    }
    // The switch is shared by the whole program, so its old value is put back at the end for the
    // benchmarks that run afterwards.
    const bool runtime = TextSwitches().PlayerRuntimeFlag;
    TextSwitches().PlayerRuntimeFlag = true;
    {
        TTessarlineGame root;
        TTesObjRef font = root.CreateObject(eFonts, TTesObjRef(), -1, true);
        font.SetBool(xn::FontTrueTypeFont, true, kSetQuiet);
        font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromCStr(kFont), kSetQuiet);
        font.SetFloat(xn::FontSize, 16.0f, kSetQuiet);
        font.SetInt(xn::FontColor, int32_t(0xffffffffu), kSetQuiet);
        font.SetInt(xn::FontLetterSpacing, 0, kSetQuiet);
        TFontManager fonts;
        fonts.LoadFonts(TObjectVector{font});
        fonts.SelectFont(font, false);
        // Taken after SelectFont, because it comes from the current font; both sides thus draw
        // with the same font object.
        TFreetypeFont& glyphs = *fonts.GetCurrentFont()->GetTrueTypeFont();
        std::vector<TShownText> texts(kTexts);
        for (int i = 0; i < kTexts; ++i) {
            TShownText& shown = texts[size_t(i)];
            wxString text(MarkedUpText(i).c_str());
            ParseTextMarkup(shown.markup, text, -1, &fonts);
            for (const wxString& line : shown.markup.lines) {
                wxSize size;
                fonts.MeasureText(line, size);
                shown.widths.push_back(size.width);
                shown.utf8.push_back(line.ToUtf8());
            }
            // Scatters the speakers without random numbers, so every run draws the same picture: x
            // stays in 40 to 599 and y in 120 to 419. Text 6, for example, gets x = 40 + 582 % 560
            // = 62 and y = 120 + 318 % 300 = 138.
            shown.speaker = wxPoint(40 + (i * 97) % 560, 120 + (i * 53) % 300);
        }
        const TRect view(0, 0, 640, 480);
        // Measures the whole block and places it beside a 40 by 96 box at the speaker. The text
        // side calls this again for each text it draws, so that cost belongs to its time.
        auto placed = [&](const TShownText& shown) {
            wxSize block;
            fonts.MeasureLines(shown.markup.lines, block);
            return PlaceTextBlock(TRect(shown.speaker.x, shown.speaker.y, 40, 96), view, block.width,
                                  block.height, 0);
        };
        // The plain side takes its positions from here, worked out once by the same function, so
        // it draws at the same places without paying for measuring.
        std::vector<wxPoint> at;
        for (const TShownText& shown : texts)
            at.push_back(placed(shown));
        for (auto _ : state)
            ComparePaired(
                state, "speech texts with markup / plain glyph quads",
                {"texts",
                 [&] {
                     for (const TShownText& shown : texts) {
                         // Selecting the font, collecting the tag pointers and placing the block
                         // are all inside the timed part, once per text.
                         fonts.SelectFont(font, false);
                         const std::vector<FXTag*> tags = TagPointers(shown.markup.tags);
                         fonts.DrawLines(nullptr, shown.markup.lines, shown.widths, 0, placed(shown), 1.0f, true,
                                         false, &tags, &shown.markup.lineStarts, -1);
                     }
                     // OpenGL may queue drawing and return early. Waiting here keeps each side's
                     // work inside its own time instead of spilling into the other's.
                     glFinish();
                     return true;
                 }},
                {"plain", [&] {
                     const int32_t step = glyphs.GetLineHeight();
                     for (size_t i = 0; i < texts.size(); ++i) {
                         float y = float(at[i].y);
                         for (const std::string& line : texts[i].utf8) {
                             glyphs.RenderString(float(at[i].x), y, line, 1.0f, nullptr, false, nullptr, nullptr, 0,
                                                 nullptr);
                             y += float(step);
                         }
                     }
                     glFinish();
                     return true;
                 }});
    }
    // Runs after the inner scope has destroyed the font manager and the game, but while the
    // context still exists, since OpenGL objects can only be released with a context.
    ReleaseTextDeviceObjects();
    TextSwitches().PlayerRuntimeFlag = runtime;
}
BENCHMARK(BM_SpeechTextsWithMarkupAgainstPlainGlyphs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
