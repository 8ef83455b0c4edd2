#include "window/ObjectComboItems.h"

#include "datalayer/LinkNotifications.h"
#include "window/ComboBox.h"

#include <utility>

namespace {

// An item's client data is its object with a reference of its own (no
// handle on the heap per item: a list of 10,000 objects fills in one pass).
TTessarlineObject* ObjectAt(const ComboBox& box, int32_t index) {
    return static_cast<TTessarlineObject*>(box.GetClientData(index));
}

void ReleaseItem(const ComboBox& box, int32_t index) {
    if (TTessarlineObject* object = ObjectAt(box, index)) object->Release();
}

bool IsAnyObject(const TTesObjRef& object) {
    return object.IsAnyObject();
}

} // namespace

void AppendObjectItem(ComboBox& box, std::string text, const TTesObjRef& object) {
    box.Append(std::move(text), object.GetAddRef());
}

void AppendObjectItem(ComboBox& box, std::string text, TTesObjRef&& object) {
    box.Append(std::move(text), object.Detach());
}

void InsertObjectItem(ComboBox& box, const std::string& text, int32_t index, const TTesObjRef& object) {
    box.Insert(text, index, object.GetAddRef());
}

void DeleteObjectItem(ComboBox& box, int32_t index) {
    if (index < 0 || index >= box.GetCount()) return;
    ReleaseItem(box, index);
    box.Delete(index);
}

void ClearObjectItems(ComboBox& box) {
    for (int32_t i = box.GetCount(); i-- > 0;)
        ReleaseItem(box, i);
    box.Clear();
}

TTesObjRef ObjectOfItem(const ComboBox& box, int32_t index) {
    return TTesObjRef(ObjectAt(box, index));
}

int32_t FindObjectItemById(const ComboBox& box, const TObjectId& id) {
    for (int32_t i = 0; i < box.GetCount(); ++i) {
        const TTessarlineObject* object = ObjectAt(box, i);
        if (object != nullptr && !object->IsEmpty() && object->GetRef() == id) return i;
    }
    return -1;
}

int32_t FindObjectItem(const ComboBox& box, const TTesObjRef& object) {
    if (object.IsEmpty()) return -1;
    // Items hold the store's own objects: comparing addresses reads none of
    // them, which keeps one notice cheap on a long list.
    for (int32_t i = 0; i < box.GetCount(); ++i)
        if (ObjectAt(box, i) == object.Get()) return i;
    return FindObjectItemById(box, object.GetRef());
}

TTesObjRef ComboBoxGetSelectedObject(const ComboBox& box) {
    return ObjectOfItem(box, box.GetSelection());
}

TTesObjRef ComboBoxGetSelectedRef(const ComboBox& box) {
    return ObjectOfItem(box, box.GetSelection());
}

int32_t ComboBoxFindObject(const ComboBox& box, const TTesObjRef& object) {
    const bool any = IsAnyObject(object);
    const bool empty = object.IsEmpty();
    // Items hold the store's own objects: the address finds the item without
    // reading any object.
    if (!any && !empty)
        for (int32_t i = 0; i < box.GetCount(); ++i)
            if (ObjectAt(box, i) == object.Get()) return i;
    // Else compared in place: a handle per item would count a reference up
    // and down for every item of a long list.
    for (int32_t i = 0; i < box.GetCount(); ++i) {
        const TTessarlineObject* item = ObjectAt(box, i);
        if (any) {
            if (item != nullptr && item->IsAnyObject()) return i;
            continue;
        }
        if (item == nullptr || item->IsEmpty()) {
            if (empty) return i;
            continue;
        }
        if (!empty && item->Equals(object.Get())) return i;
    }
    return -1;
}

void ComboBoxSelectRef(ComboBox& box, const TTesObjRef& object) {
    for (int32_t i = 0; i < box.GetCount(); ++i) {
        if (!(ObjectOfItem(box, i) == object)) continue;
        box.SetSelection(i);
        return;
    }
}

TTesObjRef NoticeSubject(const TesLinkEvent& event) {
    switch (event.kind) {
    case ON_ADD:
    case ON_REMOVE:
        return event.index < 0 ? event.second : event.object;
    case ON_MOVED:
    case ON_MOVED_UP:
    case ON_MOVED_DOWN:
        return event.second;
    default:
        return event.object;
    }
}
