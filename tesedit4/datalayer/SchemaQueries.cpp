/*
 * Answers schema questions by looking field ids up in the type groups that the data root keeps for
 * each table index. An index is checked against the one range below before the root is asked for a
 * schema, so an index outside it behaves like a table without fields. The two searches over all
 * tables go upward from the lowest index and stop at the first match, which settles the answer for
 * an id that several tables declare.
 */
#include "datalayer/SchemaQueries.h"

#include <cstdint>

#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "ui/toolkit/StringVecDataProvider.h"

namespace {

constexpr int32_t kFirstTable = -1;
constexpr int32_t kLastTable = 43;

void LogInvalidField() {
    if (GetLogLevel() >= 0) Log(0, L"Invalid field-ID.");
}

// Null covers three cases alike: an index out of range, a table without a schema, and a schema
// that lacks the field.
const TFieldDef* DeclaredField(const TTessarline& root, int32_t tableIndex, int32_t fieldId) {
    if (tableIndex < kFirstTable || tableIndex > kLastTable) return nullptr;
    const TTypeGroup* schema = root.GetTableSchema(tableIndex);
    return schema ? schema->HasField(fieldId) : nullptr;
}

wxString Wide(const std::string& utf8) { return wxString::FromStdString(utf8); }

} // namespace

int32_t GetFieldType(const TTessarline& root, int32_t tableIndex, int32_t fieldId) {
    const TFieldDef* def = DeclaredField(root, tableIndex, fieldId);
    return def ? def->GetType() : -1;
}

// A result of -1 is a real table here, so failure needs a value of its own, kNoTable.
int32_t GetTableOfField(const TTessarline& root, int32_t fieldId) {
    for (int32_t table = kFirstTable; table <= kLastTable; ++table)
        if (DeclaredField(root, table, fieldId)) return table;
    LogInvalidField();
    return kNoTable;
}

int32_t GetFieldType(int32_t fieldId) {
    const TTessarline* root = GetTessarline();
    // Without a data root the search is skipped, and the caller gets the same message and -1 as
    // for an unknown field.
    if (root) {
        for (int32_t table = kFirstTable; table <= kLastTable; ++table)
            if (const TFieldDef* def = DeclaredField(*root, table, fieldId)) return def->GetType();
    }
    LogInvalidField();
    return -1;
}

int32_t FindLinkListField(const TTessarline& root, int32_t tableIndex, int32_t targetTable) {
    if (tableIndex < kFirstTable || tableIndex > kLastTable) return -1;
    const TTypeGroup* schema = root.GetTableSchema(tableIndex);
    if (!schema) return -1;
    // Type 17 is the code FieldTypeName calls LINKS; for such a field GetIndex is compared with
    // the wanted target table.
    for (const TFieldDef& def : schema->GetFields())
        if (def.GetType() == 17 && def.GetIndex() == targetTable && schema->HasField(def.GetFieldId()))
            return def.GetFieldId();
    return -1;
}

wxString GetFieldName(int32_t fieldId) { return GetXmlNameString(fieldId); }

wxString FieldTypeName(int32_t typeCode) {
    // The position is the type code: 16 gives LINK, 17 LINKS and 20 VBOOL. The two UNKNOWN entries
    // fill 18 and 19, so that 20 stays in step.
    static const wchar_t* const kNames[] = {L"BOOL",  L"INT",     L"STRING",  L"PATH",    L"FLOAT",
                                            L"CONTENT", L"VRECT", L"VSPRITE", L"VPOINT",  L"VSTRING",
                                            L"VINT",  L"VPATH",   L"VFLOAT",  L"POINT",   L"RECT",
                                            L"SPRITE", L"LINK",   L"LINKS",   L"UNKNOWN", L"UNKNOWN",
                                            L"VBOOL"};
    if (typeCode < 0 || typeCode >= static_cast<int32_t>(sizeof kNames / sizeof kNames[0])) return L"UNKNOWN";
    return kNames[typeCode];
}

void FillFieldList(const TTessarline& root, StringVoidVecDataProvider& list, int32_t tableIndex, uint32_t mask) {
    // Cleared before the schema is checked, so an unknown table leaves an empty list, not the
    // previous table's fields.
    list.Clear();
    const TTypeGroup* schema = (tableIndex >= kFirstTable && tableIndex <= kLastTable)
                                   ? root.GetTableSchema(tableIndex)
                                   : nullptr;
    if (!schema) {
        if (GetLogLevel() >= 1)
            Log(1, L"Type-group for table '%s' (%d) not found.", Wide(root.GetClassNameE(tableIndex, false)).wc_str(),
                tableIndex);
        return;
    }
    for (const TFieldDef& def : schema->GetFields()) {
        const uint32_t type = static_cast<uint32_t>(def.GetType());
        // The remainder keeps the shift inside the 32-bit mask: type 17 passes when 0x20000 is set
        // in the mask.
        if (!(mask & (1u << (type % 32)))) continue;
        // The pointer carries the id itself as a number, not an address, so a reader has to cast
        // it back and must not follow it.
        list.Add(GetXmlNameString(def.GetFieldId()).ToUtf8(),
                 reinterpret_cast<void*>(static_cast<intptr_t>(def.GetFieldId())));
    }
}

void DumpObject(const TTesObjRef& object) {
    if (GetLogLevel() <= 1) return;
    const TObjectId& id = object.GetRef();
    // The object's own root comes first and the editor's second; with neither, the table name is
    // logged empty.
    const TTessarline* root = object.GetRoot() ? object.GetRoot() : GetTessarline();
    const wxString table = root ? Wide(root->GetClassNameE(id.tableIndex, true)) : wxString();
    Log(2, L"*** Object-dump: \"%s\" ***", object.GetName().ToWx().wc_str());
    Log(2, L" Id: %d, Table: %s (Id: %d)", id.objectId, table.wc_str(), id.tableIndex);
    const TTesObjRef parent = object.GetParent();
    if (parent.IsEmpty())
        Log(2, L" GetParent(): null");
    else
        Log(2, L" GetParent(): %s", parent.GetName().ToWx().wc_str());
    const int32_t field = object.GetParentField();
    Log(2, L" ParentField: %d (V%s)", field, GetFieldName(field).wc_str());
    Log(2, L"*** end of dump ***");
}
