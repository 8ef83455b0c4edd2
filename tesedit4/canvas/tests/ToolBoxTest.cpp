/*
 * Tests the tool box as a whole: which tool receives an event, how tools are added, removed and
 * found, and how selection and deletion change the bound object. Most routing tests use a stub
 * tool that appends its letter to a shared trace string, so the order and number of deliveries can
 * be read as text. A second fixture puts a real objects tool with its positions sub-tool into the
 * box to test keys, mouse capture and interrupted drags. Settings and the current folder are
 * process-wide, so the fixture puts them back after the box is gone.
 */
#include "CanvasToolsFixture.h"

#include "canvas/TObjectsTool.h"
#include "canvas/TPositionsTool.h"
#include "canvas/TToolBox.h"
#include "datalayer/EditorOptions.h"
#include "paintbox/TPaintBox.h"
#include "ui/toolkit/ScrollBar.h"

#include <filesystem>
#include <memory>

namespace {

// A tool with a fixed hit rectangle that records what reaches it.
class HitTool : public TTool {
public:
    // The trace is kept as a pointer and written to on closing as well, so the string must outlive
    // the tool.
    HitTool(IPaintBox* box, TRect hit, std::string* trace, char letter)
        : TTool(box), hit(hit), trace(trace), letter(letter) {
        SetFilter(TTesObjFilter());
    }
    // The point is ignored: the caller gets the same rectangle wherever the mouse is.
    TRect MouseHit(const TCanvasPoint&) override { return hit; }
    bool StartsInteraction(Event& event) override { return event.type == kEventLeftDown; }
    bool HandleEvent(Event* event) override {
        // Other events leave no letter, so a press with its release adds exactly two.
        if (event->IsPointerEvent()) *trace += letter;
        if (event->type == kEventLeftUp) Reset();
        return answer;
    }
    // The tilde marks a closing, which lets a test count the tools that were removed.
    void Close() override { *trace += '~'; }
    bool AcceptsObject(const TTesObjRef&) override { return true; }

    TRect hit;
    std::string* trace;
    char letter;
    // Set to false, it makes HandleEvent tell the box to stop passing the event on.
    bool answer = true;
};

class ToolBox : public CanvasToolsTest {
protected:
    // Hides the inherited paint box of the same name: in these tests box is the tool box.
    std::unique_ptr<TToolBox> box;
    std::string trace;
    // Read when the fixture is constructed, before SetUp changes the folder.
    std::filesystem::path oldFolder = std::filesystem::current_path();

    void SetUp() override {
        CanvasToolsTest::SetUp();
        // The demo's pictures are named relative to its folder.
        std::filesystem::current_path(std::string(TES_SOURCE_DIR) + "/data/demo");
        // Automatic zoom would change the scale, and the tests count on window and canvas
        // coordinates being the same.
        EditorSettings().AutoZoomPaintBox = false;
        box = std::make_unique<TToolBox>();
        box->SetRect({0, 0, 400, 300});
        Event layout(kEventLayout, nullptr);
        box->HandleEvent(&layout);
    }
    void TearDown() override {
        box.reset();
        // The settings object is shared, so it is reset to defaults for the tests that follow.
        EditorSettings() = TEditorOptions();
        std::filesystem::current_path(oldFolder);
        CanvasToolsTest::TearDown();
    }
    // The box takes the new tool over and nothing here deletes it. Use the returned pointer only
    // while the tool is still in the box.
    HitTool* Add(TRect hit, char letter, bool activate = false) {
        auto* tool = new HitTool(box.get(), hit, &trace, letter);
        box->AddTool(tool, activate, false);
        return tool;
    }
    // The event is taken by value, so whatever the box changes in it stays in this copy.
    bool SendBox(Event event) { return box->HandleEvent(&event); }
    void Press(int32_t x, int32_t y) {
        SendBox(Pointer(kEventLeftDown, x, y, true));
        SendBox(Pointer(kEventLeftUp, x, y));
    }
};

// The point (25,25) lies in both rectangles in all four cases, so the winner depends on their
// shape and order alone. A later tool wins if its rectangle lies within the earlier one or equals
// it; a mere overlap, as in the last case, leaves the press with the earlier tool.
TEST_F(ToolBox, APressGoesToTheInnermostToolTiesToTheLaterOverlapsToTheEarlier) {
    const struct {
        const char* what;
        TRect a;
        TRect b;
        char winner;
    } cases[] = {
        {"equal", {10, 10, 50, 50}, {10, 10, 50, 50}, 'b'},
        {"b inside a", {0, 0, 100, 100}, {20, 20, 10, 10}, 'b'},
        {"a inside b", {20, 20, 10, 10}, {0, 0, 100, 100}, 'a'},
        {"overlapping", {0, 0, 40, 40}, {20, 20, 40, 40}, 'a'},
    };
    for (const auto& c : cases) {
        box->RemoveTools(true);
        Add(c.a, 'a');
        Add(c.b, 'b');
        // Removing the previous case's tools wrote tildes to the trace, so it is emptied just
        // before the press.
        trace.clear();
        Press(25, 25);
        EXPECT_EQ(trace, std::string(2, c.winner)) << c.what;
    }
}

TEST_F(ToolBox, APressOnAShownBarReachesNoTool) {
    Add({0, 0, 2000, 2000}, 'a');
    box->SetCanvasSize(wxSize(2000, 2000));
    ASSERT_TRUE(box->IsVerticalShown());
    ASSERT_TRUE(box->IsHorizontalShown());
    // The tool covers the whole 2000 by 2000 canvas, so an empty trace can only be the bars'
    // doing. In the 400 by 300 box, x = 395 falls on the vertical bar and y = 295 on the
    // horizontal one.
    Press(395, 100);
    Press(100, 295);
    EXPECT_EQ(trace, "");
    Press(100, 100);
    EXPECT_EQ(trace, "aa");
}

TEST_F(ToolBox, AnActiveToolThatSaysStopEndsTheEventHandled) {
    HitTool* tool = Add({0, 0, 400, 300}, 'a', true);
    tool->answer = false;
    int32_t x = 0, y = 0;
    float zoom = 0;
    Event wheel = Pointer(kEventWheelUp, 100, 100);
    wheel.ctrl = true;
    wheel.amount = 1;
    // The box reports the event as handled although the tool answered false. The zoom, still 1.0,
    // shows that the wheel went no further.
    EXPECT_TRUE(SendBox(wheel));
    box->GetView(&x, &y, &zoom);
    EXPECT_FLOAT_EQ(zoom, 1.0f);
    EXPECT_EQ(trace, "a");
}

TEST_F(ToolBox, AddToolBindsTheSelectedObjectOverTheBoundOne) {
    box->SetObject(Garden());
    box->Selection().Select(Saves());
    HitTool* tool = Add({}, 'a');
    EXPECT_TRUE(tool->GetObject() == Saves());
    EXPECT_FALSE(tool->IsActive());
    EXPECT_FALSE(tool->IsActivatable());
    EXPECT_TRUE(tool->StateChanged());
}

TEST_F(ToolBox, RemoveToolsKeepsPersistentOnesUnlessAll) {
    Add({}, 'a')->SetPersistent(true);
    Add({}, 'b');
    HitTool* c = Add({}, 'c');
    box->RemoveTools(false);
    ASSERT_EQ(box->Tools().size(), 1u);
    // One tilde each for b and c; the persistent a isn't closed.
    EXPECT_EQ(trace, "~~");
    box->AddTool(new HitTool(box.get(), {}, &trace, 'd'), false, true);
    EXPECT_EQ(box->Tools().size(), 2u);
    box->RemoveTool(c); // gone already: nothing
    box->RemoveTools(true);
    EXPECT_TRUE(box->Tools().empty());
}

TEST_F(ToolBox, FindToolWalksThePathOfNames) {
    auto* objects = new TObjectsTool(box.get());
    objects->SetName(L"ObjectsTool");
    objects->Configure(xn::SceneObjects, xn::ObjectPosition, L"PositionsTool", {});
    // The filter has to be in place before AddTool, which binds the scene to the tool.
    objects->SetFilter(*Filter("\\eScenes"));
    box->SetObject(Garden());
    box->AddTool(objects, true, true);
    EXPECT_EQ(box->FindTool(L"ObjectsTool"), objects);
    // The bar separates the steps of the path: first the tool's name, then its sub-tool's. Names
    // are matched with their exact case, and an empty path finds nothing.
    EXPECT_EQ(box->FindTool(L"ObjectsTool|PositionsTool"), objects->SubTool());
    EXPECT_EQ(box->FindTool(L"ObjectsTool|RectangleTool"), nullptr);
    EXPECT_EQ(box->FindTool(L""), nullptr);
    EXPECT_EQ(box->FindTool(L"objectsTool"), nullptr);
}

TEST_F(ToolBox, DeletingTheBoundObjectEmptiesTheCanvas) {
    box->SetSpriteField(xn::SceneSprite);
    box->SetObject(Garden());
    EXPECT_EQ(box->GetCanvasWidth(), 640);
    EXPECT_EQ(box->GetCanvasHeight(), 360);
    EXPECT_EQ(box->GetPaintBox()->GetCanvasWidth(), 640);
    ASSERT_TRUE(ExecuteCommandString(L"deleteObject('(4,0)')", nullptr, 0, L""));
    // The box learns of the deletion through link events, so they are dispatched before the sizes
    // are read.
    DispatchLinkEvents();
    EXPECT_EQ(box->GetCanvasWidth(), 0);
    EXPECT_EQ(box->GetCanvasHeight(), 0);
    EXPECT_EQ(box->GetPaintBox()->GetCanvasWidth(), 0);
}

TEST_F(ToolBox, SelectingAnObjectWithTheSpriteFieldSwitchesThePictureAndActivatesNoTool) {
    box->SetSpriteField(xn::SceneSprite);
    box->SetObject(Garden());
    HitTool* tool = Add({}, 'a', false);
    // Add leaves the tool not activatable. Without this line its staying inactive below would
    // prove nothing.
    tool->SetActivatable(true);
    SelectionContext list;
    // Links the list's selection to the box's, so that selecting in the list reaches the box.
    SelectionContext::SetItem(&list, &box->Selection(), false, true);
    list.Select(Saves());
    DispatchLinkEvents();
    EXPECT_TRUE(box->BoundObject() == Saves());
    EXPECT_FALSE(tool->IsActive());
    // An object without the field binds the tools that take it instead.
    list.Select(Object(eObjects, 1));
    EXPECT_TRUE(box->BoundObject() == Saves());
    EXPECT_TRUE(tool->IsActive());
    EXPECT_TRUE(tool->GetObject() == Object(eObjects, 1));
}

// The positions tool under an objects tool, in the box.
class ToolBoxPositions : public ToolBox {
protected:
    // Belongs to the box, so it must not be used after RemoveTools.
    TObjectsTool* objects = nullptr;
    void SetUp() override {
        ToolBox::SetUp();
        objects = new TObjectsTool(box.get());
        objects->Configure(xn::SceneObjects, xn::ObjectPosition, L"PositionsTool",
                           {TUtf8String::FromCStr("PositionField=VObjectPosition"),
                            TUtf8String::FromCStr("DirectionField=VObjectDirection")});
        objects->SetFilter(*Filter("\\eScenes"));
        box->SetObject(Garden());
        box->AddTool(objects, true, true);
    }
};

TEST_F(ToolBoxPositions, KeysReachTheActiveToolAndADeselectionEndsItsEdit) {
    Send(*objects, Pointer(kEventLeftDown, 200, 120, true));
    Send(*objects, Pointer(kEventLeftUp, 200, 120));
    ASSERT_EQ(objects->ActiveIndex(), 1);
    Event left = Key(kKeyLeft);
    // The key event carries the mouse position too, here on the butterfly. One press of the left
    // key moves it from x = 200 to 199.
    left.x = 200;
    left.y = 120;
    box->HandleEvent(&left);
    EXPECT_EQ(CommandsFrom(0), std::vector<std::string>{"setValue(VObjectPosition,{x=199,y=120},'(6,1)')"});
    SelectionContext list;
    SelectionContext::SetItem(&list, &box->Selection(), false, true);
    list.Select(Object(eObjects, 1));
    list.Deselect(Object(eObjects, 1));
    EXPECT_EQ(objects->ActiveIndex(), -1);
    EXPECT_FALSE(objects->SubTool()->IsActive());
}

TEST_F(ToolBoxPositions, AReleaseOutsideTheCanvasEndsTheDragWithOneCommandAndFreesTheCapture) {
    const std::string original = Saved("before.ked");
    SendBox(Pointer(kEventLeftDown, 200, 120, true));
    // The capture is what lets the release at (450,250), outside the 400 by 300 box, still reach
    // the tool.
    EXPECT_TRUE(box->PaintBoxHasCapture());
    EXPECT_EQ(objects->ActiveIndex(), 1);
    TTesObjRef selected;
    EXPECT_TRUE(box->Selection().GetCurrent(selected) && selected == Object(eObjects, 1));
    SendBox(Pointer(kEventMove, 300, 200, true));
    SendBox(Pointer(kEventMove, 450, 250, true)); // off the canvas: not seen
    SendBox(Pointer(kEventLeftUp, 450, 250));
    EXPECT_FALSE(box->PaintBoxHasCapture());
    // The command takes the point of the release; the stop at (300,200) on the way leaves no
    // command of its own.
    EXPECT_EQ(CommandsFrom(0), std::vector<std::string>{"setValue(VObjectPosition,{x=450,y=250},'(6,1)')"});
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), original);
}

TEST_F(ToolBoxPositions, RemovingTheToolsDuringADragPutsThePositionBack) {
    const std::string original = Saved("before.ked");
    SendBox(Pointer(kEventLeftDown, 200, 120, true));
    SendBox(Pointer(kEventMove, 300, 200, true));
    ASSERT_EQ(Object(eObjects, 1).GetPoint(xn::ObjectPosition), wxPoint(300, 200));
    // Removing the tool in mid-drag has to undo its live write: the position returns from
    // (300,200) to (200,120) without a command.
    box->RemoveTools(true);
    EXPECT_EQ(Object(eObjects, 1).GetPoint(xn::ObjectPosition), wxPoint(200, 120));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(Saved("after.ked"), original);
}

} // namespace
