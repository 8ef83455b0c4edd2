// The rows of the action list: block depths, collapsed blocks, the tree icon
// and the search.

#include "DataLayerFixture.h"
#include "datalayer/ActionPartRows.h"

namespace {

using dltest::DataLayerTest;

constexpr int32_t kIf = 69;

class ActionPartRowsTest : public DataLayerTest {
protected:
    void SetParts(const std::vector<std::pair<int32_t, const char*>>& parts) {
        TTesObjRef action = Make(eActions, "Act");
        TObjectVector objects;
        for (const auto& [command, name] : parts) {
            TTesObjRef part = Make(eActionParts, name, action, xn::ActionActionParts);
            part.SetInt(xn::ActionPartCommand, command, kSetAlways);
            objects.push_back(part);
        }
        rows.SetParts(objects);
        list = objects;
    }
    // What one drawing pass shows, and the depths after each row.
    std::vector<std::string> Visible() {
        rows.Reset();
        std::vector<std::string> shown;
        for (int32_t row = 0; row < rows.Count(); ++row) {
            rows.PrepareItem(row);
            if (rows.IsItemVisible(row)) shown.push_back(list[static_cast<size_t>(row)].GetName().c_str());
        }
        return shown;
    }
    std::vector<int32_t> Depths() {
        std::vector<int32_t> depths;
        for (int32_t row = 0; row < rows.Count(); ++row) {
            rows.PrepareItem(row);
            depths.push_back(rows.Depth());
        }
        return depths;
    }

    TActionPartRows rows;
    TObjectVector list;
};

TEST_F(ActionPartRowsTest, ACollapsedIfHidesItsBranchOnly) {
    SetParts({{kIf, "If"}, {1, "X"}, {5, "Else"}, {1, "Y"}, {6, "End if"}});
    EXPECT_EQ(Depths(), (std::vector<int32_t>{1, 1, 1, 1, 0}));
    EXPECT_TRUE(rows.OnPointerDown(0, 19));
    EXPECT_EQ(Visible(), (std::vector<std::string>{"If", "Else", "Y", "End if"}));
    // Collapsed blocks follow their parts into a new row list.
    rows.SetParts({list[4], list[0], list[1], list[2], list[3]});
    EXPECT_TRUE(rows.IsCollapsed(1));
    EXPECT_TRUE(rows.OnPointerDown(1, 0));
    EXPECT_FALSE(rows.IsCollapsed(1));
}

TEST_F(ActionPartRowsTest, AnElseWithoutBlockIsAtDepthOneAndEndsDoNotGoNegative) {
    SetParts({{5, "Else"}, {6, "End"}, {6, "End"}, {1, "After"}});
    EXPECT_EQ(Depths(), (std::vector<int32_t>{1, 0, 0, 0}));
}

// The list opens a block where the player runs one: the engine's condition
// commands, and no other below the plug-ins' own numbers.
TEST_F(ActionPartRowsTest, ExactlyTheBlockCommandsOfThePlayerOpenABlock) {
    const struct {
        int32_t command;
        bool opens;
    } cases[] = {{kIf, true}, {79, true}, {140, true}, {178, true}, {1, false},
                 {70, false}, {255, false}, {999, false}, {-1, false}};
    for (const auto& c : cases) {
        SetParts({{c.command, "Part"}, {1, "Next"}});
        EXPECT_EQ(Depths()[1], c.opens ? 1 : 0) << c.command;
    }
}

TEST_F(ActionPartRowsTest, TheTreeIconReachesNineteenPastTheIndent) {
    SetParts({{kIf, "a"}, {kIf, "b"}, {kIf, "c"}, {1, "plain"}});
    EXPECT_FALSE(rows.OnPointerDown(2, 30));
    EXPECT_FALSE(rows.IsCollapsed(2));
    EXPECT_TRUE(rows.OnPointerDown(2, 29));
    EXPECT_TRUE(rows.IsCollapsed(2));
    EXPECT_FALSE(rows.OnPointerDown(3, 0)) << "a row that opens no block";
    // Out of order: the depth is replayed from the first row.
    rows.PrepareItem(2);
    EXPECT_EQ(rows.Depth(), 3);
}

TEST_F(ActionPartRowsTest, ASearchShowsTheMatchingRowsAndMarksBothCases) {
    SetParts({{1, "Say Hello"}, {1, "Wave"}, {1, "hello hELLO"}});
    rows.SetSearchText("hello");
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Say Hello", "hello hELLO"}));
    using Stretches = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(rows.Matches(0), (Stretches{{4, 9}}));
    EXPECT_EQ(rows.Matches(2), (Stretches{{0, 5}, {6, 11}}));
    rows.SetSearchText("");
    EXPECT_EQ(Visible().size(), 3u);
}

} // namespace
