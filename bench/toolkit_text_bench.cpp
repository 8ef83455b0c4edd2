// Text editing and long lists:
// - one character typed into a 1 MiB, 20,000-line text box, which rebuilds
//   its lines and indexes, against a memchr line split of the same bytes
//   (goal: at most 15; the index at most 32 bytes per text byte);
// - a 1 MiB text of one logical line ("x" repeated, and "word " repeated)
//   set into a 1600-pixel text area, which wraps it into display lines and
//   indexes every byte, against one pass over the same bytes that sums
//   their ASCII advances, breaks at the last blank and notes each byte's
//   line (goal: at most 3);
// - a 1,000-row list in a scroll pane drawn 20 frames with glFinish against
//   the texts of its visible rows drawn directly with the same font and
//   glyph caches (goal: at most 2). Needs a display: run under xvfb-run.

#include "PairedBench.h"
#include "ScratchFolder.h"

#include "BenchRenderer.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TrackedSlots.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kTextBytes = 1 << 20;
constexpr size_t kTextLines = 20000;
constexpr int32_t kRows = 1000;
constexpr int32_t kTextPaneFrames = 20;

// A skin of the system font, so widths are measured as in the editor.
struct BenchSkin {
    std::string folder = MakeScratchFolder("tes-text-bench");
    Skin skin;
    BenchSkin() {
        std::ofstream(folder + "/skin.css") << "global { font-size: 12px; }\n";
        skin.directory = folder;
        LoadSkin(skin);
    }
    ~BenchSkin() { std::filesystem::remove_all(folder); }
};

// Lines of code-like words, each about 52 bytes, to 1 MiB in all.
std::string GeneratedText() {
    std::string text;
    text.reserve(kTextBytes);
    const size_t lineBytes = kTextBytes / kTextLines;
    for (size_t i = 0; i < kTextLines; ++i) {
        std::string line = "local value" + std::to_string(i) + " = call(a, b) + ";
        while (line.size() + 1 < lineBytes)
            line += 'x';
        text += line + "\n";
    }
    text.resize(kTextBytes - 1, 'y');
    return text + "\n";
}

class MeasuredBox : public TextBox {
public:
    size_t IndexBytes() const {
        return offsetToDisplayLine.capacity() * sizeof(int32_t) + lines.capacity() * sizeof(TextLine) +
               displayLines.capacity() * sizeof(TextDisplayLine) +
               logicalToDisplayLine.capacity() * sizeof(int32_t);
    }
};

bool SplitLines(const std::string& text, std::vector<std::pair<size_t, size_t>>& out) {
    out.clear();
    const char* bytes = text.data();
    size_t at = 0;
    while (at < text.size()) {
        const void* found = std::memchr(bytes + at, '\n', text.size() - at);
        const size_t end =
            found != nullptr ? size_t(static_cast<const char*>(found) - bytes) + 1 : text.size();
        out.emplace_back(at, end - at);
        at = end;
    }
    return out.size() >= kTextLines;
}

// A 1600 x 900 text area filling the root.
template <class Box> Box* PlacedArea(BaseContainer& root) {
    root.SetSize(1600, 900);
    auto* box = new Box;
    box->SetRect({0, 0, 1600, 900});
    root.AddChild(box);
    box->SetMultiLine(true);
    return box;
}

void BM_TypedCharacterAgainstMemchrSplit(benchmark::State& state) {
    BenchSkin skin;
    auto root = std::make_unique<BaseContainer>();
    auto* box = PlacedArea<MeasuredBox>(*root);
    const std::string text = GeneratedText();
    box->SetText(text);
    std::vector<std::pair<size_t, size_t>> split;
    auto type = [&] {
        Event typed(kEventText, nullptr);
        typed.key = 'z';
        box->ProcessEvent(&typed);
        return box->GetText().size() > text.size() && box->GetLines().size() >= kTextLines;
    };
    for (auto _ : state)
        ComparePaired(state, "typed character / memchr split",
                      {"typed character", type, [&] { box->SetText(text); }},
                      {"memchr split", [&] { return SplitLines(text, split); }});
    state.counters["index bytes per byte"] = double(box->IndexBytes()) / double(box->GetText().size());
    state.counters["goal index bytes per byte"] = 32;
}
BENCHMARK(BM_TypedCharacterAgainstMemchrSplit)->Iterations(1)->Unit(benchmark::kMillisecond);

// The advances the plain wrap sums, measured before anything is timed.
std::array<int32_t, 128> AsciiAdvances(TFreetypeFont& font) {
    std::array<int32_t, 128> advances{};
    for (size_t c = 0x20; c < 0x7f; ++c) {
        const char ch = char(c);
        advances[c] = font.RunWidth(&ch, &ch + 1);
    }
    return advances;
}

// One pass over an ASCII line: a line ends before the character that would
// take it past the width, after its last blank when it has one, and a blank
// where it ends belongs to it; every byte's line is noted.
bool WrapInOnePass(const std::string& text, const std::array<int32_t, 128>& advances, int32_t width,
                   std::vector<std::pair<size_t, size_t>>& lines, std::vector<int32_t>& lineOfByte) {
    lines.clear();
    lineOfByte.resize(text.size());
    const size_t length = text.size();
    for (size_t q = 0; q < length;) {
        int64_t sum = 0;
        size_t p = q, blank = q;
        for (; p < length && sum < width; ++p) {
            if (text[p] == ' ') blank = p;
            sum += advances[size_t(static_cast<unsigned char>(text[p]) & 0x7f)];
        }
        if (sum > width) p = blank > q ? blank : p - 1;
        if (p < length && text[p] == ' ') ++p;
        if (p == q) p = q + 1;
        std::fill(lineOfByte.begin() + ptrdiff_t(q), lineOfByte.begin() + ptrdiff_t(p),
                  int32_t(lines.size()));
        lines.emplace_back(q, p - q);
        q = p;
    }
    return !lines.empty();
}

// Argument 0: "x" repeated, 1: "word " repeated.
void BM_LongLineWrapAgainstOnePass(benchmark::State& state) {
    BenchSkin skin;
    auto root = std::make_unique<BaseContainer>();
    auto* box = PlacedArea<TextBox>(*root);
    const int32_t width = int32_t(box->width - box->paddingLeft - box->paddingRight);
    const std::array<int32_t, 128> advances = AsciiAdvances(*box->GetTextFont());
    const std::string piece = state.range(0) == 0 ? "x" : "word ";
    std::string text;
    while (text.size() < QuickSize<size_t>(kTextBytes, 64 << 10))
        text += piece;
    std::vector<std::pair<size_t, size_t>> lines;
    std::vector<int32_t> lineOfByte;
    WrapInOnePass(text, advances, width, lines, lineOfByte);
    const size_t expected = lines.size();
    // Setting the text the box already holds rebuilds everything again.
    auto set = [&] {
        box->SetText(text);
        return box->GetDisplayLines().size() == expected;
    };
    auto pass = [&] {
        return WrapInOnePass(text, advances, width, lines, lineOfByte) && lines.size() == expected;
    };
    for (auto _ : state)
        ComparePaired(state, "1 MiB line of \"" + piece + "\" / one-pass wrap", {"text area", set},
                      {"one pass", pass});
    state.counters["goal ratio"] = 3;
}
BENCHMARK(BM_LongLineWrapAgainstOnePass)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ThousandRowListAgainstVisibleTexts(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    BenchSkin skin;
    auto root = std::make_unique<BaseContainer>();
    root->SetSize(640, 360);
    auto* provider = new StringVecDataProvider;
    std::vector<std::string> texts;
    for (int32_t i = 0; i < kRows; ++i)
        texts.push_back("row " + std::to_string(i) + " of the long list");
    provider->SetItems(texts);
    auto* list = new ListBox(provider);
    auto* pane = new ScrollPane(list);
    pane->SetRect({0, 0, 640, 360});
    root->AddChild(pane);
    pane->UpdateSize();
    root->Layout();
    pane->ScrollTo(-1, 40 * list->RowHeight());

    // The baseline draws the rows the pane shows, where the list puts them,
    // with the same kind of glyph caches.
    TFreetypeFont& font = *UIFont();
    const int32_t h = list->RowHeight();
    const int64_t first = 40;
    const int64_t shown = int64_t(list->height) / h + 1;
    const float top = list->paddingTop + 3;
    std::vector<std::unique_ptr<GLCharBuffer>> caches;
    for (int64_t i = 0; i < shown; ++i)
        caches.push_back(NewTrackedBuffer());
    auto frames = [&](const std::function<void()>& draw) {
        for (int32_t f = 0; f < kTextPaneFrames; ++f) {
            renderer->BeginFrame(true, 0);
            draw();
            renderer->EndBatch();
            glFinish();
        }
        return true;
    };
    auto subject = [&] { return frames([&] { root->Draw(); }); };
    auto baseline = [&] {
        return frames([&] {
            for (int64_t i = 0; i < shown; ++i)
                font.RenderString(list->paddingLeft + 3, top + float(i * h), texts[size_t(first + i)], 1.0f,
                                  caches[size_t(i)].get(), true, nullptr, nullptr, 0, nullptr);
        });
    };
    for (auto _ : state)
        ComparePaired(state, "1,000-row list / visible texts", {"list in a pane", subject},
                      {"visible texts", baseline});
    for (std::unique_ptr<GLCharBuffer>& cache : caches)
        ReleaseTrackedBuffer(cache);
    root.reset();
    ReleaseSkinShaders();
}
BENCHMARK(BM_ThousandRowListAgainstVisibleTexts)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
