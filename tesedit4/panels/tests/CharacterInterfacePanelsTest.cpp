// The character, interface, outfit and sprite panels: the pickers write one
// point command for the character they opened for; the interface panel's
// enabling rules, ranges and unbound tip items; the outfit panel's model
// rows, lighting groups, light positions and texture step (a model that
// cannot load closes its undo group); the sprite panel's own previews.

#include "PanelFixture.h"

#include "fieldcontrols/TesColorCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPathsCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "lua/ObjectReferences.h"
#include "datalayer/EditorStartup.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorCharacterProperties.h"
#include "panels/EditorInterfaceProperties.h"
#include "panels/EditorOutfitProperties.h"
#include "panels/EditorSprite.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/ComboBox.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using CharacterInterfacePanelsTest = PanelTest;

// What the panel asked of the picker, together with the callback for the answer. The test can call
// done long after the click, when the panel shows something else.
struct PickRequest {
    TTesObjRef scene;
    int32_t x = 0;
    int32_t y = 0;
    std::function<void(bool, int32_t, int32_t)> done;
};

// The picker the editor registers from a higher library, replaced by one
// that remembers the request.
class PickerTest : public PanelTest {
protected:
    PickRequest request;
    int requests = 0;
    void SetUp() override {
        PanelTest::SetUp();
        TActionPartPickers pickers;
        // Keeps the scene, the start position and the callback; the unnamed parameters are
        // ignored. The lambda holds the fixture's address, which is why TearDown has to replace
        // the pickers.
        pickers.pickPoint = [this](Component*, const TTesObjRef& scene, const TTesObjRef&, bool, bool, int32_t x,
                                   int32_t y, std::function<void(bool, int32_t, int32_t)> done) {
            request = {scene, x, y, std::move(done)};
            ++requests;
        };
        SetActionPartPickers(std::move(pickers));
    }
    // The stored callback and scene reference are dropped before the base takes its data down.
    void TearDown() override {
        request = {};
        SetActionPartPickers({});
        PanelTest::TearDown();
    }
    // Text of the command the queue currently stands on; at least one command must have been
    // executed.
    std::string LastCommand() const {
        return CommandQueue()->CommandAt(size_t(CommandQueue()->CurrentIndex()))->CommandString().ToUtf8();
    }
};

TEST_F(PickerTest, ThePickedStartPositionIsOneCommandForTheCharacterThePickerOpenedFor) {
    TTesObjRef robin = Make(eCharacters, "Robin");
    const TTesObjRef marian = Make(eCharacters, "Marian");
    const TTesObjRef hall = Make(eScenes, "Hall");
    // Scene and position are set beforehand so that the picker can be seen to open on them, with x
    // 7 and y 9.
    Set(robin, "CharacterStartScene", "'" + FormatIdPairUtf8(hall.GetRef()) + "'");
    Set(robin, "CharacterStartPos", "{x=7,y=9}");
    auto* panel = Place(new EditorCharacterProperties);
    panel->SetObject(robin);
    panel->OnSelectCharacterStartPosClick();
    ASSERT_EQ(requests, 1);
    EXPECT_EQ(request.scene, hall);
    EXPECT_EQ(request.x, 7);
    EXPECT_EQ(request.y, 9);
    // The selection moves on while the picker is open.
    panel->SetObject(marian);
    // Taken with Marian already bound, so the index covers nothing but the picker's answer.
    const int32_t before = CommandQueue()->CurrentIndex();
    // The callback has to carry its own reference to Robin. If it asked the panel for its current
    // object, the point would end up on Marian.
    request.done(true, 120, 340);
    DispatchLinkEvents();
    // One step for both coordinates: the position is a single point value, not two numbers written
    // in turn.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), before + 1);
    EXPECT_EQ(LastCommand(), "setValue(VCharacterStartPos,{x=120,y=340},'" + FormatIdPairUtf8(robin.GetRef()) + "')");
    EXPECT_EQ(robin.GetPoint(xn::CharacterStartPos), wxPoint(120, 340));
    panel->SetObject(robin);
    EXPECT_EQ(panel->GetStartPos()->GetPoint(), wxPoint(120, 340));
}

TEST_F(PickerTest, TheDestinationPickerOpensOnTheStartObjectsSceneAndCancelWritesNothing) {
    TTesObjRef robin = Make(eCharacters, "Robin");
    const TTesObjRef hall = Make(eScenes, "Hall");
    const TTesObjRef yard = Make(eScenes, "Yard");
    // The start scene is Hall but the start object stands in Yard, so the two disagree on purpose.
    // The object's scene has to win.
    const TTesObjRef door = Child(eObjects, yard, xn::SceneObjects, "Door");
    Set(robin, "CharacterStartScene", "'" + FormatIdPairUtf8(hall.GetRef()) + "'");
    Set(robin, "CharacterStartObject", "'" + FormatIdPairUtf8(door.GetRef()) + "'");
    auto* panel = Place(new EditorCharacterProperties);
    panel->SetObject(robin);
    panel->OnSelectActionDestPosClick();
    ASSERT_EQ(requests, 1);
    EXPECT_EQ(request.scene, yard);
    const int32_t before = CommandQueue()->CurrentIndex();
    // On false the coordinates have no meaning, and the position must not become 0,0.
    request.done(false, 0, 0);
    EXPECT_EQ(CommandQueue()->CurrentIndex(), before);
    panel->OnSelectActionDestPosClick();
    request.done(true, 5, 6);
    EXPECT_EQ(LastCommand(), "setValue(VCharacterActionDestPosition,{x=5,y=6},'" + FormatIdPairUtf8(robin.GetRef()) +
                                 "')");
    // No character: no picker.
    panel->SetObject(TTesObjRef());
    panel->OnSelectCharacterStartPosClick();
    EXPECT_EQ(requests, 2);
}

// Two grids side by side; each row's label in column 0, none on the start
// position and the two check boxes.
TEST_F(CharacterInterfacePanelsTest, TheCharacterPanelLabelsItsTwoGridsRowByRow) {
    auto* panel = Place(new EditorCharacterProperties);
    auto* sides = dynamic_cast<AlignSizer*>(panel->GetSizer());
    ASSERT_NE(sides, nullptr);
    ASSERT_EQ(sides->GetItems().size(), 2u);
    // Lists a grid's labels by row number. Rows begin as "-" and the list grows as needed, so the
    // items may come in any order: a row 5 with nothing but a control in column 1 stays "-". A
    // side that is no grid gives an empty list and fails the comparison.
    const auto labels = [](const AlignItem& side) {
        std::vector<std::string> rows;
        auto* grid = dynamic_cast<GridSizer*>(side.sizer);
        if (grid == nullptr) return rows;
        for (const GridItem& item : grid->GetItems()) {
            if (size_t(item.row) >= rows.size()) rows.resize(size_t(item.row) + 1, "-");
            if (item.column == 0)
                if (auto* label = dynamic_cast<Label*>(item.component)) rows[size_t(item.row)] = label->GetText();
        }
        return rows;
    };
    // "-": a row without a label.
    const std::vector<std::string> left = {
        tr("CharacterName"), tr("WalkingSound"), tr("Outfit"), tr("CharacterStandsAt"), tr("#or"), "-",
        tr("CharacterActionDestPos"), "-", tr("ScaleFactor"), tr("CharacterSnoopAnimation"),
        tr("CharacterSnoopAnimationPos")};
    const std::vector<std::string> right = {
        tr("Font"), tr("FontDialogInactive"), tr("FontDialogActive"), tr("FontDialogInactiveUsed"),
        tr("FontDialogActiveUsed"), tr("DialogCursor"), tr("CommentSet"), tr("VCharacterAudioBus"), "-"};
    EXPECT_EQ(labels(sides->GetItems()[0]), left);
    EXPECT_EQ(labels(sides->GetItems()[1]), right);
}

TEST_F(CharacterInterfacePanelsTest, TheInterfacePlacementEnablesSizeOrOffsetAndTheActionTextTheFont) {
    auto* panel = Place(new EditorInterfaceProperties);
    // Unbound, the two link boxes show their tip as their only item.
    for (TesLinkComboBox* box : {panel->GetInterfaceClass(), panel->GetStandardCommand()}) {
        ASSERT_EQ(box->GetCount(), 1);
        EXPECT_EQ(box->GetSelection(), 0);
    }
    EXPECT_EQ(panel->GetInterfaceClass()->GetItem(0)->text, tr("InterfaceInterfaceClassTip"));
    EXPECT_EQ(panel->GetScrollStep()->GetMinimum(), -100);
    EXPECT_EQ(panel->GetScrollStep()->GetMaximum(), 100);
    // Below 1 the interface keeps its picture's size: a new interface's
    // unset -1 shows as an empty box, not as "Size -1".
    EXPECT_EQ(panel->GetSize()->GetMinimum(), 0);
    EXPECT_EQ(panel->GetSize()->GetMaximum(), 2000);
    const TTesObjRef inventory = Make(eInterfaces, "Inventory");
    panel->SetObject(inventory);
    EXPECT_EQ(inventory.GetInt(xn::InterfaceSize), -1);
    EXPECT_EQ(panel->GetSize()->GetText(), "");
    // Placements 0 to 3 use the size, 4 and 5 the offset, so exactly one of the two is enabled.
    // The interface stays bound throughout; the panel has to follow the changed value by itself.
    for (int32_t placement = 0; placement <= 5; ++placement) {
        Set(inventory, "InterfaceDisplacement", std::to_string(placement));
        EXPECT_EQ(panel->GetSize()->enabledWanted, placement <= 3) << placement;
        EXPECT_EQ(panel->GetOffset()->enabledWanted, placement >= 4) << placement;
    }
    Set(inventory, "InterfaceDrawActionText", "true");
    EXPECT_TRUE(panel->GetFont()->enabledWanted);
    Set(inventory, "InterfaceDrawActionText", "false");
    EXPECT_FALSE(panel->GetFont()->enabledWanted);
    // Without an interface both are off, a state that none of the six placements produces.
    panel->SetObject(TTesObjRef());
    EXPECT_FALSE(panel->GetSize()->enabledWanted);
    EXPECT_FALSE(panel->GetOffset()->enabledWanted);
    // Any binding, an empty one too, takes the tip items away.
    auto* fresh = Place(new EditorInterfaceProperties);
    fresh->SetObject(TTesObjRef());
    const std::pair<TesLinkComboBox*, const char*> boxes[] = {
        {fresh->GetInterfaceClass(), "InterfaceInterfaceClassTip"},
        {fresh->GetStandardCommand(), "InterfaceStdCmdTip"},
    };
    // The lists may hold other items or none at all; what counts is that the tip text is gone from
    // them.
    for (const auto& [box, tip] : boxes)
        for (int32_t i = 0; i < box->GetCount(); ++i) EXPECT_NE(box->GetItem(i)->text, tr(tip)) << tip;
}

// A saved project in the working folder, so chosen files are taken.
class ChosenFilesTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        TEditorStartHooks hooks;
        // The project file lies in the working folder, which makes paths chosen below that folder
        // relative: a file in its models folder is stored as models/missing.glb.
        hooks.projectFilePath = [] { return GetCwd() + L"/game.ked"; };
        hooks.showMessage = [](const std::string&, const std::string&) {};
        SetEditorStartHooks(hooks);
    }
    void TearDown() override {
        SetEditorStartHooks({});
        PanelTest::TearDown();
    }
};

// Binds the panel to an outfit that belongs to a character and has no model yet. Tests that need
// the model rows set a model first.
class OutfitPanelTest : public ChosenFilesTest {
protected:
    TTesObjRef outfit;
    EditorOutfitProperties* panel = nullptr;
    void SetUp() override {
        ChosenFilesTest::SetUp();
        const TTesObjRef robin = Make(eCharacters, "Robin");
        outfit = Child(eOutfits, robin, xn::CharacterOutfits, "Coat");
        panel = Place(new EditorOutfitProperties);
        panel->SetObject(outfit);
    }
    // The commands after index from, up to the current one, each followed by a line break. The
    // start is exclusive, so a CurrentIndex read before an action yields just what the action
    // issued, in order.
    std::string Issued(int32_t from) const {
        std::string all;
        for (int32_t i = from + 1; i <= CommandQueue()->CurrentIndex(); ++i)
            all += CommandQueue()->CommandAt(size_t(i))->CommandString().ToUtf8() + "\n";
        return all;
    }
    std::string Id() const { return FormatIdPairUtf8(outfit.GetRef()); }
};

TEST_F(OutfitPanelTest, WithoutAModelOnlyTheGeneralRowsAndTheBoneFilesShow) {
    EXPECT_TRUE(panel->GetRandomMin()->IsVisible());
    EXPECT_TRUE(panel->GetModel()->IsVisible());
    EXPECT_TRUE(panel->GetBoneFiles()->IsVisible());
    EXPECT_FALSE(panel->GetTurnSpeed()->IsVisible());
    EXPECT_FALSE(panel->GetLightingButton(EditorOutfitProperties::kLightingNone)->IsVisible());
    // The outfit stays bound, so the model rows have to appear through the change notice.
    Set(outfit, "OutfitModel", "'models/robin.glb'");
    EXPECT_TRUE(panel->GetTurnSpeed()->IsVisible());
    EXPECT_TRUE(panel->GetLightPosition(0)->IsVisible());
}

TEST_F(OutfitPanelTest, TheLightColourChoosesTheLightingButtonAndWhatItEnables) {
    Set(outfit, "OutfitModel", "'models/robin.glb'");
    struct Case {
        const char* colour;
        const char* toon;
        EditorOutfitProperties::Lighting checked;
    };
    // The colour decides first: with 0 there is no lighting even though toon shading is true. With
    // a colour set, false means realistic and true means cartoon.
    const Case cases[] = {{"0", "true", EditorOutfitProperties::kLightingNone},
                          {"0x102030", "false", EditorOutfitProperties::kLightingRealistic},
                          {"0x102030", "true", EditorOutfitProperties::kLightingCartoon}};
    for (const Case& c : cases) {
        Set(outfit, "OutfitLightColor", c.colour);
        Set(outfit, "OutfitModelUseToonShading", c.toon);
        // All three buttons are checked in every case, so a second one left selected would be
        // noticed.
        for (int32_t l = 0; l < 3; ++l)
            EXPECT_EQ(panel->GetLightingButton(EditorOutfitProperties::Lighting(l))->IsSelected(), l == c.checked)
                << c.colour << " " << c.toon << " button " << l;
        const bool lit = c.checked != EditorOutfitProperties::kLightingNone;
        EXPECT_EQ(panel->GetLightColor()->enabledWanted, lit) << c.colour;
        EXPECT_EQ(panel->GetAmbientColor()->enabledWanted, lit) << c.colour;
        EXPECT_EQ(panel->GetAmbientOcclusion()->enabledWanted, lit) << c.colour;
        EXPECT_EQ(panel->GetLightPosition(1)->IsEnabled(), lit) << c.colour;
        // Narrower than the rows above, which any lighting enables: the nuances need the cartoon
        // kind.
        EXPECT_EQ(panel->GetToonNuances()->enabledWanted, c.checked == EditorOutfitProperties::kLightingCartoon);
    }
}

TEST_F(OutfitPanelTest, LightingButtonsWriteTheirGroupEvenWhenAlreadyChecked) {
    Set(outfit, "OutfitModel", "'models/robin.glb'");
    Set(outfit, "OutfitLightColor", "0");
    int32_t mark = CommandQueue()->CurrentIndex();
    // The stored colour is 0, which would mean no lighting, so switching to realistic has to
    // replace it with white.
    panel->WriteLighting(EditorOutfitProperties::kLightingRealistic);
    DispatchLinkEvents();
    EXPECT_EQ(Issued(mark), "setValue(VOutfitLightColor,0xFFFFFF,'" + Id() + "')\nsetValue(VOutfitModelUseToonShading,false,'" +
                                Id() + "')\n");
    EXPECT_TRUE(panel->GetLightingButton(EditorOutfitProperties::kLightingRealistic)->IsSelected());
    // A colour of the user's own. Clicking realistic again must write this one back and not the
    // white from before.
    Set(outfit, "OutfitLightColor", "0x0a0b0c");
    // A click on the button that is already checked writes its group again.
    RadioButton* realistic = panel->GetLightingButton(EditorOutfitProperties::kLightingRealistic);
    ASSERT_TRUE(realistic->IsSelected());
    mark = CommandQueue()->CurrentIndex();
    Event release(kEventLeftUp, nullptr);
    // Releasing the mouse on a selected button changes no selection, so a panel that listened for
    // changes alone would write nothing here.
    realistic->HandleEvent(&release);
    EXPECT_EQ(Issued(mark), "setValue(VOutfitLightColor,0x0A0B0C,'" + Id() + "')\nsetValue(VOutfitModelUseToonShading,false,'" +
                                Id() + "')\n");
    mark = CommandQueue()->CurrentIndex();
    // Going unlit writes three values: light colour 0, ambient colour back to white, toon shading
    // off.
    panel->WriteLighting(EditorOutfitProperties::kLightingNone);
    EXPECT_EQ(Issued(mark), "setValue(VOutfitLightColor,0,'" + Id() + "')\nsetValue(VOutfitAmbientLightColor,0xFFFFFF,'" +
                                Id() + "')\nsetValue(VOutfitModelUseToonShading,false,'" + Id() + "')\n");
    // One undo takes the whole group back.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(outfit.GetInt(xn::OutfitLightColor), 0x0a0b0c);
}

TEST_F(OutfitPanelTest, LightPositionsSelectTheirItemExactlyAndWriteTheChosenOne) {
    Set(outfit, "OutfitModel", "'models/robin.glb'");
    Set(outfit, "OutfitLightColor", "0x102030");
    // Items 1, 2 and 3 stand for -1, 0 and 1. A value between them, such as 0.5, must fall to item
    // 0 and not be rounded to a neighbour.
    const std::pair<const char*, int32_t> cases[] = {{"-1.0", 1}, {"0.0", 2}, {"1.0", 3}, {"0.5", 0}};
    for (const auto& [value, item] : cases) {
        Set(outfit, "OutfitLightPosX", value);
        EXPECT_EQ(panel->GetLightPosition(0)->GetSelection(), item) << value;
    }
    const int32_t mark = CommandQueue()->CurrentIndex();
    // Axis 2 is written as Z, and its item 1 as -1. Item 0 on the other axis names no value, so
    // choosing it must add no command.
    panel->GetLightPosition(2)->Select(1);
    panel->GetLightPosition(1)->Select(0);
    EXPECT_EQ(Issued(mark), "setValue(VOutfitLightPosZ,-1,'" + Id() + "')\n");
}

TEST_F(OutfitPanelTest, AModelThatCannotLoadClosesItsGroupSoTheNextEditIsAStepOfItsOwn) {
    // The path is stored although the file cannot be loaded; the failure affects the texture step
    // that follows it.
    panel->GetModel()->ChoosePath(GetCwd().ToUtf8() + "/models/missing.glb");
    DispatchLinkEvents();
    ASSERT_EQ(outfit.GetPathWx(xn::OutfitModel).ToUtf8(), "models/missing.glb");
    // A group still open here would take in the next edit, and the Undo below would then remove
    // the model together with the 500.
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    Set(outfit, "OutfitRandomMinTime", "500");
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_NE(outfit.GetInt(xn::OutfitRandomMinTime), 500);
    EXPECT_EQ(outfit.GetPathWx(xn::OutfitModel).ToUtf8(), "models/missing.glb");
}

TEST_F(ChosenFilesTest, TwoSpritePanelsKeepTheirOwnPreviewsAndAnEmptyObjectKeepsTheLast) {
    const TTesObjRef button = Make(eButtons, "Look");
    // A button has a sprite of its own for each state, reached through a link; giving them
    // different pictures lets a mix-up show.
    Set(button.GetLink(xn::ButtonActiveSprite), "SpriteSprite", "{path='pictures/on.png'}");
    Set(button.GetLink(xn::ButtonInactiveSprite), "SpriteSprite", "{path='pictures/off.png'}");
    // The constructor argument says which link a panel follows, so both are bound to the button
    // itself and not to its sprites.
    auto* active = Place(new EditorSprite(xn::ButtonActiveSprite));
    auto* inactive = Place(new EditorSprite(xn::ButtonInactiveSprite));
    active->SetObject(button);
    inactive->SetObject(button);
    EXPECT_EQ(active->GetPreview().GetPath().ToUtf8(), "pictures/on.png");
    EXPECT_EQ(inactive->GetPreview().GetPath().ToUtf8(), "pictures/off.png");
    // No notices are dispatched before the check, so the preview has to be set by the choice
    // itself.
    active->GetPath()->ChoosePath(GetCwd().ToUtf8() + "/pictures/new.png");
    EXPECT_EQ(active->GetPreview().GetPath().ToUtf8(), "pictures/new.png") << "at once, before any notice";
    EXPECT_EQ(inactive->GetPreview().GetPath().ToUtf8(), "pictures/off.png");
    // Binding nothing leaves the last picture standing; the next object with a sprite replaces it.
    active->SetObject(TTesObjRef());
    EXPECT_EQ(active->GetPreview().GetPath().ToUtf8(), "pictures/new.png");
    // Another object again: its own picture.
    const TTesObjRef other = Make(eButtons, "Talk");
    Set(other.GetLink(xn::ButtonActiveSprite), "SpriteSprite", "{path='pictures/talk.png'}");
    active->SetObject(other);
    EXPECT_EQ(active->GetPreview().GetPath().ToUtf8(), "pictures/talk.png");
}

} // namespace
