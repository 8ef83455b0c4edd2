#include "data/store/TObjectIdIndex.h"

#include <algorithm>
#include <bit>

constinit TObjectIdIndex::TFreeRows TObjectIdIndex::s_freeRows;

template <class T> TObjectIdIndex::Row<T>* TObjectIdIndex::TRowBatches<T>::Make(T freeEntry) {
    if (m_left == 0) {
        m_size = m_batches.empty() ? 1 : std::min(kMaxBatch, 2 * m_size);
        m_batches.emplace_back(new Row<T>[m_size]);
        m_left = m_size;
    }
    Row<T>* row = &m_batches.back()[m_size - m_left--];
    std::fill(std::begin(row->entries), std::end(row->entries), freeEntry);
    return row;
}

void TObjectIdIndex::Publish(TView* view) {
    if (m_published) *m_published = TView();
    m_published = view;
    if (m_published) *m_published = m_view;
}

void TObjectIdIndex::MakeRowFor(uint32_t row) {
    if (row >= m_objectRows.size()) {
        m_objectRows.resize(row + 1, FreeObjectRow());
        m_positionRows.resize(row + 1, FreePositionRow());
        m_positionData = m_positionRows.data();
        m_rowFill.resize(row + 1, 0);
        m_fullRows.resize(row / 64 + 1, 0);
    }
    if (m_objectRows[row] == FreeObjectRow()) {
        if (row == m_denseRows.size())
            MakeDenseRow();
        else
            m_objectRows[row] = m_objectBatches.Make(nullptr);
        m_positionRows[row] = m_positionBatches.Make(-1);
    }
    UpdateView();
}

void TObjectIdIndex::MakeDenseRow() {
    const ObjectRow* before = m_denseRows.data();
    m_denseRows.emplace_back(); // every entry null
    if (m_denseRows.data() != before) PointAtDenseRows();
    m_objectRows[m_denseRows.size() - 1] = &m_denseRows.back();
}

void TObjectIdIndex::PointAtDenseRows() {
    for (size_t row = 0; row < m_denseRows.size(); ++row)
        m_objectRows[row] = &m_denseRows[row];
    UpdateView();
}

void TObjectIdIndex::UpdateView() {
    m_view.dense = m_denseRows.empty() ? nullptr : m_denseRows.front().entries;
    m_view.denseLimit = static_cast<uint32_t>(m_denseRows.size()) * kRowLength;
    m_view.rowCount = static_cast<uint32_t>(m_objectRows.size());
    m_view.rows = m_objectRows.data();
    if (m_published) *m_published = m_view;
}

void TObjectIdIndex::Reserve(size_t count) {
    const size_t rows = (static_cast<size_t>(m_entryCount) + count + kRowLength - 1) / kRowLength;
    if (rows > m_denseRows.capacity()) {
        const ObjectRow* before = m_denseRows.data();
        m_denseRows.reserve(rows);
        if (m_denseRows.data() != before) PointAtDenseRows();
    }
}

void TObjectIdIndex::SetPosition(int32_t id, int32_t position) {
    if (Find(id) >= 0) m_positionRows[RowOf(id)]->entries[ColumnOf(id)] = position;
}

void TObjectIdIndex::Erase(int32_t id) {
    if (!IsValidId(id) || Find(id) < 0) return;
    const uint32_t row = RowOf(id);
    m_positionRows[row]->entries[ColumnOf(id)] = -1;
    m_objectRows[row]->entries[ColumnOf(id)] = nullptr;
    --m_entryCount;
    --m_rowFill[row];
    m_fullRows[row / 64] &= ~(uint64_t{1} << (row % 64));
}

void TObjectIdIndex::Clear() {
    m_objectBatches.Clear();
    m_positionBatches.Clear();
    m_objectRows.clear();
    m_denseRows = std::vector<ObjectRow>();
    m_positionRows.clear();
    m_positionData = nullptr;
    UpdateView();
    m_entryCount = 0;
    m_rowFill.clear();
    m_fullRows.clear();
}

int32_t TObjectIdIndex::FindFreeId(int32_t start, int32_t limit) const {
    if (limit <= 0) return -1;
    if (start < 0 || start >= limit) start = 0;
    const int32_t id = FindFreeIdIn(start, limit);
    return id >= 0 || start == 0 ? id : FindFreeIdIn(0, start);
}

// Only the rows where the range begins and ends can be open yet hold no free
// id in the range: every row in between that is open has one.
int32_t TObjectIdIndex::FindFreeIdIn(int32_t from, int32_t to) const {
    for (int32_t id = from; id < to;) {
        const uint32_t row = NextOpenRow(RowOf(id));
        if (row != RowOf(id)) id = static_cast<int32_t>(std::min<int64_t>(int64_t{row} * kRowLength, to));
        const int32_t rowEnd = static_cast<int32_t>(std::min<int64_t>((int64_t{row} + 1) * kRowLength, to));
        for (; id < rowEnd; ++id)
            if (Find(id) < 0) return id;
    }
    return -1;
}

uint32_t TObjectIdIndex::NextOpenRow(uint32_t row) const {
    const uint32_t made = static_cast<uint32_t>(m_rowFill.size());
    while (row < made) {
        const uint32_t bit = row % 64;
        // Ones from the row on are full rows; the bits shifted in are 0.
        const auto run = static_cast<uint32_t>(std::countr_one(m_fullRows[row / 64] >> bit));
        row += run;
        if (run < 64 - bit) return row;
    }
    return row;
}
