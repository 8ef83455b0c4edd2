#include "data/store/TObjectIdIndex.h"

namespace {

struct TFreeRow {
    TObjectIdIndex::Row row;
    constexpr TFreeRow() : row() {
        for (int32_t& position : row.positions)
            position = -1;
    }
};

// Constant-initialised, so that it outlives every index, static ones too.
constinit TFreeRow s_freeRow;

} // namespace

TObjectIdIndex::Row* TObjectIdIndex::FreeRow() {
    return &s_freeRow.row;
}

void TObjectIdIndex::Set(int32_t id, int32_t position, TTessarlineObject* object) {
    size_t row = static_cast<uint32_t>(id) / kRowLength;
    if (row >= m_rows.size()) {
        m_rows.resize(row + 1, FreeRow());
        m_rowData = m_rows.data();
        m_rowCount = static_cast<uint32_t>(m_rows.size());
    }
    if (m_rows[row] == FreeRow()) m_rows[row] = new Row(*FreeRow());
    size_t column = static_cast<uint32_t>(id) % kRowLength;
    if (m_rows[row]->positions[column] < 0) ++m_entryCount;
    m_rows[row]->positions[column] = position;
    m_rows[row]->objects[column] = object;
}

void TObjectIdIndex::SetPosition(int32_t id, int32_t position) {
    if (Find(id) >= 0) RowOf(id).positions[static_cast<uint32_t>(id) % kRowLength] = position;
}

void TObjectIdIndex::Erase(int32_t id) {
    if (!IsValidId(id) || Find(id) < 0) return;
    Row& row = RowOf(id);
    row.positions[static_cast<uint32_t>(id) % kRowLength] = -1;
    row.objects[static_cast<uint32_t>(id) % kRowLength] = nullptr;
    --m_entryCount;
}

void TObjectIdIndex::Clear() {
    for (Row* row : m_rows)
        if (row != FreeRow()) delete row;
    m_rows.clear();
    m_rowData = nullptr;
    m_rowCount = 0;
    m_entryCount = 0;
}

int32_t TObjectIdIndex::FindFreeId(int32_t start, int32_t limit) const {
    for (int32_t n = 0, id = start; n < limit; ++n, id = id + 1 < limit ? id + 1 : 0)
        if (Find(id) < 0) return id;
    return -1;
}
