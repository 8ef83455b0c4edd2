/*
 * Owns its polygons through raw pointers: Clear and Erase delete before they drop an entry,
 * PopBack passes ownership out, and a move leaves its source empty so that no polygon is deleted
 * twice.
 */
#include "platform/TPtrList.h"

#include <utility>

TPtrList::~TPtrList() {
    Clear();
}

TPtrList::TPtrList(TPtrList&& other) noexcept : m_entries(std::move(other.m_entries)) {
    other.m_entries.clear();
}

TPtrList& TPtrList::operator=(TPtrList&& other) noexcept {
    if (this != &other) {
        Clear();
        m_entries.swap(other.m_entries);
    }
    return *this;
}

void TPtrList::Append(TPointList* polygon) {
    m_entries.push_back(polygon);
}

void TPtrList::AppendCopy(const TPointList& polygon) {
    m_entries.push_back(new TPointList(polygon));
}

void TPtrList::Assign(const TPtrList& other) {
    // Without this check Clear would delete the very polygons that are about to be copied.
    if (this == &other) return;
    Clear();
    for (const TPointList* polygon : other)
        AppendCopy(*polygon);
}

void TPtrList::Erase(Entry* position) {
    delete *position;
    // The index is measured from Begin(), so position must point at an entry of this list, not at
    // End().
    m_entries.erase(m_entries.begin() + (position - Begin()));
}

TPointList* TPtrList::PopBack() {
    TPointList* last = m_entries.back();
    m_entries.pop_back();
    return last;
}

void TPtrList::Clear() {
    for (TPointList* polygon : m_entries)
        delete polygon;
    m_entries.clear();
}
