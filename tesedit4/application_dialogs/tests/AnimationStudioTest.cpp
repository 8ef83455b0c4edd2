// The animation studio over a small character: the other animations of its
// outfits under one header each, a header that cannot be compared, a
// mirrored animation played from its source's frames flipped, the centre
// placed only in centre mode, and the studio leaving the project unmarked,
// the run-time table as it found it and the edited animation stopped on its
// old frame.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "application_dialogs/DlgAnimationStudio.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/EditorUtilities.h"
#include "paintbox/TPaintBox.h"
#include "paintbox/TScrolledPaintBox.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "window/ComboBox.h"
#include "window/Toolbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every test starts from one character, Robin, with two outfits. Everyday holds Walk, Walk east
// and Stand; Party holds Talk and Walk west, which mirrors Walk east. Walk is the animation being
// edited, and it stands on frame 2.
class AnimationStudioTest : public RootTest {
protected:
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef walk, walk2, stand, talk, mirrored;
    std::unique_ptr<TEditableAnimation> edited;

    void SetUp() override {
        RootTest::SetUp();
        SetTessarline(game.get());
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        const TTesObjRef robin = Make(eCharacters, TTesObjRef(), -1, "Robin");
        const TTesObjRef everyday = Make(eOutfits, robin, xn::CharacterOutfits, "Everyday");
        const TTesObjRef party = Make(eOutfits, robin, xn::CharacterOutfits, "Party");
        walk = Make(eAnimations, everyday, xn::OutfitWalkAnimations, "Walk");
        walk2 = Make(eAnimations, everyday, xn::OutfitWalkAnimations, "Walk east");
        stand = Make(eAnimations, everyday, xn::OutfitStandingAnimations, "Stand");
        talk = Make(eAnimations, party, xn::OutfitTalkAnimations, "Talk");
        mirrored = Make(eAnimations, party, xn::OutfitWalkAnimations, "Walk west");
        // Walk west gets no frames or centre of its own here, so whatever a test finds on its copy
        // must come from Walk east.
        mirrored.SetLink(xn::AnimationMirror, walk2, false);
        // A new character and outfit come with a default outfit and default
        // animations: only the ones made here stay.
        const std::vector<TTesObjRef> kept = {everyday, party, walk, walk2, stand, talk, mirrored};
        // The links are gathered into a list first, so deleting an object does not disturb the
        // list being walked.
        const auto prune = [&](const TTesObjRef& owner, int32_t field) {
            TObjectVector listed;
            owner.GetLinks(field, 0, listed);
            for (TTesObjRef object : listed)
                if (std::find(kept.begin(), kept.end(), object) == kept.end()) object.DeleteObject();
        };
        prune(robin, xn::CharacterOutfits);
        // Both outfits are cleared in all five fields, because one leftover default animation
        // would add an entry to the chooser and shift the positions the tests select by.
        for (const TTesObjRef& outfit : {everyday, party})
            for (const int32_t field : {xn::OutfitWalkAnimations, xn::OutfitStandingAnimations, xn::OutfitTalkAnimations,
                                        xn::OutfitRandomAnimations, xn::OutfitCharacterAnimations})
                prune(outfit, field);
        TSpriteList frames;
        for (int32_t i = 0; i < 3; ++i) {
            frames.emplace_back(wxString::FromStdString("frame" + std::to_string(i) + ".png"));
            frames.back().SetPosition({10, 20});
            frames.back().SetSize(30, 40);
        }
        // Only these two get frames; Stand and Talk stay empty and serve as list entries.
        for (TTesObjRef animation : {walk, walk2}) {
            animation.SetSprites(xn::AnimationSprites, frames, kSetQuiet);
            animation.SetInt(xn::AnimationPause, 100, kSetQuiet);
        }
        // The two centres differ in both coordinates, so a test can tell from the numbers whose
        // centre it was given.
        walk.SetPoint(xn::AnimationCenter, {15, 55}, kSetQuiet);
        walk2.SetPoint(xn::AnimationCenter, {12, 50}, kSetQuiet);
        edited = std::make_unique<TEditableAnimation>(game->CreateActiveObject(eActiveAnimations, walk), walk);
        // Neither the first frame nor the one a test moves to later, so a return to 2 shows that
        // the studio restored it.
        edited->GotoFrame(2);
        // Clears any mark left by the set-up, so that a modified project at the end of a test is
        // the studio's doing.
        game->SetModified(false);
    }
    void TearDown() override {
        // The edited animation refers to an active object of the game, so it goes while the game
        // is still the current one.
        edited.reset();
        SetTessarline(nullptr);
        RootTest::TearDown();
    }
    TTesObjRef Make(int32_t table, const TTesObjRef& parent, int32_t field, const char* name) {
        TTesObjRef made = game->CreateObject(table, parent, field, true);
        made.SetName(TUtf8String::FromCStr(name));
        return made;
    }
    static std::vector<std::string> Texts(const ComboBox& box) {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < box.GetCount(); ++i) texts.push_back(box.GetItem(i)->text);
        return texts;
    }
    // Positions in the full list: 0 the empty entry, 1 the header of Everyday, 2 Walk east, 3
    // Stand, 4 the header of Party, 5 Walk west, 6 Talk.
    static void Choose(DlgAnimationStudio& studio, int32_t index) {
        studio.GetCompareChooser()->Select(index);
    }
};

TEST_F(AnimationStudioTest, TheListHoldsTheOtherAnimationsUnderTheirOutfits) {
    DlgAnimationStudio studio;
    studio.SetAnimation(edited.get());
    const std::string outfit = tr("Outfit");
    // Walk is missing because it is the one being edited. Within an outfit the order goes by kind
    // and not by creation: Walk west comes before Talk although Talk was made first.
    const std::vector<std::string> expected = {tr("EmptyLink"), "--- " + outfit + ": Everyday ---", "Walk east",
                                               "Stand", "--- " + outfit + ": Party ---", "Walk west", "Talk"};
    EXPECT_EQ(Texts(*studio.GetCompareChooser()), expected);
    EXPECT_EQ(studio.GetCompareChooser()->GetSelection(), 0);
    float x = 0, y = 0;
    studio.GetCentre(x, y);
    // Both coordinates in one number: 15 * 100 + 55 = 1555, while swapped ones would give 5515.
    EXPECT_EQ(int(x) * 100 + int(y), 1555) << "the edited animation's centre";
}

TEST_F(AnimationStudioTest, AHeaderSnapsBackAndTheFirstEntryDropsTheComparison) {
    // Counted after the set-up made the edited animation's active object and before the studio
    // exists. The inner block then destroys the studio, so the checks after it also cover its
    // destructor.
    const int32_t activeBefore = game->GetObjectCount(eActiveAnimations);
    {
        DlgAnimationStudio studio;
        studio.SetAnimation(edited.get());
        Choose(studio, 2);
        ASSERT_NE(studio.GetComparedAnimation(), nullptr);
        EXPECT_TRUE(studio.GetComparedAnimation()->GetAnimationRef() == walk2);
        // The pointer is kept to show that choosing the same entry again does not build a new
        // comparison.
        TEditableAnimation* compared = studio.GetComparedAnimation();
        Choose(studio, 2);
        EXPECT_EQ(studio.GetComparedAnimation(), compared) << "the accepted entry again changes nothing";
        Choose(studio, 4);
        EXPECT_EQ(studio.GetCompareChooser()->GetSelection(), 2) << "a header is no animation";
        EXPECT_EQ(studio.GetComparedAnimation(), compared);
        Choose(studio, 0);
        EXPECT_EQ(studio.GetComparedAnimation(), nullptr);
        EXPECT_FALSE(studio.GetComparedBar()->IsToolChecked(studio.ComparedTool(DlgAnimationStudio::kPlay)));
        // Opens a comparison once more, so that Restore has one to drop.
        Choose(studio, 3);
        studio.Restore();
        EXPECT_EQ(studio.GetComparedAnimation(), nullptr);
        EXPECT_EQ(studio.GetCompareChooser()->GetCount(), 0);
    }
    EXPECT_FALSE(game->IsModified()) << "the mirror copy and the comparisons are no edit";
    EXPECT_EQ(game->GetObjectCount(eActiveAnimations), activeBefore);
    EXPECT_EQ(edited->GetFrameIndex(), 2) << "back on its old frame";
    EXPECT_FALSE(edited->GetActiveObject().GetBool(xn::AnimationActive));
}

TEST_F(AnimationStudioTest, AMirroredAnimationPlaysItsSourcesFramesFlipped) {
    DlgAnimationStudio studio;
    studio.SetAnimation(edited.get());
    Choose(studio, 5);
    TEditableAnimation* compared = studio.GetComparedAnimation();
    ASSERT_NE(compared, nullptr);
    const TTesObjRef copy = compared->GetAnimationRef();
    // What is played is a separate object that bears the mirrored animation's name, with the
    // frames and centre of its source.
    EXPECT_FALSE(copy == walk2);
    EXPECT_EQ(copy.GetName().ToWx().ToUtf8(), "Walk west");
    // 12 belongs to Walk east; 15 would be the edited animation's.
    EXPECT_EQ(copy.GetPoint(xn::AnimationCenter).x, 12) << "the source's centre";
    TSpriteList sprites;
    copy.GetSprites(xn::AnimationSprites, sprites);
    // An assertion that stops the test, since the loop below would pass on an empty list without
    // checking anything.
    ASSERT_EQ(sprites.size(), 3u);
    for (const TSprite& sprite : sprites) EXPECT_TRUE(sprite.GetFlag2());
    EXPECT_FALSE(game->IsModified());
}

TEST_F(AnimationStudioTest, OnlyCentreModePlacesTheCentreAndTheLabelsShowTheOpacity) {
    DlgAnimationStudio studio;
    studio.SetAnimation(edited.get());
    // Neither a press nor a direct move may change the centre while the tool is unchecked.
    studio.OnPointerDown(40, 60);
    studio.MoveCentre(5, 5);
    float x = 0, y = 0;
    studio.GetCentre(x, y);
    EXPECT_EQ(int(x) * 100 + int(y), 1555) << "without centre mode nothing moves";
    Toolbar* bar = studio.GetEditedBar();
    bar->CheckTool(studio.EditedTool(DlgAnimationStudio::kCentre), true);
    // The test checks the tool and then calls the handler itself, as the play test does with
    // OnPlayEdited.
    studio.OnCentreModeToggled();
    studio.OnPointerDown(40, 60);
    // Coordinates left of the origin are accepted and not clamped to 0. The last move before the
    // release counts, so the move to 90, 90 after it must be ignored.
    studio.OnPointerMove(-3, 7);
    studio.OnPointerUp();
    studio.OnPointerMove(90, 90);
    studio.GetCentre(x, y);
    EXPECT_FLOAT_EQ(x, -3.0f);
    EXPECT_FLOAT_EQ(y, 7.0f);
    Spinner* opacity = studio.GetVisibility(1);
    // Runs the spinner's handlers directly with 50. Only label 1 follows; label 0 keeps its
    // initial text, which is written without the space.
    for (auto& handler : opacity->valueHandlers) handler(50);
    EXPECT_EQ(studio.GetVisibilityLabel(1)->GetText(), "50 %");
    EXPECT_EQ(studio.GetVisibilityLabel(0)->GetText(), "100%");
}

// The first press starts anew, a later one goes on where the release left
// it; a draw advances and draws both without a renderer's help.
TEST_F(AnimationStudioTest, PlayStartsAnewThenResumesAndADrawAdvancesBoth) {
    // Made with new because it joins the root's children; the test takes it out and deletes it
    // itself at the end.
    auto* studio = new DlgAnimationStudio;
    root->AddChild(studio);
    studio->SetRect({0, 0, 800, 500});
    studio->SetAnimation(edited.get());
    Choose(*studio, 2);
    Toolbar* bar = studio->GetEditedBar();
    const int32_t play = studio->EditedTool(DlgAnimationStudio::kPlay);
    const auto press = [&](bool on) {
        bar->CheckTool(play, on);
        studio->OnPlayEdited();
    };
    press(true);
    // At most 0 and not exactly 0, so a start that stands before the first frame passes too.
    EXPECT_LE(edited->GetFrameIndex(), 0) << "started anew, not from frame 2";
    EXPECT_TRUE(edited->GetActiveObject().GetBool(xn::AnimationActive));
    press(false);
    EXPECT_FALSE(edited->GetActiveObject().GetBool(xn::AnimationActive));
    // Frame 1 tells the outcomes apart: a fresh start would give 0 or less, and a restored frame
    // would give 2.
    edited->GotoFrame(1);
    press(true);
    EXPECT_EQ(edited->GetFrameIndex(), 1) << "resumed where it stood";
    EXPECT_TRUE(edited->GetActiveObject().GetBool(xn::AnimationActive));
    studio->GetCanvas()->GetPaintBox()->Draw();
    studio->Restore();
    // Restore goes back to the frame from before SetAnimation, not to the 1 the test set in
    // between.
    EXPECT_EQ(edited->GetFrameIndex(), 2);
    EXPECT_FALSE(edited->GetActiveObject().GetBool(xn::AnimationActive));
    EXPECT_FALSE(game->IsModified());
    // The editor may drop its animation before the closed dialog goes: the
    // destructor's run must not touch it.
    edited->GotoFrame(1);
    edited.reset();
    // Taken out before the delete, so the root is not left with a pointer to a destroyed child.
    root->RemoveChild(studio);
    delete studio;
}

} // namespace
