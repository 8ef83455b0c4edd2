/*
 * Carries field values between objects and TCommandFieldValue, whose kind tells which slot counts,
 * so that a command can set and undo fields of many types through one pair of functions.
 * ReadFieldValue fills the slot and WriteFieldValue stores it. The element functions change a list
 * only in memory, and no object sees the change until the list is written back. Links are kept as
 * ids and resolved on writing, so a value does not depend on handles. Slots of other kinds may
 * hold leftovers and mean nothing.
 */
#include "commands/FieldValues.h"

#include "commands/EditorCommands.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// In these two fields an entry without an object stays as a gap, so the entries behind it keep
// their positions. The fields are found by name because the code here has no constant for their
// ids.
bool KeepsEmptyEntries(int32_t field) {
    return field == LookupXmlNameIdWx(L"ConditionConditions") || field == LookupXmlNameIdWx(L"ComponentLinks");
}


// For ids A, (-1,-1), B the result is A, empty, B in a field that keeps gaps, and A, B in any
// other. An id whose object no longer exists is treated like the empty one. The order is kept in
// both cases.
TObjectVector ResolveLinkList(const std::vector<TObjectId>& ids, int32_t field) {
    TObjectVector objects;
    const bool keepEmpty = KeepsEmptyEntries(field);
    for (const TObjectId& id : ids) {
        TTesObjRef object;
        if (ResolveLinkedObject(id, object, false))
            objects.push_back(object);
        else if (keepEmpty)
            objects.push_back(TTesObjRef());
    }
    return objects;
}

} // namespace

// A unique_ptr can't be copied, so the copy gets lists of its own, and changing an element in one
// value leaves the other alone. Members are named one by one: a new one must be added here too, or
// copies silently lose it.
TCommandFieldValue::TCommandFieldValue(const TCommandFieldValue& other)
    : kind(other.kind), boolean(other.boolean), integer(other.integer), number(other.number), text(other.text),
      point(other.point), rect(other.rect), link(other.link),
      m_lists(other.m_lists ? std::make_unique<TCommandFieldLists>(*other.m_lists) : nullptr) {}

TCommandFieldValue& TCommandFieldValue::operator=(const TCommandFieldValue& other) {
    // The copy is complete before anything here is replaced, so a failed allocation leaves this
    // value as it was. Assigning the temporary picks the move operator, so this does not call
    // itself.
    if (this != &other) *this = TCommandFieldValue(other);
    return *this;
}

// Even a read makes the lists when the value is not const; code that only reads should hold a
// const reference and get the other overload.
TCommandFieldLists& TCommandFieldValue::Lists() {
    if (!m_lists) m_lists = std::make_unique<TCommandFieldLists>();
    return *m_lists;
}

const TCommandFieldLists& TCommandFieldValue::Lists() const {
    // One unchanging empty set serves all values without lists. A reference to it does not follow
    // lists made later, so it should not be kept.
    static const TCommandFieldLists kNone;
    return m_lists ? *m_lists : kNone;
}

void LogCommandError(const wxString& text) {
    // The text goes in as an argument and not as the format, so a percent sign in an object's name
    // is printed and not interpreted.
    if (GetLogLevel() >= 0) Log(0, L"%s", text.wc_str());
}

TObjectId LinkId(const TTesObjRef& object) {
    return object.IsAnyObject() ? kAnyLinkId : object.GetRef();
}

// True with an empty handle is a proper answer: the link leads nowhere. False means an object was
// named but not found. The empty id has to be caught before ResolveCommandObject, which would turn
// it into the game object and so make a link out of none.
bool ResolveLinkTarget(const TObjectId& id, TTesObjRef& out) {
    const TTessarline* root = GetTessarline();
    if (root && id == kAnyLinkId) {
        out = root->GetAnyObject();
        return true;
    }
    if (id.IsEmpty()) {
        out.Reset();
        return true;
    }
    return ResolveCommandObject(id, out);
}

// Fills only the slot of the given kind. With a kind that has no case, kind is set but no slot is
// touched.
void ReadFieldValue(const TTesObjRef& object, int32_t field, int32_t kind, TCommandFieldValue& out) {
    out.kind = kind;
    switch (kind) {
    case kBool: out.boolean = object.GetBool(field); break;
    case kInt: out.integer = object.GetInt(field); break;
    case kFloat: out.number = object.GetFloat(field); break;
    case kString:
    case kPath: out.text = object.GetString(field); break;
    case kPoint: out.point = object.GetPoint(field); break;
    case kRect: out.rect = object.GetRect(field); break;
    case kSprite: out.Lists().sprite = object.GetSprite(field); break;
    // Lists are emptied before they are read, here and below, so that a reused out keeps nothing
    // of an earlier value.
    case kSpriteList: out.Lists().sprites.clear(); object.GetSprites(field, out.Lists().sprites); break;
    case kRecordList: out.Lists().records.clear(); object.GetRecordList(field, out.Lists().records); break;
    // Kept through LinkId, so that WriteFieldValue can later tell the any-link from no link.
    case kLink: out.link = LinkId(object.GetLink(field)); break;
    case kBoolList: out.Lists().bools.clear(); object.GetBools(field, out.Lists().bools); break;
    case kIntList: out.Lists().ints.clear(); object.GetInts(field, out.Lists().ints); break;
    case kFloatList: out.Lists().floats.clear(); object.GetFloats(field, out.Lists().floats); break;
    case kStringList: out.Lists().texts.clear(); object.GetStrings(field, out.Lists().texts); break;
    case kPathList: out.Lists().texts.clear(); object.GetPaths(field, out.Lists().texts); break;
    case kPointList: out.Lists().points.clear(); object.GetPoints(field, out.Lists().points); break;
    case kRectList: out.Lists().rects.clear(); object.GetRects(field, out.Lists().rects); break;
    case kLinkList: {
        out.Lists().links.clear();
        TObjectVector linked;
        object.GetLinkObjects(field, 0, linked);
        for (const TTesObjRef& entry : linked) out.Lists().links.push_back(entry.GetRef());
        break;
    }
    default: break;
    }
}

// The value is const, so Lists() makes nothing here: a list value whose lists were never made is
// written as an empty list.
bool WriteFieldValue(TTesObjRef& object, int32_t field, const TCommandFieldValue& value) {
    switch (value.kind) {
    case kBool:
        return object.SetBool(field, value.boolean, kSetAlways);
    case kInt:
        return object.SetInt(field, value.integer, kSetAlways);
    case kFloat:
        return object.SetFloat(field, value.number, kSetAlways);
    case kString:
        return object.SetStringUtf8(field, value.text, kSetAlways);
    case kPath:
        // Read by the same getter as a string, but written through a setter of its own, which is
        // why kPath and kString stay separate kinds.
        return object.SetStringWx(field, value.text.ToWx(), kSetAlways);
    case kPoint:
        return object.SetPoint(field, value.point, kSetAlways);
    case kRect:
        return object.SetRect(field, value.rect, kSetAlways);
    case kSprite:
        return object.SetSprite(field, value.Lists().sprite, kSetAlways);
    case kSpriteList:
        return object.SetSprites(field, value.Lists().sprites, kSetAlways);
    case kRecordList:
        return object.SetRecordList(field, value.Lists().records, kSetAlways);
    case kLink: {
        TTesObjRef target;
        // A target that is not found ends the write before the field is touched, so the old link
        // stays.
        if (!ResolveLinkTarget(value.link, target)) return false;
        // The two targets that are no stored object have their own calls: ClearLink for the
        // any-object and UnlinkField for none.
        if (object.GetFieldType(field) == kLink && target.IsAnyObject()) return object.ClearLink(field, true);
        // No target is a plain empty link, not the any-link: the undo of a
        // first link must give back the field as it was stored.
        if (target.IsEmpty())
            return object.GetFieldType(field) == kLink && object.Get() != nullptr && object.Get()->UnlinkField(field, true);
        return object.SetLink(field, target, true);
    }
    case kBoolList:
        return object.SetBools(field, value.Lists().bools, kSetAlways);
    case kIntList:
        return object.SetInts(field, value.Lists().ints, kSetAlways);
    case kFloatList:
        return object.SetFloats(field, value.Lists().floats, kSetAlways);
    case kStringList:
        return object.SetStrings(field, value.Lists().texts, kSetAlways);
    case kPathList:
        return object.SetPaths(field, value.Lists().texts, kSetAlways);
    case kPointList:
        return object.SetPoints(field, value.Lists().points, kSetAlways);
    case kRectList:
        return object.SetRects(field, value.Lists().rects, kSetAlways);
    // Ids that don't resolve do not fail the write; they are dropped or left as gaps, so the
    // stored list may be shorter than the kept one.
    case kLinkList: return object.SetLinks(field, ResolveLinkList(value.Lists().links, field), true);
    default: return false;
    }
}

// Only kString needs the field's type: elements of path lists are given as strings, so on a
// kPathList field it yields kPathList and on any other kStringList. A kind without a case yields
// -1, which must not be used as a list kind.
int32_t ListKindOf(int32_t elementKind, int32_t fieldType) {
    switch (elementKind) {
    case kInt: return kIntList;
    case kFloat: return kFloatList;
    case kPoint: return kPointList;
    case kRect: return kRectList;
    case kString: return fieldType == kPathList ? kPathList : kStringList;
    case kSprite: return kSpriteList;
    case kRecord: return kRecordList;
    case kLink: return kLinkList;
    default: return -1;
    }
}

// The bound for the element functions: swapping and removing need an index below it, inserting may
// use the length itself. A value that is no list has length 0, so no index passes for a swap.
size_t ListLength(const TCommandFieldValue& list) {
    switch (list.kind) {
    case kIntList: return list.Lists().ints.size();
    case kFloatList: return list.Lists().floats.size();
    case kPointList: return list.Lists().points.size();
    case kRectList: return list.Lists().rects.size();
    case kStringList:
    case kPathList: return list.Lists().texts.size();
    case kSpriteList: return list.Lists().sprites.size();
    case kRecordList: return list.Lists().records.size();
    case kLinkList: return list.Lists().links.size();
    case kBoolList: return list.Lists().bools.size();
    default: return 0;
    }
}

// Its own inverse when old is handed back as the element: {4,7,9} with 5 at index 1 becomes
// {4,5,9} and old is 7; swapping that 7 in at 1 restores the list. The old slot is written before
// the element is read, so old and element must be two different values.
void SwapElement(TCommandFieldValue& list, size_t index, const TCommandFieldValue& element,
                 TCommandFieldValue& old) {
    old.kind = element.kind;
    switch (list.kind) {
    case kIntList: old.integer = list.Lists().ints[index]; list.Lists().ints[index] = element.integer; break;
    case kFloatList: old.number = list.Lists().floats[index]; list.Lists().floats[index] = element.number; break;
    case kPointList: old.point = list.Lists().points[index]; list.Lists().points[index] = element.point; break;
    case kRectList: old.rect = list.Lists().rects[index]; list.Lists().rects[index] = element.rect; break;
    case kStringList:
    case kPathList: old.text = list.Lists().texts[index]; list.Lists().texts[index] = element.text; break;
    case kSpriteList: old.Lists().sprite = list.Lists().sprites[index]; list.Lists().sprites[index] = element.Lists().sprite; break;
    case kRecordList: old.Lists().record = list.Lists().records[index]; list.Lists().records[index] = element.Lists().record; break;
    case kLinkList: old.link = list.Lists().links[index]; list.Lists().links[index] = element.link; break;
    default: break;
    }
}


// Not the mirror of ListKindOf: a path list gives kPath here, while ListKindOf expects its
// elements as kString.
int32_t ElementKindOf(int32_t listType) {
    switch (listType) {
    case kRectList: return kRect;
    case kPointList: return kPoint;
    case kStringList: return kString;
    case kIntList: return kInt;
    case kPathList: return kPath;
    case kSpriteList: return kSprite;
    case kFloatList: return kFloat;
    case kBoolList: return kBool;
    default: return -1;
    }
}

void InsertElement(TCommandFieldValue& list, size_t index, const TCommandFieldValue& element) {
    // Generic because each list has its own element type. The iterator is made anew for each call,
    // since inserting may invalidate earlier ones.
    auto at = [index](auto& v) { return v.begin() + static_cast<std::ptrdiff_t>(index); };
    switch (list.kind) {
    case kIntList: list.Lists().ints.insert(at(list.Lists().ints), element.integer); break;
    case kFloatList: list.Lists().floats.insert(at(list.Lists().floats), element.number); break;
    case kPointList: list.Lists().points.insert(at(list.Lists().points), element.point); break;
    case kRectList: list.Lists().rects.insert(at(list.Lists().rects), element.rect); break;
    case kStringList:
    case kPathList: list.Lists().texts.insert(at(list.Lists().texts), element.text); break;
    case kSpriteList: list.Lists().sprites.insert(at(list.Lists().sprites), element.Lists().sprite); break;
    case kBoolList: list.Lists().bools.insert(at(list.Lists().bools), element.boolean); break;
    case kLinkList: list.Lists().links.insert(at(list.Lists().links), element.link); break;
    default: break;
    }
}

// The element is copied out before it is erased, so InsertElement at the same index undoes the
// removal: {4,7,9} without index 1 is {4,9} and 7, and back.
void RemoveElement(TCommandFieldValue& list, size_t index, TCommandFieldValue& removed) {
    auto at = [index](auto& v) { return v.begin() + static_cast<std::ptrdiff_t>(index); };
    // For a link list this is -1, yet the link slot is filled; InsertElement goes by the list's
    // kind and can still put it back.
    removed.kind = ElementKindOf(list.kind);
    switch (list.kind) {
    case kIntList: removed.integer = list.Lists().ints[index]; list.Lists().ints.erase(at(list.Lists().ints)); break;
    case kFloatList: removed.number = list.Lists().floats[index]; list.Lists().floats.erase(at(list.Lists().floats)); break;
    case kPointList: removed.point = list.Lists().points[index]; list.Lists().points.erase(at(list.Lists().points)); break;
    case kRectList: removed.rect = list.Lists().rects[index]; list.Lists().rects.erase(at(list.Lists().rects)); break;
    case kStringList:
    case kPathList: removed.text = list.Lists().texts[index]; list.Lists().texts.erase(at(list.Lists().texts)); break;
    case kSpriteList: removed.Lists().sprite = list.Lists().sprites[index]; list.Lists().sprites.erase(at(list.Lists().sprites)); break;
    case kBoolList: removed.boolean = list.Lists().bools[index]; list.Lists().bools.erase(at(list.Lists().bools)); break;
    case kLinkList: removed.link = list.Lists().links[index]; list.Lists().links.erase(at(list.Lists().links)); break;
    default: break;
    }
}
