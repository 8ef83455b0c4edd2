// The script editor and a long list drawn with skin 0 on OpenGL (Mesa under
// Xvfb): a highlight rule's colour on the glyphs of its word, annotation
// and hint boxes, line numbers only where a logical line starts, and one
// wheel step over a 1,000-row list in a pane, and the selected row marked
// after the pointer and the focus have left the list.

#include "SkinZeroPixelTest.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/UiDraw.h"

#include <cstdlib>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;

Rgb RgbOf(uint32_t bgr) {
    return {int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)};
}

int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class EditorPixelTest : public SkinZeroPixelTest {
protected:
    ScriptEditor* editor = nullptr;
    Rgb background{};
    int32_t h = 0;

    void SetUp() override {
        SkinZeroPixelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        editor = Placed(new ScriptEditor, 0, 0, 300, 200);
        root->AddChild(editor);
        background = RgbOf(skin.GetStyleColor("background"));
    }

    void Show(const std::string& text) {
        editor->ResetText(text);
        h = editor->GetTextFont()->GetLineHeight();
        DrawFrame();
    }

    // The pixel of the rectangle that stands out most from the background.
    Rgb Strongest(int32_t x, int32_t y, int32_t w, int32_t height) {
        Rgb best = background;
        for (int32_t py = y; py < y + height; ++py)
            for (int32_t px = x; px < x + w; ++px) {
                const Rgb p = PixelAt(*renderer, px, py);
                if (Distance(p, background) > Distance(best, background)) best = p;
            }
        return best;
    }
};

TEST_F(EditorPixelTest, ARuleColouringLocalAsKeywordGivesItsGlyphsTheKeywordColour) {
    editor->highlightRules = {{"local", "keyword"}};
    Show("local x");
    const int32_t left = editor->GetGutterWidth();
    const int32_t word = editor->GetTextFont()->TextWidth("local");
    const Rgb keyword = RgbOf(skin.GetStyleColor("keyword"));
    const Rgb inLocal = Strongest(left, 2, word, h);
    EXPECT_LE(Distance(inLocal, keyword), 40) << inLocal[0] << "," << inLocal[1] << "," << inLocal[2];
    const Rgb inX = Strongest(left + editor->GetTextFont()->TextWidth("local "), 2, h / 2, h);
    EXPECT_LE(Distance(inX, RgbOf(skin.GetStyleColor("foreground"))), 40) << "x keeps the foreground";
}

TEST_F(EditorPixelTest, AnnotationsAndTheHintDrawTheirBoxesAndWrappedLinesHaveNoNumber) {
    const std::string longLine(120, 'w');
    editor->hintText = "hint";
    Show("ab\n" + longLine);
    editor->annotations = {{0, 2, 0x0000FF, 0, "red box"}};
    editor->RequestFocus();
    ASSERT_GE(editor->GetDisplayLines().size(), 3u) << "the second line wraps";
    DrawFrame();
    const int32_t left = editor->GetGutterWidth();
    Expect(left + 3, 3, {255, 0, 0}, "the annotation box under a", 3);
    const int32_t hintWidth = editor->GetTextFont()->TextWidth("hint") + 10;
    Expect(left + hintWidth - 3, h + h / 2, RgbOf(0xFFCC88), "the hint box under the caret line", 3);
    EXPECT_NE(Strongest(2, 2 + h, left - 4, h), background) << "line 2 shows its number";
    EXPECT_EQ(Strongest(2, 2 + 2 * h, left - 4, h), background) << "its wrapped part shows none";
}

// Rows painted in a colour of their own, so a pixel names the row.
class ColourRows : public DataProvider {
public:
    uint64_t GetCount(bool) override { return 1000; }
    const char* GetItemText(int64_t) override { return "row"; }
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
    bool HasCustomDraw() override { return true; }
    void DrawItem(int64_t index, const UiRect& row, ItemStyle&, bool, bool, int32_t, int32_t,
                  GLCharBuffer&) override {
        UiFillRect(int32_t(row.x), int32_t(row.y), int32_t(row.width), int32_t(row.height), ColourOf(index), 1.0f);
    }
    static uint32_t ColourOf(int64_t index) { return uint32_t(20 * (index % 10)) | 0x400000; }
};

TEST_F(SkinZeroPixelTest, OneWheelStepOverAThousandRowListPutsRow3AtTheTop) {
    auto* list = new ListBox(new ColourRows);
    auto* pane = Placed(new ScrollPane(list), 20, 20, 200, 200);
    root->AddChild(pane);
    pane->UpdateSize();
    root->Layout();
    DrawFrame();
    const int32_t row = list->RowHeight();
    int32_t x = 60, y = 0;
    list->LocalToScreen(x, y, false);
    const int32_t top = y + int32_t(list->paddingTop) + row / 2;
    Expect(x, top, RgbOf(ColourRows::ColourOf(0)), "row 0 at the top", 2);

    Event move = PointerEvent(kEventMove, x, top);
    root->ProcessEvent(&move);
    Event wheel = PointerEvent(kEventWheelDown, x, top);
    wheel.amount = -1;
    root->ProcessEvent(&wheel);
    DrawFrame();
    Expect(x, top, RgbOf(ColourRows::ColourOf(3)), "row 3 at the top after one step", 2);
}

// The selected row keeps the selection colour with the pointer elsewhere
// and the focus in another widget; the other rows show the list's own
// background.
TEST_F(SkinZeroPixelTest, TheSelectedRowStaysMarkedWithoutPointerOrFocus) {
    auto* provider = new StringVecDataProvider;
    provider->SetItems({"Alice", "Bob", "Carol"});
    auto* list = Placed(new ListBox(provider), 20, 20, 200, 120);
    auto* other = Placed(new ListBox(new StringVecDataProvider), 240, 20, 100, 100);
    root->AddChild(list);
    root->AddChild(other);
    list->UpdateSize();
    other->UpdateSize();
    root->Layout();
    const int32_t row = list->RowHeight();
    const int32_t x = 20 + 150;
    const auto middle = [&](int64_t r) { return 20 + int32_t(list->paddingTop) + int32_t(r) * row + row / 2; };
    for (int32_t type : {kEventMove, kEventLeftDown, kEventLeftUp}) {
        Event event = PointerEvent(type, x, middle(1));
        root->ProcessEvent(&event);
    }
    for (int32_t type : {kEventMove, kEventLeftDown, kEventLeftUp}) {
        Event event = PointerEvent(type, 260, 40);
        root->ProcessEvent(&event);
    }
    Event away = PointerEvent(kEventMove, 390, 290);
    root->ProcessEvent(&away);
    ASSERT_EQ(list->GetSelection(), 1);
    ASSERT_FALSE(list->HasFocus());
    // Past the rows' colour transitions, which advance by frames.
    for (int frame = 0; frame < 30; ++frame)
        DrawFrame();
    Expect(x, middle(1), Rgb{0x3d, 0x7e, 0xea}, "the selected row", 2);
    Expect(x, middle(0), Rgb{0x1c, 0x1d, 0x20}, "a row that is not selected", 2);
}

// A row drawn by its provider blends its sub-pixel text against the list's
// background: after the selected row, the next rows' text must not blend
// against the selection's blue (it drew them bold and blue).
class BackgroundRecordingRows : public StringVecDataProvider {
public:
    std::vector<uint32_t> textBackgrounds;
    bool HasCustomDraw() override { return true; }
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected, int32_t, int32_t,
                  GLCharBuffer&) override {
        style.DrawBackground(true, hovered, selected, false, int32_t(index), row);
        if (style.font != nullptr) textBackgrounds.push_back(style.font->lcdBackground);
    }
};

TEST_F(SkinZeroPixelTest, RowsAfterTheSelectedOneBlendTheirTextAgainstTheListsBackground) {
    auto* provider = new BackgroundRecordingRows;
    provider->SetItems({"Alice", "Bob", "Carol"});
    auto* list = Placed(new ListBox(provider), 20, 20, 200, 120);
    root->AddChild(list);
    list->UpdateSize();
    root->Layout();
    list->SelectItem(1, false);
    for (int frame = 0; frame < 30; ++frame)
        DrawFrame();
    provider->textBackgrounds.clear();
    DrawFrame();
    // The font keeps its colours in the renderer's byte order (blue first).
    constexpr uint32_t kSelection = 0xea7e3d, kList = 0x201d1c;
    ASSERT_EQ(provider->textBackgrounds.size(), 3u);
    EXPECT_EQ(provider->textBackgrounds[1], kSelection) << "the selected row's text over its blue";
    EXPECT_EQ(provider->textBackgrounds[2], kList) << "the row after it over the list's background";
    EXPECT_EQ(provider->textBackgrounds[0], kList) << "the first row of the next frame too";
}

} // namespace
