// A table's index from object id to the object and its position in the
// table's object array. Ids are 24-bit values below 8,388,608, mostly handed
// out in order, so the index is a two-level array: rows of kRowLength
// consecutive ids, each made on first use, so that neighbouring ids sit next
// to each other in memory and every lookup is one bound test and two array
// reads however many objects the table holds. Rows not made yet share one row
// of free entries; a small table makes one row of 12 KB. The object is kept
// beside its position so that a lookup by id does not go through the object
// array too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TTessarlineObject;

class TObjectIdIndex {
public:
    static constexpr int32_t kRowLength = 1024;
    static constexpr int32_t kIdLimit = 1 << 23; // ids run from 0 to kIdLimit - 1

    static bool IsValidId(int32_t id) { return id >= 0 && id < kIdLimit; }

    TObjectIdIndex() = default;
    ~TObjectIdIndex() { Clear(); }
    TObjectIdIndex(const TObjectIdIndex&) = delete;
    TObjectIdIndex& operator=(const TObjectIdIndex&) = delete;

    // Position of the id, or -1.
    int32_t Find(int32_t id) const {
        uint32_t row = static_cast<uint32_t>(id) / kRowLength;
        if (row >= m_rowCount) return -1;
        return m_rowData[row]->positions[static_cast<uint32_t>(id) % kRowLength];
    }
    // The object of the id, or null.
    TTessarlineObject* FindObject(int32_t id) const {
        uint32_t row = static_cast<uint32_t>(id) / kRowLength;
        if (row >= m_rowCount) return nullptr;
        return m_rowData[row]->objects[static_cast<uint32_t>(id) % kRowLength];
    }
    // Enters or overwrites the id's object and position. The id must be valid.
    void Set(int32_t id, int32_t position, TTessarlineObject* object);
    // Moves an entered id to another position.
    void SetPosition(int32_t id, int32_t position);
    void Erase(int32_t id);
    void Clear();
    uint64_t GetEntryCount() const { return m_entryCount; }
    // The first id from start upward (wrapping below limit) that is not
    // entered; -1 when every id below limit is taken.
    int32_t FindFreeId(int32_t start, int32_t limit = kIdLimit) const;

    struct Row {
        TTessarlineObject* objects[kRowLength];
        int32_t positions[kRowLength];
    };

private:
    // Never written: Set makes a row of its own before it enters an id.
    static Row* FreeRow();
    Row& RowOf(int32_t id) { return *m_rows[static_cast<uint32_t>(id) / kRowLength]; }

    std::vector<Row*> m_rows;        // owned, except the shared free row
    Row* const* m_rowData = nullptr; // m_rows as last resized
    uint32_t m_rowCount = 0;
    uint64_t m_entryCount = 0;
};
