/*
 * Drives two canvas tools through their name/value parameters and reads the outcome from their
 * state, the log or the paint box. The box records drawing calls as text in box.calls, so a
 * picture is compared as a list of strings. Both suite names are aliases of one fixture.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TLoadGraphicTool.h"
#include "canvas/TSelectPosTool.h"

namespace {

using SelectPosTool = CanvasToolsTest;
using LoadGraphicTool = CanvasToolsTest;

TEST_F(SelectPosTool, HorizontalLineModeIgnoresCaseAndAClickStillSetsX) {
    TSelectPosTool tool(&box);
    tool.SetParameter(L"select", L"HORIZONTALLINE");
    EXPECT_EQ(tool.Mode(), 1);
    tool.SetParameter(L"select", L"circle");
    EXPECT_EQ(tool.Mode(), 1);
    // The click sets both coordinates even though the tool is in line mode.
    Click(tool, {120, 80});
    wxString x, y;
    ASSERT_TRUE(tool.GetParameter(L"X", x));
    ASSERT_TRUE(tool.GetParameter(L"y", y));
    EXPECT_EQ(x.ToUtf8(), "120");
    EXPECT_EQ(y.ToUtf8(), "80");
    EXPECT_FALSE(tool.GetParameter(L"select", x));
    // The whole text has to be a number: "12a" is refused and x stays 120 instead of becoming 12.
    tool.SetParameter(L"x", L"12a");
    ASSERT_TRUE(tool.GetParameter(L"x", x));
    EXPECT_EQ(x.ToUtf8(), "120");
}

TEST_F(SelectPosTool, TheInactiveMarkIsGreyAndALineInLineMode) {
    TSelectPosTool tool(&box);
    tool.Draw(&box);
    EXPECT_EQ(box.calls, (std::vector<std::string>{"line 0,-10 0,10", "line -10,0 10,0"}));
    tool.SetParameter(L"select", L"horizontalLine");
    box.calls.clear();
    tool.Draw(&box);
    EXPECT_EQ(box.calls, (std::vector<std::string>{"line 0,0 640,0"}));
}

// The butterfly plays an animation, the tree shows a sprite: the second
// object replaces what the first one loaded.
TEST_F(SelectPosTool, ASecondObjectReplacesTheFirstsAnimationAndPicture) {
    TSelectPosTool tool(&box);
    tool.SetParameter(L"objId", L"(6,1)");
    EXPECT_NE(tool.Animation(), nullptr);
    EXPECT_EQ(tool.Picture(), nullptr);
    tool.SetParameter(L"objId", L"(6,2)");
    EXPECT_EQ(tool.Animation(), nullptr);
    EXPECT_NE(tool.Picture(), nullptr);
    // The tree's picture survives, since a failed lookup doesn't clear what (6,2) loaded.
    tool.SetParameter(L"objId", L"(6,999)");
    EXPECT_NE(tool.Picture(), nullptr) << "a reference that names nothing loads nothing";
}

TEST_F(LoadGraphicTool, ARectangleAtTheEdgesDarkensOnlyTheRightAndBottom) {
    TLoadGraphicTool tool(&box);
    tool.SetActive(true);
    for (const auto& [name, value] :
         {std::pair{L"x", L"0"}, {L"y", L"0"}, {L"width", L"100"}, {L"HEIGHT", L"50"}})
        tool.SetParameter(name, value);
    tool.Draw(&box);
    // On the 640 by 480 box the right strip is 640 - 100 = 540 wide and the bottom one 480 - 50 =
    // 430 high. The bottom strip ends at x = 100, so the corner isn't darkened twice. Strips on
    // the left and top would be empty and aren't drawn.
    EXPECT_EQ(box.calls,
              (std::vector<std::string>{"fill 100,0,540,480 000000 0.5", "fill 0,50,100,430 000000 0.5",
                                        "rect 0,0,100,50 FFFFFF/000000 0.5"}));
}

TEST_F(LoadGraphicTool, ModeTakesItsValuesExactlyAndItsNameInAnyCase) {
    TLoadGraphicTool tool(&box);
    const struct {
        const wchar_t* name;
        const wchar_t* value;
        int32_t mode;
    } cases[] = {
        {L"Mode", L"Pipette", 1}, {L"Mode", L"pipette", -1}, {L"MODE", L"None", 0}, {L"mode", L"x", -1}};
    // One tool runs through the cases in order, so a wrong value is seen to replace mode 1 or 0
    // with -1 rather than keep it.
    for (const auto& c : cases) {
        tool.SetParameter(c.name, c.value);
        EXPECT_EQ(tool.Mode(), c.mode) << wxString(c.name).ToUtf8() << "=" << wxString(c.value).ToUtf8();
    }
    wxString out;
    EXPECT_FALSE(tool.GetParameter(L"Mode", out));
    tool.SetParameter(L"colour", L"1");
    EXPECT_TRUE(Logged("Unknown parameter 'colour' for SelectRectTool"));
}

} // namespace
