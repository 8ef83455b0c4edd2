// The frame every property panel follows: controls bound once in the order
// they were registered, a refresh on every binding, changes of the edited
// object reaching UpdateControls and changes of others not, and no control
// enabled without an object.

#include "PanelFixture.h"

#include "datalayer/EditCommand.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

#include <gtest/gtest.h>

namespace {

// Drives a small panel with one spin and one text box through binding, changes to its own and
// another object, and an empty reference. Values go in by a direct write or an edit command, reach
// the panel on SetObject or DispatchLinkEvents, and are read back from the controls and from the
// count that UpdateControls keeps. The panel asks for both controls to be enabled on each update,
// so a disabled one shows that the frame overruled it.
class ScenePanel : public TesEditor {
public:
    TesSpinCtrl* volume = new TesSpinCtrl(0, 100, 0);
    TesTextCtrl* name = new TesTextCtrl;
    int updates = 0;

    ScenePanel() {
        AddChild(volume);
        AddChild(name);
        RegisterControl(volume, xn::SceneMusicVolume);
        // The name box is registered with -1 in place of a field id, yet it has to follow a rename
        // of the object.
        RegisterControl(name, -1);
        RegisterControl(volume, xn::SceneMusicVolume);
    }
    // A panel only wishes; the frame decides.
    void UpdateControls() override {
        ++updates;
        volume->SetEnabled(true);
        name->SetEnabled(true);
    }
};

class PanelFrameTest : public PanelTest {};

TEST_F(PanelFrameTest, BindingServesEachControlOnceAndRefreshesEvenForTheSameObject) {
    TTesObjRef garden = Make(eScenes, "Garden");
    garden.SetInt(xn::SceneMusicVolume, 40, kSetAlways);
    auto* panel = new ScenePanel;
    root->AddChild(panel);
    EXPECT_EQ(panel->GetControls().size(), 2u) << "registered twice, bound once";
    panel->SetObject(garden);
    EXPECT_EQ(panel->volume->GetValue(), 40);
    EXPECT_EQ(panel->updates, 1);
    // This write queues no command and no events are dispatched after it, so 55 can reach the spin
    // only through the second SetObject, although that names the object already shown.
    garden.SetInt(xn::SceneMusicVolume, 55, kSetAlways); // behind the links' back
    panel->SetObject(garden);
    EXPECT_EQ(panel->volume->GetValue(), 55);
    EXPECT_EQ(panel->updates, 2);
    EXPECT_EQ(Queued(), 0u) << "binding writes nothing";
}

TEST_F(PanelFrameTest, ChangesOfTheEditedObjectReachItAndThoseOfOthersDoNot) {
    TTesObjRef garden = Make(eScenes, "Garden");
    TTesObjRef beach = Make(eScenes, "Beach");
    auto* panel = new ScenePanel;
    root->AddChild(panel);
    panel->SetObject(garden);
    // Taken after SetObject, whose own refresh would otherwise count as a change.
    const int before = panel->updates;
    TEditCommand::SetName(beach, L"Shore").Run();
    TEditCommand::SetValue(beach, xn::SceneMusicVolume, TCommandValue::Int(70)).Run();
    DispatchLinkEvents();
    EXPECT_EQ(panel->updates, before);
    TEditCommand::SetName(garden, L"Park").Run();
    DispatchLinkEvents();
    EXPECT_EQ(panel->updates, before + 1) << "a rename of the edited object";
    EXPECT_EQ(panel->name->GetText(), "Park");
    TEditCommand::SetValue(garden, xn::SceneMusicVolume, TCommandValue::Int(70)).Run();
    DispatchLinkEvents();
    EXPECT_EQ(panel->volume->GetValue(), 70);
}

TEST_F(PanelFrameTest, WithoutAnObjectEveryControlIsDisabledWhateverThePanelWished) {
    auto* panel = new ScenePanel;
    root->AddChild(panel);
    panel->SetObject(TTesObjRef());
    panel->Draw();
    EXPECT_FALSE(panel->volume->IsEnabled());
    EXPECT_FALSE(panel->name->IsEnabled());
    panel->SetObject(Make(eScenes, "Garden"));
    panel->Draw();
    EXPECT_TRUE(panel->volume->IsEnabled());
    EXPECT_TRUE(panel->name->IsEnabled());

    // The composite fields follow the same rule.
    auto* point = new TesPointCtrl;
    // The point is a child of the panel but is not registered with it, so it stays disabled even
    // though the panel now shows Garden.
    panel->AddChild(point);
    point->SetEnabled(true);
    point->Draw();
    EXPECT_FALSE(point->IsEnabled());
}

} // namespace
