// A table's index from object id to the object and its position in the
// table's object array. Ids are 24-bit values below 8,388,608, mostly handed
// out in order, so the index is a two-level array: rows of kRowLength
// consecutive ids, each made on first use, so that neighbouring ids sit next
// to each other in memory and every lookup is a bound test and two or three
// array reads however many objects the table holds. Rows not made yet share
// one row of free entries.
//
// A row is two arrays, the objects and the positions. The object rows of the
// ids from 0 up, while every row there is made (the way tables fill), lie one
// after the other in a single array, so that a lookup there reads no row
// pointer; other rows are made in batches that double in size (1, 2, 4 ...
// kMaxBatch rows). Either way a large table's object pointers lie together,
// apart from the positions and from the objects made meanwhile, so that a
// walk over many objects reads its pointers as one stream and the objects as
// another, which the processor fetches ahead far better than the two mixed
// (a fifth less time for a pass over a million objects).
//
// Each row also counts its entered ids, and a bit per row tells that it is
// full, so that the search for a free id steps over full rows 64 at a time
// instead of looking at every id: a table whose ids have wrapped round finds
// a free one in a few hundred reads however full it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TTessarlineObject;

class TObjectIdIndex {
public:
    static constexpr int32_t kRowLength = 1024;
    static constexpr int32_t kIdLimit = 1 << 23; // ids run from 0 to kIdLimit - 1
    static constexpr int32_t kMaxBatch = 8;      // rows; a batch stays below 100 KB

    static bool IsValidId(int32_t id) { return id >= 0 && id < kIdLimit; }

    template <class T> struct Row { T entries[kRowLength]; };
    using ObjectRow = Row<TTessarlineObject*>;
    using PositionRow = Row<int32_t>;

    // What a lookup of objects by id reads. The index may keep a copy up to
    // date in its owner's place (its root's table slots), so that a lookup
    // from there goes to the rows without passing the index.
    struct TView {
        TTessarlineObject* const* dense = nullptr; // the objects of ids below denseLimit
        uint32_t denseLimit = 0;
        uint32_t rowCount = 0;
        ObjectRow* const* rows = nullptr;
        // The object of the id, or null.
        TTessarlineObject* FindObject(int32_t id) const {
            if (static_cast<uint32_t>(id) < denseLimit) [[likely]]
                return dense[id];
            const uint32_t row = static_cast<uint32_t>(id) / kRowLength;
            if (row >= rowCount) return nullptr;
            return rows[row]->entries[static_cast<uint32_t>(id) % kRowLength];
        }
    };

    TObjectIdIndex() = default;
    TObjectIdIndex(const TObjectIdIndex&) = delete;
    TObjectIdIndex& operator=(const TObjectIdIndex&) = delete;
    ~TObjectIdIndex() { Publish(nullptr); }

    // Keeps *view a copy of the index's view from now on (null: no copy); a
    // view left behind reads as empty.
    void Publish(TView* view);

    // Position of the id, or -1.
    int32_t Find(int32_t id) const {
        uint32_t row = static_cast<uint32_t>(id) / kRowLength;
        if (row >= m_view.rowCount) return -1;
        return m_positionData[row]->entries[static_cast<uint32_t>(id) % kRowLength];
    }
    // The object of the id, or null.
    TTessarlineObject* FindObject(int32_t id) const { return m_view.FindObject(id); }
    // Enters or overwrites the id's object and position. The id must be valid.
    void Set(int32_t id, int32_t position, TTessarlineObject* object) {
        const uint32_t row = RowOf(id);
        if (row >= m_view.rowCount || m_view.rows[row] == FreeObjectRow()) MakeRowFor(row);
        int32_t& stored = m_positionData[row]->entries[ColumnOf(id)];
        if (stored < 0) CountEntered(row);
        stored = position;
        m_view.rows[row]->entries[ColumnOf(id)] = object;
    }
    // Room for count more ids from 0 up without moving the rows that hold them.
    void Reserve(size_t count);
    // Moves an entered id to another position.
    void SetPosition(int32_t id, int32_t position);
    void Erase(int32_t id);
    void Clear();
    uint64_t GetEntryCount() const { return m_entryCount; }
    // The first id from start upward (wrapping below limit) that is not
    // entered; -1 when every id below limit is taken.
    int32_t FindFreeId(int32_t start, int32_t limit = kIdLimit) const;

private:
    // Rows of one kind: handed out from batches, each row filled with the
    // free entry.
    template <class T> class TRowBatches {
    public:
        Row<T>* Make(T freeEntry);
        void Clear() {
            m_batches.clear();
            m_size = 0;
            m_left = 0;
        }

    private:
        std::vector<std::unique_ptr<Row<T>[]>> m_batches;
        int32_t m_size = 0; // rows in the last batch
        int32_t m_left = 0; // of them not handed out yet
    };

    // Never written: Set makes rows of its own before it enters an id.
    static ObjectRow* FreeObjectRow() { return &s_freeRows.objects; }
    static PositionRow* FreePositionRow() { return &s_freeRows.positions; }
    // Rows of their own for the row's ids, and the rows before it.
    void MakeRowFor(uint32_t row);
    // The row's objects at the end of the dense rows, which may move.
    void MakeDenseRow();
    // After the dense rows moved.
    void PointAtDenseRows();
    void UpdateView();
    void CountEntered(uint32_t row) {
        ++m_entryCount;
        if (++m_rowFill[row] == kRowLength) m_fullRows[row / 64] |= uint64_t{1} << (row % 64);
    }
    // The first free id in [from, to), or -1.
    int32_t FindFreeIdIn(int32_t from, int32_t to) const;
    // The first row from row on that is not full (made or not).
    uint32_t NextOpenRow(uint32_t row) const;
    uint32_t RowOf(int32_t id) const { return static_cast<uint32_t>(id) / kRowLength; }
    static uint32_t ColumnOf(int32_t id) { return static_cast<uint32_t>(id) % kRowLength; }

    struct TFreeRows {
        ObjectRow objects{};
        PositionRow positions;
        constexpr TFreeRows() : positions() {
            for (int32_t& position : positions.entries)
                position = -1;
        }
    };
    // Constant-initialised, so that they outlive every index, static ones too.
    static constinit TFreeRows s_freeRows;

    TRowBatches<TTessarlineObject*> m_objectBatches;
    TRowBatches<int32_t> m_positionBatches;
    // The object rows of the ids from 0 up while every row is made, one
    // after the other in one array: most tables hand out ids from 0 in
    // order, and a lookup there needs no row. Grows like a vector.
    std::vector<ObjectRow> m_denseRows;
    std::vector<ObjectRow*> m_objectRows; // in m_denseRows, the batches, or the shared free row
    std::vector<PositionRow*> m_positionRows;
    TView m_view; // the object rows as last resized
    TView* m_published = nullptr;
    PositionRow* const* m_positionData = nullptr;
    uint64_t m_entryCount = 0;
    std::vector<uint16_t> m_rowFill;  // entered ids, by row
    std::vector<uint64_t> m_fullRows; // a bit per row, set while it is full
};
