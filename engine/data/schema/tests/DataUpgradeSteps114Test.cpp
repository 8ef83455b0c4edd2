// Version steps 114 to 173, each on a root laid out for the version before it.
#include <gtest/gtest.h>

#include "GameDataBuilder.h"
#include "data/schema/DataUpgrade.h"
#include "data/schema/GameTables.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

using namespace testdata;

namespace {

// Compares classes by name, because the step creates them itself and the tests hold no handles to
// them.
std::string ClassOf(const TTesObjRef& interface) {
    return interface.GetLink(xn::InterfaceInterfaceClass).GetStringWx(xn::InterfaceClassName).ToUtf8();
}

int32_t ClassCount(TTessarline& root) {
    return root.GetGameObject().GetListCount(xn::GameInterfaceClasses);
}

} // namespace

// The count is compared with the one before the step, so the test holds whatever classes a new
// root brings along. The five classes must be added even when there is no character whose
// interfaces would need them.
TEST(UpgradeStep114, CreatesTheFiveClassesWithoutCharacters) {
    TVersionedRoot v(113);
    int32_t before = ClassCount(v.root);
    RunStep(v.root, 114);
    EXPECT_EQ(ClassCount(v.root), before + 5);
}

// An interface owned by a character is replaced by a copy under the game, and the character's list
// then refers to that copy. The class follows the position in the list: the first becomes
// "MainInterface", the second "Inventory", and the third "Miscellaneous". An interface that
// already belongs to the game keeps its identity and just receives a class.
TEST(UpgradeStep114, CharacterInterfacesMoveToTheGameWithClasses) {
    TVersionedRoot v(113);
    TTesObjRef hero = Make(v.root, eCharacters, "hero");
    TTesObjRef shared = Make(v.root, eInterfaces, "shared", v.root.GetGameObject(), xn::GameInterfaces);
    TTesObjRef main = Make(v.root, eInterfaces, "main", hero, xn::CharacterInterfaces);
    TTesObjRef inventory = Make(v.root, eInterfaces, "inventory", hero, xn::CharacterInterfaces);
    // The indexes fix the list order, and with it the class each interface gets.
    main.Get()->SetSortIndex(0);
    inventory.Get()->SetSortIndex(1);
    shared.Get()->SetSortIndex(2);
    hero.Get()->SetLinkFieldEx(xn::CharacterInterfaces, shared.GetRef(), false); // referred to, not owned
    RunStep(v.root, 114);

    TObjectVector moved;
    hero.GetLinkObjects(xn::CharacterInterfaces, 0, moved); // list order
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(Names(moved), (std::vector<std::string>{"main", "inventory", "shared"}));
    EXPECT_EQ(ClassOf(moved[0]), "MainInterface");
    EXPECT_EQ(ClassOf(moved[1]), "Inventory");
    EXPECT_EQ(ClassOf(moved[2]), "Miscellaneous");
    EXPECT_EQ(moved[2].GetRef(), shared.GetRef()); // not a character's child: kept
    EXPECT_EQ(moved[0].GetParent().GetRef(), v.root.GetGameObject().GetRef());
    EXPECT_TRUE(main.IsEmpty()); // the original is gone
}

// Since the owned interface is replaced by a copy, links to it, its buttons and its conditions
// must be redirected to their counterparts in the copy. A link left behind would point at a
// deleted object. The test covers both link fields of action parts, a button's condition and a
// button's group list.
TEST(UpgradeStep114, ReferencesFollowTheCopy) {
    TVersionedRoot v(113);
    TTesObjRef hero = Make(v.root, eCharacters, "hero");
    TTesObjRef interface = Make(v.root, eInterfaces, "main", hero, xn::CharacterInterfaces);
    TTesObjRef first = Make(v.root, eButtons, "first", interface, xn::InterfaceButtons);
    TTesObjRef second = Make(v.root, eButtons, "second", interface, xn::InterfaceButtons);
    // Fixed positions let the old and new buttons be paired: "second" has index 1, so its
    // counterpart is entry 1 of the copy's buttons.
    first.Get()->SetSortIndex(0);
    second.Get()->SetSortIndex(1);
    TTesObjRef condition = Make(v.root, eConditions, "cond", interface, xn::InterfaceConditions);
    TTesObjRef outsider = Make(v.root, eButtons, "outsider");
    // The group mixes a button that is copied with one that is not. Just the first entry may be
    // redirected, and both must keep their places.
    Link(outsider, xn::ButtonGroup, {second, outsider});
    outsider.SetLink(xn::ButtonCondition, condition, false);
    TTesObjRef press = Part(v.root, 45);
    press.SetLink(xn::ActionPartLink, second, false);
    // Command 90 is a special case: its main link follows the copy, but its alternative link is
    // cleared rather than redirected, and its int goes from 4 to 0.
    TTesObjRef show = Part(v.root, 90, 4);
    show.SetLink(xn::ActionPartLink, interface, false);
    show.SetLink(xn::ActionPartAltLink, first, false);
    TTesObjRef check = Part(v.root, 7);
    check.SetLink(xn::ActionPartAltLink, condition, false);
    RunStep(v.root, 114);

    TTesObjRef copy = hero.GetLink(xn::CharacterInterfaces);
    TObjectVector hero_interfaces;
    hero.GetLinkedObjects(xn::CharacterInterfaces, hero_interfaces);
    ASSERT_EQ(hero_interfaces.size(), 1u);
    copy = hero_interfaces[0];
    TObjectVector buttons;
    copy.GetLinkedObjects(xn::InterfaceButtons, buttons);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(press.GetLink(xn::ActionPartLink).GetRef(), buttons[1].GetRef());
    EXPECT_EQ(show.GetLink(xn::ActionPartLink).GetRef(), copy.GetRef());
    EXPECT_TRUE(show.GetLink(xn::ActionPartAltLink).IsEmpty()); // cleared for command 90
    EXPECT_EQ(show.GetInt(xn::ActionPartInt), 0);
    TTesObjRef copiedCondition = copy.GetLink(xn::InterfaceConditions);
    TObjectVector conditions;
    copy.GetLinkedObjects(xn::InterfaceConditions, conditions);
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(check.GetLink(xn::ActionPartAltLink).GetRef(), conditions[0].GetRef());
    EXPECT_EQ(outsider.GetLink(xn::ButtonCondition).GetRef(), conditions[0].GetRef());
    TObjectVector group;
    outsider.GetLinkObjects(xn::ButtonGroup, 0, group);
    EXPECT_EQ(Names(group), (std::vector<std::string>{"second", "outsider"}));
    // The copy has the same name as the original, so the list of names cannot tell them apart.
    // Comparing references shows that the entry really is the new button.
    EXPECT_EQ(group[0].GetRef(), buttons[1].GetRef());
}

// For commands 56 and 112 the int used to select the interface, and the step turns it into a link
// to a class. The remaining parameters then move one place to the left.
TEST(UpgradeStep114, InterfacePartsLinkClasses) {
    struct Case {
        int32_t command, value, alt, alt2;
        bool linked;
        std::string expectedClass;
        std::vector<int32_t> expectedParams;
    };
    // Without a link, int 1 gives "MainInterface", 2 gives "Inventory" and 5 gives
    // "Miscellaneous". Command 112 keeps both remaining values, so {112, 2, 7, 9} becomes {112, 7,
    // 9, 0}, while command 56 drops the 9 and ends as {56, 7, 0, 0}. In the last row the link
    // takes precedence over the int, which alone would have meant "MainInterface".
    const Case cases[] = {
        {56, 1, 7, 9, false, "MainInterface", {56, 7, 0, 0}},
        {112, 2, 7, 9, false, "Inventory", {112, 7, 9, 0}},
        {56, 5, 7, 9, false, "Miscellaneous", {56, 7, 0, 0}},
        {112, 1, 7, 9, true, "Miscellaneous", {112, 7, 9, 0}}, // linked interface without class
    };
    for (const Case& c : cases) {
        TVersionedRoot v(113);
        TTesObjRef part = Part(v.root, c.command, c.value, c.alt, c.alt2);
        if (c.linked) {
            TTesObjRef loose = Make(v.root, eInterfaces, "loose");
            // Removes any class the new interface may have been given, so the step has to fall
            // back to "Miscellaneous".
            loose.UnlinkField(xn::InterfaceInterfaceClass, false);
            part.SetLink(xn::ActionPartLink, loose, false);
        }
        RunStep(v.root, 114);
        // After the step the part's link leads straight to the class, no longer to an interface,
        // so the class name can be read from the link's target.
        EXPECT_EQ(part.GetLink(xn::ActionPartLink).GetStringWx(xn::InterfaceClassName).ToUtf8(),
                  c.expectedClass);
        EXPECT_EQ(Params(part), c.expectedParams);
    }
}

TEST(UpgradeSteps122And123, OneOrBothRun) {
    struct Case {
        int32_t loaded, value, expected;
    };
    // From version 121 both steps apply, and 1 ends as 3. From version 122 only the second
    // applies, and the same 1 ends as 2. Zero and -1 are left alone.
    const Case cases[] = {{121, 1, 3}, {121, 5, 3}, {121, 0, 0}, {122, 1, 2}, {122, -1, -1}};
    for (const Case& c : cases) {
        TVersionedRoot v(c.loaded);
        TTesObjRef part = Part(v.root, 123, c.value);
        // Runs just the steps above the loaded version, in ascending order. Running 122 on a root
        // that is already at 122 would convert the value a second time.
        for (int32_t step : {122, 123})
            if (c.loaded < step) RunStep(v.root, step);
        EXPECT_EQ(part.GetInt(xn::ActionPartInt), c.expected) << c.loaded << " " << c.value;
    }
}

// The old int and alternative int are folded into one int, and the alternative int is cleared in
// every case. With int 0, an alternative of 1 gives 2 and 3 gives 4. With int 1, 2 gives 3, but 7
// gives 0 without a warning. The pairs 0/0 and 2/1 end as -1 with a warning, and int 5 passes
// through unchanged.
TEST(UpgradeStep124, CurrentObjectTests) {
    struct Case {
        int32_t value, alt, expected;
        bool warns;
    };
    const Case cases[] = {{0, 1, 2, false}, {0, 3, 4, false}, {0, 0, -1, true}, {1, 2, 3, false},
                          {1, 7, 0, false}, {2, 1, -1, true}, {2, 0, 1, false}, {5, 2, 5, false}};
    for (const Case& c : cases) {
        TVersionedRoot v(123);
        TTesObjRef scene = Make(v.root, eScenes, "hall");
        // The action hangs under a scene so that the warning can name the place where it is
        // stored, 'hall'.
        TTesObjRef action = Make(v.root, eActions, "act", scene, xn::SceneActions);
        TTesObjRef part = Make(v.root, eActionParts, "p", action, xn::ActionActionParts);
        part.SetInt(xn::ActionPartCommand, 103, kSetAlways);
        part.SetInt(xn::ActionPartInt, c.value, kSetAlways);
        part.SetInt(xn::ActionPartAltInt, c.alt, kSetAlways);
        // The capture has to start before the step runs, or the warning would already have been
        // written.
        LogCapture log;
        RunStep(v.root, 124);
        EXPECT_EQ(part.GetInt(xn::ActionPartInt), c.expected) << c.value << "/" << c.alt;
        EXPECT_EQ(part.GetInt(xn::ActionPartAltInt), 0);
        // The id and the action's name are part of the searched text, so a warning about some
        // other part does not count.
        bool warned =
            log.Text().find("IF_CURRENT_OBJECT action part (id: " + std::to_string(part.GetRef().objectId) +
                            ") of action 'act'") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << c.value << "/" << c.alt;
        if (c.warns) EXPECT_NE(log.Text().find("Action is stored in 'hall'"), std::string::npos);
    }
}

// The conversion must not depend on the log level: with warnings suppressed, 0/9 still becomes -1.
// The level is shared by the whole process, so it is saved first and put back right after the
// step, or later tests would lose their warnings.
TEST(UpgradeStep124, WritesEvenWhenWarningsAreOff) {
    TVersionedRoot v(123);
    TTesObjRef part = Part(v.root, 103, 0, 9);
    int level = GetLogLevel();
    SetLogLevel(0);
    LogCapture log;
    RunStep(v.root, 124);
    SetLogLevel(level);
    EXPECT_EQ(part.GetInt(xn::ActionPartInt), -1);
    EXPECT_EQ(log.Text().find("IF_CURRENT_OBJECT"), std::string::npos);
}

// The list holds b twice with a value object in between. The step drops what is not a point and
// keeps the first of each duplicate, leaving a single b.
TEST(UpgradeStep127, PointRelationsKeepPointsOnce) {
    TVersionedRoot v(126);
    TTesObjRef a = Make(v.root, ePoints, "a"), b = Make(v.root, ePoints, "b");
    Link(a, xn::PointRelations, {b, Make(v.root, eValues, "not a point"), b});
    RunStep(v.root, 127);
    EXPECT_EQ(LinkedNames(a, xn::PointRelations), (std::vector<std::string>{"b"}));
}

// The temporary animation is recognised by its name and deleted. A frame survives only if its
// index lies within the sprite list.
TEST(UpgradeSteps131And135, TemporaryAnimationsAndStrayFrames) {
    TVersionedRoot v(130);
    TTesObjRef temp = Make(v.root, eAnimations, "<TempMirroredAnimation>");
    TTesObjRef animation = Make(v.root, eAnimations, "a");
    // Two sprites make 0 and 1 the valid indexes, so the frames at -1 and 2 go, one on each side
    // of the range, and the frame at 1 stays.
    animation.SetSprites(xn::AnimationSprites, TSpriteList(2), kSetAlways);
    TTesObjRef frames[3];
    int32_t indexes[] = {-1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        frames[i] = Make(v.root, eAnimationFrames, "f", animation, xn::AnimationPropertyFrames);
        frames[i].SetInt(xn::AnimationFrameIndex, indexes[i], kSetAlways);
    }
    RunStep(v.root, 131);
    RunStep(v.root, 135);
    EXPECT_TRUE(temp.IsEmpty());
    EXPECT_TRUE(frames[0].IsEmpty());
    EXPECT_FALSE(frames[1].IsEmpty());
    EXPECT_TRUE(frames[2].IsEmpty());
}

// The result depends on the version the data was loaded with, so the roots go straight to step 160
// from different versions. From 142 the translucency is ignored and visibility is 100. From 150 it
// is 100 minus the translucency, so 30 gives 70 and 101 gives -1. A translucency of -1 stays -1
// and does not become 101. The shadow mode ends as 2 in each case.
TEST(UpgradeStep160, ShadowVisibilityFromTranslucency) {
    struct Case {
        int32_t loaded, translucency, expected;
    };
    const Case cases[] = {{142, 30, 100}, {150, 30, 70}, {150, 0, 100}, {150, 101, -1}, {159, -1, -1}};
    for (const Case& c : cases) {
        TVersionedRoot v(c.loaded);
        TTesObjRef outfit = Make(v.root, eOutfits, "o");
        outfit.SetInt(xn::OutfitModelShadowTranslucency, c.translucency, kSetAlways);
        RunStep(v.root, 160);
        EXPECT_EQ(outfit.GetInt(xn::OutfitModelShadowVisibility), c.expected)
            << c.loaded << " " << c.translucency;
        EXPECT_EQ(outfit.GetInt(xn::OutfitModelShadow), 2);
    }
}

TEST(UpgradeStep165, OldKeyCodesOfGameActions) {
    struct Case {
        int32_t before, after;
    };
    // The codes 282 and 293 are 11 apart, and so are their results, 0x4000003A and 0x40000045, as
    // a constant offset would give. The codes 273 to 276 don't keep their order (275 maps to the
    // lowest result), so they need a mapping of their own. 277 lies just past them and, like 5,
    // must stay as it is.
    const Case cases[] = {{282, 0x4000003A}, {293, 0x40000045}, {273, 0x40000052}, {274, 0x40000051},
                          {275, 0x4000004F}, {276, 0x40000050}, {277, 277},        {5, 5}};
    for (const Case& c : cases) {
        TVersionedRoot v(164);
        TTesObjRef action = Make(v.root, eActions, "key", v.root.GetGameObject(), xn::GameActions);
        action.SetInt(xn::ActionExecutionType, c.before, kSetAlways);
        RunStep(v.root, 165);
        EXPECT_EQ(action.GetInt(xn::ActionExecutionType), c.after) << c.before;
    }
}

// The language objects under a text become records in the text itself, added after the record it
// already has. An entry with neither words nor sound is skipped, while one with just a sound is
// kept. An entry without a language link gets language -1. Three objects thus add two records, for
// three in all.
TEST(UpgradeStep167, TextLanguagesBecomeRecordsAfterExistingOnes) {
    TVersionedRoot v(166);
    TTesObjRef english = Make(v.root, eLanguages, "en");
    TTesObjRef text = MakeText(v.root, "t", "kept");
    auto language = [&](const char* words, const char* sound, bool withLanguage) {
        TTesObjRef l = Make(v.root, eTextLanguages, "l", text, xn::TextAll);
        l.SetStringWx(xn::TextLanguageText, wxString::FromCStr(words), kSetAlways);
        l.SetStringWx(xn::TextLanguageSound, wxString::FromCStr(sound), kSetAlways);
        if (withLanguage) l.SetLink(xn::TextLanguageLanguage, english, false);
    };
    language("Hello", "hello.ogg", true);
    language("", "", true);
    language("", "only.ogg", false);
    RunStep(v.root, 167);
    TRecordList records;
    text.GetRecordList(xn::TextTextLanguages, records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_STREQ(records[0].text.c_str(), "kept");
    EXPECT_STREQ(records[1].text.c_str(), "Hello");
    EXPECT_STREQ(records[1].sound.c_str(), "hello.ogg");
    EXPECT_EQ(records[1].language, english.GetRef().objectId);
    EXPECT_STREQ(records[2].sound.c_str(), "only.ogg");
    EXPECT_EQ(records[2].language, -1);
    // The old objects are all deleted, including the blank one that produced no record.
    EXPECT_EQ(v.root.GetObjectCount(eTextLanguages), 0);
}

// The old setting decides what happens to the linked action. Values 3 and 4 keep it, 1 and 2
// replace it with a new action, and 0 leaves the game with none. The new action has a single part,
// command 45, whose int repeats the setting.
TEST(UpgradeStep171, MouseSettingsKeepOrReplaceTheirActions) {
    struct Case {
        int32_t rightClick;
        bool keepsOld;
        int32_t newPartValue; // -1: no new action
    };
    const Case cases[] = {{3, true, -1}, {4, true, -1}, {1, false, 1}, {2, false, 2}, {0, false, -1}};
    for (const Case& c : cases) {
        TVersionedRoot v(170);
        TTesObjRef game = v.root.GetGameObject();
        game.SetInt(xn::GameRightMouseClick, c.rightClick, kSetAlways);
        TTesObjRef old = Make(v.root, eActions, "old");
        game.SetLink(xn::GameRightClickAction, old, false);
        RunStep(v.root, 171);
        TTesObjRef action = game.GetLink(xn::GameRightClickAction);
        EXPECT_EQ(action.GetRef() == old.GetRef(), c.keepsOld) << c.rightClick;
        if (c.newPartValue < 0) {
            // Without a new action there are two valid outcomes: the old action was kept, or, for
            // setting 0, the link is empty. There are no new parts to look at then, so the loop
            // moves on.
            EXPECT_TRUE(c.keepsOld || action.IsEmpty()) << c.rightClick;
            continue;
        }
        TObjectVector parts;
        action.GetLinkedObjects(xn::ActionActionParts, parts);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(Params(parts[0]), (std::vector<int32_t>{45, c.newPartValue, 0, 0}));
    }
}

// A sprite that has no picture is deleted even though an object owns it. The font sizes are
// floats, hence the comparison with a tolerance.
TEST(UpgradeStep171, FontsAndSpritesWithoutPicture) {
    TVersionedRoot v(170);
    TTesObjRef font = Make(v.root, eFonts, "f");
    TTesObjRef object = Make(v.root, eObjects, "o");
    TTesObjRef sprite = Make(v.root, eSprites, "s", object, xn::ObjectSprite);
    RunStep(v.root, 171);
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontSize), 12.0f);
    EXPECT_FLOAT_EQ(font.GetFloat(xn::FontBorderSize), 2.0f);
    EXPECT_TRUE(sprite.IsEmpty());
}

TEST(UpgradeSteps115To209, DefaultsOfNewSettings) {
    struct Case {
        int32_t step;
        int32_t table; // eGameObject for the game
        int32_t field;
        int32_t expected;
    };
    // The cast in the row for step 206 is required: 0xFF000000 does not fit a positive int32_t,
    // and a narrowing conversion inside braces would not compile.
    const Case cases[] = {
        {115, eCharacters, xn::CharacterTint, -1},
        {118, eGameObject, xn::GamePictureCacheSize, 40},
        {119, eGameObject, xn::GameInterfaceComposedFiles, 0},
        {121, eGameObject, xn::GameGameComposedFiles, 0},
        {137, eGameObject, xn::GameObjectTextOutput, 0},
        {140, eOutfits, xn::OutfitLightColor, 0x99998E},
        {142, eOutfits, xn::OutfitModelOutlineWidth, 20},
        {142, eOutfits, xn::OutfitModelToonNuances, 3},
        {144, eOutfits, xn::OutfitAmbientLightColor, 0x7F7F66},
        {147, eGameObject, xn::GamePreloadPicThreads, 3},
        {147, eGameObject, xn::GamePicBufferSize, 120000},
        {163, eOutfits, xn::OutfitRandomMaxTime, 30000},
        {164, eGameObject, xn::SpeakerSoundPanFactor, 8},
        {173, eGameObject, xn::GameRightClickBehaviour, 0},
        {190, eOutfits, xn::OutfitModelTurnSpeed, 100},
        {206, eFonts, xn::FontShadowColor, static_cast<int32_t>(0xFF000000u)},
        {207, eGameObject, xn::GameDialogTextAlignment, 0},
    };
    for (const Case& c : cases) {
        TVersionedRoot v(c.step - 1);
        // The game object is fetched because the root already has it, while the other tables need
        // a new object.
        TTesObjRef object = c.table == eGameObject ? v.root.GetGameObject() : Make(v.root, c.table, "o");
        // The field first gets 12345, a value no row expects, so a pass proves that the step wrote
        // the default and that it did not come from creating the object.
        object.SetInt(c.field, 12345, kSetAlways);
        RunStep(v.root, c.step);
        EXPECT_EQ(object.GetInt(c.field), c.expected) << "step " << c.step << " field " << c.field;
    }
}

TEST(UpgradeSteps115To209, BooleanAndPointDefaults) {
    TVersionedRoot v(133);
    TTesObjRef character = Make(v.root, eCharacters, "c");
    TTesObjRef outfit = Make(v.root, eOutfits, "o");
    // Set to false beforehand, so the true found at the end has to come from a step.
    outfit.SetBool(xn::OutfitSlideWalkAnimation, false, kSetAlways);
    // One root is carried through the three steps, so they must run in ascending order.
    for (int32_t step : {134, 149, 168})
        RunStep(v.root, step);
    EXPECT_TRUE(v.root.GetGameObject().GetBool(xn::GameVideosEncrypted));
    EXPECT_EQ(character.GetPoint(xn::CharacterActionDestPosition), wxPoint(-1, -1));
    EXPECT_TRUE(outfit.GetBool(xn::OutfitSlideWalkAnimation));
}

// The two old texture counts become their sum; two near the int's end
// give its end, not a sum that overflows (the renderer bounds the count).
TEST(UpgradeStep154, PreallocatedTexturesBecomeTheSumOfTheOldCounts) {
    struct Case {
        int32_t three, four, expected;
    };
    // The last two rows cover both ends of the range. Signed overflow is undefined in C++, so the
    // sum has to be formed in a wider type or checked before adding. INT32_MIN plus -5 must stay
    // at INT32_MIN and not wrap round to a large positive count.
    const Case cases[] = {
        {2, 3, 5},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, -5, INT32_MIN},
    };
    for (const Case& c : cases) {
        TVersionedRoot v(153);
        TTesObjRef game = v.root.GetGameObject();
        game.SetInt(xn::GamePreallocatedTextures3Bpt, c.three, kSetAlways);
        game.SetInt(xn::GamePreallocatedTextures4Bpt, c.four, kSetAlways);
        RunStep(v.root, 154);
        EXPECT_EQ(game.GetInt(xn::GamePreallocatedTextures), c.expected) << c.three << " + " << c.four;
    }
}

// Only the pair of command 66 and alternative int 2 is changed. The same 2 under command 65 and
// the 1 under command 66 stay, so the step has to test both fields.
TEST(UpgradeStep159, FadeModeTwoBecomesThree) {
    TVersionedRoot v(158);
    TTesObjRef two = Part(v.root, 66, 0, 2), one = Part(v.root, 66, 0, 1), other = Part(v.root, 65, 0, 2);
    RunStep(v.root, 159);
    EXPECT_EQ(two.GetInt(xn::ActionPartAltInt), 3);
    EXPECT_EQ(one.GetInt(xn::ActionPartAltInt), 1);
    EXPECT_EQ(other.GetInt(xn::ActionPartAltInt), 2);
}

// Goes through UpgradeGameData itself instead of a single step. The data is at version 209 in both
// runs, so the editor flag alone makes the difference: the player's run raises the pause from 5 to
// 15, while the editor's run leaves the stored 5 untouched.
TEST(UpgradeOrder, EditorSkipsThePlayersRepairs) {
    for (bool editor : {true, false}) {
        TVersionedRoot v(209);
        TTesObjRef fast = Make(v.root, eAnimations, "fast");
        fast.SetInt(xn::AnimationPause, 5, kSetAlways);
        v.root.GetGameObject().SetLink(xn::GameFirstCharacter, Make(v.root, eCharacters, "hero"), false);
        EXPECT_TRUE(UpgradeGameData(&v.root, 209, editor));
        EXPECT_EQ(fast.GetInt(xn::AnimationPause), editor ? 5 : 15) << editor;
    }
}

TEST(UpgradeStep129, OutfitAnimationsOrderedByDirection) {
    TVersionedRoot v(128);
    TTesObjRef outfit = Make(v.root, eOutfits, "o");
    // Clears the walk animations the outfit may have been created with, so that just the three
    // made below are in the list.
    outfit.SetLinks(xn::OutfitWalkAnimations, TObjectVector{}, false);
    // Made out of order on purpose, so that 0, 90, 180 can only result from sorting.
    for (int32_t direction : {180, 0, 90}) {
        TTesObjRef walk = Make(v.root, eAnimations, "w", outfit, xn::OutfitWalkAnimations);
        walk.SetInt(xn::AnimationDirection, direction, kSetAlways);
    }
    RunStep(v.root, 129);
    TObjectVector walks;
    // The list is read as it stands and must not be sorted here, because its order is what the
    // step is meant to produce.
    outfit.GetLinkedObjects(xn::OutfitWalkAnimations, walks);
    std::vector<int32_t> directions;
    for (const TTesObjRef& walk : walks)
        directions.push_back(walk.GetInt(xn::AnimationDirection));
    EXPECT_EQ(directions, (std::vector<int32_t>{0, 90, 180}));
}
