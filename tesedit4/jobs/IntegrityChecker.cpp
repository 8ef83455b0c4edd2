/*
 * Walks every table of a data root in six passes, each handing its findings to the sink and giving
 * up only on a cancel. The passes refill one shared object list table by table, and the id set and
 * the reference buffer are reused in the same way, so none of these outlives the step that filled
 * it. Orphans leave their tables in the third pass, so the later passes no longer collect them.
 * The field pass picks a check by each field's type, and the checks that can empty a missing path
 * record what they stored. The texts come last, measured against the languages the game still
 * links to.
 */
#include "jobs/IntegrityChecker.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "platform/wxFileName.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kPathMarker = "tespath:";
// Action parts of this command keep a file path in their string.
constexpr int32_t kPathActionPartCommand = 138;

// The running objects of texts, actions and animations hang in no parent.
bool SkipsParentCheck(int32_t table) {
    return table == eActiveTexts || table == eActiveActions || table == eActiveAnimations;
}

// The tables whose objects are worth something only when something links to them.
bool ChecksReferences(int32_t table) {
    switch (table) {
    case eCharacters:
    case eInterfaces:
    case eFonts:
    case eScenes:
    case eConditions:
    case eCursors:
    case eCommentSets:
    case eOutfits:
    case eValues:
    case eWaySystems:
        return true;
    default:
        return false;
    }
}

// String fields with paths embedded in longer text. The string of an action part is not listed,
// because whether it holds a path depends on the part's command.
bool IsSearchedString(int32_t field) {
    return field == xn::ScriptScript || field == xn::ParticleContainerSettings || field == xn::AudioBusSettings ||
           field == xn::ComponentData;
}

wxString FileLine(const wxString& path) {
    return wxString::Format(L"file missing '%ls'", path.wc_str());
}

// The length goes along because a view into a longer text has no terminating zero at its end.
wxString Utf8ToWx(std::string_view text) {
    return wxString::FromUtf8(text.data(), text.size());
}

} // namespace

// A head is the index of its chain's first node, -1 for an empty bucket. The bucket count must not
// be zero, since Bucket divides by it.
TIdHashSet::TIdHashSet(uint32_t buckets) : heads(buckets, -1) {}

// The buckets keep their number and the node array its capacity; only the chains are forgotten.
void TIdHashSet::Clear() {
    std::fill(heads.begin(), heads.end(), -1);
    nodes.clear();
}

// The cast keeps negative ids in range: -1 becomes 4294967295, which in 128 buckets lands in
// bucket 127, where a signed remainder would give -1.
uint32_t TIdHashSet::Bucket(int32_t id) const {
    return uint32_t(id) % uint32_t(heads.size());
}

bool TIdHashSet::Contains(int32_t id) const {
    for (int32_t at = heads[Bucket(id)]; at >= 0; at = nodes[size_t(at)].next)
        if (nodes[size_t(at)].id == id) return true;
    return false;
}

bool TIdHashSet::Insert(int32_t id) {
    if (Contains(id)) return false;
    // The new node goes to the front of its chain. With 128 buckets, 5 and then 133 share bucket
    // 5: node 0 is {5, -1}, node 1 is {133, 0}, and the head ends as 1. Links are indexes and the
    // reference points into the heads, so a growing node array breaks neither.
    int32_t& head = heads[Bucket(id)];
    nodes.push_back({id, head});
    head = int32_t(nodes.size()) - 1;
    return true;
}

// The results are views into the text, which must outlive them. In "tespath:a/b.png" with its
// quotes, the marker is found at 1, the path starts at 9 and the closing quote at 16 ends it,
// giving a/b.png.
std::vector<std::string_view> EmbeddedFilePaths(std::string_view text) {
    std::vector<std::string_view> paths;
    // Searching from 1 guarantees that a character stands before the marker for the next line to
    // read.
    for (size_t at = text.find(kPathMarker, 1); at != std::string_view::npos; at = text.find(kPathMarker, at + 1)) {
        const char delimiter = text[at - 1];
        const size_t start = at + kPathMarker.size();
        size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) paths.push_back(text.substr(start, end - start));
    }
    return paths;
}

bool IsFileMissing(const wxString& path) {
    return !wxFileName::FileExists(NormalizePathCopy(path));
}

// The flag is kept as a pointer and must live as long as the run. The sink is called directly, on
// whatever thread runs the check.
IntegrityChecker::IntegrityChecker(TTessarline* root, LineSink sink, const std::atomic<bool>* cancel)
    : root(root), sink(std::move(sink)), cancel(cancel) {}

// To be called before Run, as the passes read both flags while they walk. With both off the check
// only reports.
void IntegrityChecker::SetRepairs(bool clear, bool deleteOrphans) {
    clearMissingFiles = clear;
    deleteOrphanedObjects = deleteOrphans;
}

// Without a root it returns false and says nothing. The count starts over here; the repair record
// is not emptied.
bool IntegrityChecker::Run() {
    deletedCount = 0;
    if (root == nullptr) return false;
    // The chain stops at the first cancelled pass, so neither closing line follows.
    if (!CheckIds() || !CheckDoubleIds() || !CheckParents() || !CheckReferences() || !CheckFields() ||
        !CheckLanguages())
        return false;
    if (deletedCount > 0) Line(wxString::Format(L"%d objects deleted", deletedCount));
    Line(wxString(L"Check finished"));
    return true;
}

// The handles of the table's objects in its own order, taken before the
// walk, so that taking one out of the table leaves the walk as it is.
bool IntegrityChecker::CollectObjects(int32_t table) {
    TTable* held = root->GetTable(table);
    if (held == nullptr) {
        // The passes ignore the result, so the list must be empty here, or they would walk the
        // previous table's objects again under this table's number.
        objects.clear();
        return false;
    }
    return held->GetObjects(objects, false);
}

// The last argument is appended as it stands and brings its own leading space or colon. The class
// id is -1 when the object's table is not found.
wxString IntegrityChecker::ObjectText(TTessarlineObject* object, const wchar_t* what) const {
    const TTable* table = root->GetTable(object->GetTableIndex());
    const int32_t classId = table != nullptr ? table->GetClassId() : -1;
    return wxString::Format(L"object '%ls' (id: %d) in table %ls (id: %d)%ls", object->GetName().ToWx().wc_str(),
                            object->GetObjectId(), GetXmlNameString(classId).wc_str(), classId, what);
}

// Reports only. The parent pass names such an object again, since an id of -1 never passes
// HasValidParent, except in the tables that pass skips.
bool IntegrityChecker::CheckIds() {
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table) {
        CollectObjects(table);
        for (const TTesObjRef& object : objects) {
            if (Cancelled()) return false;
            if (object->GetObjectId() == -1)
                Line(wxString::Format(L"object '%d' '%ls' in table %d has id -1", -1,
                                      object->GetName().ToWx().wc_str(), table));
        }
    }
    return true;
}

bool IntegrityChecker::CheckDoubleIds() {
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table) {
        CollectObjects(table);
        // Emptied for each table, because an id has to be unique only within its own: ids 4, 7, 4,
        // 4 give two lines, and the same 4 in another table gives none.
        ids.Clear();
        ids.Reserve(objects.size());
        for (const TTesObjRef& object : objects) {
            if (Cancelled()) return false;
            const int32_t id = object->GetObjectId();
            if (!ids.Insert(id))
                Line(wxString::Format(L"double id '%d' '%ls' in table %d", id, object->GetName().ToWx().wc_str(),
                                      table));
        }
    }
    return true;
}

// Asks only whether the named parent exists and is not empty, not whether that parent still lists
// the object; HeldByParent adds that.
bool IntegrityChecker::HasValidParent(TTessarlineObject* object) const {
    const TObjectId& parent = object->GetParentRef();
    if (parent.tableIndex == -1 && parent.objectId == -1) return false;
    if (object->GetObjectId() == -1) return false;
    const TTessarlineObject* found = root->FindObject(parent);
    return found != nullptr && !found->IsEmpty();
}

bool IntegrityChecker::HeldByParent(TTessarlineObject* object) const {
    if (!HasValidParent(object) || object->GetParentField() < 0) return false;
    TTessarlineObject* parent = root->FindObject(object->GetParentRef());
    if (parent == nullptr) return false;
    // LinksTo is asked only for a field that can hold links; a parent field of any other type
    // counts as not holding the object.
    const int32_t type = parent->GetFieldType(object->GetParentField());
    return (type == kTypeLink || type == kTypeLinkList) && parent->LinksTo(object->GetParentField(), object);
}

// An object that a field still links to is used by the game however it
// hangs: deleting it would cut what the player shows or runs.
void IntegrityChecker::DeleteOrphan(const TTesObjRef& object) {
    // The buffer is shared with CheckReferences and still holds the last object's links, which
    // must not be taken for this one's.
    references.clear();
    root->FindReferencesTo(object->GetRef(), references);
    if (!references.empty()) {
        Line(ObjectText(object.Get(), L" is still linked and is not deleted"));
        return;
    }
    TTable* table = root->GetTable(object->GetTableIndex());
    // Only a removal that succeeded marks the root modified, enters the record and is counted.
    if (table == nullptr || !table->RemoveObject(object.Get(), true)) return;
    root->SetModified(true);
    repairs.deleted.push_back(object);
    ++deletedCount;
}

// The finding is logged before any deletion, so an orphan that is still linked gets two lines:
// this one and the reason it stays.
bool IntegrityChecker::CheckParents() {
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table) {
        if (SkipsParentCheck(table)) continue;
        CollectObjects(table);
        for (const TTesObjRef& object : objects) {
            if (Cancelled()) return false;
            if (HasValidParent(object.Get())) continue;
            Line(ObjectText(object.Get(), L" does not have a valid parent"));
            if (deleteOrphanedObjects) DeleteOrphan(object);
        }
    }
    return true;
}

// Reports only, whatever repairs are on. The parent is asked only when no back reference was
// found.
bool IntegrityChecker::CheckReferences() {
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table) {
        if (!ChecksReferences(table)) continue;
        CollectObjects(table);
        for (const TTesObjRef& object : objects) {
            if (Cancelled()) return false;
            references.clear();
            root->FindReferencesTo(object->GetRef(), references);
            // An owning link refers as much as any other: the index of back
            // references keeps only the others.
            if (references.empty() && !HeldByParent(object.Get()))
                Line(ObjectText(object.Get(), L" is not linked anywhere"));
        }
    }
    return true;
}

// The schema belongs to the table, so one lookup serves all its objects; a table without one is
// skipped.
bool IntegrityChecker::CheckFields() {
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table) {
        const TTypeGroup* schema = root->GetTableSchema(table);
        if (schema == nullptr) continue;
        CollectObjects(table);
        for (const TTesObjRef& object : objects) {
            if (Cancelled()) return false;
            CheckObjectFields(object.Get(), *schema);
        }
    }
    return true;
}

// Each cast relies on the schema's type matching what is stored at the address. Types without a
// case are left unchecked.
void IntegrityChecker::CheckObjectFields(TTessarlineObject* object, const TTypeGroup& schema) {
    for (const TFieldDef& def : schema.GetFields()) {
        void* slot = object->GetFieldAddress(&def);
        if (slot == nullptr) continue;
        switch (def.type) {
        case kTypeString:
            // The command is read from the same object: its string is searched only when the
            // command is the one that keeps a path there.
            if (IsSearchedString(def.fieldId) ||
                (def.fieldId == xn::ActionPartString &&
                 object->GetInt(xn::ActionPartCommand) == kPathActionPartCommand))
                CheckString(*static_cast<const TUtf8String*>(slot));
            break;
        case kTypePath:
            CheckPathField(object, def.fieldId, *static_cast<TUtf8String*>(slot));
            break;
        case kTypeSprite:
            CheckSpriteField(object, def.fieldId, *static_cast<const TSprite*>(slot));
            break;
        case kTypeSpriteList:
            CheckSpriteListField(object, def.fieldId, *static_cast<const TSpriteList*>(slot));
            break;
        case kTypePathList:
            CheckPathListField(object, def.fieldId, *static_cast<const TStringList*>(slot));
            break;
        case kTypeRecordList:
            CheckRecordListField(object, def.fieldId, *static_cast<TRecordList*>(slot));
            break;
        case kTypeLink:
            CheckLinkField(object, def.fieldId, *static_cast<TLink*>(slot));
            break;
        default:
            break;
        }
    }
}

// Reports only: a path inside a longer text is not emptied, even when missing files are cleared.
// The text is read up to its first zero byte.
void IntegrityChecker::CheckString(const TUtf8String& text) {
    const char* bytes = text.c_str();
    for (std::string_view path : EmbeddedFilePaths(std::string_view(bytes, std::char_traits<char>::length(bytes)))) {
        const wxString tested = NormalizePathCopy(Utf8ToWx(path));
        if (IsFileMissing(tested)) Line(FileLine(tested));
    }
}

// Logs a missing file; true when it is missing.
bool IntegrityChecker::MissingFile(const TUtf8String& path) {
    // A field without a path is no finding.
    if (!path.HasText()) return false;
    const wxString tested = NormalizePathCopy(path.ToWx());
    if (!IsFileMissing(tested)) return false;
    Line(FileLine(tested));
    return true;
}

void IntegrityChecker::CheckPathField(TTessarlineObject* object, int32_t field, const TUtf8String& path) {
    // MissingFile must stay first: it logs the line, which is wanted with the repair off as well.
    if (!MissingFile(path) || !clearMissingFiles) return;
    // Recorded only when the setter reports success. The quiet flag keeps listeners off this
    // thread; the true in the record has them told later.
    if (object->SetStringUtf8(field, TUtf8String(), kSetQuiet))
        repairs.changes.push_back({TTesObjRef(object), field, true});
}

void IntegrityChecker::CheckSpriteField(TTessarlineObject* object, int32_t field, const TSprite& stored) {
    if (!MissingFile(stored.path) || !clearMissingFiles) return;
    // The whole sprite is stored back, so a copy with only its path emptied keeps the other
    // values.
    TSprite sprite(stored);
    sprite.path.Clear();
    if (object->SetSprite(field, sprite, kSetQuiet))
        repairs.changes.push_back({TTesObjRef(object), field, true});
}

// Missing entries are emptied, never taken out: the list keeps its length.
void IntegrityChecker::CheckSpriteListField(TTessarlineObject* object, int32_t field, const TSpriteList& stored) {
    std::vector<size_t>& missing = missingEntries;
    missing.clear();
    for (size_t i = 0; i < stored.size(); ++i)
        if (MissingFile(stored[i].path)) missing.push_back(i);
    // The list is copied only when there is something to empty. With the second of three entries
    // missing, the index list is {1} and a list of three goes back, its entry 1 without a path.
    // However many are emptied, it is one store and one recorded change.
    if (missing.empty() || !clearMissingFiles) return;
    TSpriteList list(stored);
    for (size_t i : missing)
        list[i].path.Clear();
    if (object->SetSprites(field, list, kSetQuiet))
        repairs.changes.push_back({TTesObjRef(object), field, true});
}

// Works as for sprite lists and shares their index buffer, which each check clears before use.
void IntegrityChecker::CheckPathListField(TTessarlineObject* object, int32_t field, const TStringList& stored) {
    std::vector<size_t>& missing = missingEntries;
    missing.clear();
    for (size_t i = 0; i < stored.size(); ++i)
        if (MissingFile(stored[i])) missing.push_back(i);
    if (missing.empty() || !clearMissingFiles) return;
    TStringList list(stored);
    for (size_t i : missing)
        list[i].Clear();
    if (object->SetPaths(field, list, kSetQuiet))
        repairs.changes.push_back({TTesObjRef(object), field, true});
}

// A record's file is its sound: emptied in the stored record itself.
void IntegrityChecker::CheckRecordListField(TTessarlineObject* object, int32_t field, TRecordList& records) {
    bool emptied = false;
    for (TTextRecord& record : records) {
        // The loop goes on after a hit, so that each missing sound gets its line, while the field
        // is recorded once.
        if (!MissingFile(record.sound) || !clearMissingFiles) continue;
        record.sound.Clear();
        emptied = true;
    }
    if (!emptied) return;
    // No setter has run for these records, so the root is marked modified here.
    root->SetModified(true);
    repairs.changes.push_back({TTesObjRef(object), field, false});
}

void IntegrityChecker::CheckLinkField(TTessarlineObject* object, int32_t field, const TLink& link) {
    // A target id of -1 names no object and is no finding; any other id must be found in the root.
    if (link.target.objectId == -1 || root->FindObject(link.target) != nullptr) return;
    const wxString where = wxString::Format(L": link to invalid object in field '%ls'", GetXmlNameString(field).wc_str());
    Line(ObjectText(object, where.wc_str()));
}

// Languages are compared by object id. With 1 and 2 alive, a text with records for 1, 2 and 5
// gives one line, for 5; a game without languages has every record reported.
bool IntegrityChecker::CheckLanguages() {
    languages.Clear();
    TObjectVector living;
    root->GetGameObject().GetLinks(xn::GameLanguages, 0, living);
    for (const TTesObjRef& language : living)
        if (!language.IsEmpty()) languages.Insert(language->GetObjectId());
    CollectObjects(eTexts);
    for (const TTesObjRef& text : objects) {
        if (Cancelled()) return false;
        const TRecordList* records = nullptr;
        // The list is lent by pointer, not copied; a text without records is passed over.
        if (text.GetRecordListRef(xn::TextTextLanguages, records) <= 0 || records == nullptr) continue;
        for (const TTextRecord& record : *records)
            if (!languages.Contains(record.language))
                Line(wxString::Format(L"%d '%ls' links to dead language %d", text->GetObjectId(),
                                      text->GetName().ToWx().wc_str(), record.language));
    }
    return true;
}
