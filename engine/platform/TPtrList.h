#pragma once

// A set of polygons (walkable areas, polygon areas of interfaces and
// components). Each polygon is a point list of its own; the container owns
// them and deletes what it removes, except PopBack, which hands the polygon
// to the caller. Polygons never move when the container grows.

#include "platform/Geometry.h"

#include <cstddef>
#include <vector>

using TPointList = std::vector<wxPoint>;

class TPtrList {
public:
    using Entry = TPointList*;

    TPtrList() = default;
    ~TPtrList();
    TPtrList(const TPtrList&) = delete;
    TPtrList& operator=(const TPtrList&) = delete;
    TPtrList(TPtrList&& other) noexcept;
    TPtrList& operator=(TPtrList&& other) noexcept;

    size_t Count() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }

    // Unchecked: the caller keeps index below Count().
    Entry At(size_t index) const { return m_entries[index]; }
    Entry* AtAddr(size_t index) { return &m_entries[index]; }
    // Throws std::out_of_range for an index at or past Count().
    Entry AtChecked(size_t index) const { return m_entries.at(index); }
    // The list must not be empty.
    Entry* LastAddr() { return &m_entries.back(); }

    Entry* Begin() { return m_entries.data(); }
    Entry* End() { return m_entries.data() + m_entries.size(); }
    const Entry* Begin() const { return m_entries.data(); }
    const Entry* End() const { return m_entries.data() + m_entries.size(); }
    Entry* begin() { return Begin(); }
    Entry* end() { return End(); }
    const Entry* begin() const { return Begin(); }
    const Entry* end() const { return End(); }

    // Takes ownership of the polygon.
    void Append(TPointList* polygon);
    void AppendCopy(const TPointList& polygon);
    // A deep copy of other: the two lists share no polygon afterwards.
    void Assign(const TPtrList& other);
    // Deletes the polygon at position and moves the later ones down.
    void Erase(Entry* position);
    // Removes the last entry without deleting it: the caller owns it now.
    TPointList* PopBack();
    // Deletes every polygon; the storage stays for reuse.
    void Clear();

private:
    std::vector<Entry> m_entries;
};
