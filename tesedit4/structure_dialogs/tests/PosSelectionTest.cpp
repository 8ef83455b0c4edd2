// The point picker: a given start point counts as chosen, a click marks the
// point in the picture's pixels, and the part editor's point row reaches it
// once it is registered; OK without a point hands back nothing.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "canvas/TSelectPosTool.h"
#include "canvas/TToolBox.h"
#include "panels/EditorActionPartProperties.h"
#include "structure_dialogs/DlgPosSelection.h"
#include "ui/toolkit/BaseContainer.h"

#include <gtest/gtest.h>

namespace {

class PosSelectionTest : public RootTest {};

TEST_F(PosSelectionTest, AStartPointOrAClickIsThePosition) {
    auto* dialog = new DlgPosSelection;
    root->AddChild(dialog);
    int32_t x = 0;
    int32_t y = 0;
    dialog->Setup(0, TTesObjRef(), TTesObjRef(), false, false, -1, -1);
    EXPECT_FALSE(dialog->GetPosition(x, y)) << "nothing marked yet";
    dialog->Setup(0, TTesObjRef(), TTesObjRef(), false, false, 40, 50);
    ASSERT_TRUE(dialog->GetPosition(x, y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    dialog->PickAt(12, 34);
    ASSERT_TRUE(dialog->GetPosition(x, y));
    EXPECT_EQ(x, 12) << "without a picture the view's pixels are the point's";
    EXPECT_EQ(y, 34);
}

// The scene stands on a canvas whose position tool keeps the point; mode 1
// asks it for a height.
TEST_F(PosSelectionTest, ThePointComesFromTheCanvassPositionTool) {
    auto* dialog = new DlgPosSelection;
    root->AddChild(dialog);
    dialog->Setup(1, TTesObjRef(), TTesObjRef(), false, false, 5, 6);
    auto* tool = dynamic_cast<TSelectPosTool*>(dialog->GetCanvas()->FindTool(L"SelectPosTool"));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Mode(), 1);
    EXPECT_TRUE(tool->active);
    Event drag(kEventMove, nullptr);
    drag.x = 70;
    drag.y = 80;
    drag.leftDown = true;
    tool->HandleEvent(&drag);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(dialog->GetPosition(x, y));
    EXPECT_EQ(x * 100 + y, 7080);
}

TEST_F(PosSelectionTest, TheRegisteredPickerAnswersOnlyAnOkWithAPoint) {
    RegisterPositionPicker();
    ASSERT_TRUE(ActionPartPickers().pickPoint);
    auto* over = new Container("");
    root->AddChild(over);
    struct Case {
        int32_t startX, startY;
        char result;
        bool ok;
    } cases[] = {{7, 8, 1, true}, {-1, -1, 1, false}, {7, 8, 0, false}};
    for (const Case& c : cases) {
        bool ok = false;
        int32_t x = 0, y = 0;
        int calls = 0;
        ActionPartPickers().pickPoint(over, TTesObjRef(), TTesObjRef(), false, false, c.startX, c.startY,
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
        dialog->Close(c.result);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ok, c.ok) << c.startX << " " << int(c.result);
        if (c.ok) EXPECT_EQ(x * 100 + y, 708);
    }
    SetActionPartPickers({});
}

} // namespace
