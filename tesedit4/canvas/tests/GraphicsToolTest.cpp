/*
 * Runs the graphics tool on a sample project and judges it by its traces: global flags, log lines,
 * the pictures and outlines recorded by the box, the panel's rows and the queued commands. Tests
 * reach the tool through Graphics() after Rebuild() or MakeObjectsTool() has set it up; Edit()
 * selects an object and EntryOf() gives its layers. Pointer and key events enter through the
 * objects tool and may come out as setValue commands, whose undo marks and saved bytes are then
 * compared. Changes made by commands reach entries and panel through DispatchLinkEvents(), so a
 * test calls it before looking at what should follow.
 */
#include "GraphicsToolFixture.h"
#include "PictureTestHost.h"
#include "ui/toolkit/RedrawRequests.h"

#include "canvas/GraphicsLayerState.h"
#include "canvas/SpriteText.h"
#include "canvas/TEditableAnimation.h"
#include "commands/EditorCommands.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditorTranslation.h"
#include "lua/CommandSystem.h"
#include "lua/TCommand.h"
#include "render/pictures/TPictureIO.h"
#include "window/FieldNumberText.h"
#include "window/TypedEntry.h"

namespace {

// --- Parameters ---

class GraphicsToolParameters : public GraphicsToolTest {
protected:
    // Configured by hand, one parameter at a time, so that a test sees the effect of that
    // parameter alone.
    TGraphicsTool tool{&box};
    // Name and value arrive already split here; the "Name=Value" form is covered by the test that
    // calls Configure().
    void Set(const char* name, const char* value) { tool.SetParameter(wxString::FromCStr(name), wxString::FromCStr(value)); }
};

TEST_F(GraphicsToolParameters, PlayAnimationsIsTrueOnlyForTrueInAnyCase) {
    Set("PlayAnimations", "TRUE");
    EXPECT_TRUE(GraphicsFlags().playAnimations);
    // The flag is true at this point, so "yes" has to switch it off; a tool that merely ignored
    // unknown words would fail here.
    Set("PlayAnimations", "yes");
    EXPECT_FALSE(GraphicsFlags().playAnimations);
}

TEST_F(GraphicsToolParameters, WrongLabelCountsWarnAndKeepTheOldLabels) {
    Set("ToolWindowLabels", "#A0,#A1,#A2,#A3,#A4,#A5,#A6,#A7,#A8,#A9");
    // Two values where ten are needed: the list is refused as a whole. Had the two been copied
    // before counting, label 0 would read #B0 below.
    Set("ToolWindowLabels", "#B0,#B1");
    EXPECT_TRUE(Logged("GraphicsTool: 'ToolWindowLabels' should provide 10 values for the labels SpritesLabel"));
    EXPECT_EQ(tool.PanelLabels()[0], wxString(L"#A0"));
    EXPECT_EQ(tool.PanelLabels()[9], wxString(L"#A9"));
    Set("ViewToolBarLabels", "a,b,c");
    EXPECT_TRUE(Logged("GraphicsTool: 'ViewToolBarLabels' should provide 2 values for the labels PlayAnimations and "
                       "StopAnimations."));
}

TEST_F(GraphicsToolParameters, TwoSpritesGiveTwoFields) {
    // A repeated Sprite adds a field instead of replacing the earlier one, and the order of the
    // parameters becomes the order of the layers, which hit testing and the panel rows depend on.
    Set("Sprite", "VObjectSprite");
    Set("Sprite", "VSceneSprite");
    ASSERT_EQ(tool.SpriteFields().size(), 2u);
    EXPECT_EQ(tool.SpriteFields()[0], int32_t(xn::ObjectSprite));
    EXPECT_EQ(tool.SpriteFields()[1], int32_t(xn::SceneSprite));
}

TEST_F(GraphicsToolParameters, ConfigureAppliesWellFormedTextsAndWarnsOfOthers) {
    // The malformed text stands between two good ones on purpose: "Sprite" without '=' is reported
    // and adds no field, and "Mute=false" after it must still take effect.
    tool.Configure(0, 0, L"GraphicsTool",
                   {TUtf8String::FromCStr("Sprite=VObjectSprite"), TUtf8String::FromCStr("Sprite"),
                    TUtf8String::FromCStr("Mute=false")});
    EXPECT_EQ(tool.SpriteFields().size(), 1u);
    EXPECT_FALSE(GraphicsFlags().mute);
    EXPECT_TRUE(Logged("Invalid parameter for tool 'GraphicsTool': 'Sprite'"));
}

TEST_F(GraphicsToolParameters, KnownNamesAreSilentAndOthersWarn) {
    Set("Active", "whatever");
    Set("ToolWindowPath", "x");
    // The search is for the tool's own log prefix, so lines logged by other code do not disturb
    // the check.
    EXPECT_EQ(log.Text().find("GraphicsTool:"), std::string::npos) << log.Text();
    Set("Foo", "1");
    EXPECT_TRUE(Logged("GraphicsTool: Unknown parameter 'Foo'"));
}

TEST_F(GraphicsToolParameters, AFailingLuaFunctionIsLogged) {
    Set("CreateWorkspaceFunction", "NoSuchWorkspaceFunction");
    // The expected text stops after the colon, which leaves the wording of the Lua error itself
    // open.
    EXPECT_TRUE(Logged("Could not run 'NoSuchWorkspaceFunction': ")) << log.Text();
}

// --- The preview's rules ---

TEST_F(GraphicsToolTest, CombinedConditionsFollowTheirPartsAndOperator) {
    TTesObjRef yes = Condition("Yes", true, true);
    TTesObjRef no = Condition("No", true, false);
    // Operator 0 fails on a pair with one false part, 1 accepts that same pair, and 2 holds for a
    // single true part but not for two. Without parts the result is false whatever the operator
    // would say, and negation is applied last, so the second case turns that false into true.
    const struct {
        std::vector<TTesObjRef> parts;
        int32_t op;
        bool negate;
        bool expected;
    } cases[] = {
        {{}, 0, false, false}, {{}, 0, true, true},   {{no}, 1, false, false},     {{yes}, 2, false, true},
        {{yes, no}, 0, false, false}, {{yes, no}, 1, false, true}, {{yes, yes}, 2, false, false},
    };
    for (const auto& c : cases) {
        // A new combined condition for each case keeps parts, operator and negation of the case
        // before from leaking in.
        TTesObjRef combined = Condition("Combined", false);
        TObjectVector parts;
        for (const TTesObjRef& part : c.parts) parts.push_back(part);
        SetParts(combined, parts);
        combined.SetInt(xn::ConditionOperator, c.op, kSetQuiet);
        combined.SetBool(xn::ConditionReturnNegate, c.negate, kSetQuiet);
        TObjectVector path;
        EXPECT_EQ(EvaluateCondition(combined, path, TTesObjRef()), c.expected) << c.parts.size() << " op " << c.op;
        // The path is both input and output: it carries the chain of conditions under evaluation.
        // It must come back as empty as it went in, or a caller using it again would start with a
        // condition already on the chain.
        EXPECT_TRUE(path.empty());
    }
}

TEST_F(GraphicsToolTest, ACycleIsLoggedWithItsChainAndCountsFalse) {
    TTesObjRef a = Condition("A", false);
    TTesObjRef b = Condition("B", false);
    // A has B as its part and B has A, so evaluating A comes back to A after two steps. The
    // evaluation has to notice this and return, as it would otherwise recurse without end.
    TObjectVector toB{b}, toA{a};
    SetParts(a, toB);
    SetParts(b, toA);
    TObjectVector path;
    EXPECT_FALSE(EvaluateCondition(a, path, TTesObjRef()));
    // The chain names the repeated condition at both ends. With ids 12 and 13 it reads 'A' (id:
    // 12) - 'B' (id: 13) - 'A' (id: 12). The ids are taken from the objects, as they are given out
    // on creation.
    const std::string chain = "'A' (id: " + std::to_string(a.GetRef().objectId) + ") - 'B' (id: " +
                              std::to_string(b.GetRef().objectId) + ") - 'A' (id: " +
                              std::to_string(a.GetRef().objectId) + ")";
    EXPECT_TRUE(Logged("Condition 'A' (id: " + std::to_string(a.GetRef().objectId) + ") has a cyclic reference: " + chain))
        << log.Text();
}

TEST_F(GraphicsToolTest, ValuePartsCompareByTheirSettingText) {
    TTesObjRef number = Value("Coins", 0);
    TTesObjRef combined = Condition("Rich", false);
    TObjectVector parts{number};
    SetParts(combined, parts);
    // A setting is an operator, then an operand. "4 10" fails at 9 and holds at 10 and 11, so it
    // means at least 10. An operator alone is still compared: "5" holds at 0 and fails at 1.
    // 4294967297 is 2^32 + 1, whose low 32 bits are 1, so a value of 1 meets it.
    const struct {
        const char* setting;
        int32_t value;
        bool holds;
    } cases[] = {{"4 10", 9, false}, {"4 10", 10, true}, {"4 10", 11, true}, {"5", 0, true}, {"5", 1, false},
                 {"0 4294967297", 1, true}};
    for (const auto& c : cases) {
        number.SetInt(xn::ValueInt, c.value, kSetQuiet);
        // The settings are a list of strings that runs alongside the parts; with one part, its
        // text is the single element.
        combined.SetStrings(xn::ConditionSettings, {TUtf8String::FromCStr(c.setting)}, kSetQuiet);
        TObjectVector path;
        EXPECT_EQ(EvaluateCondition(combined, path, TTesObjRef()), c.holds) << c.setting << " at " << c.value;
    }
}

TEST_F(GraphicsToolTest, AnOperandTooLongForAnIntIsReadAsThePlayerReadsIt) {
    // Both outputs start at -1, so an operator that was not written would show up as -1 instead of
    // 3.
    int32_t op = -1, operand = -1;
    ParseComparison(TUtf8String::FromCStr("3 99999999999999999999"), op, operand);
    EXPECT_EQ(op, 3);
    // Twenty nines are too many even for 64 bits. The expected number is taken from ParseDecimal
    // instead of being written out, which ties the two readings together and leaves the result
    // itself to that function.
    EXPECT_EQ(operand, ParseDecimal("99999999999999999999"));
}

// --- Affects lists and rows ---

TEST_F(GraphicsToolTest, AffectsTextNamesEveryObjectAndTheLastOneGoneTakesTheRow) {
    // The panel has to exist before Rebuild, which passes it to the tool.
    MakePanel();
    Rebuild(SceneGraphicsParameters(), panel.get());
    TTesObjRef door = Condition("Door open", true);
    TTesObjRef other = Condition("Other", true);
    TTesObjRef doorObject = game->CreateObject(eObjects, TTesObjRef(), -1, true);
    doorObject.SetName(TUtf8String::FromCStr("Door"));
    TTesObjRef lamp = game->CreateObject(eObjects, TTesObjRef(), -1, true);
    lamp.SetName(TUtf8String::FromCStr("Lamp"));
    // The garden's own rows come first (the net depends on a value).
    const size_t base = panel->affectsTexts.size();
    // Three registrations make two rows: the door condition lists Door and Lamp in one row, in the
    // order they were registered, and the other condition gets a row for Lamp.
    Graphics()->RegisterPreviewValue(doorObject, door);
    Graphics()->RegisterPreviewValue(lamp, door);
    Graphics()->RegisterPreviewValue(lamp, other);
    ASSERT_EQ(panel->affectsTexts.size(), base + 2);
    EXPECT_EQ(panel->affectsTexts[base], tr("#Affects") + ": Door, Lamp");
    EXPECT_EQ(panel->conditions->GetCount(false), base + 2);
    // Lamp still depends on the door condition, so the row stays and loses one name.
    Graphics()->UnregisterAffected(doorObject);
    EXPECT_EQ(panel->affectsTexts[base], tr("#Affects") + ": Lamp");
    // Lamp was the last object of both rows, so both go in one call and the count falls from base
    // + 2 to base. The preview list and the record behind the condition must shrink with the
    // panel, or row numbers would no longer match conditions.
    Graphics()->UnregisterAffected(lamp);
    EXPECT_EQ(panel->conditions->GetCount(false), base);
    EXPECT_EQ(Graphics()->PreviewList().size(), base);
    EXPECT_EQ(graphicspreview::FindPreviewValue(door.GetRef()), nullptr);
}

} // namespace

namespace {

// --- Drawing and hit tests ---

TEST_F(GraphicsToolTest, ASelectedInvisibleObjectIsDrawnAndOthersAreNot) {
    // A false condition on the tree makes its entry invisible without touching its layers.
    Guard(Tree(), Condition("Never", true, false));
    GraphicsEntry& tree = EntryOf(Tree());
    EXPECT_FALSE(tree.visible);
    // The box keeps adding to its lists, so they are emptied right before the drawing under test.
    box.pictures.clear();
    Graphics()->DrawObject(&box, &tree);
    EXPECT_TRUE(box.pictures.empty());
    Edit(Tree());
    box.pictures.clear();
    Graphics()->Draw(&box);
    ASSERT_FALSE(box.pictures.empty());
    // A recorded picture reads "x,y colour opacity". The selected tree appears at its own place in
    // plain white and at full opacity, even though its condition is false.
    EXPECT_EQ(box.pictures.front(), "96,84 FFFFFF 1.0");
}

TEST_F(GraphicsToolTest, OthersDrawAtTheOpacityOfAllObjects) {
    // The opacity is a percentage, so 60 is recorded as 0.6. The tree is not being edited here; a
    // selected object is expected at 1.0 instead.
    TGraphicsTool::OpacityAll() = 60;
    box.pictures.clear();
    Graphics()->DrawObject(&box, &EntryOf(Tree()));
    ASSERT_FALSE(box.pictures.empty());
    EXPECT_EQ(box.pictures.front(), "96,84 FFFFFF 0.6");
}

TEST_F(GraphicsToolTest, WithoutMarqueesOnlyTheSelectedLayerIsOutlined) {
    Edit(Tree());
    box.outlines.clear();
    Graphics()->DrawOverlay(&box);
    // Serves as an upper bound, so the test does not depend on how many outlines the scene has.
    const size_t withMarquees = box.outlines.size();
    GraphicsFlags().showMarquees = false;
    box.outlines.clear();
    Graphics()->DrawOverlay(&box);
    ASSERT_EQ(box.outlines.size(), 1u);
    EXPECT_LE(box.outlines.size(), withMarquees);
    // The expected size is read from the loaded picture, so the test pins the outline to the
    // picture's bounds and not to fixed numbers.
    const TPictureIO& picture = *EntryOf(Tree()).sprites[0];
    EXPECT_EQ(box.outlines[0], "96,84," + std::to_string(picture.GetWidth()) + "," +
                                   std::to_string(picture.GetHeight()) + " FFFFFF 1.0");
}

TEST_F(GraphicsToolTest, SpriteAtPrefersTheLaterAndTheInnerSpriteAndHitsEdges) {
    std::vector<TUtf8String> two = SceneGraphicsParameters();
    // Naming the same field twice gives two layers with the same picture in the same place, so
    // nothing but their order can decide between them.
    two.push_back(TUtf8String::FromCStr("Sprite=VObjectSprite"));
    Rebuild(two);
    Edit(Tree());
    GraphicsEntry& tree = EntryOf(Tree());
    ASSERT_EQ(tree.sprites.size(), 2u);
    // Width and height come from the picture, so it has to be loaded before they are read; the
    // check for a width above 0 catches a missing picture.
    tree.sprites[0]->EnsureLoaded(false);
    const int32_t w = tree.sprites[0]->GetWidth(), h = tree.sprites[0]->GetHeight();
    ASSERT_GT(w, 0);
    EXPECT_EQ(Graphics()->SpriteAt(wxPoint(100, 90)), 1);
    // The far corner at 96 + w, 84 + h still counts as a hit, and one pixel further right is a
    // miss, reported as -1.
    EXPECT_EQ(Graphics()->SpriteAt(wxPoint(96 + w, 84 + h)), 1) << "edges are inside";
    EXPECT_EQ(Graphics()->SpriteAt(wxPoint(97 + w, 84)), -1);
    // A small bee inside the tree wins wherever both hold the point, even
    // as the earlier layer.
    TSprite bee(L"pictures/bee.png");
    bee.SetPosition(wxPoint(110, 100));
    // The entry holds plain pointers, so the old picture is deleted before its slot is filled
    // again; otherwise it would leak.
    delete tree.sprites[0];
    tree.sprites[0] = new TPictureIO(bee, false);
    // The point 112,102 lies in the bee, which starts at 110,100, and in the tree: the inner
    // sprite wins although it is layer 0. The point 100,90 is left of and above the bee, so the
    // later layer 1 gets it.
    EXPECT_EQ(Graphics()->SpriteAt(wxPoint(112, 102)), 0);
    EXPECT_EQ(Graphics()->SpriteAt(wxPoint(100, 90)), 1);
}

TEST_F(GraphicsToolTest, ASkeletonTrackShorterThanAMillisecondStandsAtZero) {
    // The first argument is in milliseconds, the track length in seconds: 1500 ms in a track of 1
    // s wraps round to 0.5 s. 0.0004 s comes to no whole millisecond, which leaves nothing to wrap
    // in, so the result is 0, just as for a length of 0.
    EXPECT_FLOAT_EQ(TGraphicsTool::SkeletonTrackTime(1500, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(TGraphicsTool::SkeletonTrackTime(1500, 0.0004f), 0.0f);
    EXPECT_FLOAT_EQ(TGraphicsTool::SkeletonTrackTime(7, 0.0f), 0.0f);
}

// --- Panel rows ---

TEST_F(GraphicsToolTest, RowsListSpritesWithAPathThenAnimations) {
    MakePanel();
    std::vector<TUtf8String> three = SceneGraphicsParameters();
    // A point field keeps an empty layer (no path, no row) in front.
    three.erase(three.begin() + 4);
    // The indexes 4 and 8 rely on the order in SceneGraphicsParameters(): the three Sprite texts
    // take the place of the one erased at 4, and the labels follow behind them. A change to that
    // list has to be carried over here.
    three.insert(three.begin() + 4, {TUtf8String::FromCStr("Sprite=VObjectPosition"),
                                     TUtf8String::FromCStr("Sprite=VObjectSprite"),
                                     TUtf8String::FromCStr("Sprite=VObjectSprite")});
    three.insert(three.begin() + 8, {TUtf8String::FromCStr("SpriteLabel=#A"), TUtf8String::FromCStr("SpriteLabel=#B")});
    Rebuild(three, panel.get());
    Edit(Tree());
    GraphicsEntry& tree = EntryOf(Tree());
    ASSERT_EQ(tree.sprites.size(), 3u);
    EXPECT_TRUE(tree.sprites[0]->IsPathEmpty());
    // Rows and layers are numbered differently. The empty layer 0 has no row, so row 0 is sprite
    // 1, row 1 is sprite 2 and row 2 is animation 0.
    ASSERT_EQ(panel->entries->GetCount(false), 3u);
    EXPECT_STREQ(panel->entries->GetItemText(2), "Tree snoop");
    // SelectLayer takes a row, not a layer index: row 1 selects sprite 2.
    Graphics()->SelectLayer(1);
    EXPECT_EQ(Graphics()->SelectedSprite(), 2);
    // The opposite direction: the tool's selected sprite 2 is turned back into row 1 and put into
    // the list.
    Graphics()->SyncLayerSelection();
    EXPECT_EQ(panel->entries->GetSelection(), 1);
    // Row 2 is past the two sprite rows, so the count continues into the animations and picks the
    // first.
    Graphics()->SelectLayer(2);
    EXPECT_EQ(Graphics()->SelectedAnimation(), 0);
    EXPECT_EQ(panel->positionX->GetValue(), 0) << "the animation's home position";
}

TEST_F(GraphicsToolTest, TheStandardSetKeepsOnlyTheDefaultAnimation) {
    GraphicsEntry& butterfly = EntryOf(Butterfly());
    ASSERT_EQ(butterfly.animations.size(), 2u);
    // ShowLayers takes 0 for every layer, 1 for the standard set and 2 for none. Going from all to
    // standard shows that the second animation is really switched off and was not merely left off.
    Graphics()->ShowLayers(0);
    EXPECT_EQ(butterfly.animationShown, (std::vector<bool>{true, true}));
    Graphics()->ShowLayers(1);
    EXPECT_EQ(butterfly.animationShown, (std::vector<bool>{true, false}));
    Graphics()->ShowLayers(2);
    EXPECT_EQ(butterfly.animationShown, (std::vector<bool>{false, false}));
}

} // namespace

namespace {

// --- Editing ---

class GraphicsToolEditing : public GraphicsToolTest {
protected:
    // A canvas point on the selected animation.
    wxPoint OnAnimation() {
        // Looks at every second pixel of a 640 by 360 area, row by row, and takes the first hit.
        // Searching spares the tests from knowing the shape and place of the current frame.
        for (int y = 0; y < 360; y += 2)
            for (int x = 0; x < 640; x += 2)
                if (Graphics()->AnimationAt(wxPoint(x, y)) >= 0) return wxPoint(x, y);
        // ADD_FAILURE marks the test as failed without leaving it, so a point must still be
        // returned.
        ADD_FAILURE() << "no animation on the canvas";
        return wxPoint();
    }
    // The mark tells undo whether a command stands alone or is the start or end of a group taken
    // back in one step.
    static int32_t MarkAt(size_t index) { return CommandQueue()->CommandAt(index)->Mark(); }
    // The animation that commands address as '(9,8)', the first one of the butterfly.
    TTesObjRef Flying() const { return Object(eAnimations, 8); }
};

TEST_F(GraphicsToolEditing, AClickOnALayerSendsNothing) {
    Edit(Tree());
    // Press and release at the same point select the layer underneath and write nothing, so a mere
    // click leaves no undo step.
    Click(*objects, wxPoint(144, 150));
    EXPECT_EQ(Graphics()->SelectedSprite(), 0);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(GraphicsToolEditing, DraggingAnAnimationSendsOneCommandAndUndoPutsItBack) {
    // With this setting on, a move can bring a second command for the object's centre, and the
    // single command expected below would become a group.
    EditorSettings().AutoSetObjectCenter = false;
    Edit(Butterfly());
    ASSERT_EQ(Graphics()->SelectedAnimation(), 0);
    const wxPoint at = OnAnimation();
    const wxPoint home = Flying().GetPoint(xn::AnimationPosition);
    Send(*objects, Pointer(kEventLeftDown, at.x, at.y, true));
    // Five moves, at 2, 4, 6, 8 and 10 pixels. They change the animation while the button is down
    // but queue nothing; the release sends the total of 10.
    for (int dx = 2; dx <= 10; dx += 2) Send(*objects, Pointer(kEventMove, at.x + dx, at.y, true));
    Send(*objects, Pointer(kEventLeftUp, at.x + 10, at.y));
    const std::string expected = "setValue(VAnimationPosition,{x=" + std::to_string(home.x + 10) +
                                 ",y=" + std::to_string(home.y) + "},'(9,8)')";
    ASSERT_EQ(CommandsFrom(0), std::vector<std::string>{expected});
    EXPECT_EQ(Flying().GetPoint(xn::AnimationPosition), wxPoint(home.x + 10, home.y));
    EXPECT_EQ(MarkAt(0), int32_t(kMarkNone));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Flying().GetPoint(xn::AnimationPosition), home);
}

TEST_F(GraphicsToolEditing, ASpriteMoveSetsTheCentreInOneUndoStep) {
    const std::string original = Saved("before.ked");
    Edit(Tree());
    // The drag covers 40 pixels, so the sprite goes from x 96 to 136 with y unchanged.
    Drag(*objects, wxPoint(144, 150), wxPoint(184, 150));
    const std::vector<std::string> sent = CommandsFrom(0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "setValue(VSpriteSprite,{path=\"pictures/tree.png\",position={x=136,y=84},pause=-1},'(13,10)')");
    EXPECT_EQ(sent[1], "setValue(VObjectCenter,224,'(6,2)')");
    // The two commands are bound together by their marks. That is why the single Undo() below
    // takes back sprite and centre and brings the saved file back to its first bytes.
    EXPECT_EQ(MarkAt(0), int32_t(kMarkGroupStart));
    EXPECT_EQ(MarkAt(1), int32_t(kMarkGroupEnd));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), original);
    EXPECT_EQ(EntryOf(Tree()).sprites[0]->GetPosition(), wxPoint(96, 84)) << "the canvas follows the undo";
}

// The tool skips its own echo, and what it shows and hits is still where
// the move put it once the pass has delivered the move's changes.
TEST_F(GraphicsToolEditing, AfterItsOwnMoveTheSpriteIsShownAndHitWhereItWasPut) {
    Edit(Tree());
    // Walks right from a point on the tree to its last hit in that row. A point 20 pixels further
    // is a miss now and must become a hit once the sprite has moved 40 pixels, so stale bounds
    // would be noticed.
    int32_t right = 144;
    while (Graphics()->SpriteAt(wxPoint(right + 1, 150)) >= 0)
        ++right;
    const wxPoint beyond(right + 20, 150);
    ASSERT_LT(Graphics()->SpriteAt(beyond), 0);
    Drag(*objects, wxPoint(144, 150), wxPoint(184, 150));
    // Delivers the changes caused by the drag. The position checked next must survive that
    // delivery.
    DispatchLinkEvents();
    EXPECT_EQ(EntryOf(Tree()).sprites[0]->GetPosition(), wxPoint(136, 84));
    EXPECT_GE(Graphics()->SpriteAt(beyond), 0);
    // A drag from there moves it again.
    Drag(*objects, beyond, wxPoint(beyond.x + 10, beyond.y));
    const std::vector<std::string> sent = CommandsFrom(0);
    // Each move queues a sprite command and a centre command, so index 2 is the sprite command of
    // the second drag: 136 + 10 = 146.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(
        sent[2],
        "setValue(VSpriteSprite,{path=\"pictures/tree.png\",position={x=146,y=84},pause=-1},'(13,10)')");
}

TEST_F(GraphicsToolEditing, WithoutTheSettingASpriteMoveIsOneCommand) {
    EditorSettings().AutoSetObjectCenter = false;
    Edit(Tree());
    Drag(*objects, wxPoint(144, 150), wxPoint(184, 150));
    ASSERT_EQ(Queued(), 1u);
    EXPECT_EQ(MarkAt(0), int32_t(kMarkNone));
}

TEST_F(GraphicsToolEditing, AnAnimationThatIsNotTheDefaultLeavesTheCentre) {
    Edit(Butterfly());
    // Shows both animations first, since the second one starts out hidden, and then selects it by
    // its row.
    Graphics()->ShowLayers(0);
    Graphics()->SelectLayer(1);
    ASSERT_EQ(Graphics()->SelectedAnimation(), 1);
    Graphics()->NudgeSelection(1, 0);
    // The centre setting is left as it was, so the single command shows that it is the choice of
    // animation which keeps the centre out.
    ASSERT_EQ(Queued(), 1u);
    EXPECT_NE(CommandsFrom(0)[0].find("VAnimationPosition"), std::string::npos);
}

TEST_F(GraphicsToolEditing, EachArrowKeyIsOnePixelAndOneUndoStep) {
    EditorSettings().AutoSetObjectCenter = false;
    Edit(Tree());
    // The four keys walk round a square of one pixel and end where they began. Each expected point
    // builds on the one before, so a lost or doubled step shows at once.
    const struct {
        int32_t key;
        wxPoint to;
    } keys[] = {{kKeyRight, {97, 84}}, {kKeyDown, {97, 85}}, {kKeyLeft, {96, 85}}, {kKeyUp, {96, 84}}};
    for (const auto& k : keys) {
        EXPECT_TRUE(Send(*objects, Key(k.key)));
        DispatchLinkEvents();
        EXPECT_EQ(TreeSprite().GetSprite(xn::SpriteSprite).GetPosition(), k.to) << k.key;
    }
    EXPECT_EQ(Queued(), 4u);
    // One undo goes back by the last key alone, from 96,84 to 96,85, so the keys were not merged.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(TreeSprite().GetSprite(xn::SpriteSprite).GetPosition(), wxPoint(96, 85));
}

// The side panel's position fields: a number typed into X is one undo step
// named after the position and the object shown, though each of its digits
// was written on its way (the canvas follows the typing). A number out of
// reach, or none, is refused with its message, and Return takes back what
// its digits wrote, as it does for the number the layer had. An undo with
// the field still focused shows the old position in the field and on the
// canvas.
TEST_F(GraphicsToolEditing, APositionTypedIntoItsFieldIsOneNamedStep) {
    std::vector<std::string> messages;
    // Empty texts are dropped, so that messages.back() is the latest message with words in it.
    SetFieldMessageHook([&messages](const std::string& text) {
        if (!text.empty()) messages.push_back(text);
    });
    EditorSettings().AutoSetObjectCenter = false;
    const std::string original = Saved("before.ked");
    MakePanel();
    // release() gives up the holder's ownership as it joins the tree under root, where the spinner
    // can hold the focus.
    root->AddChild(holder.release());
    Rebuild(SceneGraphicsParameters(), panel.get());
    Edit(Tree());
    Graphics()->SelectLayer(0);
    EntrySpinner& x = *panel->positionX;
    ASSERT_EQ(x.GetValue(), 96);
    x.RequestFocus();
    // Dispatching after typing lets the canvas catch up before it is looked at.
    const auto type = [&x](const std::string& text) {
        TypeOver(x, text);
        DispatchLinkEvents();
    };
    const auto enter = [&x] {
        Event key(kEventKeyDown, nullptr);
        key.key = kKeyEnter;
        x.ProcessEvent(&key);
        DispatchLinkEvents();
    };
    type("120");
    EXPECT_EQ(TreeSprite().GetSprite(xn::SpriteSprite).GetPosition(), wxPoint(120, 84));
    EXPECT_EQ(EntryOf(Tree()).sprites[0]->GetPosition(), wxPoint(120, 84)) << "the canvas follows";
    // The index counts from 0, so 1 or more means that at least two commands were written while
    // 120 was typed.
    ASSERT_GE(CommandQueue()->CurrentIndex(), 1) << "each digit is written on its way";
    const wxString caption =
        SetValueCaption(wxString::FromStdString(tr("GraphToolPosition")), ObjectCaption(Tree()));
    EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption(), caption);
    enter();
    // Taken after Return has closed the entry: the refused entries below must leave the queue at
    // this length.
    const size_t queued = Queued();
    // Both texts begin with digits that are valid by themselves, such as 4, 40 and 400, or 1 and
    // 13, and may be written on the way. Return has to take those back too, so the queue, the
    // sprite and the field are all checked.
    for (const auto& [text, message] : {std::pair{"40000", kMsgNumberOutOfRange}, std::pair{"13x", kMsgNotANumber}}) {
        type(text);
        EXPECT_TRUE(x.ShowsError()) << text;
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), tr(message)) << text;
        enter();
        EXPECT_EQ(Queued(), queued) << text << ": no step";
        EXPECT_EQ(TreeSprite().GetSprite(xn::SpriteSprite).GetPosition(), wxPoint(120, 84)) << text;
        EXPECT_EQ(x.GetText(), "120") << text;
    }
    type("120");
    enter();
    EXPECT_EQ(Queued(), queued) << "the position the layer has writes nothing";
    type("13");
    // Closes the entry without Return, so that the digits of 13 form one step of their own for the
    // first undo.
    EndOpenTypedEntry();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(TreeSprite().GetSprite(xn::SpriteSprite).GetPosition(), wxPoint(120, 84)) << "the open entry first";
    // The second undo takes back the whole entry of 120, and an index of -1 says that no command
    // is in effect any more.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CommandQueue()->CurrentIndex(), -1) << "one undo takes each entry back whole";
    EXPECT_TRUE(x.HasFocus());
    EXPECT_EQ(x.GetText(), "96");
    EXPECT_EQ(EntryOf(Tree()).sprites[0]->GetPosition(), wxPoint(96, 84));
    EXPECT_EQ(Saved("after.ked"), original);
    SetFieldMessageHook(nullptr);
}

TEST_F(GraphicsToolEditing, ARightPressWhileDraggingDoesNotReset) {
    Edit(Tree());
    Send(*objects, Pointer(kEventLeftDown, 144, 150, true));
    // The right press comes while the left button is still dragging and must be ignored. After the
    // release, the same press at the same point does deactivate the tool.
    Send(*objects, Pointer(kEventRightDown, 150, 150, true));
    EXPECT_TRUE(Graphics()->IsActive());
    EXPECT_TRUE(Graphics()->Dragging());
    Send(*objects, Pointer(kEventLeftUp, 144, 150));
    Send(*objects, Pointer(kEventRightDown, 150, 150));
    EXPECT_FALSE(Graphics()->IsActive());
}

// A move the command layer refuses opens no group: the centre runs alone
// or not at all, and no end mark reaches back into older history.
TEST_F(GraphicsToolEditing, AFailedMoveLeavesNoStrayGroupEnd) {
    // Puts an ordinary command into the history, which a stray end mark could otherwise join to a
    // group.
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VObjectCenter,5,'(6,3)')", nullptr, 0, L""));
    // Replaces the Lua setValue with one that raises an error for VSpriteSprite and hands every
    // other field on to the saved original. The sprite move thus fails while a centre command
    // could still run.
    ASSERT_TRUE(ExecuteCommandString(L"local set = setValue\n"
                                     L"setValue = function(f, ...) if f == VSpriteSprite then error('refused') end "
                                     L"return set(f, ...) end",
                                     nullptr, 0, L""));
    const size_t before = Queued();
    Edit(Tree());
    Drag(*objects, wxPoint(144, 150), wxPoint(184, 150));
    // Checks the marks of anything added, so a failure names the offending command; the count
    // after it then requires that nothing was added at all.
    for (size_t i = before; i < Queued(); ++i) EXPECT_NE(MarkAt(i), int32_t(kMarkGroupEnd)) << i;
    EXPECT_EQ(Queued(), before);
}

// The drag's live write never outlives it, whichever way it ends: Save
// writes the bytes the project was opened with.
TEST_F(GraphicsToolEditing, ADragCutOffPutsTheAnimationBack) {
    const std::string original = Saved("before.ked");
    // These names label the failures and have to stay in step with the switch below, where the
    // last one, "tool deleted", is reached through default.
    const char* const cases[] = {"reset", "close", "records rebuilt", "deselected", "tool deleted"};
    const auto end = [this](size_t how) {
        switch (how) {
        case 0:
            Graphics()->Reset();
            break;
        case 1:
            objects->Close();
            break;
        case 2:
            objects->Refresh();
            break;
        case 3:
            objects->OnObjectDeselected(Butterfly());
            break;
        default:
            Rebuild(SceneGraphicsParameters());
            break;
        }
    };
    // Read once before the loop. Each round starts from this position, because the round before
    // had to put it back.
    const wxPoint home = Flying().GetPoint(xn::AnimationPosition);
    for (size_t how = 0; how < std::size(cases); ++how) {
        Edit(Butterfly());
        const wxPoint at = OnAnimation();
        Send(*objects, Pointer(kEventLeftDown, at.x, at.y, true));
        Send(*objects, Pointer(kEventMove, at.x + 25, at.y + 5, true));
        // Makes sure that the drag has really written to the animation; without that, finding it
        // at home afterwards would prove nothing.
        ASSERT_NE(Flying().GetPoint(xn::AnimationPosition), home) << cases[how];
        end(how);
        EXPECT_EQ(Flying().GetPoint(xn::AnimationPosition), home) << cases[how];
        // A release afterwards is no longer part of a drag.
        Send(*objects, Pointer(kEventLeftUp, at.x + 25, at.y + 5));
        // The queue stays empty over all five rounds, so putting the animation back is not a
        // command either.
        EXPECT_EQ(Queued(), 0u) << cases[how];
    }
    EXPECT_EQ(Saved("after.ked"), original);
}

TEST_F(GraphicsToolEditing, SpritePathsTravelAsOneLuaString) {
    // Each path holds a character with a meaning in Lua source: a quote, a backslash or a line
    // break. In the third, an unescaped quote would end the string and the call early, and the
    // rest would run as code.
    for (const char* path : {"it's.png", "back\\slash.png", "tail\\'); os.exit() --.png", "two\nlines.png"}) {
        TSprite sprite;
        sprite.SetPath(TUtf8String::FromCStr(path));
        sprite.SetPosition(wxPoint(3, 4));
        const wxString text = wxString::Format(L"setValue(VSpriteSprite,%s,'(13,10)')", QuotedSpriteText(sprite).wc_str());
        ASSERT_TRUE(ExecuteCommandString(text, nullptr, 0, L"")) << path;
        // Compares the path read back from the project, so quoting and Lua's unquoting together
        // must return the same characters.
        EXPECT_STREQ(TreeSprite().GetSprite(xn::SpriteSprite).PathRef().c_str(), path);
    }
}

// --- Layers kept ---

TEST_F(GraphicsToolTest, AHiddenLayerStaysHiddenAcrossObjectsAndRebuilds) {
    Edit(Tree());
    Graphics()->SetLayerShown(0, false);
    // Editing another object and coming back must not reset the hidden layer.
    Edit(Butterfly());
    Edit(Tree());
    EXPECT_FALSE(EntryOf(Tree()).spriteShown[0]);
    // Rebuild makes a new tool, so the hidden bit must come from what was remembered outside the
    // old entry. The entry is looked up again for the same reason.
    Rebuild(SceneGraphicsParameters());
    EXPECT_FALSE(EntryOf(Tree()).spriteShown[0]);
}

// A scene shown again after another looks as it did the first time: the
// same drawing, the same layer rows, a hidden layer still hidden; with
// nothing changed in between (its entries kept) and after a change (built
// again from the remembered layers).
TEST_F(GraphicsToolTest, ASceneShownAgainAfterAnotherLooksAsItDid) {
    MakePanel();
    Rebuild(SceneGraphicsParameters(), panel.get());
    Edit(Tree());
    Graphics()->SetLayerShown(0, false);
    // Clears the selection before the first showing is recorded, so that it does not colour the
    // comparison.
    objects->OnObjectDeselected(Tree());
    struct Showing {
        std::vector<std::string> drawn;
        std::vector<std::string> rows;
        bool operator==(const Showing&) const = default;
    };
    // Clears the box, draws once and gathers calls, pictures and outlines into one list, followed
    // by the text and check mark of each panel row. Two showings are then equal only if both the
    // canvas and the list agree.
    const auto show = [&] {
        box.calls.clear();
        box.pictures.clear();
        box.outlines.clear();
        objects->Draw(&box);
        Showing showing{box.calls, {}};
        showing.drawn.insert(showing.drawn.end(), box.pictures.begin(), box.pictures.end());
        showing.drawn.insert(showing.drawn.end(), box.outlines.begin(), box.outlines.end());
        for (uint64_t row = 0; row < panel->entries->GetCount(false); ++row)
            showing.rows.push_back(std::string(panel->entries->GetItemText(int64_t(row))) +
                                   (panel->entries->IsChecked(int64_t(row)) ? " [x]" : " [ ]"));
        return showing;
    };
    const Showing first = show();
    ASSERT_FALSE(first.rows.empty());
    ASSERT_FALSE(first.drawn.empty());
    for (const bool changed : {false, true}) {
        objects->SetObject(Saves(), -1);
        // Proves that the switch took place; if SetObject did nothing, the comparisons with the
        // garden would pass for free.
        EXPECT_NE(show().drawn, first.drawn) << "the other scene is drawn";
        // In the second round a rename is posted and delivered while the other scene is shown, so
        // the return to the garden has to work without the kept entries.
        if (changed) {
            PostRename(Saves());
            DispatchLinkEvents();
        }
        objects->SetObject(Garden(), -1);
        const Showing again = show();
        EXPECT_EQ(again.drawn, first.drawn) << "changed in between: " << changed;
        EXPECT_EQ(again.rows, first.rows) << "changed in between: " << changed;
        EXPECT_FALSE(EntryOf(Tree()).spriteShown[0]) << "changed in between: " << changed;
    }
}

// Objects in the condition preview are listed while their scene is shown
// only, and listed again when it is shown again.
TEST_F(GraphicsToolTest, APreviewedSceneShownAgainListsItsConditionsAgain) {
    MakePanel();
    const TTesObjRef open = Condition("Open", true);
    Guard(Tree(), open);
    // RowOf gives a negative number for a condition that has no row.
    ASSERT_GE(RowOf(open), 0);
    const TObjectVector first = Graphics()->PreviewList();
    objects->SetObject(Saves(), -1);
    EXPECT_LT(RowOf(open), 0) << "the other scene has no such condition";
    objects->SetObject(Garden(), -1);
    // Compares whole lists, so the conditions must come back in the same order as well, and row
    // numbers mean the same as before.
    EXPECT_EQ(Graphics()->PreviewList(), first);
    EXPECT_EQ(panel->conditions->GetCount(false), first.size());
}

TEST_F(GraphicsToolTest, AnAddedAnimationDropsTheRememberedAnimationBitsOnly) {
    Edit(Tree());
    Graphics()->SetLayerShown(0, false);
    // Layer 0 is the tree's sprite and layer 1 its animation, so one remembered bit of each kind
    // differs from what follows.
    Graphics()->SetLayerShown(1, true);
    // The tool goes before the animation is created and therefore cannot follow the change; the
    // new tool meets two animations where one was remembered.
    objects.reset();
    game->CreateObject(eAnimations, Tree(), xn::ObjectAnimations, true);
    objects = MakeObjectsTool(SceneGraphicsParameters());
    GraphicsEntry& entry = EntryOf(Tree());
    EXPECT_FALSE(entry.spriteShown[0]);
    // One remembered bit does not fit two animations, so both start hidden. The sprite count is
    // unchanged, and the sprite's bit is still used.
    EXPECT_EQ(entry.animationShown, (std::vector<bool>{false, false}));
}

// --- Preview upkeep ---

TEST_F(GraphicsToolTest, UntickingAConditionHidesItsDependentsThroughCombinedOnes) {
    MakePanel();
    TTesObjRef leaf = Condition("Day", true, true);
    TTesObjRef combined = Condition("Day and more", false);
    SetParts(combined, TObjectVector{leaf});
    // A second object depends on the leaf directly, while the tree reaches it only through the
    // combined condition. Unticking the leaf has to travel that longer way to hide the tree.
    Object(eObjects, 4).SetLink(xn::ObjectCondition, leaf, false);
    Guard(Tree(), combined);
    const int32_t row = RowOf(leaf);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(EntryOf(Tree()).visible);
    Graphics()->SetPreviewValue(row, false);
    EXPECT_FALSE(EntryOf(Tree()).visible);
    Graphics()->SetPreviewValue(row, true);
    EXPECT_TRUE(EntryOf(Tree()).visible);
    // SetAllConditions takes 2 to untick all and 1 to tick all; objects and check marks must both
    // follow.
    Graphics()->SetAllConditions(2);
    EXPECT_FALSE(EntryOf(Tree()).visible);
    EXPECT_FALSE(panel->conditions->IsChecked(row));
    Graphics()->SetAllConditions(1);
    EXPECT_TRUE(EntryOf(Tree()).visible);
    EXPECT_TRUE(panel->conditions->IsChecked(row));
}

TEST_F(GraphicsToolTest, ANewConditionValueOverwritesTheSimulatedTruthInEveryTool) {
    MakePanel();
    TTesObjRef leaf = Condition("Night", true, true);
    Guard(Tree(), leaf);
    // Built after the tree is guarded, so both tools depend on the same leaf at once.
    std::unique_ptr<TObjectsTool> second = MakeObjectsTool(SceneGraphicsParameters());
    const int32_t row = RowOf(leaf);
    ASSERT_GE(row, 0);
    Graphics()->SetPreviewValue(row, false);
    EXPECT_FALSE(graphicspreview::FindPreviewValue(leaf.GetRef())->simulatedTruth)
        << "one record for both tools";
    // A real value arriving by command replaces the simulated false set above, and the row and the
    // tree follow once the change is delivered.
    ASSERT_TRUE(ExecuteCommandString(wxString::Format(L"setValue(VConditionValue,true,'(10,%d)')", leaf.GetRef().objectId),
                                     nullptr, 0, L""));
    DispatchLinkEvents();
    EXPECT_TRUE(graphicspreview::FindPreviewValue(leaf.GetRef())->simulatedTruth);
    EXPECT_TRUE(panel->conditions->IsChecked(row));
    EXPECT_TRUE(EntryOf(Tree()).visible);
    second.reset();
}

TEST_F(GraphicsToolTest, TheValueSpinnerShowsOnlyForAValueRow) {
    MakePanel();
    TTesObjRef leaf = Condition("Rain", true, true);
    Guard(Tree(), leaf);
    // Needs at least two rows, the value the garden itself brings and the leaf, so that the loop
    // meets a row of each kind.
    ASSERT_GE(Graphics()->PreviewList().size(), 2u);
    for (size_t row = 0; row < Graphics()->PreviewList().size(); ++row) {
        panel->conditions->SetSelection(int64_t(row));
        // Called by hand after the selection is set, so the test does not depend on the list
        // reporting it.
        Graphics()->OnConditionRowSelected();
        EXPECT_EQ(panel->valueSpinner->IsVisible(), Graphics()->PreviewList()[row].GetRef().tableIndex == eValues) << row;
    }
}

TEST_F(GraphicsToolTest, PanelOrToolMayGoFirst) {
    MakePanel();
    Rebuild(SceneGraphicsParameters(), panel.get());
    Edit(Tree());
    // First order: the panel goes while the tool lives on, and the tool must no longer reach for
    // it when layers or the edited object change.
    panel.reset();
    Graphics()->ShowLayers(2);
    Edit(Butterfly());
    MakePanel();
    Rebuild(SceneGraphicsParameters(), panel.get());
    // Second order: the tool goes first, yet its handlers may still sit in the panel's lists.
    // Calling them must do no harm, and getting to the end is the whole check.
    objects.reset();
    panel->allVisibility->valueHandlers.front()(40);
    panel->entries->checkToggledHandlers.front()(0);
    SUCCEED();
}

} // namespace

namespace {

TEST_F(GraphicsToolTest, PlayingTheGardenLeavesTheProjectUnmodified) {
    Graphics()->SetParameter(L"PlayAnimations", L"true");
    EXPECT_FALSE(game->IsModified());
    Edit(Butterfly());
    EXPECT_FALSE(game->IsModified());
    // Twenty passes of 100 ms play two seconds. Asking after each advance and again after each
    // drawing tells which of the two touched the project.
    for (int pass = 0; pass < 20; ++pass) {
        AdvanceEditableAnimations(100);
        EXPECT_FALSE(game->IsModified()) << pass;
        objects->Draw(&box);
        EXPECT_FALSE(game->IsModified()) << pass;
        Graphics()->DrawOverlay(&box);
    }
    // Changes that were waiting for delivery count too, so the project is asked once more
    // afterwards.
    DispatchLinkEvents();
    EXPECT_FALSE(game->IsModified());
}

} // namespace

namespace {

// A playing animation asks for its next drawing when its next frame is
// due, and only where its frames can show; a stopped one asks for none.
TEST_F(GraphicsToolTest, APlayingAnimationAsksForTheAreaOfItsFramesWhenItsNextFrameIsDue) {
    // The frames' sizes come from their pictures.
    PictureTestHost host;
    host.Install();
    GraphicsEntry& butterfly = EntryOf(Butterfly());
    TEditableAnimation& flying = *butterfly.animations[0];
    std::vector<UiRect> areas;
    // Taking a request also clears it. Both kinds are emptied here, so that what is found later
    // comes from the drawing under test; -1 means that none was pending.
    TakeRedrawRequest();
    TakeAreaRedraw(areas);
    Graphics()->DrawObject(&box, &butterfly);
    EXPECT_EQ(TakeRedrawRequest(), -1) << "not playing";
    EXPECT_EQ(TakeAreaRedraw(areas), -1);
    Graphics()->SetParameter(L"PlayAnimations", L"true");
    Graphics()->DrawObject(&box, &butterfly);
    const int32_t due = flying.MsToNextFrame();
    ASSERT_GT(due, 0);
    const int64_t within = TakeAreaRedraw(areas);
    EXPECT_EQ(TakeRedrawRequest(), -1) << "no drawing of the whole canvas";
    // The drawing may be asked for earlier than the next frame is due, but not later, or that
    // frame would appear late.
    EXPECT_GE(within, 0);
    EXPECT_LE(within, due);
    ASSERT_EQ(areas.size(), 1u);
    // A frame lies at its own offset from the animation's current position, so the two are added
    // to get its place on the canvas.
    const wxPoint at = flying.GetActiveObject().GetPoint(xn::AnimationCurrentPosition);
    // One area has to cover every frame and not just the present one, because the next frame may
    // lie elsewhere or be larger.
    for (size_t i = 0; i < flying.GetFrameCount(); ++i) {
        const TPictureIO* frame = flying.GetFrame(i);
        const float left = float(at.x + frame->GetPosition().x), top = float(at.y + frame->GetPosition().y);
        EXPECT_LE(areas[0].x, left) << i;
        EXPECT_LE(areas[0].y, top) << i;
        EXPECT_GE(areas[0].x + areas[0].width, left + float(frame->GetWidth())) << i;
        EXPECT_GE(areas[0].y + areas[0].height, top + float(frame->GetHeight())) << i;
    }
    EXPECT_LT(areas[0].width * areas[0].height, 200.0f * 200.0f) << "the butterfly, not the scene";
    // The parameter sets a flag in GraphicsFlags(), outside this tool, so it is switched off
    // again.
    Graphics()->SetParameter(L"PlayAnimations", L"false");
}

TEST_F(GraphicsToolTest, AnAnimationWithoutAFrameIsPreviewedGreyAtMostHalfSeen) {
    GraphicsEntry& butterfly = EntryOf(Butterfly());
    ASSERT_TRUE(butterfly.animationShown[0]);
    // The opacity of all objects is used up to a limit of one half: 60 and 100 percent both give
    // 0.5, while 30 percent stays 0.3.
    const struct {
        int32_t all;
        const char* alpha;
    } cases[] = {{60, "0.5"}, {30, "0.3"}, {100, "0.5"}};
    for (const auto& c : cases) {
        // Frame -1 leaves the animation without a picture, which is what brings up the grey
        // preview. It is set again for each case.
        butterfly.animations[0]->GotoFrame(-1);
        ASSERT_EQ(butterfly.animations[0]->GetPicture(), nullptr);
        TGraphicsTool::OpacityAll() = c.all;
        box.pictures.clear();
        Graphics()->DrawObject(&box, &butterfly);
        ASSERT_EQ(box.pictures.size(), 1u) << c.all;
        EXPECT_NE(box.pictures[0].find(std::string("C8C8C8 ") + c.alpha), std::string::npos) << box.pictures[0];
    }
}

} // namespace

namespace {

// The bits of the layers after a deleted one stay with their own layers.
TEST_F(GraphicsToolTest, ADeletedAnimationTakesItsShownBitAlong) {
    GraphicsEntry& butterfly = EntryOf(Butterfly());
    ASSERT_EQ(butterfly.animationShown, (std::vector<bool>{true, false}));
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('(9,8)')", nullptr, 0, L""));
    // The entry drops the deleted animation when the change is delivered, not when the command
    // runs.
    DispatchLinkEvents();
    ASSERT_EQ(butterfly.animations.size(), 1u);
    // The first animation was shown and the second hidden. If the bits kept their index instead of
    // their layer, the remaining animation would inherit true and appear on the canvas.
    EXPECT_EQ(butterfly.animationShown, std::vector<bool>{false});
}

} // namespace
