// Data objects named in text: the id pair "(table index,object id)" and the
// object path such as Scenes[Hall].SceneObjects[Door]. Formats id pairs,
// resolves either form into a handle, builds the path of an object and maps
// script field names to field ids. Paths and pairs come from scripts, command
// strings and the debugger: every malformed text fails with a log line and
// touches no data. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wxString.h"

class TTesObjRef;
class TTessarline;
struct TObjectId;

// The root all lookups of this file run against.
void SetObjectPathRoot(TTessarline* root);
TTessarline* GetObjectPathRoot();

// "(%d,%d)", table index first. The text lives in a ring of 8 results and
// stays valid until 8 further calls of the same function.
const wxString& FormatIdPair(const TObjectId& id);
const std::string& FormatIdPairUtf8(const TObjectId& id);

// An id pair or an absolute path into out. The pair (-1,-1) succeeds and
// leaves out alone; the empty text fails and leaves it alone; every other
// failure empties it. warn adds the warnings for objects not found.
bool ParseObjectReference(const wxString& text, TTesObjRef& out, bool warn);
// The plain id pair the editor writes, "(6,42)", in UTF-8 bytes (nothing
// before, between or after); false for any other text.
bool ReadPlainIdPairUtf8(std::string_view bytes, int& table, int& object);
// ParseObjectReference of the plain id pair of the two numbers, without a
// text to read.
bool ResolvePlainIdPair(int table, int object, TTesObjRef& out, bool warn);
// An absolute path ("Game" or a plural table name with "[name]", then field
// steps).
bool ResolveObjectPath(const wxString& path, TTesObjRef& out, bool warn);
// Field steps (".Field" or ".List[name]") from current; current holds the
// object reached before a failing step. The empty text succeeds.
bool ResolvePathFields(const wxString& steps, TTesObjRef& current, bool warn);
// The path of an object: alone, or from its top ancestor with wholeChain.
wxString BuildObjectPath(const TTesObjRef& object, bool wholeChain);
// Drops the type letter ("V") and gives the id of the rest, or -1.
int32_t FieldIdFromTaggedName(const wxString& name);

// A script's name of a field of a table of root: "V" before a capital is
// dropped, then the name with the table's singular name in front, then alone;
// -1 when the table has neither (UTF-8 name of the given length).
int32_t LuaFieldIdByName(TTessarline* root, int32_t tableIndex, const char* name, size_t length);
// The name as LuaFieldIdByName reads it: without a "V" in front of a capital.
void DropFieldPrefix(const char*& name, size_t& length);
