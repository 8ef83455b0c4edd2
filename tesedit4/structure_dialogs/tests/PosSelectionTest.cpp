// The point picker over a small game: the scene with its way systems on the
// canvas, a click marks the point in the picture's pixels, the zoom row
// steps the canvas, and the part editor's point row reaches it once it is
// registered; Cancel hands back nothing.

#include "SmallGameTest.h"

#include "canvas/TObjectsTool.h"
#include "canvas/TSelectPosTool.h"
#include "canvas/TToolBox.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "panels/EditorActionPartProperties.h"
#include "structure_dialogs/DlgPosSelection.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/PostedEvents.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"
#include "window/Toolbar.h"

#include <gtest/gtest.h>

namespace {

// The tests open the picker on a small game, call Setup with a scene and a start point, act on its
// tools or boxes, and read the result through GetPosition. Garden owns two way systems and Saves
// owns none, so switching between them shows both the filled and the empty state of the way system
// box. Path is made before Pond, and the tests rely on that order when they expect the first one
// to be selected.
class PosSelectionTest : public SmallGameTest {
protected:
    TTesObjRef garden, saves, path, pond;

    void SetUp() override {
        SmallGameTest::SetUp();
        garden = Make(eScenes, TTesObjRef(), -1, "Garden");
        saves = Make(eScenes, TTesObjRef(), -1, "Saves");
        path = Make(eWaySystems, garden, xn::SceneWaySystems, "Path");
        pond = Make(eWaySystems, garden, xn::SceneWaySystems, "Pond");
    }
    // Adds the dialog to the root and gives it a size, but leaves Setup to the caller, so a test
    // can look at the state before it.
    DlgPosSelection* Open() {
        auto* dialog = new DlgPosSelection;
        root->AddChild(dialog);
        dialog->SetRect({0, 0, 800, 500});
        return dialog;
    }

    // Hands the tool a move with the left button held, without going through the canvas, so the
    // coordinates arrive just as given.
    static void Drag(TTool* tool, int32_t x, int32_t y) {
        Event drag(kEventMove, nullptr);
        drag.x = x;
        drag.y = y;
        drag.leftDown = true;
        tool->HandleEvent(&drag);
    }
};

TEST_F(PosSelectionTest, TheStartPointOrAClickIsThePosition) {
    DlgPosSelection* dialog = Open();
    int32_t x = 0, y = 0;
    EXPECT_FALSE(dialog->GetPosition(&x, &y)) << "no position tool before Setup";
    dialog->Setup(DlgPosSelection::kPoint, TTesObjRef(), TTesObjRef(), false, false, 40, 50);
    ASSERT_TRUE(dialog->GetPosition(&x, &y));
    // Packs both coordinates into one number: 40 * 100 + 50 = 4050. This tells points apart only
    // while y stays below 100.
    EXPECT_EQ(x * 100 + y, 4050);
    dialog->PickAt(12, 34);
    ASSERT_TRUE(dialog->GetPosition(&x, &y));
    EXPECT_EQ(x * 100 + y, 1234) << "without a picture the view's pixels are the point's";
}

// The scene-object height: a line, no scene or way-system choice.
TEST_F(PosSelectionTest, HeightModeShowsOnlyCanvasZoomRowAndButtons) {
    DlgPosSelection* dialog = Open();
    dialog->Setup(DlgPosSelection::kHorizontalLine, garden, TTesObjRef(), true, true, 5, 6);
    for (Component* hidden : std::initializer_list<Component*>{dialog->GetSceneLabel(), dialog->GetSceneBox(),
                                                               dialog->GetWaySystemLabel(), dialog->GetWaySystemBox()})
        EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(dialog->GetZoomBar()->IsVisible());
    // Garden does have way systems, so it is the line mode that leaves this tool out, not a lack
    // of data.
    EXPECT_EQ(dialog->GetCanvas()->FindTool(L"PolygonTool"), nullptr);
    auto* tool = dynamic_cast<TSelectPosTool*>(dialog->GetTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Mode(), 1);
    EXPECT_TRUE(tool->IsActive());
    ASSERT_NE(dialog->GetCanvas()->FindTool(L"ObjectsTool"), nullptr) << "the scene's objects are drawn";
    // The objects are there to be looked at; the position tool is the active one.
    EXPECT_FALSE(dialog->GetCanvas()->FindTool(L"ObjectsTool")->IsActive());
    Drag(tool, 70, 80);
    int32_t y = 0;
    // A null pointer is accepted for a coordinate the caller does not want. The y has moved from
    // the start value 6 to the dragged 80.
    ASSERT_TRUE(dialog->GetPosition(nullptr, &y));
    EXPECT_EQ(y, 80);
}

TEST_F(PosSelectionTest, TheScenesWaySystemsAreListedAndTheFirstGoesToThePolygonTool) {
    DlgPosSelection* dialog = Open();
    dialog->Setup(DlgPosSelection::kPoint, garden, TTesObjRef(), false, false, 5, 6);
    EXPECT_TRUE(ComboBoxGetSelectedObject(*dialog->GetSceneBox()) == garden);
    EXPECT_TRUE(dialog->GetCanvas()->BoundObject() == garden);
    ASSERT_EQ(dialog->GetWaySystemBox()->GetCount(), 2);
    EXPECT_TRUE(ComboBoxGetSelectedObject(*dialog->GetWaySystemBox()) == path);
    TTool* polygon = dialog->GetCanvas()->FindTool(L"PolygonTool");
    ASSERT_NE(polygon, nullptr);
    EXPECT_TRUE(polygon->GetObject() == path);

    // Moves the point off its start before the scene changes. A reset to 5, 6 would read 506 at
    // the end instead of 3040.
    Drag(dialog->GetTool(), 30, 40);
    dialog->GetSceneBox()->SetSelection(FindObjectItem(*dialog->GetSceneBox(), saves));
    // Runs the selection handlers by hand with the new index; the checks below depend on the
    // dialog having reacted to the change.
    for (auto& handler : dialog->GetSceneBox()->selectionHandlers) handler(dialog->GetSceneBox()->GetSelection());
    EXPECT_TRUE(dialog->GetCanvas()->BoundObject() == saves);
    EXPECT_EQ(dialog->GetWaySystemBox()->GetCount(), 0);
    // The pointer was fetched while Garden was shown, so the tool has to survive the change of
    // scene. It ends up without an object because Saves has no way systems.
    EXPECT_TRUE(polygon->GetObject().IsEmpty());
    int32_t x = 0, y = 0;
    ASSERT_TRUE(dialog->GetPosition(&x, &y));
    EXPECT_EQ(x * 100 + y, 3040) << "another scene keeps the point";
}

// An opener without a scene (the game's own actions) shows the scene the
// box names: the box cannot be told to pick the entry it already shows.
TEST_F(PosSelectionTest, WithoutASceneTheCanvasShowsTheSceneTheBoxNames) {
    auto* dialog = new DlgPosSelection;
    // Setup runs before the dialog is added to the root, the reverse of the order used through
    // Open.
    dialog->Setup(DlgPosSelection::kPoint, TTesObjRef(), TTesObjRef(), false, false, 5, 6);
    root->AddChild(dialog);
    const TTesObjRef named = ComboBoxGetSelectedObject(*dialog->GetSceneBox());
    ASSERT_FALSE(named.IsEmpty()) << "the box names a scene";
    EXPECT_TRUE(dialog->GetCanvas()->BoundObject() == named);
    auto* objects = dynamic_cast<TObjectsTool*>(dialog->GetCanvas()->FindTool(L"ObjectsTool"));
    ASSERT_NE(objects, nullptr);
    EXPECT_TRUE(objects->GetObject() == named) << "the scene's objects are drawn";
    // Which scene the box names is not fixed here, so the way systems are checked only if it
    // happens to be Garden.
    if (named == garden) {
        EXPECT_EQ(dialog->GetWaySystemBox()->GetCount(), 2);
        TTool* polygon = dialog->GetCanvas()->FindTool(L"PolygonTool");
        ASSERT_NE(polygon, nullptr);
        EXPECT_TRUE(polygon->GetObject() == path);
    }
}

TEST_F(PosSelectionTest, TheZoomRowStepsTheCanvasAndTheLabelFollows) {
    DlgPosSelection* dialog = Open();
    dialog->Setup(DlgPosSelection::kPoint, garden, TTesObjRef(), false, false, 5, 6);
    // Reads the zoom afresh on each call and drops the offsets.
    const auto zoom = [&] {
        int32_t ox = 0, oy = 0;
        float z = 0;
        dialog->GetCanvas()->GetView(&ox, &oy, &z);
        return z;
    };
    // Runs the handlers of one zoom button: 1 zooms in, 0 returns to full size, -1 zooms out.
    // Posted events are delivered before it returns, so that work put off by a handler is done
    // when the checks run.
    const auto press = [&](int32_t step) {
        for (auto& handler : dialog->GetZoomBar()->Handlers(dialog->GetZoomTool(step))) handler();
        DispatchPostedEvents();
    };
    // Starts from a known zoom, so that larger and smaller than 1 have a meaning whatever Setup
    // chose.
    dialog->GetCanvas()->SetView(0, 0, 1.0f);
    press(1);
    EXPECT_GT(zoom(), 1.0f);
    // The percentage is cut to a whole number, so a zoom of 1.25 would look for 125. Searching for
    // a part of the text leaves the rest of the label free.
    EXPECT_NE(dialog->GetZoomLabel()->GetText().find(std::to_string(int(100 * zoom()))), std::string::npos);
    press(0);
    EXPECT_FLOAT_EQ(zoom(), 1.0f);
    EXPECT_NE(dialog->GetZoomLabel()->GetText().find("100"), std::string::npos);
    press(-1);
    EXPECT_LT(zoom(), 1.0f);
    EXPECT_NE(dialog->GetZoomLabel()->GetText().find(std::to_string(int(100 * zoom()))), std::string::npos);
}

TEST_F(PosSelectionTest, TheRegisteredPickerAnswersOkWithThePointAndCancelWithNothing) {
    RegisterPositionPicker();
    ASSERT_TRUE(ActionPartPickers().pickPoint);
    auto* over = new Container("");
    root->AddChild(over);
    // The first round answers OK and the second cancels, each with fresh variables.
    for (const char result : {1, 0}) {
        bool ok = false;
        int32_t x = 0, y = 0;
        int calls = 0;
        // The callback captures the round's locals by reference, so it must not run after the
        // round is over. The count below checks that Close has called it exactly once.
        ActionPartPickers().pickPoint(over, garden, TTesObjRef(), false, false, 7, 8,
                                      [&](bool answered, int32_t px, int32_t py) {
                                          ok = answered;
                                          x = px;
                                          y = py;
                                          ++calls;
                                      });
        DlgPosSelection* dialog = nullptr;
        for (Component* overlay : root->GetOverlays())
            if (auto* d = dynamic_cast<DlgPosSelection*>(overlay)) dialog = d;
        ASSERT_NE(dialog, nullptr);
        dialog->Close(result);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ok, result == 1);
        // The start point 7, 8 comes back untouched as 7 * 100 + 8 = 708. After Cancel only the
        // flag is checked, not the coordinates.
        if (ok) EXPECT_EQ(x * 100 + y, 708);
    }
    // The pickers are shared by the whole program, so they are emptied again for the tests that
    // follow.
    SetActionPartPickers({});
}

} // namespace
