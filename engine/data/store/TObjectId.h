// The two plain records that name data objects without holding them: the id
// record of an object and the link value kept in link fields. Storing links in
// objects (back-references, owned children) is TTessarlineObject's business.
#pragma once

#include <cstdint>
#include <vector>

class TProjectFileWriter;

struct TObjectId {
    int32_t objectId = -1;
    int32_t tableIndex = -1; // -1: none, or one of the data root's own objects

    constexpr TObjectId() = default;
    constexpr TObjectId(int32_t object, int32_t table) : objectId(object), tableIndex(table) {}

    void Set(int32_t object, int32_t table) {
        objectId = object;
        tableIndex = table;
    }
    bool IsEmpty() const { return objectId == -1 && tableIndex == -1; }
    bool operator==(const TObjectId& o) const { return objectId == o.objectId && tableIndex == o.tableIndex; }
    bool operator!=(const TObjectId& o) const { return !(*this == o); }

    // One integer per record: object id * 128 plus the table index's low seven
    // bits, 127 standing for table index -1. Computed in 32 bits like the
    // caches that store it, then widened with its sign.
    int64_t ToKey() const {
        uint32_t k = (tableIndex & 0xFF) == 0xFF ? 127u : static_cast<uint32_t>(tableIndex) & 127u;
        return static_cast<int32_t>(static_cast<uint32_t>(objectId) * 128u + k);
    }
    static TObjectId FromKey(int64_t key) {
        int32_t low = static_cast<int32_t>(key & 127);
        return TObjectId(static_cast<int32_t>(key >> 7), low == 127 ? -1 : low);
    }
};

class TLink;
using TLinkList = std::vector<TLink>;

// A link field's value. Kind bit 0 marks an owning link (the holder is the
// target's parent), bit 1 a link that stands for any object.
class TLink {
public:
    enum : uint8_t { kOwning = 1, kAny = 2 };

    TObjectId target;
    int16_t fieldId = -1;
    uint8_t kind = 0;

    TLink() = default;

    void InitEmpty(bool any) {
        Reset();
        kind = any ? kAny : 0;
    }
    void Init(const TObjectId& to, int32_t field, bool owning) {
        target = to;
        fieldId = static_cast<int16_t>(field);
        kind = owning ? kOwning : 0;
    }
    void Set(int32_t objectId, int32_t tableIndex, int32_t field, bool owning, bool any) {
        target.Set(objectId, tableIndex);
        fieldId = static_cast<int16_t>(field);
        kind = static_cast<uint8_t>((owning ? kOwning : 0) | (any ? kAny : 0));
    }
    void Reset() {
        target = TObjectId();
        fieldId = -1;
        kind = 0;
    }

    const TObjectId& GetTarget() const { return target; }
    int32_t GetFieldId() const { return fieldId; }
    bool IsOwning() const { return (kind & kOwning) != 0; }
    bool IsAny() const { return (kind & kAny) != 0; }

    // The names the file formats use for the same things.
    const TObjectId& Self() const { return target; }
    bool IsParentLink() const { return IsOwning(); }
    bool HasSecondFlag() const { return IsAny(); }

    // Any-links equal each other only; two empty targets are equal whatever
    // their field ids; otherwise target, field id and owning bit decide.
    bool Equals(const TLink& other) const;

    // Written form: an element named by the field with "parentLink", "id",
    // "tableId" and "LinkAny"; a list holds one "Link" element per entry.
    void WriteElement(TProjectFileWriter& writer, int32_t field) const;
    static void WriteListElement(TProjectFileWriter& writer, int32_t field, const TLinkList& list);

private:
    void WriteAttributes(TProjectFileWriter& writer) const;
};
