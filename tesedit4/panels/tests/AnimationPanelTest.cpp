// The animation panel: which rows show and which are enabled for each kind
// of animation (plain, role, turn, mirrored, 3D and skeleton model), the
// endless box that stores 0 loops and writes nothing without an animation,
// and the mirror list that never offers the animation itself.

#include "PanelFixture.h"

#include "data/store/XmlNames.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/ValidLinks.h"
#include "panels/EditorAnimationProperties.h"
#include "ui/toolkit/Buttons.h"
#include "window/ObjectComboItems.h"
#include "window/TesControl.h"
#include "window/TesLinkComboBox.h"

#include <string>
#include <vector>

namespace {

// Looks at the rows through the panel's registered controls and their field ids, so the tests need
// no accessor for every row. One panel serves all the animations of a test.
class AnimationPanelTest : public PanelTest {
protected:
    EditorAnimationProperties* panel = nullptr;

    void SetUp() override {
        PanelTest::SetUp();
        panel = Place(new EditorAnimationProperties());
    }

    // The notices are delivered before returning, so that visibility and enabling are settled when
    // a test reads them.
    void Edit(const TTesObjRef& animation) {
        panel->SetObject(animation);
        DispatchLinkEvents();
    }
    // The registered control of the field (the first of the replay
    // buttons, or the one holding the value).
    TesControl* Control(int32_t field, int32_t value = -1) const {
        // Several controls may share a field: the replay buttons all have AnimationReplay and
        // differ in choiceValue. The default -1 accepts the first match, while
        // Control(xn::AnimationReplay, 2) finds the button that stores 2.
        for (TesControl* control : panel->GetControls())
            if (control->fieldId == field && (value < 0 || control->choiceValue == value)) return control;
        return nullptr;
    }
    // Works for hidden rows too, because this panel leaves their controls registered. Like
    // Enabled, it uses the result of Control directly, so the field must be one the panel
    // registers.
    bool Shown(int32_t field) const { return Control(field)->widget->IsVisible(); }
    bool Enabled(int32_t field, int32_t value = -1) const { return Control(field, value)->widget->IsEnabled(); }
    // Stands in for a click: setting the flag alone runs no handler, so the handlers are called by
    // hand with the new state, and then the notices go out.
    void Toggle(bool on) {
        CheckBox* box = panel->GetInfiniteBox();
        box->checked = on;
        for (const auto& handler : box->changeHandlers) handler(on);
        DispatchLinkEvents();
    }
};

TEST_F(AnimationPanelTest, RowsFollowTheKindOfAnimation) {
    const TTesObjRef outfit = Make(eOutfits, "Robin");
    const TTesObjRef scene = Make(eScenes, "Garden");
    // Animations are all of one type; what sets them apart is the owner and the link they hang on.
    // This object gets a skeleton file as its model, while the tree below has none and counts as
    // plain.
    const TTesObjRef model = Child(eObjects, scene, xn::SceneObjects, "Bones");
    Set(model, "ObjectModel", "'skeletons/bones.json'");
    const TTesObjRef plainObject = Child(eObjects, scene, xn::SceneObjects, "Tree");
    const TTesObjRef cursor = Make(eCursors, "Hand");
    const TTesObjRef outfit3d = Make(eOutfits, "Statue");
    Set(outfit3d, "OutfitModel", "'models/statue.x'");
    // A field that is in neither list is not checked for that case.
    struct Case {
        const char* name;
        TTesObjRef animation;
        std::vector<int32_t> shown;
        std::vector<int32_t> hidden;
    };
    // The skeleton case is used again by its index 4 after the loop, so new cases belong at the
    // end.
    const Case cases[] = {
        {"a scene object's plain animation moves, has no mirror",
         Child(eAnimations, plainObject, xn::ObjectAnimations, "Sway"),
         {xn::AnimationMove, xn::AnimationPause, xn::AnimationNumberOfLoops},
         {xn::AnimationMirror, xn::AnimationDirection, xn::AnimationEndDirection, xn::AnimationModelFile,
          xn::AnimationModelAnimIndex}},
        {"a walk animation has no loops, a mirror and a direction",
         Child(eAnimations, outfit, xn::OutfitWalkAnimations, "Walk"),
         {xn::AnimationMirror, xn::AnimationMirrorCopied, xn::AnimationDirection, xn::AnimationPause},
         {xn::AnimationNumberOfLoops, xn::AnimationMove, xn::AnimationEndDirection}},
        {"a cursor's animation has no loops", Child(eAnimations, cursor, xn::CursorActiveAnimation, "Active"),
         {xn::AnimationPause}, {xn::AnimationNumberOfLoops}},
        {"a turn shows its end direction", Child(eAnimations, outfit, xn::OutfitTurnAnimations, "Turn"),
         {xn::AnimationEndDirection, xn::AnimationDirection}, {xn::AnimationNumberOfLoops}},
        {"a skeleton object's animation", Child(eAnimations, model, xn::ObjectAnimations, "Flap"),
         {xn::AnimationModelFile, xn::AnimationModelName, xn::AnimationNumberOfLoops},
         {xn::AnimationPause, xn::AnimationMove, xn::AnimationModelAnimIndex, xn::AnimationLoopRandom}},
        {"a 3D outfit's animation", Child(eAnimations, outfit3d, xn::OutfitCharacterAnimations, "Wave"),
         {xn::AnimationModelAnimIndex, xn::AnimationModelAnimSpeed},
         {xn::AnimationMirror, xn::AnimationDirection, xn::AnimationModelFile, xn::AnimationPause}},
    };
    // The panel is reused from case to case, so a row left over from the previous animation shows
    // up as an error as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(c.animation);
        for (int32_t field : c.shown) EXPECT_TRUE(Shown(field)) << GetXmlNameString(field).ToUtf8();
        for (int32_t field : c.hidden) EXPECT_FALSE(Shown(field)) << GetXmlNameString(field).ToUtf8();
        // The endless box is part of the loops row and has to appear and vanish with it.
        EXPECT_EQ(panel->GetInfiniteBox()->IsVisible(), Shown(xn::AnimationNumberOfLoops));
    }
    // The skeleton's random and pendulum replays do not apply.
    Edit(cases[4].animation);
    // Replay value 1 stays available for a skeleton, while 2 and 3 are disabled though their row
    // is still there.
    EXPECT_TRUE(Enabled(xn::AnimationReplay, 1));
    EXPECT_FALSE(Enabled(xn::AnimationReplay, 2));
    EXPECT_FALSE(Enabled(xn::AnimationReplay, 3));
}

TEST_F(AnimationPanelTest, AMirroredAnimationKeepsOnlyItsMirrorRows) {
    const TTesObjRef outfit = Make(eOutfits, "Robin");
    const TTesObjRef left = Child(eAnimations, outfit, xn::OutfitCharacterAnimations, "Left");
    const TTesObjRef right = Child(eAnimations, outfit, xn::OutfitCharacterAnimations, "Right");
    // Right takes its picture data from Left through this link, written as a quoted id pair. The
    // link alone puts the panel into its mirrored state.
    Set(right, "AnimationMirror", "'" + FormatIdPairUtf8(left.GetRef()) + "'");
    Edit(right);
    for (int32_t field : {xn::AnimationNumberOfLoops, xn::AnimationPause, xn::AnimationLoopRandom,
                          xn::AnimationUseIndividualPause, xn::AnimationAction})
        EXPECT_FALSE(Enabled(field)) << GetXmlNameString(field).ToUtf8();
    for (int32_t value = 0; value < 4; ++value) EXPECT_FALSE(Enabled(xn::AnimationReplay, value)) << value;
    // The mirror list must stay enabled, or the link could not be removed here again.
    EXPECT_TRUE(Enabled(xn::AnimationMirror));
    // Left is merely the source of a mirror and keeps all its rows. Coming directly after Right,
    // it also shows that the disabling is lifted on the next binding.
    Edit(left);
    EXPECT_TRUE(Enabled(xn::AnimationNumberOfLoops));
    EXPECT_TRUE(Enabled(xn::AnimationReplay, 3));
}

TEST_F(AnimationPanelTest, EndlessIsZeroLoopsAndLeavingItIsOne) {
    const TTesObjRef scene = Make(eScenes, "Garden");
    const TTesObjRef tree = Child(eObjects, scene, xn::SceneObjects, "Tree");
    const TTesObjRef sway = Child(eAnimations, tree, xn::ObjectAnimations, "Sway");
    // Stored before the panel is bound, so the box has to derive its state from the value 0.
    Set(sway, "AnimationNumberOfLoops", "0");
    Edit(sway);
    EXPECT_TRUE(panel->GetInfiniteBox()->checked);
    EXPECT_FALSE(Enabled(xn::AnimationNumberOfLoops));
    // Leaving endless needs a value other than 0, because 0 would tick the box again; the panel
    // writes 1 and enables the loops field.
    Toggle(false);
    EXPECT_EQ(sway.GetInt(xn::AnimationNumberOfLoops), 1);
    EXPECT_FALSE(panel->GetInfiniteBox()->checked);
    EXPECT_TRUE(Enabled(xn::AnimationNumberOfLoops));
    Toggle(true);
    EXPECT_EQ(sway.GetInt(xn::AnimationNumberOfLoops), 0);
    EXPECT_FALSE(Enabled(xn::AnimationNumberOfLoops));
}

TEST_F(AnimationPanelTest, WithoutAnAnimationTheEndlessBoxWritesNothing) {
    Edit(TTesObjRef());
    EXPECT_FALSE(panel->GetInfiniteBox()->checked);
    const size_t before = Queued();
    // Toggle sets the box to checked itself before the handler runs. The box must be clear again
    // afterwards, so the handler has to undo the tick as well as hold back the write.
    Toggle(true);
    EXPECT_EQ(Queued(), before);
    EXPECT_FALSE(panel->GetInfiniteBox()->checked);
    EXPECT_EQ(CountLogged("setValue"), 0);
}

TEST_F(AnimationPanelTest, TheMirrorListNeverOffersTheAnimationItself) {
    // The rules below name the field as text, so the name gets its id before they are loaded.
    RegisterNameId(L"AnimationMirror", xn::AnimationMirror);
    // The rule filters by type alone, and Left and Right are both animations. That Right is left
    // out of its own list therefore cannot come from the rule.
    std::string rules = "<ValidLinks version=\"1\"><field name=\"AnimationMirror\"><pair parentLink=\"0\">"
                        "<ObjFilter>\\eAnimations</ObjFilter><ObjFilterArray><ObjFilter>\\eAnimations</ObjFilter>"
                        "</ObjFilterArray></pair></field></ValidLinks>";
    ASSERT_TRUE(LoadValidLinksText(rules.data()));
    const TTesObjRef outfit = Make(eOutfits, "Robin");
    const TTesObjRef left = Child(eAnimations, outfit, xn::OutfitCharacterAnimations, "Left");
    const TTesObjRef right = Child(eAnimations, outfit, xn::OutfitCharacterAnimations, "Right");
    Edit(right);
    auto* mirror = dynamic_cast<TesLinkComboBox*>(Control(xn::AnimationMirror));
    ASSERT_NE(mirror, nullptr);
    // The result is an item index, negative when the object is not in the list. Left is checked
    // too, since an empty list would satisfy the second check by itself.
    EXPECT_GE(FindObjectItem(*mirror, left), 0);
    EXPECT_LT(FindObjectItem(*mirror, right), 0);
    // Rules and names are not part of the fixture, so the test removes what it loaded.
    ClearValidLinks();
    ClearNameIndex();
}

} // namespace
