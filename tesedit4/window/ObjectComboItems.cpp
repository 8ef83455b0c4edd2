#include "window/ObjectComboItems.h"

#include "datalayer/LinkNotifications.h"
#include "window/ComboBox.h"

namespace {

TTesObjRef* RefOf(const ComboBox& box, int32_t index) {
    return static_cast<TTesObjRef*>(box.GetClientData(index));
}

bool IsAnyObject(const TTesObjRef& object) {
    return object.IsAnyObject();
}

} // namespace

void AppendObjectItem(ComboBox& box, const std::string& text, const TTesObjRef& object) {
    box.Append(text, new TTesObjRef(object));
}

void InsertObjectItem(ComboBox& box, const std::string& text, int32_t index, const TTesObjRef& object) {
    box.Insert(text, index, new TTesObjRef(object));
}

void DeleteObjectItem(ComboBox& box, int32_t index) {
    if (index < 0 || index >= box.GetCount()) return;
    delete RefOf(box, index);
    box.Delete(index);
}

void ClearObjectItems(ComboBox& box) {
    for (int32_t i = box.GetCount(); i-- > 0;)
        delete RefOf(box, i);
    box.Clear();
}

TTesObjRef ObjectOfItem(const ComboBox& box, int32_t index) {
    const TTesObjRef* ref = RefOf(box, index);
    return ref != nullptr ? *ref : TTesObjRef();
}

int32_t FindObjectItemById(const ComboBox& box, const TObjectId& id) {
    for (int32_t i = 0; i < box.GetCount(); ++i) {
        const TTesObjRef* ref = RefOf(box, i);
        if (ref != nullptr && !ref->IsEmpty() && ref->GetRef() == id) return i;
    }
    return -1;
}

TTesObjRef ComboBoxGetSelectedObject(const ComboBox& box) {
    return ObjectOfItem(box, box.GetSelection());
}

TTesObjRef ComboBoxGetSelectedRef(const ComboBox& box) {
    return ObjectOfItem(box, box.GetSelection());
}

int32_t ComboBoxFindObject(const ComboBox& box, const TTesObjRef& object) {
    const bool any = IsAnyObject(object);
    for (int32_t i = 0; i < box.GetCount(); ++i) {
        const TTesObjRef item = ObjectOfItem(box, i);
        if (any ? IsAnyObject(item) : (item.IsEmpty() ? object.IsEmpty() : item == object)) return i;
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
