// Version steps 100 to 113, each on a root laid out for the version before it.
#include <gtest/gtest.h>

#include "GameDataBuilder.h"
#include "data/schema/DataUpgrade.h"
#include "data/schema/GameTables.h"
#include "data/schema/TextLookup.h"

using namespace testdata;

// The values move down a chain: the 3 in ButtonType ends up in ButtonCommandType, and the 7 in
// ButtonAction ends up in ButtonType. The order of the two copies matters, because writing
// ButtonType before its old value has been saved would leave 7 in both fields.
TEST(UpgradeStep100, ButtonFieldsMoveInOrder) {
    TVersionedRoot v(99);
    TTesObjRef button = Make(v.root, eButtons, "b");
    button.SetInt(xn::ButtonType, 3, kSetAlways);
    button.SetInt(xn::ButtonAction, 7, kSetAlways);
    button.SetBool(xn::ButtonUseOnOwnCharacter, true, kSetAlways);
    RunStep(v.root, 100);
    EXPECT_EQ(button.GetInt(xn::ButtonCommandType), 3);
    EXPECT_EQ(button.GetInt(xn::ButtonType), 7);
    EXPECT_TRUE(button.GetBool(xn::ButtonUseOnCurrentCharacter));
}

// Visibility, destination visibility and brightness come out as 100 without the test having set
// them. The dialog part's flag changes sense as it changes field: a condition value of true
// becomes a negate of false, so copying it unchanged would reverse the condition.
TEST(UpgradeStep100, VisibilityBrightnessAndDialogNegation) {
    TVersionedRoot v(99);
    TTesObjRef character = Make(v.root, eCharacters, "c");
    TTesObjRef scene = Make(v.root, eScenes, "s");
    TTesObjRef part = Make(v.root, eDialogParts, "p");
    part.SetBool(xn::DialogPartConditionValue, true, kSetAlways);
    RunStep(v.root, 100);
    EXPECT_EQ(character.GetInt(xn::CharacterVisibility), 100);
    EXPECT_EQ(character.GetInt(xn::CharacterDestVisibility), 100);
    EXPECT_EQ(scene.GetInt(xn::SceneBrightness), 100);
    EXPECT_FALSE(part.GetBool(xn::DialogPartConditionNegate));
}

// What happens to the links depends on the part's command. Command 50 exchanges the two links,
// while command 80 moves the alternative link into the main one, so "a" is dropped and the
// alternative link ends up empty. Command 11 is simply renumbered to 59.
TEST(UpgradeStep100, PartLinksSwapOrMove) {
    TVersionedRoot v(99);
    TTesObjRef a = Make(v.root, eValues, "a"), b = Make(v.root, eValues, "b");
    TTesObjRef renamed = Part(v.root, 11);
    TTesObjRef swapped = Part(v.root, 50);
    TTesObjRef moved = Part(v.root, 80);
    // Both parts start with the same pair of links, so the difference in their results can only
    // come from their commands.
    for (TTesObjRef part : {swapped, moved}) {
        part.SetLink(xn::ActionPartLink, a, false);
        part.SetLink(xn::ActionPartAltLink, b, false);
    }
    RunStep(v.root, 100);
    EXPECT_EQ(renamed.GetInt(xn::ActionPartCommand), 59);
    EXPECT_EQ(std::string(swapped.GetLink(xn::ActionPartLink).GetName().c_str()), "b");
    EXPECT_EQ(std::string(swapped.GetLink(xn::ActionPartAltLink).GetName().c_str()), "a");
    EXPECT_EQ(std::string(moved.GetLink(xn::ActionPartLink).GetName().c_str()), "b");
    EXPECT_TRUE(moved.GetLink(xn::ActionPartAltLink).IsEmpty());
}

// Here the link target is also the part's child, held through the very field that is being
// emptied. The step has to rehang it under ActionPartAltLink: the same object must survive, and
// its parent field must name the new field. Clearing the old link first in a way that deletes
// owned children would lose the text.
TEST(UpgradeStep100, SwappedOwnedTargetStaysAlive) {
    TVersionedRoot v(99);
    TTesObjRef part = Part(v.root, 31);
    TTesObjRef owned = Make(v.root, eTexts, "owned", part, xn::ActionPartLink);
    RunStep(v.root, 100);
    EXPECT_FALSE(owned.IsEmpty());
    EXPECT_EQ(part.GetLink(xn::ActionPartAltLink).GetRef(), owned.GetRef());
    EXPECT_EQ(owned.GetParentField(), xn::ActionPartAltLink);
}

// The width comes from the letter rectangle at the position of "a" in the alphabet. If the
// alphabet has no "a", the first rectangle is used, and if the chosen rectangle does not exist,
// the result is 10.
TEST(UpgradeStep100, FontSpaceWidthFromLetterA) {
    struct Case {
        const char* alphabet;
        TRectList letters;
        int32_t expected;
    };
    // In the first row "a" is at index 1, so the second rectangle gives 6. "xyz" has no "a" and
    // falls back to the first rectangle, 4, as does the empty alphabet with 5. In the fourth row
    // "a" is again at index 1 but there is just one rectangle, which gives 10 and not the 4 of the
    // first letter.
    const Case cases[] = {{"xa", {TRect(0, 0, 4, 9), TRect(0, 0, 6, 9)}, 6},
                          {"xyz", {TRect(0, 0, 4, 9), TRect(0, 0, 6, 9)}, 4},
                          {"", {TRect(0, 0, 5, 9)}, 5},
                          {"xa", {TRect(0, 0, 4, 9)}, 10},
                          {"a", {}, 10}};
    for (const Case& c : cases) {
        TVersionedRoot v(99);
        TTesObjRef font = Make(v.root, eFonts, "f");
        font.SetStringWx(xn::FontAlphabet, wxString::FromCStr(c.alphabet), kSetAlways);
        font.SetRects(xn::FontLetters, c.letters, kSetAlways);
        RunStep(v.root, 100);
        EXPECT_EQ(font.GetInt(xn::FontSpaceWidth), c.expected) << c.alphabet;
    }
}

// Each "<br>" is rewritten as "<br/>", including one at the very end, and trailing spaces and
// newlines are cut off. The cut stops before the first character, so a text of three blanks keeps
// one blank, while an empty text stays empty.
TEST(UpgradeStep100, LineBreaksAndTrailingBlanksOfTexts) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"a<br>b<br>", "a<br/>b<br/>"}, {"hi \n \n", "hi"}, {"x", "x"}, {"   ", " "}, {"", ""}};
    for (const Case& c : cases) {
        TVersionedRoot v(99);
        TTesObjRef language = Make(v.root, eTextLanguages, "l");
        language.SetStringWx(xn::TextLanguageText, wxString::FromCStr(c.before), kSetAlways);
        RunStep(v.root, 100);
        EXPECT_EQ(language.GetStringWx(xn::TextLanguageText).ToUtf8(), c.after) << '"' << c.before << '"';
    }
}

// Old values must be overwritten here, not just filled in where they are unset: the composed files
// go from 4 to 0 and the animation's loops from 5 to 0. The cursor's hotspot (3, 4) is copied to
// the center of the animation it owns.
TEST(UpgradeStep100, GameSettingsAndCursorAnimations) {
    TVersionedRoot v(99);
    TTesObjRef game = v.root.GetGameObject();
    game.SetStringWx(xn::GameAbout, L"by<br>me", kSetAlways);
    game.SetInt(xn::GameSceneComposedFiles, 4, kSetAlways);
    TTesObjRef cursor = Make(v.root, eCursors, "c");
    cursor.SetPoint(xn::CursorHotspot, wxPoint(3, 4), kSetAlways);
    TTesObjRef animation = Make(v.root, eAnimations, "a", cursor, xn::CursorActiveAnimation);
    animation.SetInt(xn::AnimationNumberOfLoops, 5, kSetAlways);
    RunStep(v.root, 100);
    EXPECT_EQ(game.GetStringWx(xn::GameAbout).ToUtf8(), "by<br/>me");
    EXPECT_EQ(game.GetInt(xn::GameSceneComposedFiles), 0);
    EXPECT_EQ(game.GetInt(xn::GameDisableInteractionDuringAnim), 1);
    EXPECT_EQ(animation.GetPoint(xn::AnimationCenter), wxPoint(3, 4));
    EXPECT_EQ(animation.GetInt(xn::AnimationNumberOfLoops), 0);
}

// Each row builds a fresh root one version below its threshold and runs that single step on one
// part, so renumberings from different steps never chain within a row.
TEST(UpgradeSteps101To109, CommandRenumbering) {
    struct Case {
        int32_t threshold;
        std::vector<int32_t> before, after; // command, int, alt, alt2
    };
    // The inputs 5, 7 and 9 differ so that each parameter can be followed. In step 106, command
    // 108 moves 5 to alt and 7 to alt2 and drops the 9, giving {143, 0, 5, 7}. Command 21 becomes
    // {19, 1, 0, 0}, while a part that is already 19 is shifted to {19, 0, 5, 7}. A part must
    // therefore be converted once per step: passing the converted 21 through the rule for 19 would
    // damage it.
    const Case cases[] = {
        {101, {1, 9, 9, 9}, {139, 1, 9, 9}},   {101, {4, 9, 9, 9}, {140, 0, 9, 9}},
        {102, {97, 5, 0, 0}, {31, 0, 0, 0}},   {102, {96, 5, 1, 2}, {47, 5, 1, 0}},
        {105, {119, 0, 0, 0}, {31, 1, 0, 0}},  {105, {118, 4, 0, 0}, {19, 4, 1, 0}},
        {105, {42, 7, 0, 0}, {141, 0, 0, 0}},  {105, {104, 3, 4, 5}, {30, 3, 4, 5}},
        {106, {108, 5, 7, 9}, {143, 0, 5, 7}}, {106, {67, 5, 7, 9}, {144, 0, 7, 9}},
        {106, {65, 5, 7, 9}, {145, 0, 5, 7}},  {106, {36, 5, 7, 9}, {146, 0, 5, 9}},
        {106, {76, 5, 7, 9}, {147, 2, 5, 7}},  {106, {21, 5, 7, 9}, {19, 1, 0, 0}},
        {106, {19, 5, 7, 9}, {19, 0, 5, 7}},   {106, {101, 5, 7, 9}, {23, 1, 7, 9}},
        {106, {102, 5, 7, 9}, {71, 5, 7, 1}},  {106, {141, 0, 7, 9}, {141, 1, 7, 9}},
        {106, {142, 3, 7, 9}, {142, 0, 7, 9}}, {106, {63, 5, 7, 9}, {151, 1, 7, 9}},
        {107, {56, 0, 7, 9}, {56, 7, 1, 9}},   {107, {56, 4, 7, 9}, {56, 7, 4, 9}},
        {107, {112, 5, 7, 9}, {112, 9, 5, 7}}, {109, {59, 5, 7, 9}, {59, 7, 5, 9}},
        {109, {139, 0, 7, 9}, {139, 1, 7, 9}}, {109, {140, 2, 7, 9}, {140, 0, 7, 9}},
    };
    for (const Case& c : cases) {
        TVersionedRoot v(c.threshold - 1);
        TTesObjRef part = Part(v.root, c.before[0], c.before[1], c.before[2], c.before[3]);
        RunStep(v.root, c.threshold);
        // All four numbers are compared, so a parameter that should have been cleared or left
        // alone is caught as well as a wrong command.
        EXPECT_EQ(Params(part), c.after) << "step " << c.threshold << " command " << c.before[0];
    }
}

TEST(UpgradeStep101, LeftMouseHolding) {
    TVersionedRoot v(100);
    v.root.GetGameObject().SetInt(xn::GameLeftMouseHolding, 3, kSetAlways);
    RunStep(v.root, 101);
    EXPECT_EQ(v.root.GetGameObject().GetInt(xn::GameLeftMouseHolding), 4);
}

// The action's owner decides the result, not its number alone. Type 6 becomes 17 and type 3
// becomes 20 on an object flagged as an item, but the same 6 stays 6 on the door, which never gets
// the flag.
TEST(UpgradeStep103, ItemActionsGetItemExecutionTypes) {
    TVersionedRoot v(102);
    TTesObjRef item = Make(v.root, eObjects, "key"), object = Make(v.root, eObjects, "door");
    item.SetBool(xn::ObjectIsItem, true, kSetAlways);
    TTesObjRef use = Make(v.root, eActions, "use", item, xn::ObjectActions);
    TTesObjRef look = Make(v.root, eActions, "look", item, xn::ObjectActions);
    TTesObjRef other = Make(v.root, eActions, "o", object, xn::ObjectActions);
    use.SetInt(xn::ActionExecutionType, 6, kSetAlways);
    look.SetInt(xn::ActionExecutionType, 3, kSetAlways);
    other.SetInt(xn::ActionExecutionType, 6, kSetAlways);
    RunStep(v.root, 103);
    EXPECT_EQ(use.GetInt(xn::ActionExecutionType), 17);
    EXPECT_EQ(look.GetInt(xn::ActionExecutionType), 20);
    EXPECT_EQ(other.GetInt(xn::ActionExecutionType), 6);
}

// The action is moved, not copied: the handle taken before the step still refers to it afterwards,
// now through DialogPartLinkedAction. It had an empty name and takes the part's name, "ask", along
// with execution type 5. The old field must end up empty, or the part would reach the action by
// two routes.
TEST(UpgradeStep104, DialogPartActionBecomesLinkedAction) {
    TVersionedRoot v(103);
    TTesObjRef part = Make(v.root, eDialogParts, "ask");
    TTesObjRef action = Make(v.root, eActions, "", part, xn::DialogPartAction);
    RunStep(v.root, 104);
    EXPECT_FALSE(action.IsEmpty());
    EXPECT_EQ(std::string(action.GetName().c_str()), "ask");
    EXPECT_EQ(action.GetInt(xn::ActionExecutionType), 5);
    EXPECT_EQ(part.GetLink(xn::DialogPartLinkedAction).GetRef(), action.GetRef());
    EXPECT_TRUE(part.GetLink(xn::DialogPartAction).IsEmpty());
}

// The first character's first interface (by ordering number) lends the game
// its action-text font; a character's other interfaces do not.
TEST(UpgradeStep107, ActionTextFontFromTheFirstCharactersFirstInterface) {
    TVersionedRoot v(106);
    TTesObjRef game = v.root.GetGameObject();
    TTesObjRef hero = Make(v.root, eCharacters, "hero");
    game.SetLink(xn::GameFirstCharacter, hero, false);
    TTesObjRef later = Make(v.root, eInterfaces, "later", hero, xn::CharacterInterfaces);
    TTesObjRef first = Make(v.root, eInterfaces, "first", hero, xn::CharacterInterfaces);
    // The sort indexes run against the order of creation. "later" was made first but gets index 1,
    // so picking the first interface by creation would yield "small" instead of "big".
    later.Get()->SetSortIndex(1);
    first.Get()->SetSortIndex(0);
    later.SetLink(xn::InterfaceActionTextFont, Make(v.root, eFonts, "small"), false);
    first.SetLink(xn::InterfaceActionTextFont, Make(v.root, eFonts, "big"), false);
    RunStep(v.root, 107);
    EXPECT_STREQ(game.GetLink(xn::GameActionTextFont).GetName().c_str(), "big");
}

// No first character is set, so the interface of some other character must not lend its font, and
// the font the game already links to is kept.
TEST(UpgradeStep107, WithoutFirstCharacterTheFontStays) {
    TVersionedRoot v(106);
    TTesObjRef game = v.root.GetGameObject();
    TTesObjRef kept = Make(v.root, eFonts, "kept");
    game.SetLink(xn::GameActionTextFont, kept, false);
    TTesObjRef other = Make(v.root, eCharacters, "other");
    Make(v.root, eInterfaces, "i", other, xn::CharacterInterfaces)
        .SetLink(xn::InterfaceActionTextFont, Make(v.root, eFonts, "f"), false);
    RunStep(v.root, 107);
    EXPECT_EQ(game.GetLink(xn::GameActionTextFont).GetRef(), kept.GetRef());
}

TEST(UpgradeStep107, CursorAnimationsUseIndividualPauses) {
    TVersionedRoot v(106);
    TTesObjRef cursor = Make(v.root, eCursors, "c");
    // The active animation is read from the new cursor instead of being made here, so the test
    // relies on a cursor from Make already having one.
    TTesObjRef active = cursor.GetLink(xn::CursorActiveAnimation);
    cursor.UnlinkField(xn::CursorInactiveAnimation, false); // an unset link is skipped
    // This animation belongs to no cursor. It shows that the step reaches animations through the
    // cursors' links and does not set the flag on the whole table.
    TTesObjRef loose = Make(v.root, eAnimations, "not a cursor's");
    RunStep(v.root, 107);
    EXPECT_TRUE(active.GetBool(xn::AnimationUseIndividualPause));
    EXPECT_FALSE(loose.GetBool(xn::AnimationUseIndividualPause));
}

// The second part of the dialog is named after its position, "2. ", with nothing after the number
// because the part has no text. The dialog nested under it takes the same label, so a part has to
// be named before the dialogs below it. The names "y" and "n" are replaced.
TEST(UpgradeStep108, DialogPartsAndNestedDialogsTakeLabels) {
    TVersionedRoot v(107);
    TTesObjRef dialog = Make(v.root, eDialogs, "d", Make(v.root, eCharacters, "c"), xn::CharacterDialogs);
    Make(v.root, eDialogParts, "x", dialog, xn::DialogDialogParts);
    TTesObjRef second = Make(v.root, eDialogParts, "y", dialog, xn::DialogDialogParts);
    TTesObjRef nested = Make(v.root, eDialogs, "n", second, xn::DialogPartNextDialog);
    RunStep(v.root, 108);
    EXPECT_EQ(std::string(second.GetName().c_str()), "2. ");
    EXPECT_EQ(std::string(nested.GetName().c_str()), "2. ");
}

TEST(UpgradeStep110, WaitTimesGetUnits) {
    struct Case {
        int32_t ms, value, unit;
    };
    // The wait goes to the largest unit that divides it without a remainder: 0 for milliseconds, 1
    // for seconds, 2 for minutes. 90000 is one and a half minutes, so it becomes 90 seconds,
    // 120000 becomes 2 minutes, and 1500 stays as it is. Zero divides evenly by everything and
    // gets unit 2, and a negative wait keeps its sign.
    const Case cases[] = {{90000, 90, 1}, {120000, 2, 2}, {1500, 1500, 0}, {0, 0, 2}, {-3000, -3, 1}};
    for (const Case& c : cases) {
        TVersionedRoot v(109);
        // The alternative int starts at 9, which is no valid unit here, so the step has to write
        // it even when the unit is 0.
        TTesObjRef part = Part(v.root, 30, c.ms, 9);
        RunStep(v.root, 110);
        EXPECT_EQ(part.GetInt(xn::ActionPartInt), c.value) << c.ms;
        EXPECT_EQ(part.GetInt(xn::ActionPartAltInt), c.unit) << c.ms;
    }
    TVersionedRoot v(109);
    TTesObjRef linked = Part(v.root, 30, 60000, 9);
    // With a linked value the number is not converted: 60000 stays 60000 instead of becoming 1
    // with unit 2. The old 9 in the unit field is still reset to 0.
    linked.SetLink(xn::ActionPartLink, Make(v.root, eValues, "wait"), false);
    RunStep(v.root, 110);
    EXPECT_EQ(Params(linked), (std::vector<int32_t>{30, 60000, 0, 0}));
}

namespace {

TSprite Standing(const char* path) {
    TSprite sprite;
    sprite.path = TUtf8String::FromCStr(path);
    return sprite;
}

// Keeps the order in which the objects are linked and keeps duplicates, so a second animation for
// the same direction shows up as an extra entry. Callers that don't care about order must sort the
// result.
std::vector<int32_t> Directions(const TTesObjRef& outfit, int32_t field) {
    std::vector<int32_t> out;
    TObjectVector animations;
    outfit.GetLinkedObjects(field, animations);
    for (const TTesObjRef& a : animations)
        out.push_back(a.GetInt(xn::AnimationDirection));
    return out;
}

} // namespace

// A walk animation yields a standing animation for its direction if it has a standing picture and
// that direction has none yet. A walk animation that mirrors another gets one through its mirror.
// Directions 0 and 45 take the plain route, 90 has no picture, 180 is already present, and 270
// depends on its mirror.
TEST(UpgradeStep111, StandingAnimationsFromWalkAnimations) {
    TVersionedRoot v(110);
    TTesObjRef outfit = Make(v.root, eOutfits, "o");
    // Start from an outfit without the animations its defaults make.
    outfit.SetLinks(xn::OutfitWalkAnimations, TObjectVector{}, false);
    outfit.SetLinks(xn::OutfitStandingAnimations, TObjectVector{}, false);
    auto walk = [&](int32_t direction, const char* standing) {
        TTesObjRef w = Make(v.root, eAnimations, "walk", outfit, xn::OutfitWalkAnimations);
        w.SetInt(xn::AnimationDirection, direction, kSetAlways);
        w.SetSprite(xn::AnimationStandingSprite, Standing(standing), kSetAlways);
        // The walk gets one sprite so that it does not count as empty, since the step deletes an
        // empty walk that has no mirror.
        w.SetSprites(xn::AnimationSprites, TSpriteList{Standing("w.png")}, kSetAlways);
        return w;
    };
    walk(0, "s0.png");
    walk(90, ""); // no picture: no standing animation
    walk(180, "s180.png");
    // A standing animation for 180 exists before the step, so the picture of the 180 walk must not
    // add another. If it did, 180 would appear twice in the result.
    TTesObjRef existing = Make(v.root, eAnimations, "stand", outfit, xn::OutfitStandingAnimations);
    existing.SetInt(xn::AnimationDirection, 180, kSetAlways);
    TTesObjRef mirrored = walk(270, "");
    // With no sprites and no standing picture, only the mirror link keeps this walk alive and
    // gives direction 270 a standing animation.
    mirrored.SetSprites(xn::AnimationSprites, TSpriteList{}, kSetAlways);
    mirrored.SetLink(xn::AnimationMirror, walk(45, "s45.png"), false);
    RunStep(v.root, 111);
    std::vector<int32_t> standing = Directions(outfit, xn::OutfitStandingAnimations);
    std::sort(standing.begin(), standing.end());
    EXPECT_EQ(standing, (std::vector<int32_t>{0, 45, 180, 270})); // 270 mirrors 45's standing
}

// The counterpart of the mirrored walk in the test before: the sprite list is just as empty, but
// no mirror link is set, so the step deletes the animation. The deletion shows in the handle,
// which reads as empty once its object is gone.
TEST(UpgradeStep111, EmptyWalkAnimationsWithoutMirrorAreDeleted) {
    TVersionedRoot v(110);
    TTesObjRef outfit = Make(v.root, eOutfits, "o");
    TTesObjRef empty = Make(v.root, eAnimations, "empty", outfit, xn::OutfitWalkAnimations);
    empty.SetSprites(xn::AnimationSprites, TSpriteList{}, kSetAlways);
    RunStep(v.root, 111);
    EXPECT_TRUE(empty.IsEmpty());
}

// The position of the last sprite, (12, -4), turns into an action part with command 152 on the
// last frame. That part must come before the one already in the action, so the first entry is
// checked and the total has to be 2.
TEST(UpgradeStep111, MovingAnimationGetsFrameActionFirst) {
    TVersionedRoot v(110);
    TTesObjRef scene = Make(v.root, eScenes, "s");
    TTesObjRef object = Make(v.root, eObjects, "bird", scene, xn::SceneObjects);
    TTesObjRef animation = Make(v.root, eAnimations, "fly", object, xn::ObjectAnimations);
    TSprite first = Standing("a.png"), last = Standing("b.png");
    last.position = wxPoint(12, -4);
    animation.SetSprites(xn::AnimationSprites, TSpriteList{first, last}, kSetAlways);
    animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetAlways);
    TTesObjRef frame = Make(v.root, eAnimationFrames, "f", animation, xn::AnimationPropertyFrames);
    // Index 1 is the last of the two sprites. The step has to reuse the frame already there, and
    // so the frame count stays at 1 afterwards.
    frame.SetInt(xn::AnimationFrameIndex, 1, kSetAlways);
    TTesObjRef action = Make(v.root, eActions, "a", frame, xn::AnimationFrameAction);
    Make(v.root, eActionParts, "existing", action, xn::ActionActionParts);
    RunStep(v.root, 111);
    TObjectVector parts;
    action.GetLinkedObjects(xn::ActionActionParts, parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(Params(parts[0]), (std::vector<int32_t>{152, 12, -4, 1}));
    EXPECT_EQ(animation.GetListCount(xn::AnimationPropertyFrames), 1);
}

// Random order wins over opposite direction: the animation with both flags gets replay 2, and the
// one with just the opposite flag gets 1. The center is reset to (0, 0) except on an animation
// owned by a cursor, which keeps its (5, 5).
TEST(UpgradeSteps112And113, ReplayModeAndCenters) {
    TVersionedRoot v(111);
    TTesObjRef random = Make(v.root, eAnimations, "r"), opposite = Make(v.root, eAnimations, "o");
    random.SetBool(xn::AnimationRandomOrder, true, kSetAlways);
    random.SetBool(xn::AnimationOppositeDirection, true, kSetAlways);
    opposite.SetBool(xn::AnimationOppositeDirection, true, kSetAlways);
    TTesObjRef cursor = Make(v.root, eCursors, "c");
    TTesObjRef cursorAnimation = Make(v.root, eAnimations, "ca", cursor, xn::CursorActiveAnimation);
    cursorAnimation.SetPoint(xn::AnimationCenter, wxPoint(5, 5), kSetAlways);
    random.SetPoint(xn::AnimationCenter, wxPoint(5, 5), kSetAlways);
    RunStep(v.root, 112);
    RunStep(v.root, 113);
    EXPECT_EQ(random.GetInt(xn::AnimationReplay), 2);
    EXPECT_EQ(opposite.GetInt(xn::AnimationReplay), 1);
    EXPECT_EQ(random.GetPoint(xn::AnimationCenter), wxPoint(0, 0));
    EXPECT_EQ(cursorAnimation.GetPoint(xn::AnimationCenter), wxPoint(5, 5));
}
