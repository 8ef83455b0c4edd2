#pragma once

// The checks of a whole project for damage that editing cannot show: ids
// of -1 and ids used twice, objects in no valid parent, objects nothing
// links to, links to nothing, missing files and texts of languages the game
// no longer has. Every finding is one line handed to the sink, in the order
// found; the last is "Check finished". Two repairs on request: missing file
// references are emptied, orphans are taken out of their tables. Repairs are
// written quietly and recorded, so that the listeners and views hear of them
// on the UI thread afterwards (IntegrityRepairs).

#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "jobs/IntegrityRepairs.h"
#include "platform/wxString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class TTessarline;
class TTessarlineObject;
class TTypeGroup;

// A set of object ids in a fixed number of buckets whose nodes live in one
// array: filling it again after Clear allocates nothing once the array has
// grown to the largest table.
class TIdHashSet {
public:
    explicit TIdHashSet(uint32_t buckets);
    void Clear();
    void Reserve(size_t count) { nodes.reserve(count); }
    bool Contains(int32_t id) const;
    // False when the id was there already.
    bool Insert(int32_t id);

private:
    struct Node {
        int32_t id;
        int32_t next;
    };
    std::vector<int32_t> heads;
    std::vector<Node> nodes;

    uint32_t Bucket(int32_t id) const;
};

class IntegrityChecker {
public:
    using LineSink = std::function<void(const wxString& line)>;

    // cancel (may be null) is read before every object.
    IntegrityChecker(TTessarline* root, LineSink sink, const std::atomic<bool>* cancel = nullptr);

    void SetRepairs(bool clearMissingFiles, bool deleteOrphanedObjects);
    // True when the check ran to its end; a cancelled one stops at the next
    // object without its closing lines.
    bool Run();
    IntegrityRepairs& GetRepairs() { return repairs; }
    int32_t GetDeletedCount() const { return deletedCount; }

private:
    TTessarline* root;
    LineSink sink;
    const std::atomic<bool>* cancel;
    bool clearMissingFiles = false;
    bool deleteOrphanedObjects = false;
    int32_t deletedCount = 0;
    IntegrityRepairs repairs;
    // Reused from table to table, so that a walk allocates per table at most.
    TObjectVector objects;
    TIdHashSet ids{8196};
    TIdHashSet languages{128};
    std::vector<TBackRef> references;
    std::vector<size_t> missingEntries;

    bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
    void Line(const wxString& line) { sink(line); }
    bool CollectObjects(int32_t table);
    bool CheckIds();
    bool CheckDoubleIds();
    bool CheckParents();
    bool HasValidParent(TTessarlineObject* object) const;
    // The parent's field it hangs in still lists it: the game's lists of
    // characters, cursors or fonts hold what the player uses.
    bool HeldByParent(TTessarlineObject* object) const;
    void DeleteOrphan(const TTesObjRef& object);
    bool CheckReferences();
    bool CheckFields();
    void CheckObjectFields(TTessarlineObject* object, const TTypeGroup& schema);
    void CheckString(const TUtf8String& text);
    bool MissingFile(const TUtf8String& path);
    void CheckPathField(TTessarlineObject* object, int32_t field, const TUtf8String& path);
    void CheckSpriteField(TTessarlineObject* object, int32_t field, const TSprite& stored);
    void CheckSpriteListField(TTessarlineObject* object, int32_t field, const TSpriteList& stored);
    void CheckPathListField(TTessarlineObject* object, int32_t field, const TStringList& stored);
    void CheckRecordListField(TTessarlineObject* object, int32_t field, TRecordList& records);
    void CheckLinkField(TTessarlineObject* object, int32_t field, const TLink& link);
    bool CheckLanguages();
    wxString ObjectText(TTessarlineObject* object, const wchar_t* what) const;
};

// The paths of the "tespath:" references in a text: each ends at the
// character before its marker, or at the text's end; a marker at the very
// start has no such character and is skipped. Empty paths are left out.
std::vector<std::string_view> EmbeddedFilePaths(std::string_view text);
// Backslashes to "/", "//" to "/", then whether a regular file is there.
bool IsFileMissing(const wxString& path);
