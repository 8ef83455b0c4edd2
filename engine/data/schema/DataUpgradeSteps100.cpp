// Version steps 100 to 113: visibility and brightness, new button and
// dialog-part fields, renumbered action-part commands, standing animations
// derived from walk animations, frame actions of moving animations and
// animation replay modes.
#include <algorithm>
#include <utility>

#include "data/schema/DataUpgradeSupport.h"
#include "data/schema/TSDialog.h"
#include "data/store/FieldValue.h"
#include "platform/wxString.h"

namespace dataupgrade {
namespace {

constexpr int32_t kFallbackSpaceWidth = 10;

void SetEach(TTessarline* root, int32_t table, std::initializer_list<int32_t> fields, int32_t value) {
    ForEach(root, table, [&](TTesObjRef& object) {
        for (int32_t field : fields)
            object.SetInt(field, value, kSetQuiet);
    });
}

// Uses the width of the letter a. Find gives -1 for an alphabet without an a, which max turns into
// 0, so the first letter is measured; without letters the result is 10.
int32_t SpaceWidth(const TTesObjRef& font) {
    TRectList letters;
    font.GetRects(xn::FontLetters, letters);
    int position = std::max(0, font.GetStringWx(xn::FontAlphabet).Find(L"a"));
    if (static_cast<size_t>(position) >= letters.size()) return kFallbackSpaceWidth;
    return letters[static_cast<size_t>(position)].GetWidth();
}

// "<br>" becomes "<br/>"; trailing blanks and line feeds go, but never the
// first character.
wxString TidyTextLanguage(wxString text) {
    text.Replace(L"<br>", L"<br/>", true);
    size_t length = text.Len();
    while (length > 1 && (text.GetChar(static_cast<int>(length) - 1) == L' ' ||
                          text.GetChar(static_cast<int>(length) - 1) == L'\n'))
        --length;
    return text.Left(static_cast<int>(length));
}

// Step113 spares the centres under cursors, so the hotspot copied here as centre survives it.
void CursorAnimationsFromHotspot(TTessarline* root) {
    ForEach(root, eCursors, [](TTesObjRef& cursor) {
        for (int32_t field : {xn::CursorActiveAnimation, xn::CursorInactiveAnimation}) {
            TTesObjRef animation = cursor.GetLink(field);
            if (animation.IsEmpty()) continue;
            animation.SetPoint(xn::AnimationCenter, cursor.GetPoint(xn::CursorHotspot), kSetQuiet);
            animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
        }
    });
}

void Step100PartCommands(TTessarline* root) {
    ForEach(root, eActionParts, [](TTesObjRef& part) {
        // Commands 31, 97 and 119 swap their links here, before Step102 and Step105 merge all
        // three into command 31.
        int32_t command = part.GetInt(xn::ActionPartCommand);
        if (command == 11)
            SetCommand(part, 59);
        else if (IsIn(command, {31, 50, 81, 97, 119}))
            SwapLinks(part, xn::ActionPartLink, xn::ActionPartAltLink);
        else if (command == 80)
            MoveLink(part, xn::ActionPartAltLink, xn::ActionPartLink);
    });
}

// When UpgradeGameData drives the steps, only data of version 99 gets here: lower versions are
// refused and higher ones skip it.
void Step100(TTessarline* root) {
    SetEach(root, eCharacters, {xn::CharacterVisibility, xn::CharacterDestVisibility}, 100);
    SetEach(root, eObjects, {xn::ObjectVisibility, xn::ObjectDestVisibility}, 100);
    SetEach(root, eScenes, {xn::SceneBrightness}, 100);
    ForEach(root, eButtons, [](TTesObjRef& button) {
        // ButtonType must reach ButtonCommandType before ButtonAction overwrites it. Type 2 with
        // action 3 ends as command type 2 (Give) and role 3 (Command).
        button.SetInt(xn::ButtonCommandType, button.GetInt(xn::ButtonType), kSetQuiet);
        button.SetInt(xn::ButtonType, button.GetInt(xn::ButtonAction), kSetQuiet);
        button.SetBool(xn::ButtonUseOnCurrentCharacter, button.GetBool(xn::ButtonUseOnOwnCharacter),
                       kSetQuiet);
    });
    ForEach(root, eDialogParts, [](TTesObjRef& part) {
        part.SetBool(xn::DialogPartConditionNegate, !part.GetBool(xn::DialogPartConditionValue), kSetQuiet);
    });
    Step100PartCommands(root);
    ForEach(root, eFonts,
            [](TTesObjRef& font) { font.SetInt(xn::FontSpaceWidth, SpaceWidth(font), kSetQuiet); });
    TTesObjRef game = root->GetGameObject();
    for (int32_t field :
         {xn::GameSceneComposedFiles, xn::GameCharacterComposedFiles, xn::GameMovieComposedFiles})
        game.SetInt(field, 0, kSetQuiet);
    game.SetBool(xn::GameKeepCharacterSpritesDuringMenus, true, kSetQuiet);
    ForEach(root, eInterfaces,
            [](TTesObjRef& interface) { interface.SetBool(xn::InterfaceVisible, true, kSetQuiet); });
    game.SetBool(xn::GameAutoHideInterfacesInMenu, true, kSetQuiet);
    game.SetInt(xn::GameDisableInteractionDuringAnim, 1, kSetQuiet);
    wxString about = game.GetStringWx(xn::GameAbout);
    about.Replace(L"<br>", L"<br/>", true);
    game.SetStringWx(xn::GameAbout, about, kSetQuiet);
    ForEach(root, eTextLanguages, [](TTesObjRef& language) {
        wxString text = language.GetStringWx(xn::TextLanguageText);
        if (text.HasText()) language.SetStringWx(xn::TextLanguageText, TidyTextLanguage(text), kSetQuiet);
    });
    CursorAnimationsFromHotspot(root);
}

void Step101(TTessarline* root) {
    ForEach(root, eActionParts, [](TTesObjRef& part) {
        int32_t command = part.GetInt(xn::ActionPartCommand);
        // Four commands become two plus a flag, 1 for the odd one of each pair: 3 becomes 140 with
        // value 1, 4 becomes 140 with value 0. Step109 later inverts the flag.
        if (command >= 1 && command <= 4) {
            SetCommand(part, command <= 2 ? 139 : 140);
            SetValue(part, command % 2 == 1 ? 1 : 0);
        }
    });
    TTesObjRef game = root->GetGameObject();
    game.SetInt(xn::GameDisableInteractionDuringAnim, 0, kSetQuiet);
    if (game.GetInt(xn::GameLeftMouseHolding) == 3) game.SetInt(xn::GameLeftMouseHolding, 4, kSetQuiet);
}

void Step102(TTessarline* root) {
    ForEach(root, eActionParts, [](TTesObjRef& part) {
        int32_t command = part.GetInt(xn::ActionPartCommand);
        // The zero is written to parts already numbered 31 or 47 too, since Step105 merges 119 and
        // 120 into the same commands and marks them with a 1 there.
        if (command == 31 || command == 97) {
            SetCommand(part, 31);
            SetValue(part, 0);
        } else if (command == 47 || command == 96) {
            SetCommand(part, 47);
            SetAlt2(part, 0);
        }
    });
}

void Step103(TTessarline* root) {
    ForEach(root, eObjects, [](TTesObjRef& object) {
        if (!object.GetBool(xn::ObjectIsItem)) return;
        for (TTesObjRef& action : Linked(object, xn::ObjectActions, false)) {
            int32_t type = action.GetInt(xn::ActionExecutionType);
            // In the execution type list, ActionCommand (6) becomes ActionCommandIm (17) and
            // FixtureDropped (3) becomes FixtureDroppedIm (20).
            if (type == 6)
                action.SetInt(xn::ActionExecutionType, 17, kSetQuiet);
            else if (type == 3)
                action.SetInt(xn::ActionExecutionType, 20, kSetQuiet);
        }
    });
}

void Step104(TTessarline* root) {
    ForEach(root, eDialogParts, [](TTesObjRef& part) {
        TTesObjRef action = part.GetLink(xn::DialogPartAction);
        if (action.IsEmpty()) return;
        action.SetName(part.GetName());
        // Type 5 is CalledByOtherAction. The action is changed before MoveLink, which takes it out
        // of the field it was read from.
        action.SetInt(xn::ActionExecutionType, 5, kSetQuiet);
        MoveLink(part, xn::DialogPartAction, xn::DialogPartLinkedAction);
    });
}

void Step105(TTessarline* root) {
    ForEach(root, eActionParts, [](TTesObjRef& part) {
        switch (part.GetInt(xn::ActionPartCommand)) {
        case 119:
            SetCommand(part, 31);
            SetValue(part, 1);
            break;
        case 120:
            SetCommand(part, 47);
            SetAlt2(part, 1);
            break;
        case 118:
            SetCommand(part, 19);
            SetAlt(part, 1);
            break;
        case 104:
            SetCommand(part, 30);
            break;
        case 41:
        case 42:
            // The flag is computed first because SetCommand replaces the number it depends on: 41
            // becomes 141 with value 1, 42 becomes 141 with value 0.
            SetValue(part, part.GetInt(xn::ActionPartCommand) == 41 ? 1 : 0);
            SetCommand(part, 141);
            break;
        case 43:
        case 44:
            SetValue(part, part.GetInt(xn::ActionPartCommand) == 43 ? 1 : 0);
            SetCommand(part, 142);
            break;
        default:
            break;
        }
    });
}

// One row of step 106: parts of the old command get the new command, the
// value, and in alt and alt2 what the source column names.
enum Source : int8_t { kKeep, kFromInt, kFromAlt, kZero, kOne };

struct TRenumber {
    int32_t oldCommand;
    int32_t newCommand;
    int32_t value; // -1 keep, -2 inverted flag
    Source alt, alt2;
};

// A part with command 76, value 5 and alt 8 becomes 147 with value 2, alt 5 and alt2 8. Commands
// 20 and 21 both end as 19 with value 1 and zeros, so they cannot be told apart afterwards. Each
// old command has one row, so row order does not matter.
constexpr TRenumber kStep106[] = {
    {108, 143, 0, kFromInt, kFromAlt}, {109, 143, 1, kFromInt, kFromAlt}, {67, 144, 0, kKeep, kKeep},
    {68, 144, 1, kKeep, kKeep},        {64, 145, 1, kFromInt, kFromAlt},  {65, 145, 0, kFromInt, kFromAlt},
    {35, 146, 1, kFromInt, kKeep},     {36, 146, 0, kFromInt, kKeep},     {74, 147, 0, kFromInt, kFromAlt},
    {75, 147, 1, kFromInt, kFromAlt},  {76, 147, 2, kFromInt, kFromAlt},  {15, 148, 0, kKeep, kKeep},
    {93, 148, 1, kKeep, kKeep},        {128, 149, 0, kKeep, kKeep},       {129, 149, 1, kKeep, kKeep},
    {17, 150, 0, kFromInt, kKeep},     {18, 150, 1, kFromInt, kKeep},     {19, 19, 0, kFromInt, kFromAlt},
    {20, 19, 1, kZero, kZero},         {21, 19, 1, kZero, kZero},         {23, 23, 0, kKeep, kKeep},
    {101, 23, 1, kKeep, kKeep},        {71, 71, -1, kKeep, kZero},        {102, 71, -1, kKeep, kOne},
    {62, 151, 0, kKeep, kKeep},        {63, 151, 1, kKeep, kKeep},        {141, 141, -2, kKeep, kKeep},
    {142, 142, -2, kKeep, kKeep},
};

// Reads the snapshot, because the part's value may already be overwritten when kFromInt asks for
// the old one.
int32_t Pick(Source source, int32_t current, const TPartParams& before) {
    switch (source) {
    case kFromInt:
        return before.value;
    case kFromAlt:
        return before.alt;
    case kZero:
        return 0;
    case kOne:
        return 1;
    default:
        return current;
    }
}

void Step106(TTessarline* root) {
    ForEach(root, eActionParts, [](TTesObjRef& part) {
        TPartParams before = TPartParams::Read(part);
        for (const TRenumber& row : kStep106) {
            // The old command is compared and the first match ends the search, so a part turned
            // from 101 into 23 keeps its value 1 instead of also getting the 0 of the row for 23.
            if (row.oldCommand != before.command) continue;
            SetCommand(part, row.newCommand);
            // 141 and 142 keep their number and have the flag inverted: the 1 that Step105 gave to
            // old command 41 becomes 0 here.
            if (row.value == -2)
                SetValue(part, before.value == 0 ? 1 : 0);
            else if (row.value >= 0)
                SetValue(part, row.value);
            SetAlt(part, Pick(row.alt, before.alt, before));
            SetAlt2(part, Pick(row.alt2, before.alt2, before));
            return;
        }
    });
}

void Step107(TTessarline* root) {
    TTesObjRef game = root->GetGameObject();
    TTesObjRef first = game.GetLink(xn::GameFirstCharacter);
    TObjectVector interfaces = Linked(first, xn::CharacterInterfaces, true);
    // front() needs at least one element, hence the check; without a first character or an
    // interface the game's font stays untouched.
    if (!first.IsEmpty() && !interfaces.empty())
        game.SetLink(xn::GameActionTextFont, interfaces.front().GetLink(xn::InterfaceActionTextFont), false);
    ForEach(root, eActionParts, [](TTesObjRef& part) {
        TPartParams p = TPartParams::Read(part);
        // Swaps value and alt and inverts a 0 or 1 on the way: value 0 and alt 7 become value 7
        // and alt 1. Reading from p keeps the first write from spoiling the second.
        if (p.command == 56) {
            SetValue(part, p.alt);
            SetAlt(part, p.value == 0 ? 1 : p.value == 1 ? 0 : p.value);
        } else if (p.command == 112) {
            // A rotation of the three fields: value 1, alt 2 and alt2 3 become value 3, alt 1 and
            // alt2 2.
            SetValue(part, p.alt2);
            SetAlt(part, p.value);
            SetAlt2(part, p.alt);
        }
    });
    ForEach(root, eCursors, [](TTesObjRef& cursor) {
        for (int32_t field : {xn::CursorActiveAnimation, xn::CursorInactiveAnimation})
            cursor.GetLink(field).SetBool(xn::AnimationUseIndividualPause, true, kSetQuiet);
    });
}

void Step108(TTessarline* root) {
    // Parts are named first, because dialogs below a part take over its new name in the next pass.
    ForEach(root, eDialogParts,
            [](TTesObjRef& part) { part.SetName(TUtf8String::FromWx(GetDialogPartLabel(part))); });
    ForEach(root, eDialogs, [](TTesObjRef& dialog) {
        TTesObjRef parent = dialog.GetParent();
        if (!parent.IsEmpty() && parent.GetRef().tableIndex == eDialogParts) dialog.SetName(parent.GetName());
    });
}

void Step109(TTessarline* root) {
    ForEach(root, eActionParts, [](TTesObjRef& part) {
        TPartParams p = TPartParams::Read(part);
        if (IsIn(p.command, {24, 59, 72, 77})) {
            SetValue(part, p.alt);
            SetAlt(part, p.value);
        } else if (p.command == 139 || p.command == 140) {
            // Inverts the flag from Step101: old command 1, by then 139 with value 1, ends with
            // value 0.
            SetValue(part, p.value == 0 ? 1 : 0);
        }
    });
}

constexpr int32_t kMinute = 60000;
constexpr int32_t kSecond = 1000;

// Splits milliseconds into a number and a unit in alt, 2 for minutes, 1 for seconds and 0 for
// milliseconds: 120000 becomes 2 with unit 2, 5000 becomes 5 with unit 1, and 1500 stays with unit
// 0.
void Step110(TTessarline* root) {
    ForEachPartOf(root, 30, [](TTesObjRef& part, const TPartParams& p) {
        int32_t v = p.value;
        // With a link present the value is not divided, whatever its size.
        if (!part.GetLink(xn::ActionPartLink).IsEmpty()) {
            SetAlt(part, 0);
        } else if (v % kMinute == 0) {
            // Tested before seconds, since whole minutes are whole seconds too. A value of 0 also
            // lands here and gets unit 2.
            SetValue(part, v / kMinute);
            SetAlt(part, 2);
        } else if (v % kSecond == 0) {
            SetValue(part, v / kSecond);
            SetAlt(part, 1);
        } else {
            SetAlt(part, 0);
        }
    });
}

bool HasDirection(const TObjectVector& animations, int32_t direction) {
    for (const TTesObjRef& animation : animations)
        if (animation.GetInt(xn::AnimationDirection) == direction) return true;
    return false;
}

TTesObjRef NewStanding(TTessarline* root, const TTesObjRef& outfit, const TTesObjRef& walk,
                       int32_t direction) {
    TTesObjRef standing = root->CreateObject(eAnimations, outfit, xn::OutfitStandingAnimations, false);
    standing.SetName(walk.GetName());
    standing.SetInt(xn::AnimationDirection, direction, kSetQuiet);
    standing.Get()->SetSortIndex(direction);
    return standing;
}

// The order of the three passes matters: mirrored walks link to standing animations the first pass
// may have made, and walks without sprites are deleted only after both passes have read their
// standing sprite.
void StandingFromWalk(TTessarline* root, TTesObjRef& outfit) {
    TObjectVector walks = Linked(outfit, xn::OutfitWalkAnimations, false);
    for (const TTesObjRef& walk : walks) {
        const TSprite& sprite = walk.GetSprite(xn::AnimationStandingSprite);
        if (!sprite.path.HasText() || !walk.GetLink(xn::AnimationMirror).IsEmpty()) continue;
        int32_t direction = walk.GetInt(xn::AnimationDirection);
        // Fetched anew for each walk, so a second walk with the same direction finds the animation
        // just created and adds no duplicate.
        if (HasDirection(Linked(outfit, xn::OutfitStandingAnimations, false), direction)) continue;
        TTesObjRef standing = NewStanding(root, outfit, walk, direction);
        standing.SetSprites(xn::AnimationSprites, TSpriteList{sprite}, kSetQuiet);
        standing.SetPoint(xn::AnimationCenter, walk.GetPoint(xn::AnimationCenter), kSetQuiet);
        standing.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
    }
    for (const TTesObjRef& walk : walks) {
        TTesObjRef mirror = walk.GetLink(xn::AnimationMirror);
        if (mirror.IsEmpty() || !mirror.GetSprite(xn::AnimationStandingSprite).path.HasText()) continue;
        // With d1 3 and d2 7, the outfit gets a standing animation for 3 that mirrors the one for
        // 7. Nothing is made if 3 already has one or 7 has none.
        int32_t d1 = walk.GetInt(xn::AnimationDirection), d2 = mirror.GetInt(xn::AnimationDirection);
        TObjectVector standings = Linked(outfit, xn::OutfitStandingAnimations, false);
        if (HasDirection(standings, d1) || !HasDirection(standings, d2)) continue;
        TTesObjRef last;
        // With several matches the last one wins; HasDirection has shown that there is at least
        // one.
        for (const TTesObjRef& standing : standings)
            if (standing.GetInt(xn::AnimationDirection) == d2) last = standing;
        NewStanding(root, outfit, walk, d1).SetLink(xn::AnimationMirror, last, false);
    }
    for (const TTesObjRef& walk : walks) {
        TSpriteList sprites;
        // A mirrored walk may have no sprites of its own, so its link keeps it from being deleted.
        if (walk.GetSprites(xn::AnimationSprites, sprites) == 0 &&
            walk.GetLink(xn::AnimationMirror).IsEmpty())
            Delete(walk);
    }
}

// Holds for animations of buttons and of objects directly in a scene, provided they do not reset
// their position and their loop count is not 1.
bool MovesWithFrameAction(const TTesObjRef& animation) {
    TTesObjRef parent = animation.GetParent();
    int32_t table = parent.IsEmpty() ? -2 : parent.GetRef().tableIndex;
    bool sceneObject = table == eObjects && ParentTable(parent) == eScenes;
    if (!sceneObject && table != eButtons) return false;
    return !animation.GetBool(xn::AnimationResetPosition) &&
           animation.GetInt(xn::AnimationNumberOfLoops) != 1;
}

void AddMoveFrameAction(TTessarline* root, TTesObjRef& animation, int32_t lastIndex,
                        const wxPoint& position) {
    // An existing property object for the last frame, and its action, are reused, so parts already
    // there stay.
    TTesObjRef frame;
    for (const TTesObjRef& candidate : Linked(animation, xn::AnimationPropertyFrames, false))
        if (candidate.GetInt(xn::AnimationFrameIndex) == lastIndex) {
            frame = candidate;
            break;
        }
    if (frame.IsEmpty()) {
        frame = root->CreateObject(eAnimationFrames, animation, xn::AnimationPropertyFrames, false);
        frame.SetInt(xn::AnimationFrameIndex, lastIndex, kSetQuiet);
    }
    TTesObjRef action = frame.GetLink(xn::AnimationFrameAction);
    if (action.IsEmpty()) action = root->CreateObject(eActions, frame, xn::AnimationFrameAction, false);
    // The loop below moves this part up, ahead of parts the action already had. With 4 parts at
    // most 4 moves are tried, and the first failed one ends the loop.
    TTesObjRef part = root->CreateObject(eActionParts, action, xn::ActionActionParts, false);
    SetCommand(part, 152);
    SetValue(part, position.x);
    SetAlt(part, position.y);
    SetAlt2(part, 1);
    // One place up at a time, as far as the number of parts allows.
    for (int32_t moves = action.GetListCount(xn::ActionActionParts); moves > 0; --moves)
        if (!part.Reorder(TTessarline::kMoveUp)) break;
}

void Step111(TTessarline* root) {
    ForEach(root, eOutfits, [root](TTesObjRef& outfit) { StandingFromWalk(root, outfit); });
    ForEach(root, eAnimations, [root](TTesObjRef& animation) {
        TSpriteList sprites;
        if (animation.IsEmpty() || animation.GetSprites(xn::AnimationSprites, sprites) == 0 ||
            !MovesWithFrameAction(animation))
            return;
        // Only the last sprite counts, and (0, 0) means no move is needed. With 8 sprites ending
        // at (12, 5), frame index 7 gets a part with value 12 and alt 5.
        wxPoint last = sprites.back().position;
        if (last != wxPoint(0, 0))
            AddMoveFrameAction(root, animation, static_cast<int32_t>(sprites.size()) - 1, last);
    });
    TTesObjRef game = root->GetGameObject();
    int32_t draw = game.GetInt(xn::GameDrawActionText);
    if (draw < 0 || draw > 2) game.SetInt(xn::GameDrawActionText, 0, kSetQuiet);
}

void Step112(TTessarline* root) {
    ForEach(root, eAnimations, [](TTesObjRef& animation) {
        // Random order wins when both flags are set, giving 2; opposite direction alone gives 1
        // and neither gives 0.
        int32_t replay = animation.GetBool(xn::AnimationRandomOrder)         ? 2
                         : animation.GetBool(xn::AnimationOppositeDirection) ? 1
                                                                             : 0;
        animation.SetInt(xn::AnimationReplay, replay, kSetQuiet);
    });
}

void Step113(TTessarline* root) {
    ForEach(root, eAnimations, [](TTesObjRef& animation) {
        // Outfit and cursor animations keep their centres, including those Step100 copied from the
        // hotspot and Step111 from the walk animation.
        int32_t parent = ParentTable(animation);
        if (parent != eOutfits && parent != eCursors)
            animation.SetPoint(xn::AnimationCenter, wxPoint(0, 0), kSetQuiet);
    });
}

} // namespace

bool RunSteps100To113(TTessarline* root, int32_t threshold) {
    using Step = void (*)(TTessarline*);
    static constexpr Step kSteps[] = {Step100, Step101, Step102, Step103, Step104, Step105, Step106,
                                      Step107, Step108, Step109, Step110, Step111, Step112, Step113};
    // The table has one entry per threshold without gaps, so 107 picks entry 7; this check keeps
    // the index within the 14 entries. False also tells RunDataUpgradeStep to try the next group.
    if (threshold < 100 || threshold > 113) return false;
    kSteps[threshold - 100](root);
    return true;
}

} // namespace dataupgrade
