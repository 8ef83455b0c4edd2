#include "datalayer/LinkRegistry.h"

#include <algorithm>

#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"

namespace {

void Warn(const wchar_t* message) {
    if (GetLogLevel() >= 1) Log(1, L"%s", message);
}

// From the back: links are released most often in the reverse order of
// their making, and the search then stops at once.
TLinkRegistry::TLinkArray::iterator FindLink(TLinkRegistry::TLinkArray& array, const TDataLink* link) {
    auto it = std::find(array.rbegin(), array.rend(), link);
    return it == array.rend() ? array.end() : std::prev(it.base());
}

} // namespace

TLinkRegistry& TLinkRegistry::Get() {
    static TLinkRegistry registry;
    return registry;
}

void TLinkRegistry::EnterTable(TDataLink* link) {
    if (link->inTableList) {
        Warn(L"Table-link is already listed.");
        return;
    }
    if (link->table == TDataLink::kNoTables) {
        Warn(L"Can not list link to 'NOTABLES'.");
        return;
    }
    link->listedTable = link->table;
    link->listOrder = m_nextOrder++;
    if (deferring)
        m_pendingTables.push_back(link);
    else
        tableLists[link->table].push_back(link);
    link->inTableList = true;
}

void TLinkRegistry::RemoveTable(TDataLink* link) {
    if (!link->inTableList) return;
    auto list = tableLists.find(link->listedTable);
    if (list != tableLists.end()) {
        auto it = FindLink(list->second, link);
        if (it != list->second.end()) {
            if (deferring) {
                *it = nullptr;
                m_dirtyTables.push_back(link->listedTable);
            } else {
                list->second.erase(it);
            }
            link->inTableList = false;
            return;
        }
    }
    auto pending = FindLink(m_pendingTables, link);
    if (pending != m_pendingTables.end()) {
        m_pendingTables.erase(pending);
        link->inTableList = false;
    }
}

void TLinkRegistry::EnterObject(TDataLink* link) {
    if (link->inObjectMap) {
        Warn(L"Object-link is already listed.");
        return;
    }
    if (link->object.IsEmpty()) {
        Warn(L"Can not list link to empty tessarline-object.");
        return;
    }
    link->listedKey = link->object.GetRef();
    if (deferring) {
        auto found = m_pendingIndex.find(link->listedKey);
        if (found == m_pendingIndex.end()) {
            found = m_pendingIndex.emplace(link->listedKey, m_pendingObjects.size()).first;
            m_pendingObjects.emplace_back(link->listedKey, TLinkArray());
        }
        m_pendingObjects[found->second].second.push_back(link);
    } else {
        objectMap[link->listedKey].push_back(link);
    }
    link->inObjectMap = true;
}

void TLinkRegistry::RemoveObject(TDataLink* link) {
    auto entry = objectMap.find(link->listedKey);
    bool found = false;
    if (entry != objectMap.end()) {
        auto it = FindLink(entry->second, link);
        if (it != entry->second.end()) {
            found = true;
            if (deferring) {
                *it = nullptr;
                m_dirtyObjects.push_back(link->listedKey);
            } else {
                entry->second.erase(it);
                if (entry->second.empty()) objectMap.erase(entry);
            }
        }
    }
    if (!found && deferring) {
        auto pending = m_pendingIndex.find(link->listedKey);
        if (pending != m_pendingIndex.end()) {
            TLinkArray& array = m_pendingObjects[pending->second].second;
            auto it = FindLink(array, link);
            if (it != array.end()) *it = nullptr;
        }
    }
    link->inObjectMap = false;
}

void TLinkRegistry::RemoveEntry(const TObjectId& key) {
    auto entry = objectMap.find(key);
    if (entry == objectMap.end()) return;
    bool listed = false;
    for (TDataLink*& link : entry->second) {
        if (!link) continue;
        listed = true;
        link->inObjectMap = false;
        // A walk in progress may hold the array: it meets null slots.
        if (deferring) link = nullptr;
    }
    if (deferring) m_dirtyObjects.push_back(key);
    if (listed) Warn(L"Link-list is not empty.");
    if (!deferring) objectMap.erase(entry);
}

void TLinkRegistry::Release(TDataLink* link) {
    if (deferring && (link->inTableList || link->inObjectMap)) {
        if (!link->pendingDelete) m_released.push_back(link);
        link->pendingDelete = true;
        return;
    }
    Unlist(link);
    Free(link);
}

void TLinkRegistry::Unlist(TDataLink* link) {
    RemoveTable(link);
    if (link->inObjectMap) RemoveObject(link);
}

void TLinkRegistry::Free(TDataLink* link) { delete link; }

TLinkRegistry::TLinkArray* TLinkRegistry::TableArray(int32_t table) {
    auto it = tableLists.find(table);
    return it == tableLists.end() ? nullptr : &it->second;
}

TLinkRegistry::TLinkArray* TLinkRegistry::ObjectArray(const TObjectId& key) {
    auto it = objectMap.find(key);
    return it == objectMap.end() ? nullptr : &it->second;
}

std::vector<TLinkRegistry::TLinkArray*> TLinkRegistry::AllTableArrays() {
    std::vector<TLinkArray*> arrays;
    arrays.reserve(tableLists.size());
    for (auto& [table, array] : tableLists) arrays.push_back(&array);
    return arrays;
}

void TLinkRegistry::FinishRun() {
    deferring = false;
    for (TDataLink* link : m_pendingTables) tableLists[link->listedTable].push_back(link);
    m_pendingTables.clear();
    for (auto& [key, array] : m_pendingObjects) {
        TLinkArray& target = objectMap[key];
        for (TDataLink* link : array)
            if (link) target.push_back(link);
        if (target.empty()) objectMap.erase(key);
    }
    m_pendingObjects.clear();
    m_pendingIndex.clear();
    std::vector<TDataLink*> released;
    released.swap(m_released);
    for (TDataLink* link : released) {
        Unlist(link);
        Free(link);
    }
    for (const TObjectId& key : m_dirtyObjects) {
        auto entry = objectMap.find(key);
        if (entry == objectMap.end()) continue;
        TLinkArray& array = entry->second;
        array.erase(std::remove(array.begin(), array.end(), nullptr), array.end());
        if (array.empty()) objectMap.erase(entry);
    }
    m_dirtyObjects.clear();
    for (int32_t table : m_dirtyTables) {
        if (TLinkArray* array = TableArray(table))
            array->erase(std::remove(array->begin(), array->end(), nullptr), array->end());
    }
    m_dirtyTables.clear();
}
