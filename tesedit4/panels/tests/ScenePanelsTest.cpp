// The scene page's panels: the object panel's name-only form, its centre
// row on a menu, its pickers' commands (written to the object shown at the
// click, nothing on a cancel or a failed pick) and the operator's stored
// index; the effects' ranges; the scene panel's menu rows and music path;
// the value panel's random form and title.

#include "PanelFixture.h"

#include "data/schema/GameTables.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "panels/EditorObjectEffects.h"
#include "panels/EditorObjectProperties.h"
#include "panels/EditorSceneProperties.h"
#include "panels/EditorValue.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesFaderCtrl.h"
#include "window/TesSpinCtrl.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ScenePanelsTest : public PanelTest {
protected:
    void TearDown() override {
        // The picker is set through a free function, not on a panel, and the test that installs
        // one captures its own local by reference. Left in place, it would refer to a variable
        // that no longer exists.
        SetScenePointPicker(nullptr);
        PanelTest::TearDown();
    }
    TTesObjRef Scene(const char* name) { return Child(eScenes, Game(), xn::GameSceneLinks, name); }
};

TEST_F(ScenePanelsTest, TheNameOnlyFormShowsTheNameRowAlone) {
    auto* panel = Place(new EditorObjectProperties(true));
    const TTesObjRef scene = Scene("Menu");
    Set(scene, "SceneIsMenu", "true");
    panel->SetObject(Child(eObjects, scene, xn::SceneObjects, "Door"));
    // The count is checked first because the loop below would also pass on an empty list.
    EXPECT_EQ(panel->Hideable().size(), 25u);
    for (Component* hidden : panel->Hideable()) EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(panel->GetName()->IsVisible());
    // Being hidden and being disabled are separate: the scene is a menu, and the centre button
    // still counts as enabled.
    EXPECT_TRUE(panel->GetCenterButton()->IsEnabled());
}

TEST_F(ScenePanelsTest, AMenusObjectHasNoCentreRow) {
    auto* panel = Place(new EditorObjectProperties(false));
    const TTesObjRef garden = Scene("Garden");
    const TTesObjRef menu = Scene("Menu");
    Set(menu, "SceneIsMenu", "true");
    const struct {
        TTesObjRef object;
        bool centre;
    } cases[] = {{Child(eObjects, menu, xn::SceneObjects, "Button"), false},
                 {Child(eObjects, garden, xn::SceneObjects, "Tree"), true},
                 {TTesObjRef(), true}};
    // One panel serves all the cases, so their order matters: the menu's button hides the row, and
    // the garden's tree must bring it back. With no object the row stays visible, but the position
    // button is disabled.
    for (const auto& c : cases) {
        panel->SetObject(c.object);
        for (Component* part : panel->CenterRow()) EXPECT_EQ(part->IsVisible(), c.centre);
        EXPECT_EQ(panel->GetPositionButton()->IsEnabled(), !c.object.IsEmpty());
    }
}

// The pickers start at the shown values (the centre at x -1) and write to
// the object shown at the click.
TEST_F(ScenePanelsTest, ThePickersWriteThePickedPointToTheObjectOfTheClick) {
    auto* panel = Place(new EditorObjectProperties(false));
    const TTesObjRef garden = Scene("Garden");
    const TTesObjRef door = Child(eObjects, garden, xn::SceneObjects, "Door");
    const TTesObjRef tree = Child(eObjects, garden, xn::SceneObjects, "Tree");
    // The centre is a single number and the position a pair. Values that differ throughout (40, 7,
    // 9) show which field a picker's start came from.
    Set(door, "ObjectCenter", "40");
    Set(door, "ObjectPosition", "{x=7,y=9}");
    struct Pick {
        int32_t mode, x, y;
        std::function<void(bool, int32_t, int32_t)> done;
    } pick{};
    // Stands in for the real picker: it records how it was called and keeps the callback, so the
    // test can change the panel's object between the click and the answer.
    SetScenePointPicker([&pick](Component*, int32_t mode, const TTesObjRef&, const TTesObjRef&, bool, bool,
                                int32_t x, int32_t y, std::function<void(bool, int32_t, int32_t)> done) {
        pick = {mode, x, y, std::move(done)};
    });
    const struct {
        void (EditorObjectProperties::*click)();
        int32_t mode, startX, startY;
        bool ok;
        // The %d is filled with the door's id inside the loop, as the id is known only at run
        // time.
        std::string command; // empty: nothing written
    } cases[] = {
        {&EditorObjectProperties::OnSelectCenterClick, 1, -1, 40, true, "setValue(VObjectCenter,250,'(6,%d)')"},
        {&EditorObjectProperties::OnSelectPositionClick, 0, 7, 9, true,
         "setValue(VObjectPosition,{x=120,y=300},'(6,%d)')"},
        // The first pick moved the object: the next starts there.
        {&EditorObjectProperties::OnSelectPositionClick, 0, 120, 300, false, ""},
    };
    for (const auto& c : cases) {
        panel->SetObject(door);
        (panel->*c.click)();
        EXPECT_EQ(pick.mode, c.mode);
        EXPECT_EQ(pick.x, c.startX);
        EXPECT_EQ(pick.y, c.startY);
        // The panel moves on to the tree before the pick is answered. A callback that looked up
        // the panel's object only now would write to the tree, and the command's id would not
        // match.
        panel->SetObject(tree);
        // Counted after the rebinding and just before the answer, so the comparison covers only
        // what the callback queues.
        const size_t first = CommandQueue()->Count();
        // An assertion that ends the test, because calling an empty std::function throws.
        ASSERT_TRUE(pick.done);
        // The centre pick passes x 120 and y 250, and only 250 appears in its command; the
        // position pick writes both 120 and 300. The last case passes the same point with ok
        // false, and nothing may be queued.
        pick.done(c.ok, 120, c.mode == 1 ? 250 : 300);
        std::string expected = c.command;
        // A cancelled pick expects an empty string, which has no %d: find would return npos and
        // replace would throw. The newline matches the one CommandsSince puts after each command.
        if (!expected.empty()) {
            expected.replace(expected.find("%d"), 2, std::to_string(door.GetRef().objectId));
            expected += "\n";
        }
        EXPECT_EQ(CommandsSince(first), expected);
    }
}

// A new object has no centre line (-1) until its picture or the author sets
// one: the box shows none, while a centre above the picture is a value.
TEST_F(ScenePanelsTest, AnUnsetCentreLineShowsAnEmptyBox) {
    auto* panel = Place(new EditorObjectProperties(false));
    const TTesObjRef door = Child(eObjects, Scene("Garden"), xn::SceneObjects, "Door");
    // The first entry spells out std::pair so that the bare braces after it take its type. Only -1
    // means unset: -20 is negative too, but is shown as it stands.
    for (const auto& [stored, shown] : {std::pair{"-1", ""}, {"-20", "-20"}, {"240", "240"}}) {
        Set(door, "ObjectCenter", stored);
        // Letting go of the door first makes the text come from a fresh binding, not from what the
        // previous value left in the box.
        panel->SetObject(TTesObjRef());
        panel->SetObject(door);
        EXPECT_EQ(panel->GetCenter()->GetText(), shown) << stored;
    }
}

TEST_F(ScenePanelsTest, TheOperatorStoresItsIndexAndTheSpinsKeepTheirRanges) {
    auto* panel = Place(new EditorObjectProperties(false));
    const TTesObjRef door = Child(eObjects, Scene("Garden"), xn::SceneObjects, "Door");
    Set(door, "ObjectValueOperator", "3");
    panel->SetObject(door);
    TesComboBox* op = panel->GetOperator();
    ASSERT_EQ(op->GetCount(), 6);
    EXPECT_EQ(op->GetSelection(), 3);
    EXPECT_EQ(op->GetItem(3)->text, "<");
    op->SetSelection(4);
    // The index is what gets stored, not the item's text: selecting entry 4 and applying it leaves
    // 4 in the object.
    op->ApplyToData();
    EXPECT_EQ(door.GetInt(xn::ObjectValueOperator), 4);
    auto* effects = Place(new EditorObjectEffects());
    const struct {
        TesSpinCtrl* spin;
        int32_t minimum, maximum, start;
    } ranges[] = {{panel->GetCenter(), -10000, 10000, 0},
                  {panel->GetNumber(), -10000, 10000, 0},
                  {effects->GetScrollX(), 0, 200, 100},
                  {effects->GetScrollY(), 0, 200, 100}};
    for (const auto& r : ranges) {
        EXPECT_EQ(r.spin->GetMinimum(), r.minimum);
        EXPECT_EQ(r.spin->GetMaximum(), r.maximum);
    }
    // This panel was never given an object, so 100, the middle of the range 0 to 200, is the
    // spin's own starting value.
    EXPECT_EQ(effects->GetScrollX()->GetValue(), 100);
}

TEST_F(ScenePanelsTest, AMenuSwapsTheSceneRowsAndContinuedMusicDisablesThePath) {
    auto* panel = Place(new EditorSceneProperties(false));
    // A single row out of step makes the answer false, so a group of rows has to switch as a
    // whole.
    const auto shows = [](const std::vector<Component*>& rows, bool shown) {
        for (Component* row : rows)
            if (row->IsVisible() != shown) return false;
        return true;
    };
    EXPECT_TRUE(shows(panel->SceneOnlyRows(), true)) << "no scene: the rows of a scene";
    EXPECT_TRUE(shows(panel->MenuOnlyRows(), false));
    const TTesObjRef scene = Scene("Garden");
    panel->SetObject(scene);
    // Reads what the panel asked for, which is kept apart from the enabled state the control ends
    // up with.
    EXPECT_TRUE(panel->GetMusic()->enabledWanted);
    // From here on SetObject is not called again: the panel has to follow each change through the
    // notices that Set delivers.
    Set(scene, "SceneIsMenu", "true");
    EXPECT_TRUE(shows(panel->SceneOnlyRows(), false));
    EXPECT_TRUE(shows(panel->MenuOnlyRows(), true));
    Set(scene, "SceneIsMenu", "false");
    EXPECT_TRUE(shows(panel->SceneOnlyRows(), true));
    Set(scene, "SceneContinueMusic", "true");
    EXPECT_FALSE(panel->GetMusic()->enabledWanted);
    // Continued music takes away only the choice of a file; the balance stays usable.
    EXPECT_TRUE(panel->GetBalance()->IsEnabled());
    Set(scene, "SceneContinueMusic", "false");
    EXPECT_TRUE(panel->GetMusic()->enabledWanted);
    EXPECT_EQ(panel->GetBalance()->GetMinimum(), -100);
    EXPECT_EQ(panel->GetBalance()->GetMaximum(), 100);
}

TEST_F(ScenePanelsTest, TheRandomFlagSwapsTheInitialValueForTheRangeAndKeepsIt) {
    auto* panel = Place(new EditorValue());
    EXPECT_TRUE(panel->GetInitial()->IsVisible());
    EXPECT_FALSE(panel->GetMinimum()->IsVisible());
    EXPECT_EQ(panel->GetTitle()->GetText(), "");
    TTesObjRef value = Make(eValues, "Visits");
    panel->SetObject(value);
    // One below the upper limit of 2000000000, so a narrower range in the box or a detour through
    // a float would change the number.
    Set(value, "ValueInt", "1999999999");
    EXPECT_EQ(panel->GetInitial()->GetMinimum(), -2000000000);
    EXPECT_EQ(panel->GetInitial()->GetMaximum(), 2000000000);
    EXPECT_EQ(panel->GetTitle()->GetText(), "Visits");
    Set(value, "ValueRandom", "true");
    EXPECT_FALSE(panel->GetInitial()->IsVisible());
    EXPECT_FALSE(panel->GetInitialCaption()->IsVisible());
    EXPECT_TRUE(panel->GetMinimum()->IsVisible() && panel->GetMaximum()->IsVisible());
    // Read from the object while the box is hidden: switching to the random form must not clear or
    // overwrite the initial value, which the box shows again once the flag is off.
    EXPECT_EQ(value.GetInt(xn::ValueInt), 1999999999);
    Set(value, "ValueRandom", "false");
    EXPECT_TRUE(panel->GetInitial()->IsVisible());
    EXPECT_EQ(panel->GetInitial()->GetValue(), 1999999999);
    // Set builds only setValue commands, so the rename is run by hand and needs its own
    // DispatchLinkEvents before the title can follow.
    ASSERT_TRUE(ExecuteCommandString(
        wxString::FromStdString("setName('" + FormatIdPairUtf8(value.GetRef()) + "','Calls')"), nullptr, 0, L""));
    DispatchLinkEvents();
    EXPECT_EQ(panel->GetTitle()->GetText(), "Calls");
}

} // namespace
