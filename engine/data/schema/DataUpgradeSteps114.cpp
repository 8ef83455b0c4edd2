// Version steps 114 to 173: interfaces move from the characters to the game
// and get interface classes; defaults of the settings the releases up to 173
// brought; old key codes and mouse settings; text languages folded into the
// text records.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "data/schema/DataUpgradeSupport.h"
#include "data/schema/GameSchemaHandlers.h"
#include "data/store/FieldValue.h"
#include "data/store/TTable.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace dataupgrade {
namespace {

// Upgrades a loaded project in place, one version threshold per call: RunSteps114To173 picks the
// step, which walks whole tables through ForEach or ForEachPartOf and rewrites, adds or deletes
// objects. No state is kept here between calls, so a step sees the work of an earlier one only
// through the tables themselves. Step 114 is the most involved: it copies interfaces to the game,
// uses TCopyMap to redirect links from the originals to the copies, and then turns links to
// interfaces into links to interface classes. Some conversions shift values that are already
// converted if they run again, so a threshold has to be applied once and in ascending order.
struct TInterfaceClasses {
    TTesObjRef main, inventory, misc;
};

// The step keeps the first, the second and the last class at hand.
TInterfaceClasses CreateInterfaceClasses(TTessarline* root) {
    TObjectVector made = CreateDefaultInterfaceClasses(root->GetGameObject());
    // Reading index 4 needs a list of at least five classes; those at 2 and 3 are created as well
    // but not assigned by this step.
    return {made[0], made[1], made[4]};
}

// Old object id record to its counterpart in the copy of an interface.
class TCopyMap {
public:
    // Adding the same original again replaces its earlier copy, as the key identifies the original
    // alone.
    void Add(const TTesObjRef& original, const TTesObjRef& copy) { m_map[original.GetRef().ToKey()] = copy; }
    // Pairs the two lists by position, so the copy has to hold its objects in the order of the
    // original.
    void AddLists(const TTesObjRef& original, const TTesObjRef& copy, int32_t field) {
        TObjectVector from = Linked(original, field, true), to = Linked(copy, field, true);
        for (size_t i = 0; i < from.size(); ++i) {
            // Membership is recorded even without a counterpart. With three originals and two
            // copies, the third is known as a member but has no copy, which lets Find tell
            // "belongs here, copy missing" from "belongs elsewhere".
            m_members[from[i].GetRef().ToKey()] = field;
            if (i < to.size()) Add(from[i], to[i]);
        }
    }
    // The copy of target when target belongs to the list field of the
    // original; null when it does not, empty when the copy lacks it.
    bool Find(const TTesObjRef& target, int32_t field, TTesObjRef& copy) const {
        if (target.IsEmpty()) return false;
        int64_t key = target.GetRef().ToKey();
        auto member = m_members.find(key);
        // The field has to match too: a button of the original is not found when the caller asks
        // for conditions. On this path the caller's copy is left untouched.
        if (member == m_members.end() || member->second != field) return false;
        auto it = m_map.find(key);
        copy = it == m_map.end() ? TTesObjRef() : it->second;
        return true;
    }

private:
    // Original key to its copy; originals without a counterpart are missing here and appear in
    // m_members alone.
    std::map<int64_t, TTesObjRef> m_map;
    std::map<int64_t, int32_t> m_members; // list field each original belongs to
};

// A link into the original's list field moves to the copy's object at the
// same position; one without counterpart stays.
void MoveReference(TTesObjRef& owner, int32_t linkField, const TCopyMap& map, int32_t listField) {
    TTesObjRef copy;
    if (map.Find(owner.GetLink(linkField), listField, copy) && !copy.IsEmpty())
        owner.SetLink(linkField, copy, false);
}

// Rebuilds the groups that name a button of the original, keeping the order of the members. Unlike
// MoveReference, a member whose copy is missing is dropped rather than kept.
void MoveButtonGroups(TTessarline* root, const TCopyMap& map) {
    ForEach(root, eButtons, [&](TTesObjRef& button) {
        TObjectVector members = Linked(button, xn::ButtonGroup, true), rewritten;
        bool touched = false;
        for (const TTesObjRef& member : members) {
            TTesObjRef copy;
            if (!map.Find(member, xn::InterfaceButtons, copy)) {
                rewritten.push_back(member);
                continue;
            }
            touched = true;
            if (!copy.IsEmpty()) rewritten.push_back(copy);
        }
        // Groups without a button of the original are not written back. For members A, B, C where
        // B has copy B2 and C belongs to the original without a copy, the result is A, B2.
        if (touched) button.SetLinks(xn::ButtonGroup, rewritten, false);
    });
}

// Has to run while the original still exists, since the map is built from its lists and the links
// are matched against its objects.
void MoveReferencesToCopy(TTessarline* root, const TTesObjRef& original, const TTesObjRef& copy) {
    TCopyMap map;
    map.AddLists(original, copy, xn::InterfaceButtons);
    map.AddLists(original, copy, xn::InterfaceConditions);
    map.AddLists(original, copy, xn::InterfaceValues);
    ForEach(root, eActionParts, [&](TTesObjRef& part) {
        int32_t command = part.GetInt(xn::ActionPartCommand);
        // Parts with these commands link to the interface itself, so the reference is compared
        // directly instead of going through the map.
        if (IsIn(command, {56, 90, 112}) && part.GetLink(xn::ActionPartLink).GetRef() == original.GetRef())
            part.SetLink(xn::ActionPartLink, copy, false);
        // Links to buttons are moved for these commands only, while conditions and values below
        // are moved in both link fields whatever the command is.
        if (IsIn(command, {45, 95, 105})) MoveReference(part, xn::ActionPartLink, map, xn::InterfaceButtons);
        for (int32_t field : {xn::ActionPartLink, xn::ActionPartAltLink}) {
            MoveReference(part, field, map, xn::InterfaceConditions);
            MoveReference(part, field, map, xn::InterfaceValues);
        }
    });
    ForEach(root, eActions,
            [&](TTesObjRef& action) { MoveReference(action, xn::ActionCommand, map, xn::InterfaceButtons); });
    ForEach(root, eInterfaces, [&](TTesObjRef& interface) {
        MoveReference(interface, xn::InterfaceStandardCommand, map, xn::InterfaceButtons);
    });
    ForEach(root, eObjects, [&](TTesObjRef& object) {
        MoveReference(object, xn::ObjectCondition, map, xn::InterfaceConditions);
    });
    ForEach(root, eButtons, [&](TTesObjRef& button) {
        MoveReference(button, xn::ButtonCondition, map, xn::InterfaceConditions);
    });
    MoveButtonGroups(root, map);
}

// Gives each interface of a character its class by position and moves those the character owns to
// the game. An interface that already has another parent stays in place and merely gets the class.
void MoveCharacterInterfaces(TTessarline* root, TTesObjRef& character, const TInterfaceClasses& classes) {
    TTesObjRef game = root->GetGameObject();
    TObjectVector moved;
    int k = 0;
    for (const TTesObjRef& interface : Linked(character, xn::CharacterInterfaces, true)) {
        // Counts interfaces that are not copied as well, so the class follows the place in the
        // character's list: first main, second inventory, third and later misc.
        ++k;
        bool owned = ParentTable(interface) == eCharacters;
        TTesObjRef target = owned ? root->CopyObjectInto(interface, game, xn::GameInterfaces) : interface;
        const TTesObjRef& interfaceClass = k == 1 ? classes.main : k == 2 ? classes.inventory : classes.misc;
        target.SetLink(xn::InterfaceInterfaceClass, interfaceClass, false);
        if (owned) {
            // The links must be redirected before the original is deleted, because both the lists
            // to pair and the references to match come from it.
            MoveReferencesToCopy(root, interface, target);
            Delete(interface);
        }
        moved.push_back(target);
    }
    // Replaces the whole list at once, in the old order, so that it names the copies instead of
    // the deleted originals.
    if (!moved.empty()) character.SetLinks(xn::CharacterInterfaces, moved, false);
}

void Step114(TTessarline* root) {
    TInterfaceClasses classes = CreateInterfaceClasses(root);
    // Characters go first: the pass over the action parts below reads the class that this pass
    // sets on each interface.
    ForEach(root, eCharacters,
            [&](TTesObjRef& character) { MoveCharacterInterfaces(root, character, classes); });
    ForEach(root, eActionParts, [&](TTesObjRef& part) {
        TPartParams p = TPartParams::Read(part);
        // The class takes over the link, which frees the value; the remaining parameters move down
        // one place. Without a link, command 112 with value 1, alt 5 and alt2 7 ends up linked to
        // the main class with value 5, alt 7 and alt2 0. For command 56 alt becomes 0 instead.
        if (p.command == 56 || p.command == 112) {
            TTesObjRef linked = part.GetLink(xn::ActionPartLink);
            TTesObjRef interfaceClass;
            if (!linked.IsEmpty()) {
                interfaceClass = linked.GetLink(xn::InterfaceInterfaceClass);
                // An interface that no character listed has no class yet and falls back to misc.
                if (interfaceClass.IsEmpty()) interfaceClass = classes.misc;
            } else {
                interfaceClass = p.value == 1   ? classes.main
                                 : p.value == 2 ? classes.inventory
                                                : classes.misc;
            }
            part.SetLink(xn::ActionPartLink, interfaceClass, false);
            SetValue(part, p.alt);
            SetAlt(part, p.command == 112 ? p.alt2 : 0);
            SetAlt2(part, 0);
        } else if (p.command == 90) {
            part.UnlinkField(xn::ActionPartAltLink, false);
            SetValue(part, 0);
        }
    });
}

// Logs where the part is stored; the part itself is not changed.
void WarnCurrentObjectPart(const TTesObjRef& part) {
    if (GetLogLevel() < 1) return;
    TTesObjRef action = part.GetParent();
    TTesObjRef owner = action.GetParent();
    // The table name comes from the owner's root, so it stays empty when the action has no owner.
    // The string is a local so that the pointer passed to Log stays valid during the call.
    wxString table =
        owner.IsEmpty() ? wxString() : owner.GetRoot()->GetTableNameWx(owner.GetRef().tableIndex);
    Log(1,
        L"IF_CURRENT_OBJECT action part (id: %d) of action '%s' (id: %d) contains invalid settings. Action "
        L"is stored "
        L"in '%s' (id %d, table: %s). Please correct this settings.",
        part.GetRef().objectId, action.GetName().ToWx().wc_str(), action.GetRef().objectId,
        owner.GetName().ToWx().wc_str(), owner.GetRef().objectId, table.wc_str());
}

// Folds value and alt of command 103 into the value alone. With value 0 or 1, an alt of 1 to 3
// gives 2 to 4; any other alt gives -1 for value 0 and 0 for value 1. Value 2 gives 1, or -1 when
// alt is 1 to 3. Other values stay, and alt ends as 0 in every case.
void Step124(TTessarline* root) {
    ForEachPartOf(root, 103, [](TTesObjRef& part, const TPartParams& p) {
        bool alt123 = p.alt >= 1 && p.alt <= 3;
        int32_t value = p.value;
        bool invalid = false;
        if (p.value == 0 || p.value == 1) {
            value = alt123 ? p.alt + 1 : (p.value == 0 ? -1 : 0);
            // The combinations that end as -1 have no counterpart in the new form and are reported
            // in the log.
            invalid = p.value == 0 && !alt123;
        } else if (p.value == 2) {
            value = alt123 ? -1 : 1;
            invalid = alt123;
        }
        if (invalid) WarnCurrentObjectPart(part);
        SetValue(part, value);
        SetAlt(part, 0);
    });
}

// Cleans the relations of each point: entries that do not resolve, that lead to another table or
// that repeat an earlier one are dropped. The first occurrence stays, so the order is preserved.
void Step127(TTessarline* root) {
    ForEach(root, ePoints, [](TTesObjRef& point) {
        TObjectVector relations;
        point.GetLinkObjects(xn::PointRelations, 0, relations);
        TObjectVector kept;
        for (const TTesObjRef& relation : relations) {
            bool seen = false;
            for (const TTesObjRef& k : kept)
                seen = seen || k.GetRef() == relation.GetRef();
            if (relation.Get() && relation.GetRef().tableIndex == ePoints && !seen) kept.push_back(relation);
        }
        // Entries are only ever dropped, so an equal count means there is nothing to write.
        // Relations A, A, B keep two of three and are stored again.
        if (static_cast<int32_t>(kept.size()) != point.GetListCount(xn::PointRelations))
            point.SetLinks(xn::PointRelations, kept, false);
    });
}

void Step131(TTessarline* root) {
    ForEach(root, eAnimations, [](TTesObjRef& animation) {
        // The callback deletes the very object it was handed, so ForEach has to cope with the
        // current object going away during the walk.
        if (animation.GetName().EqualsCStr("<TempMirroredAnimation>")) Delete(animation);
    });
}

void Step135(TTessarline* root) {
    ForEach(root, eAnimations, [](TTesObjRef& animation) {
        TObjectVector frames = Linked(animation, xn::AnimationPropertyFrames, false);
        TSpriteList sprites;
        int32_t count = animation.GetSprites(xn::AnimationSprites, sprites);
        for (const TTesObjRef& frame : frames) {
            int32_t index = frame.GetInt(xn::AnimationFrameIndex);
            // Valid indexes run from 0 to count - 1: with five sprites, index 4 stays while 5 and
            // -1 are deleted. An animation without sprites loses all its property frames.
            if (index < 0 || index >= count) Delete(frame);
        }
    });
}

// Writes the outfit settings that belong to one threshold, overwriting what is stored; a threshold
// without a branch changes nothing. 163 and 164 share a branch, so running both in turn gives the
// same result as running one.
void OutfitDefaults(TTessarline* root, int32_t threshold) {
    ForEach(root, eOutfits, [threshold](TTesObjRef& outfit) {
        if (threshold == 140) {
            outfit.SetInt(xn::OutfitCameraHeight, 0, kSetQuiet);
            outfit.SetInt(xn::OutfitCameraAngle, 0, kSetQuiet);
            for (int32_t field : {xn::OutfitLightPosX, xn::OutfitLightPosY, xn::OutfitLightPosZ})
                outfit.SetFloat(field, 1.0f, kSetQuiet);
            outfit.SetInt(xn::OutfitLightColor, 0x99998E, kSetQuiet);
        } else if (threshold == 142) {
            outfit.SetInt(xn::OutfitModelScaleFactor, 100, kSetQuiet);
            outfit.SetBool(xn::OutfitModelUseToonShading, false, kSetQuiet);
            outfit.SetInt(xn::OutfitModelToonNuances, 3, kSetQuiet);
            outfit.SetBool(xn::OutfitModelShowOutline, false, kSetQuiet);
            outfit.SetInt(xn::OutfitModelOutlineColor, 0, kSetQuiet);
            outfit.SetInt(xn::OutfitModelOutlineWidth, 20, kSetQuiet);
        } else if (threshold == 144) {
            outfit.SetInt(xn::OutfitAmbientLightColor, 0x7F7F66, kSetQuiet);
        } else if (threshold == 163 || threshold == 164) {
            outfit.SetInt(xn::OutfitRandomMinTime, 10000, kSetQuiet);
            outfit.SetInt(xn::OutfitRandomMaxTime, 30000, kSetQuiet);
        } else if (threshold == 168) {
            outfit.SetBool(xn::OutfitSlideWalkAnimation, true, kSetQuiet);
        }
    });
}

// Depends on the version the project was loaded with, not just on the threshold, because the old
// translucency is taken into account from version 143 on.
void Step160(TTessarline* root, int32_t loadedVersion) {
    ForEach(root, eOutfits, [loadedVersion](TTesObjRef& outfit) {
        outfit.SetInt(xn::OutfitModelShadow, 2, kSetQuiet);
        outfit.SetInt(xn::OutfitModelAmbientOcclusion, 50, kSetQuiet);
        int32_t visibility = 100;
        if (loadedVersion >= 143) {
            int32_t translucency = outfit.GetInt(xn::OutfitModelShadowTranslucency);
            // Visibility is the complement of translucency: 30 becomes 70. A translucency outside
            // 0 to 100 gives -1, and projects older than 143 get 100.
            visibility = translucency >= 0 && translucency <= 100 ? 100 - translucency : -1;
        }
        outfit.SetInt(xn::OutfitModelShadowVisibility, visibility, kSetQuiet);
    });
}

// Maps old codes to new ones and returns any other code unchanged. No result lies in a range that
// is converted, so a second pass would change nothing.
int32_t ConvertKeyCode(int32_t old) {
    // The block of twelve codes keeps its order and is shifted as a whole: 282 becomes 0x4000003A
    // and 293 becomes 0x40000045.
    if (old >= 282 && old <= 293) return old + 0x3FFFFF20;
    switch (old) {
    case 273:
        return 0x40000052;
    case 274:
        return 0x40000051;
    case 275:
        return 0x4000004F;
    case 276:
        return 0x40000050;
    default:
        return old;
    }
}

void Step165(TTessarline* root) {
    // Only the actions of the game itself are converted; actions of other owners keep their
    // execution type.
    for (TTesObjRef& action : Linked(root->GetGameObject(), xn::GameActions, true)) {
        int32_t type = action.GetInt(xn::ActionExecutionType);
        int32_t converted = ConvertKeyCode(type);
        if (converted != type) action.SetInt(xn::ActionExecutionType, converted, kSetQuiet);
    }
}

// Turns the language objects of each text into records appended to those the text already has.
void Step167(TTessarline* root) {
    ForEach(root, eTexts, [](TTesObjRef& text) {
        TRecordList records;
        text.GetRecordList(xn::TextTextLanguages, records);
        size_t before = records.size();
        for (const TTesObjRef& language : Linked(text, xn::TextAll, false)) {
            TTextRecord record;
            record.text = language.GetString(xn::TextLanguageText);
            record.sound = language.GetString(xn::TextLanguageSound);
            // A language with neither text nor sound gets no record.
            if (!record.text.HasText() && !record.sound.HasText()) continue;
            TTesObjRef linked = language.GetLink(xn::TextLanguageLanguage);
            // The record keeps just the object id of the language, with -1 standing for a missing
            // link.
            record.language = linked.IsEmpty() ? -1 : linked.GetRef().objectId;
            records.push_back(record);
        }
        if (records.size() != before) text.SetRecordList(xn::TextTextLanguages, records, kSetQuiet);
    });
    // Must come after the loop, which still reads the language objects from this table.
    if (TTable* languages = root->GetTable(eTextLanguages)) languages->Clear();
}

struct TClickSetting {
    int32_t setting;
    int32_t action;
};

// Pairs each old click setting with the link field of its action, so that Step171 can treat them
// in one loop.
constexpr TClickSetting kClickSettings[] = {
    {xn::GameLeftMouseClick, xn::GameLeftClickAction},
    {xn::GameRightMouseClick, xn::GameRightClickAction},
    {xn::GameLeftMouseDblClick, xn::GameLeftDblClickAction},
    {xn::GameLeftMouseHold, xn::GameLeftHoldAction},
    {xn::GameLeftMouseHolding, xn::GameLeftHoldingAction},
};

void Step171(TTessarline* root) {
    ForEach(root, eFonts, [](TTesObjRef& font) {
        font.SetBool(xn::FontTrueTypeFont, false, kSetQuiet);
        font.SetFloat(xn::FontSize, 12.0f, kSetQuiet);
        font.SetFloat(xn::FontBorderSize, 2.0f, kSetQuiet);
    });
    // Has to precede the loop below, which creates a new part with command 45 whose value would
    // otherwise be reset to 0 as well.
    ForEachPartOf(root, 45, [](TTesObjRef& part, const TPartParams&) { SetValue(part, 0); });
    TTesObjRef game = root->GetGameObject();
    for (const TClickSetting& click : kClickSettings) {
        int32_t value = game.GetInt(click.setting);
        // Settings 3 and 4 keep their linked action; for any other value the link is removed.
        if (value == 3 || value == 4) continue;
        game.UnlinkField(click.action, false);
        // Just the right click with value 1 or 2 gets a replacement action. A right click of 2
        // yields an action with a single part, command 45 and value 2, whereas a left click of 2
        // merely loses its link.
        if (click.setting != xn::GameRightMouseClick || (value != 1 && value != 2)) continue;
        // Created after the unlinking, since the new action is attached through the same field.
        TTesObjRef action = root->CreateObject(eActions, game, xn::GameRightClickAction, false);
        TTesObjRef part = root->CreateObject(eActionParts, action, xn::ActionActionParts, false);
        SetCommand(part, 45);
        SetValue(part, value);
    }
    ForEach(root, eObjects, [](TTesObjRef& object) {
        TTesObjRef sprite = object.GetLink(xn::ObjectSprite);
        // A sprite object without a file path is deleted; the object that linked to it remains.
        if (!sprite.IsEmpty() && !sprite.GetSprite(xn::SpriteSprite).path.HasText()) Delete(sprite);
    });
}

} // namespace

// Returns true when the threshold has a step here and false for numbers without one, such as 116.
// The loaded version matters to step 160 alone.
bool RunSteps114To173(TTessarline* root, int32_t threshold, int32_t loadedVersion) {
    TTesObjRef game = root->GetGameObject();
    switch (threshold) {
    case 114:
        Step114(root);
        return true;
    case 115:
        ForEach(root, eCharacters, [](TTesObjRef& c) { c.SetInt(xn::CharacterTint, -1, kSetQuiet); });
        return true;
    case 118:
        SetGameInt(root, xn::GamePictureCacheSize, 40);
        return true;
    case 119:
        SetGameInt(root, xn::GameInterfaceComposedFiles, 0);
        return true;
    case 121:
        SetGameInt(root, xn::GameGameComposedFiles, 0);
        return true;
    case 122:
        ForEachPartOf(root, 123, [](TTesObjRef& part, const TPartParams& p) {
            // Any value other than 0, negative ones included, becomes 2.
            if (p.value != 0) SetValue(part, 2);
        });
        return true;
    case 123:
        ForEachPartOf(root, 123, [](TTesObjRef& part, const TPartParams& p) {
            // Not repeatable, as each run adds one more. A part that had value 1 before step 122
            // leaves that step with 2 and this one with 3, while 0 stays 0 throughout.
            if (p.value > 0) SetValue(part, p.value + 1);
        });
        return true;
    case 124:
        Step124(root);
        return true;
    case 127:
        Step127(root);
        return true;
    case 129:
        root->PrepareSave();
        return true;
    case 131:
        Step131(root);
        return true;
    case 134:
        game.SetBool(xn::GameVideosEncrypted, true, kSetQuiet);
        return true;
    case 135:
        Step135(root);
        return true;
    case 137:
        SetGameInt(root, xn::GameObjectTextOutput, 0);
        return true;
    case 140:
    case 142:
    case 144:
    case 168:
        OutfitDefaults(root, threshold);
        return true;
    case 147:
        SetGameInt(root, xn::GamePreloadPicThreads, 3);
        SetGameInt(root, xn::GamePreloadedPicBufferSize, 16384);
        SetGameInt(root, xn::GamePicBufferSize, 120000);
        return true;
    case 149:
        ForEach(root, eCharacters, [](TTesObjRef& c) {
            c.SetPoint(xn::CharacterActionDestPosition, wxPoint(-1, -1), kSetQuiet);
        });
        return true;
    case 152:
        ForEach(root, eParticles, [](TTesObjRef& particle) {
            // The fraction is cut towards zero, so -3.7 becomes -3 and 3.7 becomes 3.
            particle.SetInt(xn::ParticlePosX,
                            static_cast<int32_t>(std::trunc(particle.GetFloat(xn::ParticleXPos))), kSetQuiet);
            particle.SetInt(xn::ParticlePosY,
                            static_cast<int32_t>(std::trunc(particle.GetFloat(xn::ParticleYPos))), kSetQuiet);
        });
        return true;
    case 154:
        // Two counts near the int's end would overflow their sum; the
        // renderer bounds what is left.
        SetGameInt(
            root, xn::GamePreallocatedTextures,
            static_cast<int32_t>(std::clamp<int64_t>(int64_t(game.GetInt(xn::GamePreallocatedTextures3Bpt)) +
                                                         game.GetInt(xn::GamePreallocatedTextures4Bpt),
                                                     INT32_MIN, INT32_MAX)));
        return true;
    case 159:
        ForEachPartOf(root, 66, [](TTesObjRef& part, const TPartParams& p) {
            if (p.alt == 2) SetAlt(part, 3);
        });
        return true;
    case 160:
        Step160(root, loadedVersion);
        return true;
    case 163:
    case 164:
        OutfitDefaults(root, threshold);
        // Set by both thresholds, so a value changed between 163 and 164 goes back to 8.
        SetGameInt(root, xn::SpeakerSoundPanFactor, 8);
        return true;
    case 165:
        Step165(root);
        return true;
    case 167:
        Step167(root);
        return true;
    case 171:
        Step171(root);
        return true;
    case 173:
        for (int32_t field :
             {xn::GameLeftHoldBehaviour, xn::GameMiddleClickBehaviour, xn::GameRightClickBehaviour})
            SetGameInt(root, field, 0);
        return true;
    default:
        return false;
    }
}

} // namespace dataupgrade
