/*
 * Walks a parsed XML tree depth first and fills a data root from it. ReadXmlNodes calls
 * HandleStart before an element's children and HandleEnd after them, and both choose by the state
 * in TXmlReadState: root, tables, objects, fields, sprite. The start functions open a level and
 * store its table, object or field in that state for the levels below; the end functions close it
 * again. A problem sets the error mark, and reading mostly goes on, so one load can report
 * several. The skip mark keeps the walk out of an element's children until that element ends.
 */
#include "files/XmlProjectReader.h"

#include "data/store/FieldValue.h"
#include "data/store/LoadSaveProgress.h"
#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "files/FormatLog.h"
#include "files/FormatNameIds.h"
#include "files/ReadLinkCheck.h"
#include "files/XmlText.h"

#include <cstring>
#include <string>

namespace {

constexpr const wchar_t* kPrefix = L"Error reading project file. ";

std::wstring Wide(const char* utf8, size_t n) {
    wxString w = wxString::FromUtf8(utf8, n);
    return std::wstring(w.wc_str(), w.Len());
}

std::wstring NodeName(const TXmlNode* node) {
    return Wide(node->name(), node->name_size());
}
std::wstring IdName(int id) {
    return Wide(GetXmlName(id), std::strlen(GetXmlName(id)));
}

// The error mark is set before the log is consulted, so the result of a load does not depend on
// whether messages are wanted.
void Problem(TXmlReadState& s, const wchar_t* format, ...) {
    s.error = true;
    if (!FormatLogEnabled(0)) return;
    wchar_t message[2048];
    va_list args;
    va_start(args, format);
    std::vswprintf(message, sizeof message / sizeof message[0], format, args);
    va_end(args);
    FormatLogError(L"%ls%ls", kPrefix, message);
}

} // namespace

// Looks a name up the full way and remembers the answer in the slot its words and length select. A
// later name with the same slot simply replaces it, so the slots are a cache and not a complete
// table. Unknown names are not remembered.
int TXmlNameIds::FindAndKeep(const char* name, size_t length) {
    int32_t id = LookupXmlNameId(name, length);
    // For length 0 the subtraction wraps to the largest size_t, so this one test turns away empty
    // names as well as those longer than kExactLength.
    if (id == -1 || length - 1 >= kExactLength) return id;
    uint64_t words[4];
    NameWords(name, length, words);
    Slot& kept = m_slots[SlotOf(words, length)];
    std::memcpy(kept.words, words, sizeof words);
    kept.length = uint32_t(length);
    kept.id = id;
    return id;
}

namespace {

int AttributeId(TXmlReadState& s, const TXmlAttribute* a) {
    return s.names.Find(a->name(), a->name_size());
}

// Older savegame names of the three runtime tables and their objects.
int OldSavegameId(const TXmlNode* node) {
    // ReadXmlNodes asks here only for a savegame and only when the normal lookup found nothing.
    // The ids returned send the old elements down the same path as the current ones.
    static const struct {
        const char* name;
        int id;
    } names[] = {{"TextsSave", 532},  {"TextSave", 531},       {"ActionsSave", 534},
                 {"ActionSave", 533}, {"AnimationsSave", 536}, {"AnimationSave", 535}};
    for (const auto& n : names)
        if (node->name_size() == std::strlen(n.name) &&
            std::memcmp(node->name(), n.name, node->name_size()) == 0)
            return n.id;
    return -1;
}

int32_t IntValue(const TXmlAttribute* a) {
    return ParseXmlInt(a->value(), a->value() + a->value_size());
}
bool FlagValue(const TXmlAttribute* a) {
    return IsLetterT(a->value(), a->value() + a->value_size());
}

bool IsElement(const TXmlNode* node) {
    return node->type() == rapidxml::node_element;
}

// Gives the list fields the number of entries to reserve; text nodes between the elements do not
// count.
size_t CountElementChildren(const TXmlNode* node) {
    size_t n = 0;
    for (const TXmlNode* c = node->first_node(); c; c = c->next_sibling())
        if (IsElement(c)) ++n;
    return n;
}

// The slashes are changed in the copy, so the text under the tree stays as it was read. An empty
// path has no characters to convert.
void PathText(TUtf8String& out, const TXmlAttribute* a) {
    out.AssignRange(a->value(), a->value() + a->value_size());
    if (out.GetSize() > 0) BackslashesToSlashes(out.Data());
}

// Scalar fields given as attributes of the game element or an object element.
// An integer's digits end at the first other character, as those of the
// format's own attributes do: "R1" is no number, not 341.
void ReadScalarAttribute(TXmlReadState& s, const TXmlAttribute* a, int id) {
    const TFieldDef* def = s.typeGroup->FindField(id);
    int type = def->GetType();
    // Other types are not read from attributes; they have elements of their own, which StartField
    // takes.
    if (type < 0 || type > 4) return;
    // A savegame holds running state only: the game's own data comes from
    // the game file.
    if (s.savegame && !def->MatchesMode(true)) return;
    void* slot = s.object->GetFieldAddress(def);
    if (type == kTypeInt)
        *AsIntValue(slot) = IntValue(a);
    else
        ParseFieldValue(a->value(), a->value() + a->value_size(), type, slot);
}

// Index -1 stands for the game element, the others are table indexes.
void PostProgress(TXmlReadState& s, int tableIndex) {
    PostLoadSave(s.progress, L"ProgressLoad%s", tableIndex, true);
}

// False when the element is not the root the caller expects: nothing more
// of that sibling list is read.
bool StartRoot(TXmlReadState& s, const TXmlNode* node, int id) {
    if (id != s.expectedRootId) {
        Problem(s, L"Expected tag %ls but found %ls", IdName(s.expectedRootId).c_str(),
                NodeName(node).c_str());
        return false;
    }
    // A separate flag tells a missing version from one that is written as -1.
    int projectType = -1, revision = -1, version = -1;
    bool hasVersion = false;
    for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        switch (AttributeId(s, a)) {
        case fid::kProjectType:
            projectType = IntValue(a);
            break;
        case fid::kRevision:
            revision = IntValue(a);
            break;
        case fid::kVersion:
            version = IntValue(a);
            hasVersion = true;
            break;
        default:
            break;
        }
    }
    // The state stays kRoot here, so the first child is then tested as a root itself, normally
    // fails that test and ends the list. No table is read from such a file.
    if (!hasVersion) {
        Problem(s, L"Missing file version.");
        return true;
    }
    int current = s.root->GetDataVersion();
    if (version > current) {
        // Newer data would lose the fields this program does not know; refuse
        // it rather than load it half.
        Problem(s, L"File version %d is newer than the supported version %d.", version, current);
        return false;
    }
    // Set only for a version that is accepted; the clipboard load passes null.
    if (s.versionOut) *s.versionOut = version;
    if (version != current) {
        // Blocks of obsolete fields are laid out by the schema version; free
        // them by the layout they were made with before it changes.
        s.root->FreeOutOfLineData();
        s.root->DeclareSchema(version);
        if (TTessarlineObject* game = s.root->GetGameObjectPtr()) game->AllocOutOfLineFields();
        if (s.savegame) s.root->ClearAllObjects();
    }
    // A savegame leaves the project type and revision of the loaded game alone.
    if (!s.savegame) {
        s.root->SetProjectType(projectType);
        s.root->SetRevision(revision);
    }
    s.state = TXmlReadState::kTables;
    return true;
}

void StartGame(TXmlReadState& s, const TXmlNode* node, int id) {
    s.state = TXmlReadState::kGame;
    // Pass 0 has already read the game's fields, so pass 1 steps over the children of this
    // element. EndObject takes the mark off again at its end.
    if (s.tableFilter == 1) s.skip = true;
    PostProgress(s, -1);
    TTessarlineObject* game = s.root->GetGameObjectPtr();
    if (!s.skip) {
        s.typeGroup = s.root->GetTableSchema(-1);
        if (!game || !s.typeGroup) {
            Problem(s, L"Could not find type group for game object.");
            s.skip = true;
        } else {
            int32_t stamp = -1;
            s.object = game;
            for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
                int aid = AttributeId(s, a);
                // Name, id and order are not taken for the game: InitHeader below gets fixed
                // values for them and only the time stamp from the file.
                if (aid == fid::kLastModified)
                    stamp = IntValue(a);
                else if (aid != -1 && aid != fid::kName && aid != fid::kId && aid != fid::kOrder)
                    ReadScalarAttribute(s, a, aid);
            }
            if (s.tableFilter == 0 || s.tableFilter == 2) game->InitHeader(1, 1, stamp, TUtf8String());
        }
    }
    // Set even when the fields are skipped: HandleEnd needs the state and the element id to close
    // the element. Because object and type group are set too, the completed handler of a project's
    // game runs in pass 1 as well as in pass 0.
    s.state = TXmlReadState::kFields;
    s.object = game;
    s.typeGroup = s.root->GetTableSchema(-1);
    s.objectElementId = id;
}

void StartTable(TXmlReadState& s, const TXmlNode* node, int id) {
    int tableIndex = s.root->GetTableByClassId(id, true);
    PostProgress(s, tableIndex);
    s.tableElementId = id;
    ++s.tableCount;
    // Filter 2 takes every table. Filter 0 takes a table only if it is the loadings table, filter
    // 1 only if it is not: there the left side is false, so the right side must be false too.
    bool wanted = s.tableFilter == 2 || (s.tableFilter == 0) == (tableIndex == fid::kLoadingsTable);
    if (!wanted) {
        // Moving to kObjects although nothing is read lets HandleEnd recognise the table's end
        // tag, which clears the skip mark and returns to kTables.
        s.state = TXmlReadState::kObjects;
        s.skip = true;
        return;
    }
    TTable* table = nullptr;
    if (!s.root->GetTable(tableIndex, table) || !table) {
        Problem(s, L"Failed to get table %ls (identifier %d).", NodeName(node).c_str(), tableIndex);
        return;
    }
    int32_t tableId = -2, versionedId = -1;
    for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        int aid = AttributeId(s, a);
        if (aid == fid::kTableId) tableId = IntValue(a);
        if (aid == fid::kVersionedId) versionedId = IntValue(a);
    }
    // The file names a table twice, by its element and by this attribute; objects are read only if
    // both agree.
    if (tableId != tableIndex) {
        Problem(s, L"Table %ls has invalid identifier. Expected identifier %d but found %d.",
                NodeName(node).c_str(), tableIndex, tableId);
        return;
    }
    if (!s.savegame) table->SetLoadMarker(versionedId);
    const TTypeGroup* group = table->GetSchema();
    if (!group) {
        Problem(s, L"Could not find type group for table %ls", NodeName(node).c_str());
        return;
    }
    // Set together and last, so s.table is non-null only for a table that passed all checks.
    // EndObject relies on that: a null table tells it that the game element is ending.
    s.table = table;
    s.typeGroup = group;
    s.state = TXmlReadState::kObjects;
}

// Opens one object. A project load creates it; a savegame load looks up the existing one, except
// in tables of storage class 1, whose objects it creates as well. The element id and the state are
// set before any early return, so that HandleEnd can close the element in each case.
void StartObject(TXmlReadState& s, const TXmlNode* node, int id) {
    s.objectElementId = id;
    s.state = TXmlReadState::kFields;
    s.object = nullptr;
    if (s.skip || !s.table) return;
    int32_t objectId = -1, order = -1, stamp = -1;
    const TXmlAttribute* name = nullptr;
    // One pass over the attributes: the header takes the first four of its
    // own, the fields every other known one once the object exists.
    int seen = 0;
    // The list lives in the state so that its memory is reused from one object to the next.
    s.fieldAttributes.clear();
    for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        int aid = AttributeId(s, a);
        bool header = aid == fid::kId || aid == fid::kOrder || aid == fid::kLastModified || aid == fid::kName;
        if (!header) {
            if (aid != -1) s.fieldAttributes.emplace_back(a, aid);
            continue;
        }
        // Repeated attributes count too: of id, id, order, name, id the second id is used and the
        // fifth attribute is ignored.
        if (seen == 4) continue;
        ++seen;
        if (aid == fid::kId) objectId = IntValue(a);
        if (aid == fid::kOrder) order = IntValue(a);
        if (aid == fid::kLastModified) stamp = IntValue(a);
        if (aid == fid::kName) name = a;
    }
    int tableIndex = s.table->GetTableIndex();
    if (s.savegame && !s.table->IsStorageClass1()) {
        // The object keeps its current values; only what the savegame holds is written over them.
        // When it is not found, the skip mark is no error and lasts until this element ends.
        s.object = s.root->FindObject(TObjectId(objectId, tableIndex));
        if (!s.object) {
            s.skip = true; // saved state of an object the game no longer has
            return;
        }
    } else {
        // The first object with an id wins. The second is left out with its children, and the load
        // counts as failed.
        if (s.table->FindObject(objectId)) {
            Problem(s, L"Object %d appears twice in table %ls.", objectId, NodeName(node->parent()).c_str());
            s.skip = true;
            return;
        }
        s.object = s.table->CreateObjectWithId(objectId, order, stamp);
        if (!s.object) {
            Problem(s, L"Could not create object %d in table %ls.", objectId,
                    NodeName(node->parent()).c_str());
            s.skip = true;
            return;
        }
        if (name) s.object->GetNameAddr()->AssignRange(name->value(), name->value() + name->value_size());
    }
    // Has to wait until here, since a field's address exists only once the object does.
    for (const auto& [a, aid] : s.fieldAttributes)
        ReadScalarAttribute(s, a, aid);
}

void RegisterLink(TXmlReadState& s, const TLink& link) {
    // An empty link refers to nothing: there is no back-reference to keep.
    if (link.IsAny() || link.GetTarget().IsEmpty()) return;
    TObjectId owner = s.object->GetRef();
    // An owning link is entered as a parent relation still to be settled, any other as a
    // back-reference of its target.
    if (link.IsOwning())
        s.root->AddPendingParent(owner, link.GetTarget(), link.GetFieldId());
    else
        s.root->UpdateBackReferences(owner, link.GetTarget(), link.GetFieldId(), false);
}

void ReadLinkAttributes(TXmlReadState& s, const TXmlNode* node, int32_t& id, int32_t& table, bool& owning,
                        bool& any) {
    // Defaults for missing attributes, set here so that the caller may pass uninitialised
    // variables.
    id = -1, table = -2, owning = false, any = false;
    for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        switch (AttributeId(s, a)) {
        case fid::kId:
            id = IntValue(a);
            break;
        case fid::kTableId:
            table = IntValue(a);
            break;
        case fid::kParentLink:
            owning = FlagValue(a);
            break;
        case fid::kLinkAny:
            any = FlagValue(a);
            break;
        default:
            break;
        }
    }
}

// The file stores the edges inclusively, hence the + 1: left 10 and right 19 give width 10. With
// right below left a list entry gets width 0, while a single rect keeps the width it had; heights
// work the same way. Without any attributes the edges are all 0 and the result is 1 by 1.
void ReadRect(TXmlReadState& s, const TXmlNode* node, TRect& r, bool single) {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        switch (AttributeId(s, a)) {
        case fid::kTop:
            top = IntValue(a);
            break;
        case fid::kLeft:
            left = IntValue(a);
            break;
        case fid::kBottom:
            bottom = IntValue(a);
            break;
        case fid::kRight:
            right = IntValue(a);
            break;
        default:
            break;
        }
    }
    r.x = left;
    r.y = top;
    if (!single) r.width = r.height = 0;
    if (right >= left) r.width = right - left + 1;
    if (bottom >= top) r.height = bottom - top + 1;
}

// missing is the value of a coordinate that is not given: -1 for point fields and lists, 0 for
// sprite positions.
wxPoint ReadPoint(TXmlReadState& s, const TXmlNode* node, int32_t missing) {
    wxPoint p(missing, missing);
    for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        int aid = AttributeId(s, a);
        if (aid == fid::kX) p.x = IntValue(a);
        if (aid == fid::kY) p.y = IntValue(a);
    }
    return p;
}

// Reads the attributes and leaves the sprite open: the position comes in a child element, which
// StartInSprite stores through s.sprite. For a list that pointer goes into the vector, so no entry
// may be added before HandleEnd closes this one.
void ReadSprite(TXmlReadState& s, const TXmlNode* node, TSprite& sprite, int elementId) {
    int32_t pause = 0;
    for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        switch (AttributeId(s, a)) {
        case fid::kName:
            sprite.name.AssignRange(a->value(), a->value() + a->value_size());
            break;
        case fid::kPause:
            pause = IntValue(a);
            break;
        case fid::kPath:
            PathText(sprite.path, a);
            break;
        default:
            break;
        }
    }
    sprite.pause = pause;
    s.sprite = &sprite;
    s.spriteElementId = elementId;
    s.state = TXmlReadState::kSprite;
}

// The default for id2 is -2 because unknown attributes have the id -1 and would match that.
const TXmlAttribute* FindAttribute(TXmlReadState& s, const TXmlNode* node, int id1, int id2 = -2) {
    for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
        int aid = AttributeId(s, a);
        if (aid == id1 || aid == id2) return a;
    }
    return nullptr;
}

// One entry of the open field, or the single value a point, rect, sprite or
// link element carries itself.
void ReadEntry(TXmlReadState& s, const TXmlNode* node, int id) {
    // Null while the field's type is -1, that is, for a field StartField decided not to read. Such
    // entries end in the default case and the pointer is not used.
    void* slot = s.fieldStorage;
    switch (s.fieldType) {
    case kTypeRectList:
        ReadRect(s, node, AsRectListValue(slot)->emplace_back(), false);
        break;
    case kTypeRect:
        ReadRect(s, node, *AsRectValue(slot), true);
        break;
    case kTypeSpriteList:
        ReadSprite(s, node, AsSpriteListValue(slot)->emplace_back(), id);
        break;
    case kTypeSprite: {
        TSprite& sprite = *AsSpriteValue(slot);
        // ReadSprite sets name and path only if they are given, so the old ones have to go first.
        sprite.Clear();
        ReadSprite(s, node, sprite, id);
        break;
    }
    case kTypePointList:
        AsPointListValue(slot)->push_back(ReadPoint(s, node, -1));
        break;
    case kTypePoint:
        *AsPointValue(slot) = ReadPoint(s, node, -1);
        break;
    case kTypeStringList:
        // The first of the two attributes in document order is taken. An entry with neither adds
        // nothing, so the list can be shorter than its number of elements.
        if (const TXmlAttribute* a = FindAttribute(s, node, fid::kText, fid::kPath))
            AsStringListValue(slot)->emplace_back().AssignRange(a->value(), a->value() + a->value_size());
        break;
    case kTypeIntList:
        for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
            // Compared by spelling, not by name id; only the first such attribute of an entry
            // counts.
            if (a->name_size() == 3 && std::memcmp(a->name(), "int", 3) == 0) {
                AsIntListValue(slot)->push_back(IntValue(a));
                break;
            }
        }
        break;
    case kTypePathList:
        if (const TXmlAttribute* a = FindAttribute(s, node, fid::kPath))
            PathText(AsPathListValue(slot)->emplace_back(), a);
        break;
    case kTypeFloatList:
        if (const TXmlAttribute* a = FindAttribute(s, node, fid::kFloat))
            AsFloatListValue(slot)->push_back(ParseXmlFloat(a->value(), a->value() + a->value_size()));
        break;
    case kTypeLink: {
        int32_t objectId, table;
        bool owning, any;
        ReadLinkAttributes(s, node, objectId, table, owning, any);
        TLink& link = *AsLinkValue(slot);
        // The link still holds the value from before the savegame. Its back-reference must be
        // removed before Set overwrites the target, or the old target would go on listing this
        // object. Owning links are left out because RegisterLink makes no back-reference for them.
        if (s.savegame && !link.GetTarget().IsEmpty() && !link.IsOwning())
            s.root->RemoveBackReference(s.object->GetRef(), link.GetTarget(), s.fieldId);
        // A refused link is stored as an empty one, so the field does not keep its old target. In
        // a link list a refused entry is left out altogether.
        if (KeepReadLink(s.fieldLinkTable, s.object->GetRef(), s.fieldId, TObjectId(objectId, table), any))
            link.Set(objectId, table, s.fieldId, owning, any);
        else
            link.Set(-1, -1, s.fieldId, false, false);
        RegisterLink(s, link);
        break;
    }
    case kTypeLinkList: {
        int32_t objectId, table;
        bool owning, any;
        ReadLinkAttributes(s, node, objectId, table, owning, any);
        if (!KeepReadLink(s.fieldLinkTable, s.object->GetRef(), s.fieldId, TObjectId(objectId, table), any))
            break;
        // Not registered here: EndField does that for the whole list.
        TLink& link = AsLinkListValue(slot)->emplace_back();
        if (any)
            link.Set(-1, -1, s.fieldId, false, true);
        else
            link.Set(objectId, table, s.fieldId, owning, false);
        break;
    }
    case kTypeRecordList: {
        TTextRecord& record = AsRecordListValue(slot)->emplace_back();
        // Marks a record whose element gives no language.
        record.language = -1;
        for (const TXmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
            int aid = AttributeId(s, a);
            if (aid == fid::kInt) record.language = IntValue(a);
            if (aid == fid::kPath) record.sound.AssignRange(a->value(), a->value() + a->value_size());
            if (aid == fid::kRecordText || aid == fid::kGameText)
                record.text.AssignRange(a->value(), a->value() + a->value_size());
        }
        break;
    }
    case kTypeBoolList:
        // Only the single letter T is true; any other value, "true" included, adds false.
        if (const TXmlAttribute* a = FindAttribute(s, node, fid::kValue))
            AsBoolListValue(slot)->push_back(a->value_size() == 1 && a->value()[0] == 'T');
        break;
    default:
        break;
    }
}

// Opens a field by storing its id, type and address for the entries that follow. The id is set
// first and stays set even when the field is not read, so that its children are taken for its
// entries and its end tag is recognised; type -1 makes ReadEntry ignore them.
void StartField(TXmlReadState& s, const TXmlNode* node, int id) {
    s.fieldId = id;
    s.fieldType = -1;
    s.fieldStorage = nullptr;
    const TFieldDef* def = s.typeGroup->FindField(id);
    if (def->GetType() < 0 || (s.savegame && !def->MatchesMode(true))) return;
    s.fieldType = def->GetType();
    s.fieldLinkTable = def->GetLinkTable();
    s.fieldStorage = s.object->GetFieldAddress(def);
    void* slot = s.fieldStorage;
    // Lets each list grow once. The present size is added because the list may already hold
    // entries: with 2 there and 5 children, room for 7 is reserved.
    size_t children = CountElementChildren(node);
    switch (s.fieldType) {
    case kTypeRectList:
        AsRectListValue(slot)->reserve(AsRectListValue(slot)->size() + children);
        break;
    case kTypeSpriteList:
        AsSpriteListValue(slot)->reserve(AsSpriteListValue(slot)->size() + children);
        break;
    case kTypePointList:
        AsPointListValue(slot)->reserve(AsPointListValue(slot)->size() + children);
        break;
    case kTypeStringList:
        AsStringListValue(slot)->reserve(AsStringListValue(slot)->size() + children);
        break;
    case kTypeIntList:
        AsIntListValue(slot)->reserve(AsIntListValue(slot)->size() + children);
        break;
    case kTypePathList:
        AsPathListValue(slot)->reserve(AsPathListValue(slot)->size() + children);
        break;
    case kTypeFloatList:
        AsFloatListValue(slot)->reserve(AsFloatListValue(slot)->size() + children);
        break;
    case kTypeRecordList:
        AsRecordListValue(slot)->reserve(AsRecordListValue(slot)->size() + children);
        break;
    case kTypeLinkList: {
        TLinkList& list = *AsLinkListValue(slot);
        // The savegame's list replaces the game's. The old back-references must be removed while
        // the old links can still be read, so this comes before clear.
        if (s.savegame) {
            for (const TLink& old : list)
                if (!old.IsOwning()) s.root->RemoveBackReference(s.object->GetRef(), old.GetTarget(), id);
            list.clear();
        }
        list.reserve(list.size() + children);
        break;
    }
    // These have no entry elements: the field's own element carries the value, so it is read at
    // once as if it were an entry.
    case kTypePoint:
    case kTypeRect:
    case kTypeSprite:
    case kTypeLink:
        ReadEntry(s, node, id);
        break;
    default:
        break;
    }
}

// Registers the links of a list once the list is complete; a single link was registered as it was
// read. Clearing the storage matters as well: the type is not reset, and the null pointer keeps a
// second call from registering the list again.
void EndField(TXmlReadState& s) {
    if (s.fieldType == kTypeLinkList && s.fieldStorage) {
        for (const TLink& link : *AsLinkListValue(s.fieldStorage))
            RegisterLink(s, link);
    }
    s.fieldId = -1;
    s.fieldStorage = nullptr;
}

void StartInObject(TXmlReadState& s, const TXmlNode* node, int id) {
    if (s.skip) return;
    // With no object to fill, the outermost element is merely noted as the open field, so that its
    // end tag is told apart from the object's.
    if (!s.object) {
        if (s.fieldId == -1) s.fieldId = id, s.fieldType = -1;
        return;
    }
    // The first level below an object opens a field, the next one holds that field's entries. An
    // unknown element opens nothing; ReadXmlNodes reports it.
    if (s.fieldId == -1) {
        if (id != -1) StartField(s, node, id);
        return;
    }
    ReadEntry(s, node, id);
}

void StartInSprite(TXmlReadState& s, const TXmlNode* node, int id) {
    if (s.skip) return;
    if (id == fid::kPosition) {
        s.sprite->position = ReadPoint(s, node, 0);
        return;
    }
    // Accepted for the format's sake, but nothing of it is stored.
    if (id == fid::kCutting) return;
    if (node->name_size() == 11 && std::memcmp(node->name(), "transparent", 11) == 0) return;
    Problem(s, L"Failed to read sprite. Expected tag %ls but found %ls.", IdName(fid::kPosition).c_str(),
            NodeName(node).c_str());
}

// False when the rest of the sibling list must not be read.
bool HandleStart(TXmlReadState& s, const TXmlNode* node, int id) {
    // Only StartRoot can stop the sibling list; the other starts record their problems in the
    // state and let the walk go on.
    switch (s.state) {
    case TXmlReadState::kRoot:
        return StartRoot(s, node, id);
    case TXmlReadState::kTables:
        if (id == fid::kGame || id == fid::kClipboard)
            StartGame(s, node, id);
        else
            StartTable(s, node, id);
        break;
    case TXmlReadState::kObjects:
        if (!s.skip) StartObject(s, node, id);
        break;
    case TXmlReadState::kFields:
        StartInObject(s, node, id);
        break;
    case TXmlReadState::kSprite:
        StartInSprite(s, node, id);
        break;
    default:
        break;
    }
    return true;
}

// Closes an object or the game element and goes back to the level it was opened from. Clearing
// skip here limits it to this one element: the sibling after a duplicate or missing object is read
// normally.
void EndObject(TXmlReadState& s) {
    if (s.fieldId != -1) EndField(s);
    bool gameElement = s.table == nullptr;
    // Runs after all fields are in place, and not for savegames. An object that was skipped is
    // null here and gets no call.
    if (s.object && !s.savegame && s.typeGroup) s.typeGroup->CallCompletedHandler(s.object);
    if (!gameElement) {
        if (s.object) s.table->RaiseNextId(s.object->GetRef().objectId);
        s.state = TXmlReadState::kObjects;
        s.skip = false;
    } else {
        s.state = TXmlReadState::kTables;
        s.skip = false;
    }
    s.object = nullptr;
    s.objectElementId = -1;
}

void HandleEnd(TXmlReadState& s, const TXmlNode* node, int id) {
    switch (s.state) {
    case TXmlReadState::kFields:
        // The field is tested before the object because it is the inner level. The end of a list
        // entry usually matches neither and needs no action.
        if (id == s.fieldId && s.fieldId != -1)
            EndField(s);
        else if (id == s.objectElementId)
            EndObject(s);
        break;
    case TXmlReadState::kSprite:
        if (id == s.spriteElementId) {
            // For a sprite field the sprite's element is the field's element, so one end tag
            // closes both. In a sprite list the ids differ and the field stays open for the next
            // entry. The comparison has to precede the reset of spriteElementId below.
            bool singleField = s.spriteElementId == s.fieldId;
            s.sprite = nullptr;
            s.spriteElementId = -1;
            s.state = TXmlReadState::kFields;
            if (singleField) EndField(s);
        } else if (id != fid::kPosition && id != fid::kCutting && !s.skip) {
            Problem(s,
                    L"Found invalid end tag. Excepted %ls (id: %d) or %ls (id: %d) but found %ls (id: %d).",
                    IdName(fid::kPosition).c_str(), fid::kPosition, IdName(s.fieldId).c_str(), s.fieldId,
                    NodeName(node).c_str(), id);
        }
        break;
    case TXmlReadState::kObjects:
        if (id == s.tableElementId) {
            // EndObject sets the object to null, so one still open at the end of its table means
            // that the levels do not match.
            if (s.object) {
                s.error = true;
                break;
            }
            if (id == fid::kLoadings && s.tableFilter == 0) s.loadingsDone = true;
            // Everything StartTable set is taken back, the skip mark of an unwanted table
            // included. A null table is also what marks a following game element as such.
            s.state = TXmlReadState::kTables;
            s.skip = false;
            s.table = nullptr;
            s.typeGroup = nullptr;
            s.tableElementId = -1;
        } else if (!s.skip) {
            // Names the innermost element still open: the object if there is one, otherwise the
            // table.
            int expected = s.objectElementId == -1 ? s.tableElementId : s.objectElementId;
            Problem(s, L"Found invalid end tag. Excepted %ls (id: %d) but found %ls (id: %d).",
                    IdName(expected).c_str(), expected, NodeName(node).c_str(), id);
        }
        break;
    default:
        break;
    }
}

} // namespace

// Reads a list of siblings and calls itself for their children. The recursion is bounded because
// ParseXmlText refuses text nested deeper than kXmlMaxDepth. The skip test at the top is what
// leaves out the children of a skipped element, while its own HandleEnd still runs in the caller
// and clears the mark.
void ReadXmlNodes(TXmlNode* node, TXmlReadState& s) {
    if (s.skip) return;
    for (; node; node = node->next_sibling()) {
        if (!IsElement(node)) continue;
        // Names point into the parsed text, so their offset shows how far the load has come:
        // offset 250 of 1000 stores 0.25. The test avoids dividing by zero for an empty range, and
        // relaxed order is enough for a number that guards no other data.
        if (s.textEnd > s.textStart)
            LoadSaveFraction.store(float(node->name() - s.textStart) / float(s.textEnd - s.textStart),
                                   std::memory_order_relaxed);
        int id = s.names.Find(node->name(), node->name_size());
        if (id == -1 && s.savegame) id = OldSavegameId(node);
        if (!HandleStart(s, node, id)) return;
        if (TXmlNode* child = node->first_node()) ReadXmlNodes(child, s);
        // Reported after the children have been walked. The return leaves out the remaining
        // siblings only: the caller goes on with the parent's end tag.
        if (id == -1) {
            Problem(s, L"Found unknown tag: %ls.", NodeName(node).c_str());
            return;
        }
        HandleEnd(s, node, id);
    }
}
