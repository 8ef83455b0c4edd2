// The repairs every load runs, the repairs only the player runs, and the
// version steps 180 to 209: build rules from the old composed-file settings,
// walk steps, condition lists, volumes in decibels, audio-bus settings,
// components and the standard audio busses.
#include <cmath>
#include <string>

#include "data/schema/AudioBusDefaults.h"
#include "data/schema/DataUpgrade.h"
#include "data/schema/DataUpgradeSupport.h"
#include "data/schema/SingleQuotedJson.h"
#include "data/schema/TSAnimation.h"
#include "data/schema/TSValue.h"
#include "data/store/FieldValue.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace dataupgrade {
namespace {

// The shortest pause the player accepts, applied both to animations and to the action parts of
// command 30 in RunPlayerRepairs.
constexpr int32_t kMinimumPause = 15;
// RunAudioBusRepair looks for these busses by exact name, so a bus under another name does not
// count as one of them.
constexpr const char* kStandardBusses[] = {"eMusicVolume", "eSoundVolume", "eSpeechVolume", "eMovieVolume"};
constexpr const char* kTesPathPrefix = "tespath:";
constexpr int32_t kParticleComponent = 2;
constexpr int32_t kVideoComponent = 9;

// One old composed-file setting and the rule it becomes.
struct TComposedFileRule {
    int32_t countField;
    int32_t pathField;
    const char* filter;
    const char* numberedSuffix; // appended for a count of 2 or more
    const char* tail;
};

// The rules are emitted in this order, one for each setting in use. A movie count of 1 with path
// "mov" gives "\eActionParts(VActionPartCommand=66);mov;copy", and a count of 2 gives
// "\eActionParts(VActionPartCommand=66);mov.kv<3c>;copy".
constexpr TComposedFileRule kComposedFileRules[] = {
    {xn::GameMovieComposedFiles, xn::GameMovieComposedFile, "\\eActionParts(VActionPartCommand=66);",
     ".kv<3c>", ";copy"},
    {xn::GameSceneComposedFiles, xn::GameSceneComposedFile, "\\eScenes;", ".ks<3i>", ""},
    {xn::GameCharacterComposedFiles, xn::GameCharacterComposedFile, "\\eCharacters;", ".kc<3i>", ""},
    // Interfaces have always shared the characters' extension.
    {xn::GameInterfaceComposedFiles, xn::GameInterfaceComposedFile, "\\eInterfaces;", ".kc<3i>", ""},
    {xn::GameGameComposedFiles, xn::GameGameComposedFile, "\\eObjects;", ".ki<3i>", ""},
};

// Collects the new rule list from the old count and path fields and stores it in one write,
// replacing what GameBuildRules held. The old fields are only read, so they keep their values.
void Step180(TTessarline* root) {
    TTesObjRef game = root->GetGameObject();
    TStringList rules;
    for (const TComposedFileRule& rule : kComposedFileRules) {
        int32_t count = game.GetInt(rule.countField);
        // A count of zero or less means the setting was off, so its path is ignored even when one
        // is stored.
        if (count <= 0) continue;
        std::string text = std::string(rule.filter) + game.GetString(rule.pathField).c_str();
        // The suffix has to come before the tail: scenes with count 3 and path "sc" become
        // "\eScenes;sc.ks<3i>", while count 1 leaves "\eScenes;sc".
        if (count >= 2) text += rule.numberedSuffix;
        text += rule.tail;
        rules.push_back(TUtf8String::FromCStr(text.c_str()));
    }
    // This rule does not depend on a setting, so the list has at least one entry even when no
    // composed files were configured.
    rules.push_back(TUtf8String::FromCStr("\\eGame;<Main.tes>"));
    game.SetStrings(xn::GameBuildRules, rules, kSetQuiet);
}

// Rescales the walk steps of each outfit by the pause of the sprite they belong to. Outfits with
// slide walking keep their steps as they are.
void Step185(TTessarline* root) {
    ForEach(root, eOutfits, [](TTesObjRef& outfit) {
        if (outfit.GetBool(xn::OutfitSlideWalkAnimation)) return;
        for (TTesObjRef& walk : Linked(outfit, xn::OutfitWalkAnimations, false)) {
            // A mirroring animation takes its fields from its mirror in CopyMirror, so only
            // animations with steps of their own are converted.
            if (!walk.GetLink(xn::AnimationMirror).IsEmpty()) continue;
            TFloatList steps, scaled;
            walk.GetFloats(xn::AnimationWalkSteps, steps);
            TSpriteList sprites;
            walk.GetSprites(xn::AnimationSprites, sprites);
            bool individual = walk.GetBool(xn::AnimationUseIndividualPause);
            // Steps and sprites are paired by index, and the shorter list ends the loop. Surplus
            // steps are therefore dropped when the new list is stored.
            for (size_t i = 0; i < sprites.size() && i < steps.size(); ++i) {
                if (steps[i] == 0.0f) continue;
                // With individual pauses each sprite brings its own; otherwise the animation's
                // single pause applies to every step.
                int32_t pause = individual ? sprites[i].pause : walk.GetInt(xn::AnimationPause);
                // A step of 200 with a pause of 100 becomes 200 / 1000 * 100 = 20. Dividing in
                // float keeps the fraction that integer arithmetic would lose.
                scaled.push_back(steps[i] / 1000.0f * static_cast<float>(pause));
            }
            walk.SetFloats(xn::AnimationWalkSteps, scaled, kSetQuiet);
        }
    });
}

// Turns the two fixed condition slots, each with a negate flag, into two parallel lists of any
// length. Conditions marked as variables do not use the slots and are left alone.
void Step187(TTessarline* root) {
    ForEach(root, eConditions, [](TTesObjRef& condition) {
        if (condition.GetBool(xn::ConditionIsVariable)) return;
        TObjectVector entries;
        TBoolList negations;
        const std::pair<int32_t, int32_t> pairs[] = {
            {xn::ConditionCondition1, xn::ConditionCondition1Negate},
            {xn::ConditionCondition2, xn::ConditionCondition2Negate}};
        for (const auto& [link, negate] : pairs) {
            TTesObjRef entry = condition.GetLink(link);
            // An empty slot adds to neither list, so entry i and negation i stay a pair. With only
            // the second slot filled, both lists have one element and that one sits at index 0.
            if (entry.IsEmpty()) continue;
            entries.push_back(entry);
            negations.push_back(condition.GetBool(negate));
        }
        condition.SetLinks(xn::ConditionConditions, entries, false);
        condition.SetBools(xn::ConditionConditionsNegate, negations, kSetQuiet);
    });
    // Parts of command 59 get 3000 as their second alternative parameter, whatever it held before.
    ForEachPartOf(root, 59, [](TTesObjRef& part, const TPartParams&) { SetAlt2(part, 3000); });
}

// Converts a volume in percent to whole decibels as 20 * log10(percent / 100), rounded to nearest:
// 100 gives 0, 50 gives -6.02 and so -6, 10 gives -20, and 200 gives 6.
int32_t ToDecibels(int32_t percent) {
    double ratio = percent / 100.0;
    // The logarithm has no finite value at zero and none below it. The floor of 0.00001 turns zero
    // and negative percentages into -100 dB.
    if (ratio < 0.00001) ratio = 0.00001;
    return static_cast<int32_t>(std::lround(20.0 * std::log10(ratio)));
}

// Converts the volumes in place, reading and writing the same field, so it may run only once on
// the same data: 50 becomes -6, and a second pass would take -6 as a percentage and store -100.
void Step191(TTessarline* root) {
    ForEach(root, eScenes, [](TTesObjRef& scene) {
        scene.SetInt(xn::SceneMusicVolume, ToDecibels(scene.GetInt(xn::SceneMusicVolume)), kSetQuiet);
    });
    ForEach(root, eAnimationFrames, [](TTesObjRef& frame) {
        frame.SetInt(xn::AnimationFrameSoundVolume, ToDecibels(frame.GetInt(xn::AnimationFrameSoundVolume)),
                     kSetQuiet);
    });
    ForEach(root, eActionParts, [](TTesObjRef& part) {
        // Only these commands keep a volume in their first integer parameter as this step sees it;
        // for other commands the number must stay untouched.
        if (IsIn(part.GetInt(xn::ActionPartCommand), {24, 59, 72, 77, 166}))
            SetValue(part, ToDecibels(part.GetInt(xn::ActionPartInt)));
    });
}

// Writes settings and linked objects for each audio bus from the shared defaults. Without defaults
// nothing is changed, yet RunSteps180To209 still reports the threshold as handled.
void Step194(TTessarline* root) {
    TAudioBusDefaults* defaults = GetAudioBusDefaults();
    if (!defaults) return;
    ForEach(root, eAudioBusses, [&](TTesObjRef& bus) {
        int32_t type = bus.GetInt(xn::AudioBusType);
        std::string json;
        std::vector<TObjectId> linked;
        // When no settings can be written for a bus, it keeps both its old settings and its old
        // links.
        if (!defaults->WriteSettings(bus, type == 1 || type == 6, json, linked)) return;
        bus.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(json.c_str()), kSetQuiet);
        TObjectVector objects;
        // The defaults name objects by id. Ids that this game does not contain are skipped, so the
        // list can be shorter than the one supplied.
        for (const TObjectId& id : linked)
            if (TTessarlineObject* object = root->FindObject(id)) objects.push_back(TTesObjRef(object));
        bus.SetLinks(xn::AudioBusLinkedObjects, objects, false);
    });
}

// Gives each object with a particle system a component that links to it. The object's own particle
// link stays in place. ForEach works on a list read beforehand, so creating components does not
// disturb the loop.
void Step198(TTessarline* root) {
    ForEach(root, eObjects, [root](TTesObjRef& object) {
        TTesObjRef particles = object.GetLink(xn::ObjectParticleSystem);
        if (particles.IsEmpty()) return;
        TTesObjRef component = root->CreateObject(eComponents, object, xn::ObjectComponents, false);
        component.SetInt(xn::ComponentType, kParticleComponent, kSetQuiet);
        // The component data is JSON written with single quotes, which spares escaping inside the
        // C++ string.
        component.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr("{'pt':0}"), kSetQuiet);
        component.SetLinks(xn::ComponentLinks, TObjectVector{particles}, false);
    });
}

// Rewrites the "m" member in the data of video components. The data is stored again only when
// PrefixStringMember returns true; otherwise the component keeps its text unchanged.
void Step199(TTessarline* root) {
    ForEach(root, eComponents, [](TTesObjRef& component) {
        if (component.GetInt(xn::ComponentType) != kVideoComponent) return;
        std::string converted;
        if (PrefixStringMember(component.GetString(xn::ComponentData).c_str(), "m", kTesPathPrefix,
                               converted))
            component.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(converted.c_str()), kSetQuiet);
    });
}

} // namespace

// Runs the step that belongs to exactly this threshold and returns true. Any other number,
// including those between two cases such as 181, returns false and changes nothing.
bool RunSteps180To209(TTessarline* root, int32_t threshold) {
    TTesObjRef game = root->GetGameObject();
    switch (threshold) {
    case 180:
        Step180(root);
        return true;
    case 183:
        game.SetBool(xn::GameSmoothScrolling, true, kSetQuiet);
        return true;
    case 185:
        Step185(root);
        return true;
    case 187:
        Step187(root);
        return true;
    case 190:
        ForEach(root, eOutfits,
                [](TTesObjRef& outfit) { outfit.SetInt(xn::OutfitModelTurnSpeed, 100, kSetQuiet); });
        return true;
    case 191:
        Step191(root);
        return true;
    case 194:
        Step194(root);
        return true;
    case 196:
        SetGameInt(root, xn::GameLeftClickBehaviour, 1);
        return true;
    case 198:
        Step198(root);
        return true;
    case 199:
        Step199(root);
        return true;
    // The same three values that GameObjectDefaults gives a new game, so an upgraded game starts
    // with the turning and frame rate settings of a new one.
    case 203:
        SetGameInt(root, xn::GameMinimumTurnAngle, 30);
        SetGameInt(root, xn::GameMinimumWalkTurnAngle, 60);
        SetGameInt(root, xn::GameLimitFramerate, 0);
        return true;
    case 206:
        ForEach(root, eFonts, [](TTesObjRef& font) {
            // The constant is beyond the range of int32_t, hence the unsigned literal and the
            // cast; the field ends up holding -16777216.
            font.SetInt(xn::FontShadowColor, static_cast<int32_t>(0xFF000000u), kSetQuiet);
        });
        return true;
    case 207:
        game.SetBool(xn::GameCommentWithStandardCommand, true, kSetQuiet);
        SetGameInt(root, xn::GameDialogTextAlignment, 0);
        return true;
    case 209:
        game.SetPoint(xn::GameActionTextOffset, wxPoint(0, 0), kSetQuiet);
        return true;
    default:
        return false;
    }
}

} // namespace dataupgrade

namespace dataupgrade {
namespace {

// Gives a scene object without a position, marked by (-1, -1), the position of the first point of
// the scene's current way system. Items and objects whose parent is not a scene are left out.
void PlaceOnFirstWayPoint(TTesObjRef& object) {
    if (object.GetBool(xn::ObjectIsItem) || object.GetPoint(xn::ObjectPosition) != wxPoint(-1, -1)) return;
    TTesObjRef scene = object.GetParent();
    if (scene.IsEmpty() || scene.GetRef().tableIndex != eScenes) return;
    TObjectVector points = Linked(scene.GetLink(xn::SceneCurrentWaySystem), xn::WaySystemPoints, false);
    // Without any point the object stays at (-1, -1), so the next load tries again.
    if (!points.empty())
        object.SetPoint(xn::ObjectPosition, points.front().GetPoint(xn::PointPosition), kSetQuiet);
}

void ClampNegative(TTesObjRef& object, int32_t field) {
    if (object.GetInt(field) < 0) object.SetInt(field, 0, kSetQuiet);
}

// Makes an animation a copy of its mirror while keeping its own direction and its link to the
// mirror.
void CopyMirror(TTesObjRef& animation, const TTesObjRef& mirror) {
    if (mirror.GetRef() == animation.GetRef() && GetLogLevel() >= 1)
        Log(1, L"The animation '%s' (id: %d) mirrors itself.", animation.GetNamePath(100).wc_str(),
            animation.GetRef().objectId);
    // The direction must be read before the copy, which may overwrite it, and is put back right
    // afterwards so that UpdateSprites already sees the right one.
    int32_t direction = animation.GetInt(xn::AnimationDirection);
    animation.CopyFieldsFrom(mirror, false, nullptr);
    animation.SetInt(xn::AnimationDirection, direction, kSetQuiet);
    if (!animation.GetBool(xn::AnimationMirrorCopied)) TSAnimation(animation).UpdateSprites(true);
    // Set after the copy, so the link names this mirror whatever the copied fields brought along.
    animation.SetLink(xn::AnimationMirror, mirror, false);
    // Property frames already present after the copy are kept; only an empty list is filled, in
    // ordering-number order.
    if (animation.GetListCount(xn::AnimationPropertyFrames) == 0)
        animation.SetLinks(xn::AnimationPropertyFrames, Linked(mirror, xn::AnimationPropertyFrames, true),
                           false);
}

} // namespace
} // namespace dataupgrade

void RunEveryLoadRepairs(TTessarline* root, bool /*editorMode*/) {
    using namespace dataupgrade;
    if (!root) return;
    ForEach(root, eObjects, [](TTesObjRef& object) {
        PlaceOnFirstWayPoint(object);
        ClampNegative(object, xn::ObjectValueOperator);
    });
    ForEach(root, eDialogParts, [](TTesObjRef& part) { ClampNegative(part, xn::DialogPartValueOperator); });
    ForEach(root, eValues, [](TTesObjRef& value) {
        if (value.GetBool(xn::ValueRandom))
            TSValue(value).SetRandom(value.GetInt(xn::ValueRandomMin), value.GetInt(xn::ValueRandomMax));
    });
    TTesObjRef game = root->GetGameObject();
    wxPoint window = game.GetPoint(xn::GameWindowResolution);
    bool sized = window.x > 0 && window.y > 0;
    // Integer division of the window size: 640 by 480 gives 106 and 30. A window without a
    // positive width and height falls back to 100 and 30. The stored distances are overwritten on
    // each load.
    game.SetInt(xn::GameHorizontalScrollDistance, sized ? window.x / 6 : 100, kSetQuiet);
    game.SetInt(xn::GameVerticalScrollDistance, sized ? window.y / 16 : 30, kSetQuiet);
}

// Returns false for a null root or for a game with scenes but no first character. The animation
// and pause repairs have already been applied by the time the character is checked.
bool RunPlayerRepairs(TTessarline* root) {
    using namespace dataupgrade;
    if (!root) return false;
    ForEach(root, eAnimations, [](TTesObjRef& animation) {
        // The copy goes by the animation's layout: a link to an object of
        // another table (the field takes any) is no mirror to copy.
        TTesObjRef mirror = animation.GetLink(xn::AnimationMirror);
        if (!mirror.IsEmpty() && mirror.GetRef().tableIndex == eAnimations) CopyMirror(animation, mirror);
        // Comes after the mirror copy, so a pause that is too short is also raised when it was
        // taken from the mirror.
        if (animation.GetInt(xn::AnimationPause) < kMinimumPause)
            animation.SetInt(xn::AnimationPause, kMinimumPause, kSetQuiet);
    });
    ForEachPartOf(root, 30, [](TTesObjRef& part, const TPartParams& p) {
        // The minimum holds only where the alternative parameter is 0: a value of 5 becomes 15
        // there, and stays 5 when the parameter is 1.
        if (p.alt == 0 && p.value < kMinimumPause) SetValue(part, kMinimumPause);
    });
    // A game without scenes passes without a first character.
    if (root->GetObjectCount(eScenes) > 0 &&
        root->GetGameObject().GetLink(xn::GameFirstCharacter).IsEmpty()) {
        if (GetLogLevel() >= 0)
            Log(0, L"The game must have one character activated as first character in the game settings");
        return false;
    }
    return true;
}

// Creates those standard busses that are missing and leaves existing ones alone, so running it
// again adds nothing. The list of busses is read once, which is enough because the four names
// differ from each other.
void RunAudioBusRepair(TTessarline* root) {
    using namespace dataupgrade;
    if (!root) return;
    TObjectVector busses;
    root->GetObjects(eAudioBusses, busses, false);
    TTesObjRef game = root->GetGameObject();
    for (const char* name : kStandardBusses) {
        bool present = false;
        for (const TTesObjRef& bus : busses)
            present = present || bus.GetName().EqualsCStr(name);
        if (present) continue;
        TTesObjRef bus = root->CreateObject(eAudioBusses, game, xn::GameAudioMixLinks, false);
        bus.SetName(TUtf8String::FromCStr(name));
        // Type 1 is one of the two types for which Step194 passes true to WriteSettings.
        bus.SetInt(xn::AudioBusType, 1, kSetQuiet);
    }
}
