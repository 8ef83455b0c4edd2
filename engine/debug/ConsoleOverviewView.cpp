// The Overview tab: the current scene and character, and the display
// switches other parts of the player read.

#include "data/schema/GameXmlIds.h"
#include "debug/ConsoleHost.h"
#include "debug/ConsoleSwitches.h"
#include "debug/ConsoleViews.h"
#include "debug/SceneDebugOverlay.h"
#include "debug/TConsoleGUI.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"

namespace {

// Ties a check box to a bool that lives elsewhere. The handler keeps a reference to it, so the
// bool must outlive the box; a local variable would not do. The box takes its state from the bool
// once, when it is built.
CheckBox* AddSwitch(AlignSizer& sizer, const char* text, bool& value, std::function<void(bool)> after = nullptr) {
    auto* box = new CheckBox(text);
    box->checked = value;
    box->changeHandlers.push_back([&value, after](bool on) {
        // Stored before the follow-up runs, so a callback that reads the switch sees the new
        // state.
        value = on;
        // The default argument makes an empty function, and calling one would throw.
        if (after) after(on);
    });
    sizer.Add(box, -1, 0);
    return box;
}

} // namespace

Container* BuildOverviewView(TConsoleGUI& console, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(1);
    AlignSizer& sizer = SizerOf(*view);
    auto* scene = new Label(GameLinkName(xn::GameCurrentScene));
    auto* character = new Label(GameLinkName(xn::GameCurrentCharacter));
    sizer.Add(scene, -1, 0);
    sizer.Add(character, -1, 0);
    AddSwitch(sizer, "display waysystem", ShowWaySystem());
    AddSwitch(sizer, "display waypoints", ShowWaypoints());
    AddSwitch(sizer, "display interaction area", ShowInteractionAreas());
    AddSwitch(sizer, "display action area", ShowActionAreas());
    AddSwitch(sizer, "always show stats", console.alwaysShowStats);
    AddSwitch(sizer, "show box2d debug", ShowPhysicsDebug());
    // The flag alone is not enough here: the host must also be told to draw the boxes.
    AddSwitch(sizer, "show aabbs", ShowAabbs(), [](bool on) { ConsoleHost().SetPhysicsDrawBoxes(on); });
    // The labels hold copies of the names, so they are set again on each refresh.
    refresh = [scene, character] {
        scene->SetText(GameLinkName(xn::GameCurrentScene));
        character->SetText(GameLinkName(xn::GameCurrentCharacter));
    };
    return view;
}
