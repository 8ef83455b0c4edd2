// The plug-in list's rows as drawn: one line of text plus 70 units high,
// the icon in its box at the row's start, the search's exact matches marked
// in red and the state's badge below the info line.

#include "../../../engine/ui/toolkit/tests/SkinZeroPixelTest.h"

#include "data/store/TTesObjRef.h"
#include "plugins/PluginList.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a test draw the rows' texts one by one, as when they do not stay
// apart, and tells what the provider answered the list last.
struct SwitchedProvider : PluginProvider {
    bool together = true;
    bool apart = false;
    bool RowTextsApart(const ItemStyle& style) override {
        apart = PluginProvider::RowTextsApart(style);
        return together && apart;
    }
};

class PluginRowsPixelTest : public SkinZeroPixelTest {
protected:
    SwitchedProvider provider;
    std::vector<std::unique_ptr<PluginInfo>> owned;
    ListBox* list = nullptr;

    void SetUp() override {
        SkinZeroPixelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        list = new ListBox(nullptr);
        list->SetDataProvider(&provider);
        provider.list = list;
        root->AddChild(list);
        list->SetRect({0, 0, float(kWidth), float(kHeight)});
    }

    void TearDown() override {
        if (list != nullptr) list->SetDataProvider(nullptr);
        SkinZeroPixelTest::TearDown();
    }

    PluginInfo* Add(const char* name, int32_t state) {
        owned.push_back(std::make_unique<PluginInfo>(TTesObjRef()));
        PluginInfo* panel = owned.back().get();
        panel->name = wxString::FromStdString(name);
        panel->titleLabel.SetText(name);
        panel->author = L"Ann";
        panel->date = L"2026";
        panel->version = L"1";
        panel->state = state;
        provider.panels.push_back(panel);
        return panel;
    }

    void Show() {
        list->UpdateSize();
        DrawFrame();
    }

    // The pixels of the box, left/top inclusive, that pass the test.
    int Count(int left, int top, int right, int bottom,
              const std::function<bool(const std::array<int, 3>&)>& test) {
        int found = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (test(PixelAt(*renderer, x, y))) ++found;
        return found;
    }

    std::vector<std::array<int, 3>> Pixels(int left, int top, int right, int bottom) {
        std::vector<std::array<int, 3>> pixels;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels.push_back(PixelAt(*renderer, x, y));
        return pixels;
    }

    static bool Reddish(const std::array<int, 3>& p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }
};

TEST_F(PluginRowsPixelTest, ARowIsALineHighPlusSeventyUnitsAndShowsItsIconInItsBox) {
    std::string pattern = source + "/data/skins/0/pattern.png"; // two greys
    PluginInfo* pictured = Add("Pictured", 2);
    pictured->picture->LoadImage(pattern, "");
    Add("Plain", 2);
    Show();
    const int32_t line = list->font != nullptr ? list->font->GetLineHeight() : 0;
    ASSERT_GT(line, 0);
    const int32_t row = list->RowHeight();
    EXPECT_GE(row, line + 70);
    const auto grey = [](const std::array<int, 3>& p) {
        return std::abs(p[0] - 58) < 6 && std::abs(p[2] - 66) < 6;
    };
    // The icon stands 5 right of and 8 below the row's top left corner.
    EXPECT_GT(Count(8, 12, 70, 70, grey), 1000) << "the icon in the first row";
    EXPECT_EQ(Count(8, row + 12, 70, row + 70, grey), 0) << "no icon in the second";
}

TEST_F(PluginRowsPixelTest, OnlyExactMatchesAreMarkedAndEveryRowHasItsBadge) {
    Add("aaaa", 2);
    Add("AAAA", 4);
    FilterPluginList(provider, "aa");
    Show();
    const int32_t row = list->RowHeight();
    const int32_t line = list->font->GetLineHeight();
    // The title line: 80 units in, 8 below the row's top.
    // The glyphs' coloured edges are a few pixels; a mark is a box.
    EXPECT_GT(Count(80, 8, 200, 8 + line, Reddish), 150) << "the marks of (0, 2) and (2, 4)";
    EXPECT_LT(Count(80, row + 8, 200, row + 8 + line, Reddish), 30) << "the other letter case is not marked";
    // Below the info line: the badge, in its state's colour where the skin
    // gives none: green for installed, red for an error.
    const int badgeTop = 8 + 2 * line + 10;
    const auto green = [](const std::array<int, 3>& p) { return p[1] > p[0] + 60 && p[1] > p[2] + 40; };
    EXPECT_GT(Count(80, badgeTop, 300, row, green), 100) << "installed";
    EXPECT_GT(Count(80, row + badgeTop, 300, 2 * row, Reddish), 100) << "error";
}

// Rows keep their laid-out texts from frame to frame; a row whose title,
// info line or state changes shows the new text at the next frame.
TEST_F(PluginRowsPixelTest, ARowDrawnAgainShowsItsChangedTexts) {
    PluginInfo* panel = Add("Before", 2);
    Show();
    const int32_t line = list->font->GetLineHeight();
    const int32_t row = list->RowHeight();
    const int infoTop = 8 + line;
    const int badgeTop = 8 + 2 * line + 10;
    const struct {
        const char* what;
        int top, bottom;
    } parts[] = {{"title", 8, infoTop}, {"info line", infoTop, badgeTop}, {"badge", badgeTop, row}};
    const auto frame = [&] {
        Show();
        std::vector<std::vector<std::array<int, 3>>> drawn;
        for (const auto& part : parts)
            drawn.push_back(Pixels(80, part.top, 300, part.bottom));
        return drawn;
    };
    const auto before = frame();
    panel->titleLabel.SetText("Changed");
    panel->author = L"Bob";
    panel->state = 4;
    const auto changed = frame();
    panel->titleLabel.SetText("Before");
    panel->author = L"Ann";
    panel->state = 2;
    const auto back = frame();
    for (size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_NE(changed[i], before[i]) << parts[i].what;
        EXPECT_EQ(back[i], before[i]) << parts[i].what;
    }
}

// The rows' texts reach the device together after the rows' backgrounds,
// icons and badges: the frame must be the one that drawing each text in its
// turn makes, for every state's badge, an icon and a row the list's bottom
// cuts.
TEST_F(PluginRowsPixelTest, RowsDrawnWithTheirTextsTogetherLookAsDrawnOneByOne) {
    PluginInfo* pictured = Add("Pictured", 2);
    pictured->picture->LoadImage(source + "/data/skins/0/pattern.png", "");
    for (const int32_t state : {0, 1, 3, 4, 5})
        Add(("State" + std::to_string(state)).c_str(), state);
    const auto frame = [&](bool together) {
        provider.together = together;
        Show();
        return Pixels(0, 0, kWidth, kHeight);
    };
    const auto oneByOne = frame(false);
    const auto together = frame(true);
    ASSERT_TRUE(provider.apart) << "skin 0's rows keep their texts apart";
    EXPECT_TRUE(together == oneByOne);
}

TEST_F(PluginRowsPixelTest, ASearchDrawsTheRowsTextsOneByOneUnderItsMarks) {
    Add("aaaa", 2);
    Show();
    EXPECT_TRUE(provider.apart);
    FilterPluginList(provider, "aa");
    Show();
    EXPECT_FALSE(provider.apart);
    FilterPluginList(provider, "");
    Show();
    EXPECT_TRUE(provider.apart);
}

} // namespace
