/*
 * Gives a game root predictable contents and detects changes in two ways. Filling first creates
 * objects in the stored tables, then derives field values from the field id and a running salt, so
 * a mixed-up field or object tends to show. DiffRoots compares two separate roots and pairs their
 * objects by reference, whereas RootImage pictures one root as addresses, header strings and
 * written bytes and later compares that same root with the picture. Both report the first
 * difference as text and an empty string when there is none. Field lists come from the schema for
 * the kind of file asked for, so filling and comparing must use the same savegame flag.
 */
#include "ProjectTestSupport.h"

#include "files/ProjectFiles.h"
#include "files/TXMLWriter.h"

#include <cstdio>
#include <unistd.h>

namespace formattest {

namespace {

// Goes through a C string, so text after a zero byte would be cut off.
TUtf8String Text(const std::string& s) {
    return TUtf8String::FromCStr(s.c_str());
}

// A table the field may link into (the readers drop links to any other): the
// object's own when the field takes any table.
int LinkedTable(const TTessarlineObject* o, const TFieldDef* def) {
    return def->GetLinkTable() == -2 ? o->GetTableIndex() : def->GetLinkTable();
}

// Puts a value of the field's type straight into the object's storage, past any setter. A field
// without an address is skipped, and a type without a case keeps what it had.
void FillValue(TTessarlineObject* o, const TFieldDef* def, int salt) {
    void* slot = o->GetFieldAddress(def);
    if (!slot) return;
    int id = def->GetFieldId();
    // Field 10 with salt 3 gives 73. Within one object the salt is fixed, so two fields of the
    // same type start from different numbers.
    int v = id * 7 + salt;
    // The last two bytes are one UTF-8 character. A hex digit typed right after them would be read
    // as part of the escape.
    std::string word = "v" + std::to_string(v) + " &<>\"' \xC3\xA9";
    switch (def->GetType()) {
    case kTypeBool:
        *AsBoolValue(slot) = (v % 2) == 1;
        break;
    // Multiples of three turn negative, so signs are covered too: 72 is stored as -72, 73 stays
    // 73.
    case kTypeInt:
        *AsIntValue(slot) = (v % 3 == 0) ? -v : v;
        break;
    case kTypeString:
        *AsStringValue(slot) = Text(word);
        break;
    case kTypePath:
        *AsPathValue(slot) = Text("gfx/p" + std::to_string(v) + ".png");
        break;
    // A quarter is exact in binary and needs two decimals, so the text form loses nothing while v
    // stays below 2^22; above that a float can no longer hold the fraction.
    case kTypeFloat:
        *AsFloatValue(slot) = float(v) + 0.25f;
        break;
    case kTypeRectList:
        *AsRectListValue(slot) = {TRect(v, 2, 3, 4), TRect(-1, -2, 0, 7)};
        break;
    // The second entry is a default sprite, so a list also has to bring back an element in which
    // nothing was set.
    case kTypeSpriteList: {
        TSprite s;
        s.path = Text("anim/f" + std::to_string(v) + ".png");
        s.name = Text("frame " + std::to_string(v));
        s.pause = v % 50;
        s.position = wxPoint(v, -v);
        *AsSpriteListValue(slot) = {s, TSprite()};
        break;
    }
    case kTypePointList:
        *AsPointListValue(slot) = {wxPoint(v, 1), wxPoint(-3, v)};
        break;
    case kTypeStringList:
        *AsStringListValue(slot) = {Text(word), Text("second")};
        break;
    case kTypeIntList:
        *AsIntListValue(slot) = {v, -v, 0};
        break;
    case kTypePathList:
        *AsPathListValue(slot) = {Text("snd/a" + std::to_string(v) + ".ogg")};
        break;
    case kTypeFloatList:
        *AsFloatListValue(slot) = {0.5f, -float(v), 1024.125f};
        break;
    case kTypePoint:
        *AsPointValue(slot) = wxPoint(v, -v);
        break;
    case kTypeRect:
        *AsRectValue(slot) = TRect(v, v + 1, 10, 20);
        break;
    case kTypeSprite: {
        TSprite& s = *AsSpriteValue(slot);
        s.path = Text("gfx/s" + std::to_string(v) + ".png");
        s.name = Text("sprite");
        s.pause = 3;
        s.position = wxPoint(4, 5);
        break;
    }
    // An odd v stores an empty link (-1, -1), an even one the object's own id. The last flag is
    // set for multiples of five: 70 combines it with a target, 75 with an empty link.
    case kTypeLink:
        // Referring links only: owning ones would make the loader re-parent.
        AsLinkValue(slot)->Set(v % 2 ? -1 : o->GetObjectId(), v % 2 ? -1 : LinkedTable(o, def), id, false,
                               v % 5 == 0);
        break;
    // One entry with a target and one empty entry with the last flag set. Clearing first keeps a
    // second fill from adding to the first.
    case kTypeLinkList: {
        TLinkList& list = *AsLinkListValue(slot);
        list.clear();
        list.emplace_back().Set(o->GetObjectId(), LinkedTable(o, def), id, false, false);
        list.emplace_back().Set(-1, -1, id, false, true);
        break;
    }
    // The language runs from -1 to 2 for a v that is not negative: 72 gives -1, 73 gives 0, 75
    // gives 2.
    case kTypeRecordList: {
        TTextRecord r;
        r.text = Text(word);
        r.sound = Text("speech/" + std::to_string(v) + ".ogg");
        r.language = v % 4 - 1;
        *AsRecordListValue(slot) = {r};
        break;
    }
    case kTypeBoolList:
        *AsBoolListValue(slot) = {true, false, v % 2 == 0};
        break;
    default:
        break;
    }
}

// The group has to collect the fields for the kind of file before its list is read. The loop runs
// over its own vector, and an object without a schema is left alone.
void FillObject(TTessarlineObject* o, bool savegame, int salt) {
    TTypeGroup* group = o->GetSchemaField();
    if (!group) return;
    group->CollectFields(savegame, false, true);
    std::vector<const TFieldDef*> fields = group->GetFieldListAddr();
    for (const TFieldDef* def : fields)
        FillValue(o, def, salt);
}

// Takes a table's objects into a separate vector before calling f, and passes over null and empty
// references. f cannot end the walk, so a caller that has its answer must return early from each
// further call.
template <typename F> void ForEachObject(TTessarline& root, F f) {
    for (TTable* table : root.GetTablesInOrder()) {
        TObjectVector objects;
        table->GetObjects(objects, false);
        for (const TTesObjRef& ref : objects)
            if (ref.Get() && !ref.Get()->IsEmpty()) f(table, ref.Get());
    }
}

// Callers pass -1 as the field when the difference concerns the object as a whole, such as its
// name or its absence.
std::string Describe(const TTessarlineObject* o, int fieldId) {
    return "table " + std::to_string(o->GetTableIndex()) + " object " + std::to_string(o->GetObjectId()) +
           " field " + std::to_string(fieldId);
}

// Goes through the fields of e's schema and stops at the first that differs. Both objects need a
// schema.
std::string CompareObject(TTessarlineObject* e, TTessarlineObject* a, bool savegame) {
    TTypeGroup* group = e->GetSchemaField();
    group->CollectFields(savegame, false, true);
    std::vector<const TFieldDef*> fields = group->GetFieldListAddr();
    for (const TFieldDef* def : fields) {
        // Each object's slot is found through its own schema's definition, matched by field id, so
        // the two roots need not share definitions.
        const TFieldDef* other = a->GetSchemaField()->HasField(def->GetFieldId());
        if (!other) return Describe(e, def->GetFieldId()) + " is missing";
        void* es = e->GetFieldAddress(def);
        void* as = a->GetFieldAddress(other);
        int type = def->GetType();
        if (type == kTypeRecordList) {
            if (!(*AsRecordListValue(es) == *AsRecordListValue(as))) return Describe(e, def->GetFieldId());
            continue;
        }
        if (CompareValues(type, es, as) != 0) return Describe(e, def->GetFieldId()) + " differs";
    }
    return "";
}

} // namespace

// A table without a schema is not stored. Otherwise both the storage class and the version range
// for the kind of file must admit it.
bool IsTableStored(const TTypeGroup* group, bool savegame) {
    if (!group || !group->IsInStorageClass(savegame)) return false;
    int32_t from = savegame ? group->GetSavegameFrom() : group->GetProjectFrom();
    int32_t to = savegame ? group->GetSavegameTo() : group->GetProjectTo();
    return IsVersionInRange(209, from, to);
}

// Creates all objects before filling any, so that objects which creation adds to other stored
// tables get values as well.
void FillRoot(TTessarline& root, int perTable, bool savegame) {
    for (TTable* table : root.GetTablesInOrder()) {
        if (!IsTableStored(table->GetSchema(), savegame)) continue;
        for (int i = 0; i < perTable; ++i)
            root.CreateObject(table->GetTableIndex(), TTesObjRef(), -1, false);
    }
    // The game object takes salt 0 and the others count up from 1 in table order. An object with
    // salt 12 gets sort index 3 and stamp 36.
    int salt = 0;
    FillObject(root.GetGameObjectPtr(), savegame, salt);
    ForEachObject(root, [&](TTable* table, TTessarlineObject* o) {
        if (!IsTableStored(table->GetSchema(), savegame)) return;
        FillObject(o, savegame, ++salt);
        TUtf8String name = Text("obj " + std::to_string(o->GetObjectId()) + " <&>");
        o->SetName(name);
        o->SetSortIndex(salt % 9);
        o->SetStamp(salt * 3);
    });
}

// Unlike the filling, this does not ask whether a table is stored.
void CompleteAll(TTessarline& root) {
    TTessarlineObject* game = root.GetGameObjectPtr();
    game->GetSchemaField()->CallCompletedHandler(game);
    ForEachObject(root,
                  [](TTable* table, TTessarlineObject* o) { table->GetSchema()->CallCompletedHandler(o); });
}

std::string DiffRoots(TTessarline& expected, TTessarline& actual, bool savegame, bool stamps) {
    std::string diff = CompareObject(expected.GetGameObjectPtr(), actual.GetGameObjectPtr(), savegame);
    if (!diff.empty()) return "game object: " + diff;
    ForEachObject(expected, [&](TTable* table, TTessarlineObject* e) {
        // Once a difference is found, the remaining calls fall through here, which keeps the first
        // one. Marked objects are not compared.
        if (!diff.empty() || !IsTableStored(table->GetSchema(), savegame) || e->IsMarked()) return;
        TTessarlineObject* a = actual.FindObject(e->GetRef());
        if (!a) {
            diff = Describe(e, -1) + " is missing";
            return;
        }
        if (!e->GetName().Equals(a->GetName()))
            diff = Describe(e, -1) + " name differs";
        else if (e->GetSortIndex() != a->GetSortIndex())
            diff = Describe(e, -1) + " order differs";
        else if (stamps && e->GetStamp() != a->GetStamp())
            diff = Describe(e, -1) + " stamp differs";
        else
            diff = CompareObject(e, a, savegame);
    });
    if (!diff.empty()) return diff;
    // The walk above follows the objects of expected, so one that exists in actual alone can only
    // show up as a count.
    for (TTable* table : expected.GetTablesInOrder()) {
        TTable* other = actual.GetTable(table->GetTableIndex());
        if (IsTableStored(table->GetSchema(), savegame) && other->GetObjectCount() != table->GetObjectCount())
            return "table " + std::to_string(table->GetTableIndex()) + " object count differs";
    }
    return "";
}

std::vector<int32_t> ObjectCounts(TTessarline& root) {
    std::vector<int32_t> counts;
    for (TTable* table : root.GetTablesInOrder())
        counts.push_back(table->GetObjectCount());
    return counts;
}

// Members are initialised in the order the class declares them, not the order written here. The
// header must stay declared first, because writing the values can change the declared version it
// records.
RootImage::RootImage(TTessarline& root)
    : m_header(TakeHeader(root)), m_project(Values(root, false)), m_savegame(Values(root, true)) {}

// The object's own header, which no value writer covers for the tables a
// file format leaves out.
std::string RootImage::Head(const TTessarlineObject* o) {
    if (!o) return "none";
    const TObjectId& parent = o->GetParentRef();
    return Describe(o, -1) + " name \"" + o->GetName().c_str() + "\" order " +
           std::to_string(o->GetSortIndex()) + " stamp " + std::to_string(o->GetStamp()) + " parent " +
           std::to_string(parent.tableIndex) + ":" + std::to_string(parent.objectId) + "#" +
           std::to_string(o->GetParentField()) + (o->IsMarked() ? " marked" : "");
}

RootImage::Header RootImage::TakeHeader(TTessarline& root) {
    // Filled by position, so the entries must follow the order of Header's members. The empty
    // braces are the links, added at the end.
    Header h{root.GetDeclaredSchemaVersion(),
             root.GetProjectType(),
             root.GetRevision(),
             root.GetFileNameRef().ToUtf8(),
             root.GetProjectPath().ToUtf8(),
             root.IsModified(),
             {root.GetGameObjectPtr()},
             {},
             {Head(root.GetGameObjectPtr())}};
    for (TTable* table : root.GetTablesInOrder()) {
        TObjectVector objects;
        table->GetObjects(objects, false);
        // Without the boundary, an object moving from the end of one table to the start of the
        // next would leave the list unchanged. Boundaries get no entry in heads, so the two lists
        // do not share indexes.
        h.objects.push_back(nullptr); // table boundary
        for (const TTesObjRef& o : objects) {
            h.objects.push_back(o.Get());
            h.heads.push_back(Head(o.Get()));
        }
    }
    auto id = [](const TObjectId& i) {
        return std::to_string(i.tableIndex) + ":" + std::to_string(i.objectId);
    };
    // A reference reads like "6:3>9:5#12": source, target, field. The order of the index counts,
    // since the vectors are compared element by element.
    for (const TBackRef& r : root.GetBackReferences())
        h.links.push_back(id(r.source) + ">" + id(r.target) + "#" + std::to_string(r.fieldId));
    return h;
}

// The format writers see every value: projects store one set, savegames
// another. They are called directly, not through the root: without the
// installed format hooks the root writes nothing, so the image would hold no
// values, and a save prepares the root first (it reorders outfits'
// animations), which would change the root the image pictures.
std::string RootImage::Values(TTessarline& root, bool savegame) {
    TXMLStringWriter writer;
    writer.SetFlag(savegame ? 1 : 0);
    // The && binds tighter than the ?:, so the flush belongs to the project branch alone.
    bool written = savegame ? WriteSavegameData(&root, writer)
                            : WriteProject(&root, writer, nullptr, false) && writer.Flush();
    // A refused write becomes a fixed text, so a root that cannot be written before or after still
    // compares equal, while a change from one to the other is reported.
    if (!written) return savegame ? "(no savegame form)" : "(no project form)";
    const TMemoryBuffer& out = *writer.GetBuffer();
    // Built with an explicit size because the binary form may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

std::string RootImage::Diff(TTessarline& root) const {
    // The header first: writing the values lays the root out for its version.
    Header now = TakeHeader(root);
    if (now.declaredVersion != m_header.declaredVersion)
        return "declared layout " + std::to_string(now.declaredVersion) + " instead of " +
               std::to_string(m_header.declaredVersion);
    if (now.objects != m_header.objects) return "other objects";
    if (now.links != m_header.links) return "other back-references";
    // Stops at the shorter list; a difference in length is left to the whole-header comparison
    // below, which also covers the revision, paths and modified flag.
    for (size_t i = 0; i < now.heads.size() && i < m_header.heads.size(); ++i)
        if (now.heads[i] != m_header.heads[i]) return now.heads[i] + " instead of " + m_header.heads[i];
    if (!(now == m_header)) return "other header numbers, names or modified flag";
    if (Values(root, false) != m_project) return "other project values";
    if (Values(root, true) != m_savegame) return "other savegame values";
    return "";
}

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same path, and no file is created here.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "fmt_" + std::to_string(getpid()) + "_" + name;
}

} // namespace formattest
