// The object store's side of the block model: counted handles and what a
// block object holds. Apart from the model, which includes the checker's
// headers.

#include "data/store/TTesObjRef.h"
#include "data/store/TTessarlineObject.h"
#include "orlin/services/BlockModel.h"

BlockObjectHandle::BlockObjectHandle(TTessarlineObject* object_)
    : object(object_ != nullptr ? object_->AddRef() : nullptr) {}

BlockObjectHandle::BlockObjectHandle(const BlockObjectHandle& other)
    : object(other.object != nullptr ? other.object->AddRef() : nullptr) {}

// The new reference is taken before the old one is released, so assigning from another handle of
// the same object cannot drop its count to zero in between.
BlockObjectHandle& BlockObjectHandle::operator=(const BlockObjectHandle& other) {
    if (this == &other) return *this;
    TTessarlineObject* old = object;
    object = other.object != nullptr ? other.object->AddRef() : nullptr;
    if (old != nullptr) old->Release();
    return *this;
}

BlockObjectHandle::~BlockObjectHandle() {
    if (object != nullptr) object->Release();
}

// Identity is the pair objectId and tableIndex, not the address, so two in-memory objects with the
// same pair compare equal. An empty handle equals another empty handle and nothing else.
bool BlockObjectHandle::SameObject(const BlockObjectHandle& other) const {
    if (object == nullptr || other.object == nullptr) return object == other.object;
    const TObjectId& a = object->GetRef();
    const TObjectId& b = other.object->GetRef();
    return a.objectId == b.objectId && a.tableIndex == b.tableIndex;
}

int32_t BlockObjectInt(TTessarlineObject* block, int32_t field) {
    return block != nullptr ? block->GetInt(field) : 0;
}

std::string BlockObjectText(TTessarlineObject* block, int32_t field) {
    return block != nullptr ? block->GetString(field).ToStdString() : std::string();
}

// A null block and a failed GetLinks both give an empty list, so the caller cannot tell them
// apart. Each handle takes its own reference, which keeps the linked objects held after the local
// vector is gone.
std::vector<BlockObjectHandle> BlockObjectLinks(TTessarlineObject* block, int32_t field) {
    std::vector<BlockObjectHandle> links;
    TObjectVector objects;
    if (block == nullptr || !block->GetLinks(field, 0, objects)) return links;
    for (const TTesObjRef& object : objects) links.emplace_back(object.Get());
    return links;
}
