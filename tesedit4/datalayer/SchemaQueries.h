// Questions to the game schema by field id: a field's type, its table, its
// name, the link-list field of a table that lists another table's objects,
// and a diagnostic dump of one object into the log. Nothing here changes data.
#pragma once

#include <cstdint>

class StringVoidVecDataProvider;
class TTesObjRef;
class TTessarline;
class wxString;

// One past the last table index: the answer for a field no table declares.
constexpr int32_t kNoTable = 44;

// The type code of the field in the first table (from -1, the game object)
// of the editor's data root that declares it; -1 and "Invalid field-ID." when
// none does.
int32_t GetFieldType(int32_t fieldId);
// The type code in the given table's schema; -1 without a message when the
// table does not declare the field or the index is outside -1..43.
int32_t GetFieldType(const TTessarline& root, int32_t tableIndex, int32_t fieldId);
// The first table index (-1..43) declaring the field; kNoTable and
// "Invalid field-ID." when none does.
int32_t GetTableOfField(const TTessarline& root, int32_t fieldId);
// The first link-list field of the table whose objects lie in targetTable; -1
// when there is none.
int32_t FindLinkListField(const TTessarline& root, int32_t tableIndex, int32_t targetTable);

// The field's registered name (no "V" prefix); empty when out of range.
wxString GetFieldName(int32_t fieldId);
// "BOOL", "INT", ... "VBOOL"; "UNKNOWN" for codes without a name.
wxString FieldTypeName(int32_t typeCode);

// Empties the list, then adds each field of the table, in declared order,
// whose type code t has bit (t mod 32) set in the mask, with the field id as
// the item's value.
void FillFieldList(const TTessarline& root, StringVoidVecDataProvider& list, int32_t tableIndex, uint32_t mask);

// Name, id, table, parent and parent field of the object, at info level.
void DumpObject(const TTesObjRef& object);
