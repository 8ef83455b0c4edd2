// The repairs of every load and of the player, version steps 180 to 209,
// the whole upgrade's order and the savegame steps.
#include <gtest/gtest.h>

#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"

#include <cstdlib>

#include "GameDataBuilder.h"
#include "data/schema/AudioBusDefaults.h"
#include "data/schema/DataUpgrade.h"
#include "data/schema/GameTables.h"
#include "data/schema/SingleQuotedJson.h"
#include "platform/tests/LogCapture.h"

using namespace testdata;

namespace {

// Names of the root's audio busses in the order the root gives them. A caller that compares the
// whole list sorts it first; one that only looks for names does not need to.
std::vector<std::string> BusNames(TTessarline& root) {
    TObjectVector busses;
    root.GetObjects(eAudioBusses, busses, true);
    return Names(busses);
}

} // namespace

// Step 180 turns the count and file name of each composed kind into one build rule. Count 0 gives
// no rule, 1 gives the bare name, and 2 or more gives the name with a numbered pattern: Scenes
// with count 3 becomes Scenes.ks<3i>. The 3 in the pattern is not the count, as two characters
// also give Chars.kc<3i>. The game rule closes the list even when all counts are 0, and the movie
// rule is the one that ends in copy.
TEST(UpgradeStep180, BuildRulesFromComposedFileSettings) {
    struct Case {
        int32_t movies, scenes, characters, interfaces, objects;
        std::vector<std::string> rules;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, {"\\eGame;<Main.tes>"}},
        {0, 1, 0, 0, 0, {"\\eScenes;Scenes", "\\eGame;<Main.tes>"}},
        {0, 3, 0, 0, 0, {"\\eScenes;Scenes.ks<3i>", "\\eGame;<Main.tes>"}},
        {1,
         0,
         2,
         2,
         2,
         {"\\eActionParts(VActionPartCommand=66);Movies;copy", "\\eCharacters;Chars.kc<3i>",
          "\\eInterfaces;Ifaces.kc<3i>", "\\eObjects;Items.ki<3i>", "\\eGame;<Main.tes>"}},
        {2,
         0,
         1,
         1,
         1,
         {"\\eActionParts(VActionPartCommand=66);Movies.kv<3c>;copy", "\\eCharacters;Chars",
          "\\eInterfaces;Ifaces", "\\eObjects;Items", "\\eGame;<Main.tes>"}},
    };
    for (const Case& c : cases) {
        // The root is laid out for the version just below the step, so the fields the step reads
        // can still be set.
        TVersionedRoot v(179);
        TTesObjRef game = v.root.GetGameObject();
        const std::pair<int32_t, int32_t> counts[] = {{xn::GameMovieComposedFiles, c.movies},
                                                      {xn::GameSceneComposedFiles, c.scenes},
                                                      {xn::GameCharacterComposedFiles, c.characters},
                                                      {xn::GameInterfaceComposedFiles, c.interfaces},
                                                      {xn::GameGameComposedFiles, c.objects}};
        for (const auto& [field, count] : counts)
            game.SetInt(field, count, kSetAlways);
        // All five names are set in every case, so a rule that is absent can only be due to its
        // count of 0, not to an empty name.
        game.SetStringWx(xn::GameMovieComposedFile, L"Movies", kSetAlways);
        game.SetStringWx(xn::GameSceneComposedFile, L"Scenes", kSetAlways);
        game.SetStringWx(xn::GameCharacterComposedFile, L"Chars", kSetAlways);
        game.SetStringWx(xn::GameInterfaceComposedFile, L"Ifaces", kSetAlways);
        game.SetStringWx(xn::GameGameComposedFile, L"Items", kSetAlways);
        RunStep(v.root, 180);
        EXPECT_EQ(Strings(game, xn::GameBuildRules), c.rules);
    }
}

// Step 185 turns each walk step into value * pause / 1000. With the shared pause of 100, 500
// becomes 50 and 1000 becomes 100. Both lists go in with three entries and come out with two; the
// leading 0 of the first one is gone.
TEST(UpgradeStep185, WalkStepsScaledByPauses) {
    TVersionedRoot v(184);
    TTesObjRef outfit = Make(v.root, eOutfits, "o");
    outfit.SetBool(xn::OutfitSlideWalkAnimation, false, kSetAlways);
    TTesObjRef walk = Make(v.root, eAnimations, "w", outfit, xn::OutfitWalkAnimations);
    walk.SetSprites(xn::AnimationSprites, TSpriteList(3), kSetAlways);
    walk.SetInt(xn::AnimationPause, 100, kSetAlways);
    walk.SetBool(xn::AnimationUseIndividualPause, false, kSetAlways);
    walk.SetFloats(xn::AnimationWalkSteps, TFloatList{0, 500, 1000}, kSetAlways);
    // Here each sprite has its own pause, and the steps are paired with them in order: 500 * 40 /
    // 1000 = 20 and 500 * 80 / 1000 = 40. Equal steps make the pauses the only cause of the
    // difference.
    TTesObjRef individual = Make(v.root, eAnimations, "i", outfit, xn::OutfitWalkAnimations);
    TSpriteList sprites(2);
    sprites[0].pause = 40;
    sprites[1].pause = 80;
    individual.SetSprites(xn::AnimationSprites, sprites, kSetAlways);
    individual.SetBool(xn::AnimationUseIndividualPause, true, kSetAlways);
    individual.SetFloats(xn::AnimationWalkSteps, TFloatList{500, 500, 500}, kSetAlways);
    RunStep(v.root, 185);
    TFloatList steps;
    walk.GetFloats(xn::AnimationWalkSteps, steps);
    EXPECT_EQ(steps, (TFloatList{50, 100}));
    individual.GetFloats(xn::AnimationWalkSteps, steps);
    EXPECT_EQ(steps, (TFloatList{20, 40}));
}

// Step 187 replaces the two condition links and their negate flags by two lists that run in
// parallel: entry n of the flags belongs to entry n of the links.
TEST(UpgradeStep187, ConditionPairsBecomeLists) {
    TVersionedRoot v(186);
    TTesObjRef condition = Make(v.root, eConditions, "c");
    condition.SetBool(xn::ConditionIsVariable, false, kSetAlways);
    TTesObjRef second = Make(v.root, eConditions, "second");
    // Only the second link is set. The unset first one must not leave an empty entry, or the flag
    // of the second would no longer stand beside its condition.
    condition.SetLink(xn::ConditionCondition2, second, false);
    condition.SetBool(xn::ConditionCondition2Negate, true, kSetAlways);
    TTesObjRef part = Part(v.root, 59, 1, 2, 3);
    RunStep(v.root, 187);
    EXPECT_EQ(LinkedNames(condition, xn::ConditionConditions), (std::vector<std::string>{"second"}));
    TBoolList negations;
    condition.GetBools(xn::ConditionConditionsNegate, negations);
    EXPECT_EQ(negations, TBoolList{true});
    // Command 59 keeps its first two numbers and ends with 3000 as the last one. The 3 set here
    // does not prove a factor of 1000: in the test from version 99 the part starts with 9 in that
    // place and ends with 3000 as well.
    EXPECT_EQ(Params(part), (std::vector<int32_t>{59, 1, 2, 3000}));
}

// Volumes follow 20 * log10(percent / 100): 50 gives -6.02, stored as -6, 10 gives -20 and 200
// gives 6. The logarithm has no value for 0 or below, so those end at the floor of -100. No case
// here tells rounding from cutting off.
TEST(UpgradeStep191, VolumesInDecibels) {
    struct Case {
        int32_t percent, decibels;
    };
    const Case cases[] = {{100, 0}, {50, -6}, {10, -20}, {0, -100}, {-5, -100}, {200, 6}, {1, -40}};
    for (const Case& c : cases) {
        TVersionedRoot v(190);
        TTesObjRef scene = Make(v.root, eScenes, "s");
        scene.SetInt(xn::SceneMusicVolume, c.percent, kSetAlways);
        TTesObjRef frame = Make(v.root, eAnimationFrames, "f");
        frame.SetInt(xn::AnimationFrameSoundVolume, c.percent, kSetAlways);
        TObjectVector volumeParts;
        // For these commands the volume is the first number of the part. The step has to pick
        // parts by command, because the same number means something else in others.
        for (int32_t command : {24, 59, 72, 77, 166})
            volumeParts.push_back(Part(v.root, command, c.percent));
        // Command 165 lies right beside 166, so a step that converted a range of commands instead
        // of the exact ones would show up here.
        TTesObjRef other = Part(v.root, 165, c.percent);
        RunStep(v.root, 191);
        EXPECT_EQ(scene.GetInt(xn::SceneMusicVolume), c.decibels) << c.percent;
        EXPECT_EQ(frame.GetInt(xn::AnimationFrameSoundVolume), c.decibels) << c.percent;
        for (const TTesObjRef& part : volumeParts)
            EXPECT_EQ(part.GetInt(xn::ActionPartInt), c.decibels)
                << c.percent << " command " << part.GetInt(xn::ActionPartCommand);
        EXPECT_EQ(other.GetInt(xn::ActionPartInt), c.percent);
    }
}

namespace {

// Stands in for the sound system, so that step 194 can be tested with known answers. The text it
// returns shows which value of the mixer flag the step passed for a bus.
class FakeMixers : public TAudioBusDefaults {
public:
    bool WriteSettings(const TTesObjRef& bus, bool mixer, std::string& json,
                       std::vector<TObjectId>& linked) override {
        // A refused bus leaves both output arguments untouched; the step has to go by the return
        // value and keep the bus as it was.
        if (bus.GetInt(xn::AudioBusType) == 9) return false;
        json = mixer ? "{'kind':'mixer'}" : "{'kind':'bus'}";
        linked = refers;
        return true;
    }
    // Ids reported as linked for each bus that is accepted. The test fills it before the step
    // runs.
    std::vector<TObjectId> refers;
};

} // namespace

// Step 194 asks the registered defaults for the settings of each bus. Type 6 is asked for as a
// mixer, type 3 as a plain bus, and type 9 is refused, so its old text stays.
TEST(UpgradeStep194, BusSettingsFromTheSoundSystem) {
    TVersionedRoot v(193);
    FakeMixers mixers;
    TTesObjRef value = Make(v.root, eValues, "volume");
    // The second id belongs to no object in this root. It must not appear among the linked names
    // checked at the end, where only the value called volume is expected.
    mixers.refers = {value.GetRef(), TObjectId(999, eValues)};
    TTesObjRef mixer = Make(v.root, eAudioBusses, "m"), sound = Make(v.root, eAudioBusses, "s");
    TTesObjRef unknown = Make(v.root, eAudioBusses, "u");
    mixer.SetInt(xn::AudioBusType, 6, kSetAlways);
    sound.SetInt(xn::AudioBusType, 3, kSetAlways);
    unknown.SetInt(xn::AudioBusType, 9, kSetAlways);
    unknown.SetStringWx(xn::AudioBusSettings, L"old", kSetAlways);
    // The defaults are registered globally while the mixers live on this test's stack. They have
    // to be taken back before the test ends, or a later upgrade would call a destroyed object; the
    // next test also counts on none being registered.
    SetAudioBusDefaults(&mixers);
    RunStep(v.root, 194);
    SetAudioBusDefaults(nullptr);
    EXPECT_STREQ(mixer.GetString(xn::AudioBusSettings).c_str(), "{'kind':'mixer'}");
    EXPECT_STREQ(sound.GetString(xn::AudioBusSettings).c_str(), "{'kind':'bus'}");
    EXPECT_STREQ(unknown.GetString(xn::AudioBusSettings).c_str(), "old");
    EXPECT_EQ(LinkedNames(sound, xn::AudioBusLinkedObjects), (std::vector<std::string>{"volume"}));
}

// With no defaults registered the step must leave the settings text exactly as it is, rather than
// empty it.
TEST(UpgradeStep194, WithoutSoundSystemBussesStay) {
    TVersionedRoot v(193);
    TTesObjRef bus = Make(v.root, eAudioBusses, "b");
    bus.SetStringWx(xn::AudioBusSettings, L"{'x':1}", kSetAlways);
    RunStep(v.root, 194);
    EXPECT_STREQ(bus.GetString(xn::AudioBusSettings).c_str(), "{'x':1}");
}

// Step 198 gives an object with a particle system one component of type 2, which links to the same
// particle container. An object without one gets no component at all.
TEST(UpgradeStep198, ParticleSystemsGetComponents) {
    TVersionedRoot v(197);
    TTesObjRef object = Make(v.root, eObjects, "fire"), plain = Make(v.root, eObjects, "plain");
    TTesObjRef particles = Make(v.root, eParticleContainers, "p");
    object.SetLink(xn::ObjectParticleSystem, particles, false);
    RunStep(v.root, 198);
    TObjectVector components;
    object.GetLinkedObjects(xn::ObjectComponents, components);
    // This has to stop the test on failure, since the lines below read the first element.
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].GetInt(xn::ComponentType), 2);
    EXPECT_STREQ(components[0].GetString(xn::ComponentData).c_str(), "{'pt':0}");
    EXPECT_EQ(LinkedNames(components[0], xn::ComponentLinks), (std::vector<std::string>{"p"}));
    EXPECT_EQ(plain.GetListCount(xn::ObjectComponents), 0);
}

TEST(UpgradeStep199, VideoPathsGetThePrefix) {
    struct Case {
        int32_t type;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {9, "{'m':'videos/intro.ogv', 'loop' : true}", "{'m':'tespath:videos/intro.ogv','loop':true}"},
        {9, "{'m':'tespath:a.ogv'}", "{'m':'tespath:a.ogv'}"},
        {9, "{ 'm' : 'tespath:a.ogv' }", "{'m':'tespath:a.ogv'}"},
        {9, "{'m':\"it's.ogv\"}", "{'m':'tespath:it\\u0027s.ogv'}"},
        {9, "{'m':'say \"hi\".ogv'}", "{'m':'tespath:say \\u0022hi\\u0022.ogv'}"},
        // The stored form swapped the quotes of JSON text: an escaped double
        // quote was written as \'.
        {9, "{'m':'a.ogv','t':'say \\'hi\\''}", "{'m':'tespath:a.ogv','t':'say \\u0022hi\\u0022'}"},
        {9, "{'m':3}", "{'m':3}"},
        {9, "{'x':'a'}", "{'x':'a'}"},
        {9, "not json", "not json"},
        {4, "{'m':'a.ogv'}", "{'m':'a.ogv'}"},
    };
    for (const Case& c : cases) {
        TVersionedRoot v(198);
        TTesObjRef component = Make(v.root, eComponents, "c");
        component.SetInt(xn::ComponentType, c.type, kSetAlways);
        component.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(c.before), kSetAlways);
        RunStep(v.root, 199);
        EXPECT_STREQ(component.GetString(xn::ComponentData).c_str(), c.after) << c.before;
    }
}

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(SingleQuotedJson, QuotesInsideStringsSurviveBothWays) {
    struct Case {
        const char* json;   // standard JSON
        const char* stored; // its single-quoted form
    };
    const Case cases[] = {
        {R"({"k":"it's"})", R"({'k':'it\u0027s'})"},
        {R"({"k":"say \"hi\""})", R"({'k':'say \u0022hi\u0022'})"},
        {R"({"k":"back\\slash","n":[1,2]})", R"({'k':'back\\slash','n':[1,2]})"},
        {R"({"k":""})", R"({'k':''})"},
    };
    for (const Case& c : cases) {
        std::string stored = JsonToSingleQuoted(c.json);
        EXPECT_EQ(stored, c.stored);
        // Read back, the escapes stand for the same characters.
        std::string back =
            ReplaceAll(ReplaceAll(SingleQuotedToJson(stored), "\\u0027", "'"), "\\u0022", "\\\"");
        EXPECT_EQ(back, c.json);
    }
}

TEST(SingleQuotedJson, ReadsEitherQuoteAndEscapedQuoteAsDoubleQuote) {
    // Three ways a quote can stand inside a string: a single quote within double quotes stays, an
    // escaped single quote becomes an escaped double quote, and a bare double quote within single
    // quotes gets its backslash.
    EXPECT_EQ(SingleQuotedToJson(R"({'a':"it's",'b':'x\'y','c':'say "hi"'})"),
              R"({"a":"it's","b":"x\"y","c":"say \"hi\""})");
    // Damaged texts come over as far as they go, neither lost nor read past.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain 1,2", "plain 1,2"},
        {"{'open", "{\"open"},
        {"{'ends in \\", "{\"ends in \\"},
        {"{'a\\nb':'\\\\'}", "{\"a\\nb\":\"\\\\\"}"},
        {"'\"'", "\"\\\"\""},
    };
    // The text is converted character by character without being checked. A string left open stays
    // open, and a backslash at the very end is copied without reading the character after it.
    for (const auto& [stored, json] : cases)
        EXPECT_EQ(SingleQuotedToJson(stored), json) << stored;
}

// Numbers are written back with the digits they were read with, so no value
// moves by its last digit and a second rewrite changes nothing.
TEST(SingleQuotedJson, RewritingKeepsNumbersAsWritten) {
    // The long number is one a reader that rounds loosely turns into ...78e89
    // and then, read again, into ...77e89.
    const std::string texts[] = {
        "{'m':'a.ogv','n':[0.1,1e300,-2.5e-300,3]}",
        "{'m':'a.ogv','n':" + std::string(88, '7') + "2.5}",
        "{'m':\"it's\",'k':{'t':'say \"hi\"'}}",
    };
    // The first pass adds the prefix, the second finds it in place. Whatever differs between the
    // two results must therefore come from the rewriting itself, such as a number printed with
    // other digits.
    for (const std::string& text : texts) {
        std::string once, twice;
        ASSERT_TRUE(PrefixStringMember(text, "m", "tespath:", once)) << text;
        ASSERT_TRUE(PrefixStringMember(once, "m", "tespath:", twice)) << once;
        EXPECT_EQ(twice, once) << text;
    }
    // An empty prefix leaves just the rewriting to look at: the blank goes, while the capital E,
    // the trailing zero of -0.50 and an integer too long for 64 bits stay as written.
    std::string numbers;
    ASSERT_TRUE(
        PrefixStringMember("{'m':'a', 'n':[1E2, -0.50, 0e-222, 12345678901234567890123]}", "m", "", numbers));
    EXPECT_EQ(numbers, "{'m':'a','n':[1E2,-0.50,0e-222,12345678901234567890123]}");
}

// Settings come from game files: a text nested deeper than any stack allows
// is refused like any other text that does not parse, not a crash.
TEST(SingleQuotedJson, DeeplyNestedSettingsAreRefused) {
    // A million brackets are opened and none is closed. A parser that calls itself for each level
    // would run out of stack before it could report the error.
    std::string deep = "{'m':'a','n':" + std::string(1000000, '[');
    std::string result = "unchanged";
    EXPECT_FALSE(PrefixStringMember(deep, "m", "tespath:", result));
    // The output argument is written only on success, so a caller can go on using what it held
    // before.
    EXPECT_EQ(result, "unchanged");
    // Depth alone is no ground for refusal: a hundred thousand levels that are all closed again
    // parse and are rewritten.
    std::string nested = "{'m':'a','n':" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_TRUE(PrefixStringMember(nested, "m", "tespath:", result));
    // The first 22 characters reach just past the first bracket. They show the prefix, and a
    // failure does not print the whole nested text.
    EXPECT_EQ(result.substr(0, 22), "{'m':'tespath:a','n':[");
}

TEST(UpgradeSteps183To209, GameDefaults) {
    TVersionedRoot v(182);
    // Just these five steps run, one after the other on the same root, so none of the defaults
    // checked below may depend on the steps between them.
    for (int32_t step : {183, 196, 203, 207, 209})
        RunStep(v.root, step);
    TTesObjRef game = v.root.GetGameObject();
    EXPECT_TRUE(game.GetBool(xn::GameSmoothScrolling));
    EXPECT_EQ(game.GetInt(xn::GameLeftClickBehaviour), 1);
    EXPECT_EQ(game.GetInt(xn::GameMinimumTurnAngle), 30);
    EXPECT_EQ(game.GetInt(xn::GameMinimumWalkTurnAngle), 60);
    EXPECT_TRUE(game.GetBool(xn::GameCommentWithStandardCommand));
    EXPECT_EQ(game.GetPoint(xn::GameActionTextOffset), wxPoint(0, 0));
}

// These repairs are not tied to a version: the root is at 209 and they still run. Each object
// below breaks one rule or is the exception to it.
TEST(EveryLoadRepairs, PositionsOperatorsRandomValuesAndScrolling) {
    TVersionedRoot v(209);
    TTesObjRef scene = Make(v.root, eScenes, "s");
    TTesObjRef ways = Make(v.root, eWaySystems, "w");
    scene.SetLink(xn::SceneCurrentWaySystem, ways, false);
    TTesObjRef point = Make(v.root, ePoints, "p", ways, xn::WaySystemPoints);
    point.SetPoint(xn::PointPosition, wxPoint(40, 50), kSetAlways);
    TTesObjRef lost = Make(v.root, eObjects, "lost", scene, xn::SceneObjects);
    // The position (-1, -1) counts as not placed. The object is moved to the point of the scene's
    // current way system, here (40, 50).
    lost.SetPoint(xn::ObjectPosition, wxPoint(-1, -1), kSetAlways);
    lost.SetInt(xn::ObjectValueOperator, -4, kSetAlways);
    // Same position, but marked as an item: an item may be without a place in the scene, so the
    // repair must leave it alone.
    TTesObjRef item = Make(v.root, eObjects, "item", scene, xn::SceneObjects);
    item.SetBool(xn::ObjectIsItem, true, kSetAlways);
    item.SetPoint(xn::ObjectPosition, wxPoint(-1, -1), kSetAlways);
    TTesObjRef dice = Make(v.root, eValues, "dice");
    dice.SetBool(xn::ValueRandom, true, kSetAlways);
    // With equal limits the random value can only be 7, which makes the result testable.
    dice.SetInt(xn::ValueRandomMin, 7, kSetAlways);
    dice.SetInt(xn::ValueRandomMax, 7, kSetAlways);
    // The scroll distances follow from the window size: 1280 / 6 is 213 without the fraction, and
    // 720 / 16 is 45.
    v.root.GetGameObject().SetPoint(xn::GameWindowResolution, wxPoint(1280, 720), kSetAlways);
    RunEveryLoadRepairs(&v.root, true);
    EXPECT_EQ(lost.GetPoint(xn::ObjectPosition), wxPoint(40, 50));
    EXPECT_EQ(lost.GetInt(xn::ObjectValueOperator), 0);
    EXPECT_EQ(item.GetPoint(xn::ObjectPosition), wxPoint(-1, -1));
    EXPECT_EQ(dice.GetInt(xn::ValueInt), 7);
    EXPECT_EQ(v.root.GetGameObject().GetInt(xn::GameHorizontalScrollDistance), 213);
    EXPECT_EQ(v.root.GetGameObject().GetInt(xn::GameVerticalScrollDistance), 45);
    // One side of 0 is enough to make the size unusable. Both distances then take fixed values,
    // 100 and 30, although the height of 720 would still give 45.
    v.root.GetGameObject().SetPoint(xn::GameWindowResolution, wxPoint(0, 720), kSetAlways);
    RunEveryLoadRepairs(&v.root, true);
    EXPECT_EQ(v.root.GetGameObject().GetInt(xn::GameHorizontalScrollDistance), 100);
    EXPECT_EQ(v.root.GetGameObject().GetInt(xn::GameVerticalScrollDistance), 30);
}

// A mirrored animation takes over the pause and frames of its source but keeps its own direction
// and its link to the source. Pauses below 15 are raised to 15.
TEST(PlayerRepairs, MirrorCopiesAndMinimumPauses) {
    TVersionedRoot v(209);
    TTesObjRef source = Make(v.root, eAnimations, "left");
    source.SetInt(xn::AnimationDirection, 270, kSetAlways);
    source.SetInt(xn::AnimationPause, 120, kSetAlways);
    TTesObjRef frame = Make(v.root, eAnimationFrames, "f", source, xn::AnimationPropertyFrames);
    TTesObjRef mirrored = Make(v.root, eAnimations, "right");
    mirrored.SetInt(xn::AnimationDirection, 90, kSetAlways);
    mirrored.SetLink(xn::AnimationMirror, source, false);
    TTesObjRef fast = Make(v.root, eAnimations, "fast");
    fast.SetInt(xn::AnimationPause, 5, kSetAlways);
    // The same 3 with a different last number. With 0 it is a pause below the minimum and becomes
    // 15; with 1 it counts seconds and must stay 3, or the wait would be five times as long.
    TTesObjRef wait = Part(v.root, 30, 3, 0), waitSeconds = Part(v.root, 30, 3, 1);
    v.root.GetGameObject().SetLink(xn::GameFirstCharacter, Make(v.root, eCharacters, "hero"), false);
    EXPECT_TRUE(RunPlayerRepairs(&v.root));
    EXPECT_EQ(mirrored.GetInt(xn::AnimationPause), 120);
    EXPECT_EQ(mirrored.GetInt(xn::AnimationDirection), 90);
    EXPECT_EQ(mirrored.GetLink(xn::AnimationMirror).GetRef(), source.GetRef());
    EXPECT_EQ(LinkedNames(mirrored, xn::AnimationPropertyFrames), (std::vector<std::string>{"f"}));
    EXPECT_FALSE(frame.IsEmpty());
    EXPECT_EQ(fast.GetInt(xn::AnimationPause), 15);
    EXPECT_EQ(wait.GetInt(xn::ActionPartInt), 15);
    EXPECT_EQ(waitSeconds.GetInt(xn::ActionPartInt), 3);
}

// A mirror copy takes the source's sprites; unless the source says they are
// mirrored copies already, they are marked mirrored.
TEST(PlayerRepairs, MirrorCopyMarksSpritesMirroredUnlessCopiedAlready) {
    for (bool copiedAlready : {false, true}) {
        TVersionedRoot v(209);
        TTesObjRef source = Make(v.root, eAnimations, "left");
        TSpriteList sprites(2);
        sprites[0].path = TUtf8String::FromCStr("a.png");
        sprites[1].path = TUtf8String::FromCStr("b.png");
        source.SetSprites(xn::AnimationSprites, sprites, kSetAlways);
        source.SetBool(xn::AnimationMirrorCopied, copiedAlready, kSetAlways);
        TTesObjRef mirrored = Make(v.root, eAnimations, "right");
        mirrored.SetLink(xn::AnimationMirror, source, false);
        v.root.GetGameObject().SetLink(xn::GameFirstCharacter, Make(v.root, eCharacters, "hero"), false);
        ASSERT_TRUE(RunPlayerRepairs(&v.root));
        TSpriteList copied;
        // Stops the test if the sprites did not come over; the loop below would otherwise pass on
        // an empty list.
        ASSERT_EQ(mirrored.GetSprites(xn::AnimationSprites, copied), 2);
        for (const TSprite& sprite : copied)
            EXPECT_EQ(sprite.GetFlag2(), !copiedAlready) << copiedAlready;
        TSpriteList original;
        // The flag is set on the copies. Were the list shared with the source, the source would be
        // shown mirrored as well.
        source.GetSprites(xn::AnimationSprites, original);
        EXPECT_FALSE(original[0].GetFlag2()) << "the source keeps its own sprites";
    }
}

// The field takes a link to any table; only an animation is a mirror. Another
// object would be copied through the animation's layout.
TEST(PlayerRepairs, MirrorCopiedOnlyFromAnAnimation) {
    // A plain enum, so that a target can be written into the failure messages as a number.
    enum Target { kGameObject, kScene, kAnimation };
    for (Target target : {kGameObject, kScene, kAnimation}) {
        TVersionedRoot v(209);
        TTesObjRef source = Make(v.root, eAnimations, "left");
        source.SetInt(xn::AnimationPause, 120, kSetAlways);
        TTesObjRef linked = target == kAnimation ? source
                            : target == kScene   ? Make(v.root, eScenes, "kitchen")
                                                 : v.root.GetGameObject();
        TTesObjRef mirrored = Make(v.root, eAnimations, "right");
        mirrored.SetInt(xn::AnimationPause, 40, kSetAlways);
        mirrored.SetLink(xn::AnimationMirror, linked, false);
        // One target is a scene, and a game with a scene does not pass the repairs without a first
        // character.
        v.root.GetGameObject().SetLink(xn::GameFirstCharacter, Make(v.root, eCharacters, "hero"), false);
        ASSERT_TRUE(RunPlayerRepairs(&v.root)) << target;
        // The source has 120 and the mirrored animation 40, so the pause shows whether the copy
        // took place.
        EXPECT_EQ(mirrored.GetInt(xn::AnimationPause), target == kAnimation ? 120 : 40) << target;
        // A link that is not used for copying is still kept; the repair does not clear it.
        EXPECT_EQ(mirrored.GetLink(xn::AnimationMirror).GetRef(), linked.GetRef()) << target;
    }
}

// An animation that is its own mirror has no source to copy from, so the repair reports it in the
// log. The capture has to exist before the repairs run to see the message.
TEST(PlayerRepairs, SelfMirrorIsLogged) {
    TVersionedRoot v(209);
    TTesObjRef self = Make(v.root, eAnimations, "loop");
    self.SetLink(xn::AnimationMirror, self, false);
    LogCapture log;
    RunPlayerRepairs(&v.root);
    EXPECT_NE(log.Text().find("mirrors itself."), std::string::npos);
}

// Without scenes the repairs pass with no first character set. A single scene is enough to make
// them fail and log the reason.
TEST(PlayerRepairs, FirstCharacterNeededOnlyWithScenes) {
    TVersionedRoot v(209);
    EXPECT_TRUE(RunPlayerRepairs(&v.root));
    Make(v.root, eScenes, "s");
    LogCapture log;
    EXPECT_FALSE(RunPlayerRepairs(&v.root));
    EXPECT_NE(
        log.Text().find("The game must have one character activated as first character in the game settings"),
        std::string::npos);
    // At version 209 no step is left to run, so the result comes from the player's check alone.
    // The last argument decides whether that check is made.
    EXPECT_FALSE(UpgradeGameData(&v.root, 209, false));
    EXPECT_TRUE(UpgradeGameData(&v.root, 209, true)); // the editor does not check
}

TEST(AudioBusRepair, CreatesOnlyMissingStandardBusses) {
    TVersionedRoot v(209);
    // The busses are first gathered into a list of their own and then deleted, so the deletion
    // does not disturb the search. The loop keeps the list returned by the lambda alive until it
    // ends.
    for (TTesObjRef bus : [&] {
             TObjectVector all;
             v.root.GetObjects(eAudioBusses, all, false);
             return all;
         }())
        bus.DeleteObject();
    // One of the four standard busses exists beforehand under its own name and must not be created
    // a second time.
    Make(v.root, eAudioBusses, "eSoundVolume");
    RunAudioBusRepair(&v.root);
    // The second run must find all four and add nothing; a doubled bus would show up as a doubled
    // name below.
    RunAudioBusRepair(&v.root);
    std::vector<std::string> names = BusNames(v.root);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"eMovieVolume", "eMusicVolume", "eSoundVolume", "eSpeechVolume"}));
    // The three busses that were created must also be linked from the game object; the check
    // allows for more links than that.
    EXPECT_EQ(v.root.GetGameObject().GetListCount(xn::GameAudioMixLinks) >= 3, true);
}

// Versions 99 to 209 are accepted. 98 is refused with a message in the log, and 210 is refused as
// newer than the last step.
TEST(UpgradeOrder, RefusesVersionsOutsideTheRange) {
    LogCapture log;
    TVersionedRoot v(209);
    EXPECT_FALSE(UpgradeGameData(&v.root, 98, true));
    EXPECT_NE(log.Text().find("only games in Version >= 99 are supported"), std::string::npos);
    EXPECT_FALSE(UpgradeGameData(&v.root, 210, true));
}

// An upgrade runs the steps above the loaded version, so a game loaded at 152 must not run step
// 152 again. The texture count tells about step 154: from 152 it becomes the sum 3 + 4 = 7, from
// 150 the old 77 stays.
TEST(UpgradeOrder, Version150RunsStep152ButNot154) {
    for (int32_t loaded : {150, 152}) {
        TVersionedRoot v(loaded);
        TTesObjRef game = v.root.GetGameObject();
        game.SetInt(xn::GamePreallocatedTextures, 77, kSetAlways);
        if (loaded >= 151) {
            game.SetInt(xn::GamePreallocatedTextures3Bpt, 3, kSetAlways);
            game.SetInt(xn::GamePreallocatedTextures4Bpt, 4, kSetAlways);
        }
        TTesObjRef particle = Make(v.root, eParticles, "p");
        // Step 152 takes the position from this float and cuts it towards zero, so -12.7 becomes
        // -12 and replaces the 5. Rounding would give -13.
        if (loaded < 152) particle.SetFloat(xn::ParticleXPos, -12.7f, kSetAlways);
        particle.SetInt(xn::ParticlePosX, 5, kSetAlways);
        EXPECT_TRUE(UpgradeGameData(&v.root, loaded, true));
        EXPECT_EQ(particle.GetInt(xn::ParticlePosX), loaded < 152 ? -12 : 5) << loaded;
        EXPECT_EQ(game.GetInt(xn::GamePreallocatedTextures), loaded == 150 ? 77 : 7) << loaded;
    }
}

// The visibility of 40 must stay as set, since step 100 is not run for a game that has that
// version already. The part shows that the upgrade does go on from step 101.
TEST(UpgradeOrder, Version100SkipsOnlyStep100) {
    TVersionedRoot v(100);
    TTesObjRef character = Make(v.root, eCharacters, "c");
    character.SetInt(xn::CharacterVisibility, 40, kSetAlways);
    TTesObjRef part = Part(v.root, 3); // renumbered by step 101
    EXPECT_TRUE(UpgradeGameData(&v.root, 100, true));
    EXPECT_EQ(character.GetInt(xn::CharacterVisibility), 40);
    EXPECT_EQ(part.GetInt(xn::ActionPartCommand), 140);
}

TEST(UpgradeOrder, Version99ReachesTheCurrentVersionStepByStep) {
    TVersionedRoot v(99);
    TTesObjRef game = v.root.GetGameObject();
    // Command 11 becomes 59 (100), swaps its numbers (109), gets its fade
    // time (187) and its volume in decibels (191): each step builds on the last.
    TTesObjRef play = Part(v.root, 11, 0, 50, 9);
    TTesObjRef button = Make(v.root, eButtons, "b");
    button.SetInt(xn::ButtonType, 3, kSetAlways);
    button.SetInt(xn::ButtonAction, 6, kSetAlways);
    TTesObjRef condition = Make(v.root, eConditions, "c");
    condition.SetBool(xn::ConditionIsVariable, false, kSetAlways);
    // Here the first of the two old links is set, while the test of step 187 sets the second;
    // together they cover both halves of the pair.
    condition.SetLink(xn::ConditionCondition1, Make(v.root, eConditions, "inner"), false);
    EXPECT_TRUE(UpgradeGameData(&v.root, 99, true));
    // The swap brings the 50 to the front, where step 191 reads it as a percentage and makes it
    // -6. Converted before the swap, the 0 in front would have become -100 instead.
    EXPECT_EQ(Params(play), (std::vector<int32_t>{59, -6, 0, 3000}));
    // The two button numbers change places: the old type 3 ends up as the command type, and the
    // old action 6 becomes the type.
    EXPECT_EQ(button.GetInt(xn::ButtonCommandType), 3);
    EXPECT_EQ(button.GetInt(xn::ButtonType), 6);
    EXPECT_EQ(LinkedNames(condition, xn::ConditionConditions), (std::vector<std::string>{"inner"}));
    EXPECT_EQ(Strings(game, xn::GameBuildRules).back(), "\\eGame;<Main.tes>");
    EXPECT_EQ(game.GetInt(xn::SpeakerSoundPanFactor), 8);
    EXPECT_TRUE(game.GetBool(xn::GameVideosEncrypted));
    EXPECT_EQ(game.GetPoint(xn::GameActionTextOffset), wxPoint(0, 0));
    std::vector<std::string> busses = BusNames(v.root);
    for (const char* name : {"eMusicVolume", "eSoundVolume", "eSpeechVolume", "eMovieVolume"})
        EXPECT_NE(std::find(busses.begin(), busses.end(), name), busses.end()) << name;
    // The loader then lays the root out for the current version.
    v.root.DeclareSchema(kCurrentDataVersion);
    // The part is read once more after this call, because its numbers must survive both the new
    // layout and the release of the old data.
    v.root.FreeOutOfLineData();
    EXPECT_EQ(Params(play), (std::vector<int32_t>{59, -6, 0, 3000}));
}

// Below version 124 the speaker of an active text becomes its owner. The alignment is reset to 0
// in all three cases.
TEST(SavegameUpgrade, SpeakerBecomesOwnerOnlyWhereItExists) {
    struct Case {
        int32_t version;
        bool ownerSet;
    };
    const Case cases[] = {{100, true}, {123, true}, {124, false}};
    for (const Case& c : cases) {
        TVersionedRoot v(c.version);
        TTesObjRef speaker = Make(v.root, eCharacters, "speaker");
        TTesObjRef text = Make(v.root, eActiveTexts, "t");
        if (c.version < 124) text.SetLink(xn::TextSpeaker, speaker, false);
        // The capture starts after the setup, so a message about an invalid field can only come
        // from the upgrade reading the speaker where the layout does not have it.
        LogCapture log;
        UpgradeSavegameData(&v.root, c.version);
        EXPECT_EQ(text.GetLink(xn::TextOwner).GetRef() == speaker.GetRef(), c.ownerSet) << c.version;
        EXPECT_EQ(log.Text().find("invalid field"), std::string::npos) << log.Text();
        EXPECT_EQ(text.GetInt(xn::TextAlignment), 0);
    }
}

// Each field has its own last version up to which it is reset. Between two neighbouring cases one
// result changes, which places each limit: for the text output, for example, above 55 and not
// above 130.
TEST(SavegameUpgrade, StepsFollowTheVersion) {
    struct Case {
        int32_t version;
        bool scrollCentered;
        int32_t textOutput;
        bool startedByUser;
        int32_t alignment;
    };
    const Case cases[] = {{40, true, 0, true, 0},
                          {55, false, 0, true, 0},
                          {130, false, 7, true, 0},
                          {140, false, 7, false, 0},
                          {155, false, 7, false, 5}};
    for (const Case& c : cases) {
        TVersionedRoot v(c.version);
        TTesObjRef game = v.root.GetGameObject();
        // The starting values differ from what the upgrade writes: false against true, 7 and 5
        // against 0. A field that was not touched can so be told from one that was reset.
        game.SetBool(xn::GameScrollCenterCharacter, false, kSetAlways);
        game.SetInt(xn::GameTextOutput, 7, kSetAlways);
        TTesObjRef animation = Make(v.root, eActiveAnimations, "a");
        animation.SetBool(xn::AnimationStartedByUser, false, kSetAlways);
        TTesObjRef text = Make(v.root, eActiveTexts, "t");
        text.SetInt(xn::TextAlignment, 5, kSetAlways);
        UpgradeSavegameData(&v.root, c.version);
        EXPECT_EQ(game.GetBool(xn::GameScrollCenterCharacter), c.scrollCentered) << c.version;
        EXPECT_EQ(game.GetInt(xn::GameTextOutput), c.textOutput) << c.version;
        EXPECT_EQ(animation.GetBool(xn::AnimationStartedByUser), c.startedByUser) << c.version;
        EXPECT_EQ(text.GetInt(xn::TextAlignment), c.alignment) << c.version;
    }
}
