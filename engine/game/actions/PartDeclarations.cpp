/*
 * Defines the kinds of object that a part's links may name and tests objects against them. A
 * TLinkKind asks for a table and, where needed, for an owner's table or a field value; TLinkKinds
 * groups several for one link and accepts an object as soon as one of them matches. The same
 * constants supply the wording, both for what a link allows and for what a given object is. The
 * groups keep pointers to the kinds, so a kind must outlive every group that lists it.
 */
#include "game/actions/PartDeclarations.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "platform/wxString.h"

namespace linkkind {
// The values are table, owner's table, field, wanted field value and name; -1 leaves the owner or
// the field untested.
const TLinkKind kCharacter{eCharacters, -1, -1, 0, L"a character"};
const TLinkKind kScene{eScenes, -1, -1, 0, L"a scene"};
const TLinkKind kSceneObject{eObjects, eScenes, -1, 0, L"a scene object"};
const TLinkKind kItem{eObjects, -1, xn::ObjectIsItem, 1, L"an item"};
// Matches everything in the objects table, scene objects and items included.
const TLinkKind kObject{eObjects, -1, -1, 0, L"an object"};
const TLinkKind kText{eTexts, -1, -1, 0, L"a text"};
const TLinkKind kValue{eValues, -1, -1, 0, L"a value"};
const TLinkKind kCondition{eConditions, -1, -1, 0, L"a condition"};
const TLinkKind kDialog{eDialogs, -1, -1, 0, L"a dialog"};
const TLinkKind kAnimation{eAnimations, -1, -1, 0, L"an animation"};
const TLinkKind kOutfit{eOutfits, -1, -1, 0, L"an outfit"};
const TLinkKind kCommentSet{eCommentSets, -1, -1, 0, L"a comment set"};
const TLinkKind kLanguage{eLanguages, -1, -1, 0, L"a language"};
const TLinkKind kInterface{eInterfaces, -1, -1, 0, L"an interface"};
const TLinkKind kInterfaceClass{eInterfaceClasses, -1, -1, 0, L"an interface class"};
const TLinkKind kFont{eFonts, -1, -1, 0, L"a font"};
const TLinkKind kCursor{eCursors, -1, -1, 0, L"a cursor"};
const TLinkKind kButton{eButtons, -1, -1, 0, L"a button"};
// Command buttons are of the types 3 and 6.
const TLinkKind kCommand3{eButtons, -1, xn::ButtonType, 3, L"a command"};
const TLinkKind kCommand6{eButtons, -1, xn::ButtonType, 6, L"a command"};
const TLinkKind kWaySystem{eWaySystems, -1, -1, 0, L"a way system"};
const TLinkKind kScript{eScripts, -1, -1, 0, L"a script"};
const TLinkKind kAction{eActions, -1, -1, 0, L"an action"};
const TLinkKind kActionPart{eActionParts, -1, -1, 0, L"an action part"};
const TLinkKind kAudioBus{eAudioBusses, -1, -1, 0, L"an audio bus"};
} // namespace linkkind

namespace {

// The narrower kinds first, so that an object is named by the most it is.
const TLinkKind* const kNamedKinds[] = {
    &linkkind::kSceneObject,    &linkkind::kItem,       &linkkind::kCommand3, &linkkind::kCommand6,
    &linkkind::kCharacter,      &linkkind::kScene,      &linkkind::kObject,   &linkkind::kText,
    &linkkind::kValue,          &linkkind::kCondition,  &linkkind::kDialog,   &linkkind::kAnimation,
    &linkkind::kOutfit,         &linkkind::kCommentSet, &linkkind::kLanguage, &linkkind::kInterface,
    &linkkind::kInterfaceClass, &linkkind::kFont,       &linkkind::kCursor,   &linkkind::kButton,
    &linkkind::kWaySystem,      &linkkind::kScript,     &linkkind::kAction,   &linkkind::kActionPart,
    &linkkind::kAudioBus,
};

} // namespace

// All conditions must hold. A button of type 6 passes the table test of kCommand3 but fails on 6
// == 3, and matches kCommand6.
bool TLinkKind::Matches(TTessarlineObject& object) const {
    if (object.IsEmpty() || object.GetTableIndex() != table) return false;
    if (ownerTable != -1) {
        // Only the direct parent counts, not owners further up.
        const TTessarlineObject* owner = object.GetParent();
        if (owner == nullptr || owner->GetTableIndex() != ownerTable) return false;
    }
    if (field == -1) return true;
    // The field's type decides how it is read: for a bool any nonzero value means true, and a
    // field that is neither bool nor int never matches.
    const int32_t type = object.GetFieldType(field);
    if (type == kTypeBool) return object.GetBool(field) == (value != 0);
    return type == kTypeInt && object.GetInt(field) == value;
}

// Keeps at most kMost kinds, packed from slot 0; end() relies on there being no gaps.
TLinkKinds::TLinkKinds(std::initializer_list<const TLinkKind*> kinds) {
    size_t n = 0;
    for (const TLinkKind* kind : kinds) {
        if (n == kMost) break;
        m_kinds[n++] = kind;
        // Sets one bit per table for kinds that need no look at the object, so table 9 sets bit 9.
        // The range test keeps the shift within 64 bits, outside which it would be undefined.
        if (!kind->NeedsObject() && kind->table >= 0 && kind->table < 64)
            m_plainTables |= uint64_t(1) << kind->table;
    }
}

// No count is stored: the first null slot ends the list, and a full array ends at kMost.
const TLinkKind* const* TLinkKinds::end() const {
    size_t n = 0;
    while (n < kMost && m_kinds[n] != nullptr)
        ++n;
    return m_kinds.data() + n;
}

// A group without kinds accepts nothing.
bool TLinkKinds::Accepts(TTessarlineObject& object) const {
    for (const TLinkKind* kind : *this)
        if (kind->Matches(object)) return true;
    return false;
}

// The two command kinds give "a command"; an item and a character give "an item or a character".
wxString TLinkKinds::Names() const {
    wxString names;
    for (const TLinkKind* kind : *this) {
        // Both command types read as one.
        if (names.Contains(kind->name)) continue;
        if (!names.IsEmpty()) names += L" or ";
        names += kind->name;
    }
    return names;
}

// The first match wins, so an item owned by a scene is "a scene object", while a button of neither
// command type falls through to "a button".
wxString DescribeLinkedObject(TTessarlineObject& object) {
    for (const TLinkKind* kind : kNamedKinds)
        if (kind->Matches(object)) return kind->name;
    // Reached when no kind fits, as for an empty object; without a root the table's name is left
    // blank.
    const TTessarline* root = object.GetRoot();
    return wxString(L"an object of table ") +
           (root != nullptr ? root->GetTableNameWx(object.GetTableIndex()) : wxString());
}
