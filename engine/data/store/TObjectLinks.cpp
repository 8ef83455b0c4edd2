// The link operations of data objects: storing links while the root's
// back-reference index and the lifetime of owned children stay in step, link
// queries, whole-object copy and writing.
#include <algorithm>

#include "data/store/StoreHooks.h"
#include "data/store/TProjectFileWriter.h"
#include "data/store/TTable.h"
#include "data/store/TTeamMerge.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"

namespace {

// Only these link lists keep empty entries, as place holders.
constexpr int32_t kComponentLinks = 901;
constexpr int32_t kConditionConditions = 844;
// A block's connections name their targets by position in this list.
constexpr int32_t kBlockLinks = 873;

// SetLinkField asks this before it stores an empty target, and GetLinks when a target is not
// found. Both have to agree, because entries in these lists are addressed by position: dropping
// one would shift all that follow it.
bool KeepsPlaceholders(int32_t fieldId) {
    return fieldId == kComponentLinks || fieldId == kConditionConditions || fieldId == kBlockLinks;
}

// Orders handles by sort index. With indices 5, empty, 2 the result is 2, 5, empty. The sort is
// stable, so objects with equal indices keep the order of the list.
void SortBySortIndex(TObjectVector& v) {
    // Two empty handles compare as false both ways, which keeps this a strict ordering, as
    // std::stable_sort requires.
    const auto before = [](const TTesObjRef& a, const TTesObjRef& b) {
        // Empty handles (place holders) go last.
        if (!a.Get() || !b.Get()) return a.Get() != nullptr;
        return CompareObjectsBySortIndex(a.Get(), b.Get());
    };
    // Lists are nearly always stored in order already.
    if (!std::is_sorted(v.begin(), v.end(), before)) std::stable_sort(v.begin(), v.end(), before);
}

} // namespace

// The hook is optional; while none is set this does nothing.
void TTessarlineObject::DropLuaRefs(int32_t fieldId) {
    if (StoreHooks().dropLuaObjectRefs) StoreHooks().dropLuaObjectRefs(m_id, fieldId);
}

// This object is the referrer, target the object referred to. The callers here use this and
// RemoveBackReference for non-owning links with a target only, so each link stored must be matched
// by one removal under the same field id.
void TTessarlineObject::UpdateBackReference(const TObjectId& target, int32_t fieldId) {
    GetRoot()->UpdateBackReferences(m_id, target, fieldId, true);
}

void TTessarlineObject::RemoveBackReference(const TObjectId& target, int32_t fieldId) {
    GetRoot()->RemoveBackReference(m_id, target, fieldId);
}

// Replaces the link of a single-link field, or appends to a link list; other field types return
// false. A list is not searched for the target first, so storing the same target twice gives two
// entries.
bool TTessarlineObject::SetLinkField(int32_t fieldId, const TObjectId& target, bool owning, bool notify) {
    if (IsEmpty()) return false;
    TLink link;
    link.Init(target, fieldId, owning);
    int32_t type = m_typeGroup->GetFieldType(fieldId, true);
    if (type == kTypeLink) {
        TLink* stored = AsLinkValue(GetValue(fieldId, kTypeLink));
        // An equal link ends here, without a change mark or notification. It also keeps a repeated
        // store of an owning link away from the RemoveLink call below, which would delete the
        // child that is meant to stay.
        if (stored->Equals(link)) return true;
        TObjectId former = stored->target;
        // An owning link takes its child with it: RemoveLink deletes the whole object tree. A
        // non-owning link only gives up its entry in the back-reference index.
        if (stored->IsOwning()) {
            RemoveLink(fieldId, former, notify);
            // RemoveLink has reset the field and may have deleted objects, so the slot is fetched
            // again instead of carrying the old pointer across that call.
            stored = AsLinkValue(GetValue(fieldId, kTypeLink));
        } else if (!former.IsEmpty()) {
            RemoveBackReference(former, stored->fieldId);
        }
        *stored = link;
        MarkLinksModified();
        if (!owning && !target.IsEmpty()) UpdateBackReference(target, fieldId);
        if (notify) NotifyChanged(fieldId, former);
        m_flags |= kChanged;
        return true;
    }
    if (type == kTypeLinkList) {
        // An empty target is refused for ordinary lists. In a place-holder list it is appended
        // like a link, but without a back reference, as there is no object to refer to.
        if (target.IsEmpty() && !KeepsPlaceholders(fieldId)) return false;
        MarkLinksModified();
        m_flags |= kChanged;
        AsLinkListValue(GetValue(fieldId, kTypeLinkList))->push_back(link);
        if (!owning && !target.IsEmpty()) UpdateBackReference(target, fieldId);
        DropLuaRefs(fieldId);
        if (notify) NotifyChanged(fieldId);
        return true;
    }
    return false;
}

// Goes through SetLinkField with an empty target, so that an owned child is deleted and a back
// reference removed just as on replacement. The inner call stays silent; the one notification
// follows after the slot has been set to its empty state.
bool TTessarlineObject::ClearLink(int32_t fieldId, bool notify) {
    if (IsEmpty() || m_typeGroup->GetFieldType(fieldId, true) != kTypeLink) return false;
    SetLinkField(fieldId, TObjectId(), false, false);
    AsLinkValue(GetValue(fieldId, kTypeLink))->InitEmpty(true);
    if (notify) NotifyChanged(fieldId, TObjectId());
    MarkLinksModified();
    m_flags |= kChanged;
    return true;
}

// Empties the list from the front, one entry per pass. Owned objects are deleted, and non-owning
// links leave the back-reference index. The field must be a link list; its type is not checked
// here.
void TTessarlineObject::ClearLinkList(int32_t fieldId) {
    if (IsEmpty()) return;
    TLinkList* list = AsLinkListValue(GetValue(fieldId, kTypeLinkList));
    MarkLinksModified();
    m_flags |= kChanged;
    while (!list->empty()) {
        // A copy, because RemoveLink takes the target by reference and erases the very entry it
        // would otherwise refer to.
        TLink first = list->front();
        // RemoveLink erases the first entry with this target, which is the front one. If it
        // refuses, control falls through to the erase below, so every pass shortens the list and
        // the loop ends.
        if (first.IsOwning() && !first.target.IsEmpty() && RemoveLink(fieldId, first.target, false)) {
            list = AsLinkListValue(GetValue(fieldId, kTypeLinkList));
            continue;
        }
        if (!first.IsOwning() && !first.target.IsEmpty()) RemoveBackReference(first.target, first.fieldId);
        list->erase(list->begin());
    }
}

// Replaces the whole list. The former entries go first, and objects they own are deleted before
// the pointers in objects are read. A null pointer is passed on as an empty id.
bool TTessarlineObject::SetLinks(int32_t fieldId, const std::vector<TTessarlineObject*>& objects,
                                 bool notify) {
    if (IsEmpty()) return false;
    DropLuaRefs(fieldId);
    ClearLinkList(fieldId);
    for (TTessarlineObject* object : objects)
        SetLinkFieldEx(fieldId, object ? object->GetRef() : TObjectId(), false);
    if (notify) NotifyChanged(fieldId);
    return true;
}

// The position counts in the list without the moved entry. Moving A in A, B, C to position 2
// leaves B, C and then gives B, C, A; a position of 9 is cut to 2 with the same result. Only the
// first entry with the target moves, and the sort indices of the objects are not touched.
bool TTessarlineObject::MoveLinkTo(int32_t fieldId, const TObjectId& target, size_t position) {
    if (IsEmpty() || m_typeGroup->GetFieldType(fieldId, false) != kTypeLinkList) return false;
    TLinkList* list = AsLinkListValue(GetValue(fieldId, kTypeLinkList));
    auto it = std::find_if(list->begin(), list->end(), [&target](const TLink& l) { return l.target == target; });
    if (it == list->end()) return false;
    // The link is copied whole before the erase invalidates the iterator. Its target and owning
    // state stay as they were, so the back-reference index needs no update.
    const TLink link = *it;
    list->erase(it);
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(std::min(position, list->size())), link);
    MarkLinksModified();
    m_flags |= kChanged;
    return true;
}

// Hands this object from its present owner to a link list of newParent without deleting it. All
// checks on the new parent come first, so a refused move leaves the old parent's link in place.
bool TTessarlineObject::MoveInParentList(TTessarlineObject* newParent, int32_t fieldId) {
    if (IsEmpty() || !newParent || newParent->IsEmpty() ||
        newParent->m_typeGroup->GetFieldType(fieldId, true) != kTypeLinkList)
        return false;
    TTessarlineObject* oldParent = GetParent();
    int32_t oldType = oldParent ? oldParent->m_typeGroup->GetFieldType(m_parentField, false) : -1;
    if (oldType == kTypeLinkList) {
        TLinkList* list = AsLinkListValue(oldParent->GetValue(m_parentField, kTypeLinkList));
        auto it =
            std::find_if(list->begin(), list->end(), [this](const TLink& l) { return l.target == m_id; });
        if (it != list->end()) {
            // Erased directly and not through RemoveLink, which would delete this object as an
            // owned child.
            list->erase(it);
            MarkLinksModified();
            oldParent->m_flags |= kChanged;
        }
    } else if (oldType == kTypeLink) {
        // A child held by a single owning link leaves it too: otherwise it had
        // two owners, and deleting the old one would delete the moved child.
        TLink* link = AsLinkValue(oldParent->GetValue(m_parentField, kTypeLink));
        if (link->IsOwning() && link->target == m_id) {
            link->Reset();
            MarkLinksModified();
            oldParent->m_flags |= kChanged;
        }
    }
    TLink link;
    link.Init(m_id, fieldId, true);
    AsLinkListValue(newParent->GetValue(fieldId, kTypeLinkList))->push_back(link);
    MarkLinksModified();
    m_flags |= kChanged;
    newParent->DropLuaRefs(fieldId);
    // The parent fields change only now, since the detaching above needs the old parent and the
    // old field to find the link. The field id is narrowed to 16 bits and must fit.
    m_parentField = static_cast<int16_t>(fieldId);
    m_parent = newParent->GetRef();
    // The new link is already in the list, so this object's own former index counts as well. With
    // siblings at 0, 1 and 2, a former index of 1 gives 3 and one of 7 gives 8: either way it ends
    // up behind its siblings.
    m_sortIndex = newParent->GetMaxLinkedSortIndex(fieldId) + 1;
    return true;
}

// Links whose target is not found are left out, place holders included, so positions in out need
// not match those in the list. An empty list still returns true, unlike in GetLinks; on an empty
// object out is left as it was.
bool TTessarlineObject::GetLinkedObjects(int32_t fieldId, TObjectVector& out) {
    if (IsEmpty()) return false;
    const TLinkList& list = *AsLinkListValue(GetValue(fieldId, kTypeLinkList));
    const TTessarline* root = GetRoot();
    out.clear();
    out.reserve(list.size());
    // The action interpreter reads its part lists every frame, and they are
    // nearly always in order: the order is checked in the same pass.
    bool sorted = true;
    for (const TLink& link : list) {
        TTessarlineObject* object = root->FindObject(link.target);
        if (!object) continue;
        // Comparing with the last object kept is enough: in 1, 3, 2 the step from 3 to 2 clears
        // the flag. Equal indices count as in order, which agrees with the stable sort.
        if (!out.empty() && object->GetSortIndex() < out.back()->GetSortIndex()) sorted = false;
        out.emplace_back(object);
    }
    if (!sorted) SortBySortIndex(out);
    return true;
}

// Tells, without building a vector, whether GetLinkedObjects would yield exactly these objects.
// True is exact. False can also mean that the list is stored out of order, even if its sorted
// result would match, so a caller then has to fetch the objects to be sure.
bool TTessarlineObject::LinkedObjectsAre(int32_t fieldId, const TObjectVector& objects) {
    if (IsEmpty()) return objects.empty();
    const TLinkList& list = *AsLinkListValue(GetValue(fieldId, kTypeLinkList));
    // Each link yields at most one object, so a shorter list cannot match.
    if (list.size() < objects.size()) return false;
    const TTessarline* root = GetRoot();
    size_t found = 0;
    const TTessarlineObject* previous = nullptr;
    for (const TLink& link : list) {
        const TTessarlineObject* object = root->FindObject(link.target);
        if (!object) continue;
        // Either the list yields more objects than expected or a different one at this place. The
        // size test has to come first, as it guards the index.
        if (found == objects.size() || objects[found].Get() != object) return false;
        if (previous && object->GetSortIndex() < previous->GetSortIndex()) return false;
        previous = object;
        ++found;
    }
    return found == objects.size();
}

// Overwrites a link of this object with one from another. The former back reference is removed
// before the new one is entered; in the other order, copying a link to the same target could take
// out the entry just made.
void TTessarlineObject::CopyLink(const TFieldDef& def, void* slot, const TLink& source) {
    TLink link = source;
    TLink& stored = *static_cast<TLink*>(slot);
    if (GetRoot()->IsMerging()) {
        // During a merge the link is led to the duplicate of its target. A target without a
        // duplicate keeps its id.
        TObjectId copy = GetRoot()->FindDuplicate(link.target);
        if (!copy.IsEmpty()) link.target = copy;
    }
    if (!stored.IsOwning() && !stored.target.IsEmpty()) RemoveBackReference(stored.target, stored.fieldId);
    if (!link.IsOwning() && !link.target.IsEmpty()) UpdateBackReference(link.target, def.fieldId);
    stored = link;
}

// The first entry speaks for the whole list: a list is taken to be either all owning or all
// non-owning. The source is copied because a merge rewrites the targets, which must not show in
// the source object.
void TTessarlineObject::CopyLinkList(const TFieldDef& def, void* slot, const TLinkList& source) {
    TLinkList list = source;
    TLinkList& stored = *static_cast<TLinkList*>(slot);
    if (GetRoot()->IsMerging())
        for (TLink& link : list) {
            TObjectId copy = GetRoot()->FindDuplicate(link.target);
            if (!copy.IsEmpty()) link.target = copy;
        }
    if (!stored.empty() && !stored.front().IsOwning())
        for (const TLink& link : stored)
            if (!link.target.IsEmpty()) RemoveBackReference(link.target, link.fieldId);
    if (!list.empty() && !list.front().IsOwning())
        for (const TLink& link : list)
            if (!link.target.IsEmpty()) UpdateBackReference(link.target, def.fieldId);
    stored = std::move(list);
}

// Copies the name and the field values; the id, parent and sort index are not assigned here. A
// null filter means all fields, and the name is copied whatever the filter says. Without
// takeOwningLinks the owning links are passed over, so that a child does not end up with two
// owners.
void TTessarlineObject::CopyValues(TTessarlineObject* source, bool takeOwningLinks,
                                   const std::vector<int32_t>* filter) {
    m_name.Assign(source->m_name);
    for (const TFieldDef& def : m_typeGroup->GetFields()) {
        if (filter && std::find(filter->begin(), filter->end(), def.fieldId) == filter->end()) continue;
        void* slot = GetFieldAddress(&def);
        void* from = source->GetFieldAddress(&def);
        if (!slot || !from) continue;
        if (def.type == kTypeLink) {
            const TLink& link = *static_cast<TLink*>(from);
            if (takeOwningLinks || !link.IsOwning()) CopyLink(def, slot, link);
        } else if (def.type == kTypeLinkList) {
            const TLinkList& list = *static_cast<TLinkList*>(from);
            // An empty source list has no first entry to tell whether it is owning, so it is
            // copied in either case and leaves this object's list empty.
            if (takeOwningLinks || list.empty() || !list.front().IsOwning()) CopyLinkList(def, slot, list);
        } else {
            AssignValue(def.type, slot, from);
        }
    }
    MarkLinksModified();
    m_flags |= kChanged;
}

// Runs over the fields twice: values written as attributes have to be in the opening tag before
// any content of the element follows. EndLine separates the two passes, and the order of these
// calls must be kept.
bool TTessarlineObject::WriteTo(TProjectFileWriter& writer) {
    static const int32_t kName = 12, kId = 13, kOrder = 14, kLastModified = 55;
    int32_t element = m_typeGroup->GetXmlNameId();
    writer.OpenTag(element);
    writer.WriteTextAttribute(kName, m_name);
    writer.WriteAttribute(kId, m_id.objectId);
    writer.WriteAttribute(kOrder, m_sortIndex);
    writer.WriteAttribute(kLastModified, GetStamp());
    const std::vector<const TFieldDef*>& fields = m_typeGroup->GetFieldListAddr();
    for (const TFieldDef* def : fields)
        WriteValueAttribute(writer, def->type, def->fieldId, GetFieldAddress(def));
    writer.EndLine(true);
    for (const TFieldDef* def : fields)
        WriteValueElement(writer, def->type, def->fieldId, GetFieldAddress(def));
    writer.CloseOpenTag(element);
    return true;
}

// Takes a link out of a field and, if it was owning, deletes the object tree behind it. Returns
// false when the target is empty, the field holds no links or a list has no such entry.
bool TTessarlineObject::RemoveLink(int32_t fieldId, const TObjectId& target, bool notify) {
    if (target.IsEmpty() || IsDetached() || IsAnyObject()) return false;
    int32_t type = m_typeGroup->GetFieldType(fieldId, true);
    // Only noted here and deleted at the very end, once the link is out of the field and the
    // change announced, so that the deletion does not run while this object still links to the
    // child.
    TObjectId child; // the owned object to delete
    if (type == kTypeLink) {
        TLink* link = AsLinkValue(GetValue(fieldId, kTypeLink));
        TObjectId former = link->target;
        if (link->IsOwning())
            child = former;
        else
            RemoveBackReference(target, fieldId);
        link->Reset();
        MarkLinksModified();
        m_flags |= kChanged;
        if (notify) NotifyChanged(fieldId, former);
    } else if (type == kTypeLinkList) {
        TLinkList* list = AsLinkListValue(GetValue(fieldId, kTypeLinkList));
        auto it =
            std::find_if(list->begin(), list->end(), [&](const TLink& l) { return l.target == target; });
        if (it == list->end()) return false;
        if (it->IsOwning())
            child = it->target;
        else
            RemoveBackReference(it->target, it->fieldId);
        list->erase(it);
        MarkLinksModified();
        m_flags |= kChanged;
        if (notify) NotifyChanged(fieldId);
    } else {
        return false;
    }
    // The child may be gone already; then there is nothing to delete, and the removal of the link
    // still counts as a success.
    if (!child.IsEmpty() && GetRoot())
        if (TTessarlineObject* object = GetRoot()->FindObject(child))
            GetRoot()->DeleteObjectTree(object, true);
    return true;
}

// For a list of A, a target not found, and B, a place-holder field gives A, empty, B and any other
// field A, B. Sort mode 1 moves the empty handles to the end, so a caller that relies on positions
// must use another mode. Returns false when nothing was collected.
bool TTessarlineObject::GetLinks(int32_t fieldId, int32_t sortMode, TObjectVector& out) {
    if (IsEmpty()) return false;
    out.clear();
    bool placeholders = KeepsPlaceholders(fieldId);
    for (const TLink& link : *AsLinkListValue(GetValue(fieldId, kTypeLinkList))) {
        TTessarlineObject* object = GetRoot()->FindObject(link.target);
        if (object || placeholders) out.emplace_back(object);
    }
    if (sortMode == 1) SortBySortIndex(out);
    return !out.empty();
}

// Returns the first match in list order, not in sort order. FindLinkedByName works the same way
// but ignores case.
TTessarlineObject* TTessarlineObject::FindLinkedByNameUtf8(const TUtf8String& name, int32_t fieldId) {
    if (IsEmpty()) return nullptr;
    for (const TLink& link : *AsLinkListValue(GetValue(fieldId, kTypeLinkList))) {
        TTessarlineObject* object = GetRoot()->FindObject(link.target);
        if (object && object->GetName().Compare(name) == 0) return object;
    }
    return nullptr;
}

TTessarlineObject* TTessarlineObject::FindLinkedByName(const wxString& name, int32_t fieldId) {
    if (IsEmpty()) return nullptr;
    // Converted once, ahead of the loop, rather than for each linked object.
    TUtf8String wanted(name);
    for (const TLink& link : *AsLinkListValue(GetValue(fieldId, kTypeLinkList))) {
        TTessarlineObject* object = GetRoot()->FindObject(link.target);
        if (object && CompareNoCaseUtf8(object->GetName(), wanted) == 0) return object;
    }
    return nullptr;
}

// Compares ids only and looks up no object. Owning and non-owning links count alike.
bool TTessarlineObject::LinksTo(int32_t fieldId, const TTessarlineObject* target) {
    if (IsEmpty() || !target || target->IsEmpty()) return false;
    if (m_typeGroup->GetFieldType(fieldId, true) == kTypeLink)
        return AsLinkValue(GetValue(fieldId, kTypeLink))->target == target->m_id;
    const TLinkList& list = *AsLinkListValue(GetValue(fieldId, kTypeLinkList));
    return std::any_of(list.begin(), list.end(), [&](const TLink& l) { return l.target == target->m_id; });
}

// Counts stored entries, so a link list includes place holders and links whose target is not
// found; the number can exceed what GetLinkedObjects returns. Fields that are not lists give 0.
int32_t TTessarlineObject::GetListCount(int32_t fieldId) {
    if (IsEmpty()) return 0;
    int32_t type = GetFieldType(fieldId);
    void* slot = GetValue(fieldId, type);
    if (!slot) return 0;
    switch (type) {
    case kTypeRectList:
        return static_cast<int32_t>(static_cast<TRectList*>(slot)->size());
    case kTypeSpriteList:
        return static_cast<int32_t>(static_cast<TSpriteList*>(slot)->size());
    case kTypePointList:
        return static_cast<int32_t>(static_cast<TPointList*>(slot)->size());
    case kTypeStringList:
        return static_cast<int32_t>(static_cast<TStringList*>(slot)->size());
    case kTypeIntList:
        return static_cast<int32_t>(static_cast<TIntList*>(slot)->size());
    case kTypeFloatList:
        return static_cast<int32_t>(static_cast<TFloatList*>(slot)->size());
    case kTypeLinkList:
        return static_cast<int32_t>(static_cast<TLinkList*>(slot)->size());
    default:
        return 0;
    }
}

// A list without any object found gives -1, so that a caller adding one starts at 0.
int32_t TTessarlineObject::GetMaxLinkedSortIndex(int32_t fieldId) {
    if (IsEmpty()) return 0;
    int32_t highest = -1;
    for (const TLink& link : *AsLinkListValue(GetValue(fieldId, kTypeLinkList)))
        if (TTessarlineObject* object = GetRoot()->FindObject(link.target))
            highest = std::max(highest, object->GetSortIndex());
    return highest;
}

// The three vectors run in parallel and are appended to, not cleared. A field is reported at most
// once, however many of its entries name the target.
bool TTessarlineObject::FindLinksTo(const TTessarlineObject* target, std::vector<int32_t>& fieldIds,
                                    std::vector<bool>& listFlags, std::vector<bool>& owningFlags) {
    if (IsEmpty() || !target) return false;
    bool found = false;
    for (const TFieldDef& def : m_typeGroup->GetFields()) {
        void* slot = GetFieldAddress(&def);
        if (!slot) continue;
        if (def.type == kTypeLink) {
            const TLink& link = *static_cast<TLink*>(slot);
            if (link.target == target->m_id) {
                fieldIds.push_back(def.fieldId);
                listFlags.push_back(false);
                owningFlags.push_back(link.IsOwning());
                found = true;
            }
        } else if (def.type == kTypeLinkList) {
            const TLinkList& list = *static_cast<TLinkList*>(slot);
            // Only owning lists are searched, judged by their first entry; single links are
            // reported whether owning or not.
            if (list.empty() || !list.front().IsOwning()) continue;
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const TLink& l) { return l.target == target->m_id; });
            if (it != list.end()) {
                fieldIds.push_back(def.fieldId);
                listFlags.push_back(true);
                owningFlags.push_back(it->IsOwning());
                found = true;
            }
        }
    }
    return found;
}

// Asks the root's back-reference index instead of scanning objects. Owning links are not entered
// there by the code above, so a parent is not reported for merely owning this object. One that
// refers through several fields appears once for each reference.
void TTessarlineObject::GetReferrers(TObjectVector& out, std::vector<int32_t>& fieldIds) {
    out.clear();
    if (m_id.objectId == -1 || !GetRoot()) return;
    std::vector<TBackRef> refs;
    GetRoot()->FindReferencesTo(m_id, refs);
    for (const TBackRef& ref : refs)
        if (TTessarlineObject* source = GetRoot()->FindObject(ref.source)) {
            out.emplace_back(source);
            fieldIds.push_back(ref.fieldId);
        }
}

// Appends the direct children only, not their own children, and does not clear out first.
void TTessarlineObject::GetOwnedObjects(TObjectVector& out) {
    if (IsEmpty()) return;
    for (const TFieldDef& def : m_typeGroup->GetFields()) {
        void* slot = GetFieldAddress(&def);
        if (!slot) continue;
        if (def.type == kTypeLink) {
            const TLink& link = *static_cast<TLink*>(slot);
            TTesObjRef child;
            if (link.IsOwning() && !link.target.IsEmpty() &&
                GetRoot()->LookupObject(link.target, child, false))
                out.push_back(child);
        } else if (def.type == kTypeLinkList) {
            const TLinkList& list = *static_cast<TLinkList*>(slot);
            if (list.empty() || !list.front().IsOwning()) continue;
            for (const TLink& link : list)
                TObjectVector::PushBackPtr(out, GetRoot()->FindObject(link.target));
        }
    }
}

// copyOf returns the id of the copy, or an empty id if there is none. A link with a copy is
// redirected to it, one without a copy stays if its target still exists, and one with neither is
// dropped.
template <class CopyOf> void TTessarlineObject::RemapLinksBy(CopyOf copyOf) {
    if (IsDetached() || !GetRoot()) return;
    for (const TFieldDef& def : m_typeGroup->GetFields()) {
        void* slot = GetFieldAddress(&def);
        if (!slot || (def.type != kTypeLink && def.type != kTypeLinkList)) continue;
        // Returns false when the link has to go.
        auto remap = [&](TLink& link) {
            // An empty link has nothing to translate and is kept, which preserves place holders.
            if (link.target.IsEmpty()) return true;
            TObjectId copy = copyOf(link.target);
            if (!copy.IsEmpty()) {
                if (!link.IsOwning()) {
                    // The index is changed while link.target still holds the old id, which is
                    // needed to find the entry to remove.
                    RemoveBackReference(link.target, link.fieldId);
                    GetRoot()->UpdateBackReferences(m_id, copy, link.fieldId, true);
                }
                link.target = copy;
                return true;
            }
            if (GetRoot()->FindObject(link.target)) return true;
            if (!link.IsOwning()) RemoveBackReference(link.target, link.fieldId);
            return false;
        };
        if (def.type == kTypeLink) {
            TLink& link = *static_cast<TLink*>(slot);
            if (!remap(link)) link.Reset();
        } else {
            TLinkList& list = *static_cast<TLinkList*>(slot);
            // The index advances only past kept links. In A, gone, B the second entry is erased at
            // 1, B slides into 1 and is examined next.
            for (size_t i = 0; i < list.size();)
                if (remap(list[i]))
                    ++i;
                else
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void TTessarlineObject::RemapLinks() {
    if (!GetRoot()) return;
    RemapLinksBy([root = GetRoot()](const TObjectId& id) { return root->FindDuplicate(id); });
}

void TTessarlineObject::RemapLinks(const TTeamIdMap& copies) {
    RemapLinksBy([&copies](const TObjectId& id) {
        TObjectId copy = copies.Translate(id);
        // An id that comes back unchanged counts as having no copy. Passed on as it is, it would
        // look like a copy, and a link to a missing object would be kept instead of dropped.
        return copy == id ? TObjectId() : copy;
    });
}

bool TTessarlineObject::Reorder(int32_t direction) {
    if (IsEmpty() || !GetRoot()) return false;
    return GetRoot()->MoveObject(TTesObjRef(this), direction);
}

// Returns what the root's MoveObjectSteps reports, or 0 when the object is empty or has no root.
int32_t TTessarlineObject::Reorder(int32_t direction, int32_t steps) {
    if (IsEmpty() || !GetRoot()) return 0;
    return GetRoot()->MoveObjectSteps(TTesObjRef(this), direction, steps);
}
