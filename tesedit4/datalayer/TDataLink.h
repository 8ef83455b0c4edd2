// The binding of a control, panel or tool to one data object (optionally one
// field of it) or to a whole table (optionally narrowed by a filter the link
// owns). A watching link is listed in the link registry and its handlers get
// the change notifications that DispatchLinkEvents delivers. A link is made
// with new and released only through TDataLink::Delete, so that a release
// inside a delivery run waits until the run is done with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TObjectId.h"
#include "data/store/TTesObjRef.h"
#include "lua/TCommandMark.h"
#include "platform/wxString.h"

class EventHandler;
class TTesObjFilter;
class wxFileName;

// Aligned to a cache line, so that what a delivery reads (the fields up to
// the handlers) lies in one.
class alignas(64) TDataLink final {
public:
    // What a link watches when it has no object.
    enum : int32_t { kNoTables = -3, kAllTables = -2, kGameTable = -1 };

    TDataLink() = default;
    explicit TDataLink(int32_t watchedTable) : table(watchedTable) {}
    TDataLink(const TTesObjRef& boundObject, int32_t boundField) : field(boundField), object(boundObject) {}
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    // Binding. The setters keep the registry's listing rule: a watching link
    // with an object is listed under it, a watching link of a table other
    // than kNoTables in the table links, every other link nowhere.
    void SetObject(const TTesObjRef& newObject, int32_t newField);
    // Takes the filter (null for none), unless nothing changes.
    void SetTable(int32_t newTable, TTesObjFilter* newFilter);
    void SetWatching(bool on);
    // The one handler in all eight slots; watching.
    void SetHandler(EventHandler* handler);
    // Unbound and unlisted; watching and the handlers stay.
    void ClearObject();
    // Out of the object map and unbound; nothing else changes.
    void Unregister();
    static void Delete(TDataLink* link);
    // A page makes and drops its links by the hundred: a released link's
    // block is kept for the next link, where an aligned heap allocation
    // would split a chunk for each one. Links live on the editor's thread,
    // as the registry does.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    // The link's place among all table links, in the order they were listed.
    uint64_t ListOrder() const { return listOrder; }

    // The value writers for the link's object and field (ValueWriters.h):
    // one setValue of the typed door each, the mark and caption handed to
    // the queued command as they stand.
    void SetLinkValue(const TTesObjRef& value, int32_t mark = kMarkNone,
                      const wxString& caption = wxString()) const;
    void SetStringValue(const wxString& value, int32_t mark = kMarkNone,
                        const wxString& caption = wxString()) const;
    void SetBoolValue(bool value, int32_t mark = kMarkNone, const wxString& caption = wxString()) const;
    void SetRectValue(const TRect& value, int32_t mark = kMarkNone,
                      const wxString& caption = wxString()) const;
    void SetPointValue(const wxPoint& value, int32_t mark = kMarkNone,
                       const wxString& caption = wxString()) const;
    void SetPathValue(const wxFileName& value, int32_t mark = kMarkNone,
                      const wxString& caption = wxString()) const;
    void SetIntValue(int32_t value, int32_t mark = kMarkNone, const wxString& caption = wxString()) const;
    void SetFloatValue(float value, int32_t mark = kMarkNone, const wxString& caption = wxString()) const;
    void SetFloatList(const std::vector<float>& values, int32_t mark = kMarkNone,
                      const wxString& caption = wxString()) const;
    void SetIntList(const std::vector<int32_t>& values, int32_t mark = kMarkNone,
                    const wxString& caption = wxString()) const;
    void SetStringList(const std::vector<TUtf8String>& values, int32_t mark = kMarkNone,
                       const wxString& caption = wxString()) const;
    void SetRectList(const std::vector<TRect>& values, int32_t mark = kMarkNone,
                     const wxString& caption = wxString()) const;

    // What every delivery of a field change reads comes first, so that it
    // mostly lies in one cache line: links are many and met in no order.
    int32_t table = kNoTables;
    int32_t field = -1;
    TTesObjFilter* filter = nullptr; // owned
    bool pendingDelete = false;
    bool watching = false;
    bool inTableList = false;
    bool inObjectMap = false;

    // Receivers, not owned; null for none.
    EventHandler* changeHandler = nullptr;
    EventHandler* fieldChangeHandler = nullptr;
    EventHandler* newGameHandler = nullptr;
    EventHandler* renameHandler = nullptr;
    EventHandler* deleteHandler = nullptr;
    EventHandler* addHandler = nullptr;
    EventHandler* removeHandler = nullptr;
    EventHandler* moveHandler = nullptr;

    TTesObjRef object;
    TObjectId listedKey;

private:
    friend class TLinkRegistry;
    ~TDataLink();
    void Relist();
    void FreeFilter();

    // Where the link was listed (its table, or its object's field) and its
    // place in the order of listing.
    int32_t listedTable = kNoTables;
    int32_t listedField = -1;
    uint64_t listOrder = 0;
};

// Removes an object's entry from the object map; warns "Link-list is not
// empty." when links are still listed there (they are unlisted all the same).
void RemoveLinkList(const TObjectId& key);
// How many links are listed under the object and in the table lists, for
// diagnostics and tests.
size_t CountObjectLinks(const TObjectId& key);
bool HasLinkList(const TObjectId& key);
size_t CountTableLinks();
