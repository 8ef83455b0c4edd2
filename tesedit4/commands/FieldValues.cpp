#include "commands/FieldValues.h"

#include "commands/EditorCommands.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

constexpr int32_t kSetMode = TTessarlineObject::kSetAlways;

bool KeepsEmptyEntries(int32_t field) {
    return field == LookupXmlNameIdWx(L"ConditionConditions") || field == LookupXmlNameIdWx(L"ComponentLinks");
}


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

void LogCommandError(const wxString& text) {
    if (GetLogLevel() >= 0) Log(0, L"%s", text.wc_str());
}

TObjectId LinkId(const TTesObjRef& object) {
    return object.IsAnyObject() ? kAnyLinkId : object.GetRef();
}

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
    case kSprite: out.sprite = object.GetSprite(field); break;
    case kSpriteList: out.sprites.clear(); object.GetSprites(field, out.sprites); break;
    case kRecordList: out.records.clear(); object.GetRecordList(field, out.records); break;
    case kLink: out.link = LinkId(object.GetLink(field)); break;
    case kBoolList: out.bools.clear(); object.GetBools(field, out.bools); break;
    case kIntList: out.ints.clear(); object.GetInts(field, out.ints); break;
    case kFloatList: out.floats.clear(); object.GetFloats(field, out.floats); break;
    case kStringList: out.texts.clear(); object.GetStrings(field, out.texts); break;
    case kPathList: out.texts.clear(); object.GetPaths(field, out.texts); break;
    case kPointList: out.points.clear(); object.GetPoints(field, out.points); break;
    case kRectList: out.rects.clear(); object.GetRects(field, out.rects); break;
    case kLinkList: {
        out.links.clear();
        TObjectVector linked;
        object.GetLinkObjects(field, 0, linked);
        for (const TTesObjRef& entry : linked) out.links.push_back(entry.GetRef());
        break;
    }
    default: break;
    }
}

bool WriteFieldValue(TTesObjRef& object, int32_t field, const TCommandFieldValue& value) {
    switch (value.kind) {
    case kBool: return object.SetBool(field, value.boolean, kSetMode);
    case kInt: return object.SetInt(field, value.integer, kSetMode);
    case kFloat: return object.SetFloat(field, value.number, kSetMode);
    case kString: return object.SetStringUtf8(field, value.text, kSetMode);
    case kPath: return object.SetStringWx(field, value.text.ToWx(), kSetMode);
    case kPoint: return object.SetPoint(field, value.point, kSetMode);
    case kRect: return object.SetRect(field, value.rect, kSetMode);
    case kSprite: return object.SetSprite(field, value.sprite, kSetMode);
    case kSpriteList: return object.SetSprites(field, value.sprites, kSetMode);
    case kRecordList: return object.SetRecordList(field, value.records, kSetMode);
    case kLink: {
        TTesObjRef target;
        if (!ResolveLinkTarget(value.link, target)) return false;
        if (object.GetFieldType(field) == kLink && target.IsAnyObject()) return object.ClearLink(field, true);
        // No target is a plain empty link, not the any-link: the undo of a
        // first link must give back the field as it was stored.
        if (target.IsEmpty())
            return object.GetFieldType(field) == kLink && object.Get() != nullptr && object.Get()->UnlinkField(field, true);
        return object.SetLink(field, target, true);
    }
    case kBoolList: return object.SetBools(field, value.bools, kSetMode);
    case kIntList: return object.SetInts(field, value.ints, kSetMode);
    case kFloatList: return object.SetFloats(field, value.floats, kSetMode);
    case kStringList: return object.SetStrings(field, value.texts, kSetMode);
    case kPathList: return object.SetPaths(field, value.texts, kSetMode);
    case kPointList: return object.SetPoints(field, value.points, kSetMode);
    case kRectList: return object.SetRects(field, value.rects, kSetMode);
    case kLinkList: return object.SetLinks(field, ResolveLinkList(value.links, field), true);
    default: return false;
    }
}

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

size_t ListLength(const TCommandFieldValue& list) {
    switch (list.kind) {
    case kIntList: return list.ints.size();
    case kFloatList: return list.floats.size();
    case kPointList: return list.points.size();
    case kRectList: return list.rects.size();
    case kStringList:
    case kPathList: return list.texts.size();
    case kSpriteList: return list.sprites.size();
    case kRecordList: return list.records.size();
    case kLinkList: return list.links.size();
    case kBoolList: return list.bools.size();
    default: return 0;
    }
}

void SwapElement(TCommandFieldValue& list, size_t index, const TCommandFieldValue& element,
                 TCommandFieldValue& old) {
    old.kind = element.kind;
    switch (list.kind) {
    case kIntList: old.integer = list.ints[index]; list.ints[index] = element.integer; break;
    case kFloatList: old.number = list.floats[index]; list.floats[index] = element.number; break;
    case kPointList: old.point = list.points[index]; list.points[index] = element.point; break;
    case kRectList: old.rect = list.rects[index]; list.rects[index] = element.rect; break;
    case kStringList:
    case kPathList: old.text = list.texts[index]; list.texts[index] = element.text; break;
    case kSpriteList: old.sprite = list.sprites[index]; list.sprites[index] = element.sprite; break;
    case kRecordList: old.record = list.records[index]; list.records[index] = element.record; break;
    case kLinkList: old.link = list.links[index]; list.links[index] = element.link; break;
    default: break;
    }
}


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
    auto at = [index](auto& v) { return v.begin() + static_cast<std::ptrdiff_t>(index); };
    switch (list.kind) {
    case kIntList: list.ints.insert(at(list.ints), element.integer); break;
    case kFloatList: list.floats.insert(at(list.floats), element.number); break;
    case kPointList: list.points.insert(at(list.points), element.point); break;
    case kRectList: list.rects.insert(at(list.rects), element.rect); break;
    case kStringList:
    case kPathList: list.texts.insert(at(list.texts), element.text); break;
    case kSpriteList: list.sprites.insert(at(list.sprites), element.sprite); break;
    case kBoolList: list.bools.insert(at(list.bools), element.boolean); break;
    case kLinkList: list.links.insert(at(list.links), element.link); break;
    default: break;
    }
}

void RemoveElement(TCommandFieldValue& list, size_t index, TCommandFieldValue& removed) {
    auto at = [index](auto& v) { return v.begin() + static_cast<std::ptrdiff_t>(index); };
    removed.kind = ElementKindOf(list.kind);
    switch (list.kind) {
    case kIntList: removed.integer = list.ints[index]; list.ints.erase(at(list.ints)); break;
    case kFloatList: removed.number = list.floats[index]; list.floats.erase(at(list.floats)); break;
    case kPointList: removed.point = list.points[index]; list.points.erase(at(list.points)); break;
    case kRectList: removed.rect = list.rects[index]; list.rects.erase(at(list.rects)); break;
    case kStringList:
    case kPathList: removed.text = list.texts[index]; list.texts.erase(at(list.texts)); break;
    case kSpriteList: removed.sprite = list.sprites[index]; list.sprites.erase(at(list.sprites)); break;
    case kBoolList: removed.boolean = list.bools[index]; list.bools.erase(at(list.bools)); break;
    case kLinkList: removed.link = list.links[index]; list.links.erase(at(list.links)); break;
    default: break;
    }
}
