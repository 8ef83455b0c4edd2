/*
 * Maps names to ids and back through one shared registry: a vector indexed by id gives the name,
 * and a chained hash table gives the id. AddXMLName feeds both, and they can differ in size, since
 * a name registered twice takes two vector slots but one hash entry. Ids are accepted strictly in
 * sequence, so RegisterBuiltinXmlNames, which begins at 1, has to run before any other
 * registration. Names are never removed, and no lock guards the registry.
 */
#include "data/store/XmlNames.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/store/FieldValue.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

constexpr size_t kBuckets = 1024; // never resized: about 920 names in all

// An entry owns a copy of its name, unlike the vector, which keeps the caller's pointer. Through
// next it also owns the rest of its bucket's chain.
struct Entry {
    std::string name;
    int32_t id;
    std::unique_ptr<Entry> next;
};

struct Registry {
    std::vector<const char*> names; // id - 1 -> name
    std::unique_ptr<Entry> buckets[kBuckets];
    // Counts distinct names, not ids: after the built-in names it is 59 while the vector holds 99,
    // because "DSunused" fills 41 ids with one entry.
    uint64_t entryCount = 0;
    bool builtin = false;
};

// The static is built on the first call, so code that runs during static initialisation elsewhere
// also finds it constructed.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// One-at-a-time hash in 64 bits over signed bytes.
size_t Bucket(const char* name) {
    uint64_t h = 0;
    for (const char* p = name; *p; ++p) {
        // The casts fix the sign whatever plain char is on the platform: byte 0xE4 adds -28, not
        // 228. For the single letter "x" the steps end in bucket 485.
        h += static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(*p)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return static_cast<size_t>(h % kBuckets);
}

Entry* Find(const char* name) {
    size_t length = std::strlen(name);
    for (Entry* e = GetRegistry().buckets[Bucket(name)].get(); e; e = e->next.get())
        if (e->name.size() == length && std::memcmp(e->name.data(), name, length) == 0) return e;
    return nullptr;
}

// The position sets the id: "x" is 1 and "Text" is 58. The order has to agree with the enum in
// XmlNames.h, and an insertion in the middle would shift every later id.
const char* const kBuiltinNames[] = {"x",
                                     "y",
                                     "top",
                                     "left",
                                     "bottom",
                                     "right",
                                     "path",
                                     "position",
                                     "cutting",
                                     "transparent",
                                     "areaInFront",
                                     "name",
                                     "id",
                                     "order",
                                     "Link",
                                     "Links",
                                     "version",
                                     "newId",
                                     "tableId",
                                     "field",
                                     "parentLink",
                                     "rect",
                                     "motiv",
                                     "point",
                                     "string",
                                     "text",
                                     "int",
                                     "standing",
                                     "sprite",
                                     "spritepart",
                                     "spriteparts",
                                     "pause",
                                     "SaveGame",
                                     "float",
                                     "SavedObject",
                                     "LinkAny",
                                     "Clipboard",
                                     "ClipboardObjects",
                                     "type",
                                     "Structures",
                                     "Structure",
                                     "Attribute",
                                     "Field",
                                     "value",
                                     "ValidLinks",
                                     "tablecount",
                                     "ObjFilter",
                                     "ObjFilterPair",
                                     "ObjFilterArray",
                                     "Transparency",
                                     "TranspColor",
                                     "versionedId",
                                     "projectType",
                                     "revision",
                                     "lastModified",
                                     "ClipboardParentTable",
                                     "ClipboardParentField",
                                     "Text"};

} // namespace

bool AddXMLName(const char* name, int32_t id) {
    Registry& r = GetRegistry();
    if (id != static_cast<int32_t>(r.names.size()) + 1) {
        if (GetLogLevel() >= 0) Log(0, L"AddXMLName failed: %s", wxString::FromCStr(name).wc_str());
        return false;
    }
    r.names.push_back(name);
    // A name seen before keeps its one entry, which now gives the newest id, while the older ids
    // still lead to the name. "DSunused" therefore looks up as 99, yet GetXmlName(59) returns it
    // too.
    if (Entry* existing = Find(name)) {
        existing->id = id;
        return true;
    }
    // Follows the chain to its empty end; link then points at the very pointer to fill, which for
    // an empty bucket is the bucket itself.
    std::unique_ptr<Entry>* link = &r.buckets[Bucket(name)];
    while (*link)
        link = &(*link)->next;
    *link = std::make_unique<Entry>(Entry{name, id, nullptr});
    ++r.entryCount;
    return true;
}

void RegisterBuiltinXmlNames() {
    Registry& r = GetRegistry();
    if (r.builtin) return;
    r.builtin = true;
    r.names.reserve(1000);
    int32_t id = 1;
    for (const char* name : kBuiltinNames)
        AddXMLName(name, id++);
    // id is 59 here. Filling up to 99 makes 100 the next id that AddXMLName accepts.
    for (; id <= 99; ++id)
        AddXMLName("DSunused", id);
}

const char* GetXmlName(int32_t id) {
    const std::vector<const char*>& names = GetRegistry().names;
    return id >= 1 && id <= static_cast<int32_t>(names.size()) ? names[id - 1] : "";
}

wxString GetXmlNameString(int32_t id) {
    return wxString::FromCStr(GetXmlName(id));
}

int32_t LookupXmlNameId(const char* name, size_t length) {
    // "T70" gives 70 whether or not such an id is registered, while "T7" is too short for the
    // number form and is looked up as a name.
    if (length > 2 && name[0] == 'T' && name[1] >= '0' && name[1] <= '9') return ParseDecimal(name + 1);
    // Find measures the name with strlen, so it must end in a null byte; length does not cut it
    // short.
    Entry* e = Find(name);
    return e ? e->id : -1;
}

int32_t LookupXmlNameIdWx(const wxString& name) {
    // The converted text is a temporary that lives to the end of this statement, long enough for
    // Find, which keeps no pointer to it.
    Entry* e = Find(name.ToUtf8().c_str());
    return e ? e->id : -1;
}

int32_t GetXmlNameCount() {
    return static_cast<int32_t>(GetRegistry().names.size());
}
