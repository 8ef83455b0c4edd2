/*
 * Maps argument type codes to their short names and their documented Lua forms. Both lookups index
 * a table directly by the code and share one range check, so the order of the rows must follow the
 * codes.
 */
#include "lua/CommandArgType.h"

#include <iterator>

#include "platform/wxString.h"

namespace {

// Position is the code: 0 gives "none", 9 "tesobject", 22 "table". A new code needs its row at the
// same place in both tables.
const wchar_t* const ArgumentTypeNames[] = {
    L"none",          L"bool",      L"int",      L"float",      L"point",    L"rect",
    L"string",        L"path",      L"sprite",   L"tesobject",  L"text",     L"intlist",
    L"floatlist",     L"pointlist", L"rectlist", L"stringlist", L"pathlist", L"spritelist",
    L"tesobjectlist", L"textlist",  L"boollist", L"variant",    L"table",
};

// One form per line, however long.
// clang-format off
const wchar_t* const ArgumentTypeForms[] = {
    L"NONE",
    L"true|false",
    L"int",
    L"float",
    L"{x=int,y=int}",
    L"{x=int,y=int,width=int,height=int}",
    L"\"string\"",
    L"\"string\" (string should contain 'tespath:' prefix)",
    L"{x=int,y=int,path=\"string\",cutting={x=int,y=int,width=int,height=int},transparent={x=int,y=int}}",
    L"\"object path\"|\"object id\"|object",
    L"{text=\"string\",sound=\"string\",language=intlang}",
    L"{int,...}",
    L"{float,...}",
    L"{{x=int,y=int},...}",
    L"{{x=int,y=int,width=int,height=int},...}",
    L"{\"string1\",\"string2\",...}",
    L"",
    L"{{x=xval1,y=yval1,path=\"string\",cutting={x=int,y=int,width=int,height=int},transparent={x=int,y=int}},...}",
    L"{\"object path1\"|\"object id1\"|object1,...}",
    L"{{text=\"string\",sound=\"string\",language=intlang},...}",
    L"",
    L"VARIANT",
    L"",
};
// clang-format on

static_assert(std::size(ArgumentTypeNames) == kArgRawTable + 1);
// Catches a missing or extra row, 23 being right for codes 0 to 22, but not two rows swapped.
static_assert(std::size(ArgumentTypeForms) == kArgRawTable + 1);

// Guards the table access against negative codes too, as the type is signed.
bool Known(int32_t type) {
    return type >= 0 && type <= kArgRawTable;
}

} // namespace

const wchar_t* ScriptTypeName(int32_t type) {
    return Known(type) ? ArgumentTypeNames[type] : L"";
}

// Unknown codes and known ones without a form, such as 16 or 22, both give the empty text.
wxString ArgumentTypeDescription(int32_t type) {
    return Known(type) ? wxString(ArgumentTypeForms[type]) : wxString();
}
