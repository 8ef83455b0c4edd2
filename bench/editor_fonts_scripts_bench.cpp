// The fonts page's letter detection on a large sprite font against one plain
// pass over its pixels, and the script find bar marking every occurrence in
// a large script against a plain search that only counts them.

#include "PairedBench.h"

#include "panels/FontLetterDetection.h"
#include "ui/toolkit/ScriptEditor.h"
#include "workspaces/ScriptFindBar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Rows of 24-pixel letter cells, each row led by a 4-pixel marker.
std::vector<uint8_t> SpriteFontPixels(int32_t size) {
    // Four bytes per pixel, all zero, so the picture starts fully transparent. set writes only the
    // fourth byte, the alpha, and leaves the colour black.
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, 0);
    const auto set = [&](int32_t x, int32_t y) { pixels[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = 255; };
    // Rows start at y = 4, 44, 84 and so on, as long as 32 more pixels fit above the lower edge.
    for (int32_t top = 4; top + 32 < size; top += 40) {
        // The marker covers x 0 to 3 and y top + 10 to top + 13, clear of the first letter at x =
        // 12.
        for (int32_t y = top + 10; y < top + 14; ++y)
            for (int32_t x = 0; x < 4; ++x) set(x, y);
        // A letter is six upright strokes, one pixel wide and 30 high, at left, left + 3 and so on
        // to left + 15. Eight clear columns then separate it from the next.
        for (int32_t left = 12; left + 20 < size; left += 24)
            for (int32_t y = top; y < top + 30; ++y)
                for (int32_t x = left; x < left + 16; x += 3) set(x, y);
    }
    return pixels;
}

void BM_FontLetterDetectionAgainstOnePass(benchmark::State& state) {
    const int32_t size = QuickSize(2048, 256);
    const std::vector<uint8_t> pixels = SpriteFontPixels(size);
    // The number of rows SpriteFontPixels draws: for 2048 it is 2012 / 40 + 1 = 51, the last one
    // starting at y = 2004. The check below asks for at least one letter per row, a lower bound
    // and not the exact number.
    const size_t rows = size_t((size - 36) / 40 + 1);
    TRectList letters;
    uint64_t sum = 0;
    for (auto _ : state)
        ComparePaired(state, "letter detection / one pass over the pixels",
                      {"detection",
                       [&] {
                           letters = DetectFontLetters(pixels.data(), size, size, 4, size * 4, true);
                           return letters.size() >= rows;
                       }},
                      {"pass", [&] {
                           sum = 0;
                           // Starts at byte 3 and steps by 4, so it reads the alpha of every pixel
                           // once. The check uses the sum, so the loop has a result that is
                           // needed.
                           for (size_t i = 3; i < pixels.size(); i += 4) sum += pixels[i];
                           return sum > 0;
                       }});
}
BENCHMARK(BM_FontLetterDetectionAgainstOnePass)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindMarksAgainstCountingFind(benchmark::State& state) {
    const size_t hits = QuickSize<size_t>(10000, 1000);
    std::string script;
    // The filler contains no "needle" of its own, so the replaced spots are the only hits: 7, 107,
    // 207 and so on. Each replacement swaps six bytes for six, so the later positions do not
    // shift.
    const std::string line = "local value = call(argument, 12345) -- padding text of the line\n";
    while (script.size() < hits * 100) script += line;
    // Every 100 bytes one "Needle" in some case.
    for (size_t i = 0; i < hits; ++i) script.replace(i * 100 + 7, 6, i % 2 ? "needle" : "NEEDLE");
    ScriptEditor editor;
    editor.ResetText(script);
    size_t counted = 0;
    for (auto _ : state)
        ComparePaired(state, "find marks / counting find",
                      {"marks", [&] { return MarkOccurrences(editor, "Needle") == int32_t(hits); }},
                      {"count", [&] {
                           counted = 0;
                           // Searching on from at + 1 finds each hit once, because "needle" cannot
                           // overlap itself. npos ends the loop.
                           for (size_t at = FindIgnoringCase(script, "Needle", 0); at != std::string::npos;
                                at = FindIgnoringCase(script, "Needle", at + 1))
                               ++counted;
                           return counted == hits;
                       }});
}
BENCHMARK(BM_FindMarksAgainstCountingFind)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
