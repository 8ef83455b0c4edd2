/*
 * Covers making tools by name, handing parameters on to a sub-tool, and the defaults of the base
 * tool. Names and log texts are checked exactly, since a misspelt tool name gives a null pointer
 * and a warning instead of a tool. The last test runs the hit rule on plain rectangles, without a
 * tool box around it.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TObjectsTool.h"
#include "canvas/TPositionsTool.h"
#include "canvas/TRectangleTool.h"
#include "canvas/ToolFactory.h"

#include <memory>

namespace {

using ToolFactory = CanvasToolsTest;

// Two flags are needed because a missing tool doesn't always warn: ParticleSystemTool is known by
// name, yet gives null without a message.
struct NameCase {
    const wchar_t* name;
    bool made;
    bool warned;
};

TEST_F(ToolFactory, NamesAreExactAndUnknownOnesWarn) {
    const NameCase cases[] = {
        {L"ObjectsTool", true, false},
        {L"RectangleTool", true, false},
        {L"PositionsTool", true, false},
        {L"GraphicsTool", true, false},
        {L"objectsTool", false, true},
        {L"ObjectsTool ", false, true},
        {L"ParticleSystemTool", false, false},
        {L"PolygonTool", true, false},
        {L"WaypointsTool", true, false},
        {L"SnoopAnimationsTool", true, false},
        {L"SelectPosTool", true, false},
        {L"LoadGraphicTool", true, false},
        {L"CurveTool", true, false},
        {L"FontTool", true, false},
        {L"fontTool", false, true},
    };
    for (const NameCase& c : cases) {
        // The log keeps growing over the loop, so its length is noted first and only the text
        // added by this call is examined.
        const std::string before = log.Text();
        std::unique_ptr<TTool> tool(CreateTool(c.name, &box));
        const std::string said = log.Text().substr(before.size());
        const std::string expected = "Unknown tool \"" + wxString(c.name).ToUtf8() + "\"";
        EXPECT_EQ(tool != nullptr, c.made) << wxString(c.name).ToUtf8();
        EXPECT_EQ(said.find(expected) != std::string::npos, c.warned) << said;
        // Stricter than the line above: a quiet case must not produce the warning for any name at
        // all.
        if (!c.warned) EXPECT_EQ(said.find("Unknown tool"), std::string::npos) << said;
    }
}

TEST_F(ToolFactory, EachNameMakesItsClassWithNothingSet) {
    std::unique_ptr<TTool> objects(CreateTool(L"ObjectsTool", &box));
    std::unique_ptr<TTool> rectangles(CreateTool(L"RectangleTool", &box));
    std::unique_ptr<TTool> positions(CreateTool(L"PositionsTool", &box));
    EXPECT_NE(dynamic_cast<TObjectsTool*>(objects.get()), nullptr);
    EXPECT_NE(dynamic_cast<TRectangleTool*>(rectangles.get()), nullptr);
    EXPECT_NE(dynamic_cast<TPositionsTool*>(positions.get()), nullptr);
    for (TTool* tool : {objects.get(), rectangles.get(), positions.get()}) {
        EXPECT_TRUE(tool->Name().IsEmpty());
        // A field id of -1 stands for not set.
        EXPECT_EQ(tool->FieldId(), -1);
        EXPECT_EQ(tool->SecondFieldId(), -1);
        EXPECT_EQ(tool->PaintBox(), &box);
        // No filter yet: the tool box would bind it to nothing.
        EXPECT_FALSE(tool->AcceptsObject(Garden()));
        EXPECT_FALSE(tool->AcceptsObject(TTesObjRef()));
    }
    // The filter alone changes the answer: the scene that was refused above is now accepted, while
    // a record of another table is still refused.
    positions->SetFilter(*Filter("\\eScenes"));
    EXPECT_TRUE(positions->AcceptsObject(Garden()));
    EXPECT_FALSE(positions->AcceptsObject(Object(eObjects, 0)));
}

TEST_F(ToolFactory, BadParameterTextsWarnAndTheRestStillApply) {
    TObjectsTool tool(&box);
    // A parameter text needs exactly one equals sign. "PositionField" has none and "a=b=c" has
    // two, so both are reported and skipped, and the two good ones after them still take effect.
    tool.Configure(xn::SceneObjects, 0, L"PositionsTool",
                   {TUtf8String::FromCStr("PositionField"), TUtf8String::FromCStr("a=b=c"),
                    TUtf8String::FromCStr("PositionField=VObjectPosition"),
                    TUtf8String::FromCStr("DirectionField=VObjectDirection")});
    tool.SetObject(Garden(), -1);
    auto* positions = dynamic_cast<TPositionsTool*>(tool.SubTool());
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->Name(), wxString(L"PositionsTool"));
    EXPECT_EQ(positions->OwnerTool(), &tool);
    EXPECT_EQ(positions->PositionField(), xn::ObjectPosition);
    EXPECT_EQ(positions->DirectionField(), xn::ObjectDirection);
    // The warning names the sub-tool the text was meant for, not the tool that was configured.
    EXPECT_TRUE(Logged("Invalid parameter for tool 'PositionsTool': 'PositionField'"));
    EXPECT_TRUE(Logged("Invalid parameter for tool 'PositionsTool': 'a=b=c'"));
    // The path lookup of a tool box goes through this.
    EXPECT_EQ(tool.FindTool(L"PositionsTool"), positions);
    EXPECT_EQ(tool.FindTool(L"positionsTool"), nullptr);
}

TEST_F(ToolFactory, ConfigureTwiceReplacesTheParametersAndClearsTheIndexes) {
    ToolUnderTest<TTool> tool(&box);
    tool.SetActiveIndex(3);
    tool.SetSelectedIndex(2);
    tool.Configure(1, 2, L"A", {TUtf8String::FromCStr("x=1"), TUtf8String::FromCStr("y=2")});
    // Both indexes are set again so that the second Configure has something to clear.
    tool.SetActiveIndex(3);
    tool.SetSelectedIndex(2);
    tool.Configure(3, 4, L"B", {TUtf8String::FromCStr("z=3")});
    EXPECT_EQ(tool.FieldId(), 3);
    EXPECT_EQ(tool.SecondFieldId(), 4);
    EXPECT_EQ(tool.SubToolName(), wxString(L"B"));
    // One parameter and not three: the new list replaces the old one instead of being added to it.
    ASSERT_EQ(tool.SubToolParameters().size(), 1u);
    EXPECT_EQ(tool.ActiveIndex(), -1);
    EXPECT_EQ(tool.SelectedIndex(), -1);
}

// The tool starts without a paint box and takes the one passed to Draw. It draws nothing, and both
// hit queries give an empty rectangle, even for a null object.
TEST_F(ToolFactory, TheDefaultDrawRemembersTheCanvasAndHitsNothing) {
    TTool tool(nullptr);
    tool.Draw(&box);
    EXPECT_EQ(tool.PaintBox(), &box);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(tool.MouseHit({5, 5}).IsEmpty());
    EXPECT_TRUE(tool.MouseHitObject(nullptr, {5, 5}).IsEmpty());
    EXPECT_FALSE(tool.UpdateCursor({5, 5}, nullptr));
}

struct HitCase {
    const char* what;
    TRect first;
    TRect second;
    int winner; // 0 first, 1 second, -1 none
};

TEST_F(ToolFactory, TheHitRuleTakesTheInnermostAndTiesGoToTheLater) {
    const HitCase cases[] = {
        {"equal", {10, 10, 20, 20}, {10, 10, 20, 20}, 1},
        {"inner second", {0, 0, 50, 50}, {10, 10, 5, 5}, 1},
        {"inner first", {10, 10, 5, 5}, {0, 0, 50, 50}, 0},
        {"overlapping", {0, 0, 20, 20}, {10, 10, 20, 20}, 0},
        {"second only", {}, {1, 1, 2, 2}, 1},
        {"none", {}, {}, -1},
    };
    // The loop does what a caller of TakesHit has to do: offer the candidates in order, keep the
    // rectangle of the current winner and say whether there is one yet. In the overlapping case
    // the first rectangle is taken, and the second, which reaches to 30 while the first ends at
    // 20, doesn't lie inside it, so 0 stays. Empty rectangles are never taken, which leaves -1
    // when both are empty.
    for (const HitCase& c : cases) {
        int taken = -1;
        TRect rect;
        const TRect candidates[] = {c.first, c.second};
        for (int i = 0; i < 2; ++i)
            if (TakesHit(candidates[i], rect, taken >= 0)) {
                rect = candidates[i];
                taken = i;
            }
        EXPECT_EQ(taken, c.winner) << c.what;
    }
}

} // namespace
