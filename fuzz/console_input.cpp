// The text console fed what the editor's console messages carry, line by
// line ("Down;<key>;<modifiers>", "Char;<text>", "Console;<0|1>",
// "Diag;<0|1>"), without a game, then drawn on a canvas that measures every
// character alike: the caret stays inside the line, the completion box
// inside its list, the page inside the output.

#include "debug/ConsoleHost.h"
#include "debug/DebugCanvas.h"
#include "debug/TTextConsole.h"
#include "platform/wxString.h"

#include <cstdlib>
#include <string>

namespace {

// Fixed metrics make the layout depend on the input alone: 640 / 7 leaves room for 91 whole
// characters across, and 360 / 12 for 30 lines.
class MeasuringCanvas : public TDebugCanvas {
public:
    int32_t ScreenWidth() override { return 640; }
    int32_t ScreenHeight() override { return 360; }
    void FillRect(const TRect&, uint32_t, float) override {}
    void DrawRectOutline(const TRect&, uint32_t, float) override {}
    void DrawLine(const wxPoint&, const wxPoint&, uint32_t, float) override {}
    void DrawPolygon(const std::vector<wxPoint>&, uint32_t, float) override {}
    void FillTriangle(const wxPoint&, const wxPoint&, const wxPoint&, uint32_t, float) override {}
    void SetupProjection() override {}
    void BeginLines() override {}
    void EndLines() override {}
    int64_t FontCount() override { return 1; }
    // Overwrites whatever index is asked for, in keeping with the single font reported above.
    void SelectFont(int32_t& index) override { index = 0; }
    int32_t LineHeight() override { return 12; }
    int32_t TextWidth(const wxString& text) override { return 7 * int32_t(text.Len()); }
    void DrawText(const wxString&, const wxPoint&, float) override {}
    void WrapLines(std::vector<wxString>&, int32_t) override {}
    int32_t TextureCount() override { return 2; }
    bool DrawTexture(int32_t, wxPoint&, uint32_t, float, float, const wxPoint&, wxString&) override { return false; }
};

// Text without leading digits gives 0, and reading stops at the first character that is no digit,
// so "38;2" gives 38.
long Number(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

void Feed(TTextConsole& console, const std::string& line) {
    const size_t split = line.find(';');
    const std::string word = line.substr(0, split);
    // A line without a semicolon is all word and leaves rest empty.
    const std::string rest = split == std::string::npos ? std::string() : line.substr(split + 1);
    if (word == "Down") {
        const size_t second = rest.find(';');
        // "Down;38;2" gives key 38 with modifiers 2; without a second semicolon the modifiers are
        // 0.
        const long modifiers = second == std::string::npos ? 0 : Number(rest.substr(second + 1));
        console.HandleKey(1, L"", int32_t(Number(rest)), int32_t(modifiers));
    } else if (word == "Console") {
        console.SetOpen(Number(rest) == 1);
    } else if (word == "Diag") {
        console.SetDiagnostics(Number(rest) == 1);
    } else {
        // "Char;a;b" types "a;b", while a line with an unknown first word is typed whole, word
        // included.
        const wxString text = wxString::FromStdString(word == "Char" ? rest : line);
        console.HandleKey(3, text.wc_str(), 0, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MeasuringCanvas canvas;
    SetDebugCanvas(&canvas);
    TTextConsole console;
    console.SetOpen(true);
    const std::string input(reinterpret_cast<const char*>(data), size);
    // With <=, empty input and a trailing newline each still feed an empty line. The min turns
    // npos into the input's size, so the last start lands one past it and ends the loop.
    for (size_t start = 0; start <= input.size();) {
        const size_t end = std::min(input.find('\n', start), input.size());
        Feed(console, input.substr(start, end - start));
        // Drawn before the checks, so they also cover any state that drawing changes.
        console.Draw();
        // The caret may stand after the last character, hence > and not >=. The sign is tested
        // first because the cast would turn a negative value into a huge one.
        if (console.cursor < 0 || size_t(console.cursor) > console.inputLine.size()) std::abort();
        // With 10 suggestions and 4 matches shown, a first match of 6 passes and 7 aborts.
        if (console.matchCount > 0 && console.firstMatch + console.matchCount > console.suggestions.size())
            std::abort();
        if (console.outputPage < 0) std::abort();
        start = end + 1;
    }
    // The canvas is unregistered after each input; the next call registers it again before it
    // builds its console.
    SetDebugCanvas(nullptr);
    return 0;
}
