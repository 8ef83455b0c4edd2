// The action list's rows as drawn: block depth shows as one coloured bar per
// level in the palette's colours, an opener at its outer level.

#include "../../../engine/ui/toolkit/tests/SkinZeroPixelTest.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "objectlists/TActionDataProvider.h"
#include "ui/toolkit/ListBox.h"

#include <set>

namespace {

// Opens a block; command 6 in SetUp's rows closes one.
constexpr int32_t kIfCommand = 69;
// Compared exactly with the drawn pixels, so blending or a changed palette colour fails the test.
const std::array<int, 3> kFirstLevel = {197, 95, 20};
const std::array<int, 3> kSecondLevel = {0, 110, 162};

class ActionRowsPixelTest : public SkinZeroPixelTest {
protected:
    TTessarlineGame game;
    TActionDataProvider provider;
    ListBox* list = nullptr;

    void SetUp() override {
        SkinZeroPixelTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so this one has to
        // stop by itself before it uses the root.
        if (IsSkipped() || HasFatalFailure()) return;
        SetTessarline(&game);
        list = new ListBox(nullptr);
        list->SetDataProvider(&provider);
        provider.SetList(list);
        root->AddChild(list);
        list->SetRect({0, 0, float(kWidth), float(kHeight)});
        TTesObjRef action = game.CreateObject(eActions, TTesObjRef(), -1, true);
        TObjectVector parts;
        // Two nested blocks: the second opener stands inside the first, and the two 6 rows close
        // them from the inside out.
        for (const int32_t command : {kIfCommand, 1, kIfCommand, 1, 6, 6}) {
            TTesObjRef part = game.CreateObject(eActionParts, action, xn::ActionActionParts, true);
            part.SetName(TUtf8String::FromCStr("part"));
            part.SetInt(xn::ActionPartCommand, command, kSetAlways);
            parts.push_back(part);
        }
        provider.SetParts(parts);
    }

    void TearDown() override {
        // The list is still null when SetUp stopped early. Otherwise it must let go of the
        // provider, a member of this fixture, before the base class tears down.
        if (list != nullptr) list->SetDataProvider(nullptr);
        // Notices still queued may refer to objects of this game, so they are dropped before it is
        // taken away.
        DiscardLinkNotifications();
        SetTessarline(nullptr);
        SkinZeroPixelTest::TearDown();
    }

    // The colours across the start of a row, at its middle.
    std::set<std::array<int, 3>> ColoursOfRow(int64_t row) {
        std::set<std::array<int, 3>> found;
        const int32_t h = list->RowHeight();
        // With a row height of 20, row 3 is read at y = 70. This holds because the list starts at
        // the top, is not scrolled and has rows of equal height.
        const auto y = int32_t(row * h + h / 2);
        // 24 pixels are enough to cross both bars, as row 3 has to find both colours; the set
        // reduces each bar to one entry.
        for (int32_t x = 0; x < 24; ++x) found.insert(PixelAt(*renderer, x, y));
        return found;
    }
};

TEST_F(ActionRowsPixelTest, EachOpenLevelDrawsItsBar) {
    DrawFrame();
    struct Case {
        int64_t row;
        bool first, second;
    };
    // If (outer level 0), X (1), If (1), Y (2), End if (1), End if (0).
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, false}, Case{3, true, true},
                          Case{4, true, false}, Case{5, false, false}}) {
        // A set counts 0 or 1, so each comparison also checks that a bar is absent where none
        // belongs.
        const auto colours = ColoursOfRow(c.row);
        EXPECT_EQ(colours.count(kFirstLevel) == 1, c.first) << "row " << c.row;
        EXPECT_EQ(colours.count(kSecondLevel) == 1, c.second) << "row " << c.row;
    }
}

} // namespace
