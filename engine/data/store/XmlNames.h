// The process-wide registry between XML names and their ids. Field ids are XML
// name ids. Ids 1 to 99 are the formats' own names; the game schema registers
// its table and field names from 100 upward, once, and all later users only
// look up. The registry keeps the caller's name pointers (string literals).
#pragma once

#include <cstddef>
#include <cstdint>

class wxString;

// Ids of the formats' own element and attribute names (registered by
// RegisterBuiltinXmlNames).
namespace builtinxml {
enum : int32_t {
    kX = 1,
    kY = 2,
    kTop = 3,
    kLeft = 4,
    kBottom = 5,
    kRight = 6,
    kPath = 7,
    kPosition = 8,
    kCutting = 9,
    kName = 12,
    kId = 13,
    kOrder = 14,
    kLink = 15,
    kVersion = 17,
    kNewId = 18,
    kTableId = 19,
    kParentLink = 21,
    kRect = 22,
    kPoint = 24,
    kText = 26,
    kInt = 27,
    kSprite = 29,
    kPause = 32,
    kSaveGame = 33,
    kFloat = 34,
    kLinkAny = 36,
    kClipboard = 37,
    kValue = 44,
    kTransparency = 50,
    kVersionedId = 52,
    kProjectType = 53,
    kRevision = 54,
    kLastModified = 55,
    kRecordText = 58,
};
} // namespace builtinxml

// Registers name as the next id; false, with the error "AddXMLName failed: %s",
// when id is not one more than the number of names.
bool AddXMLName(const char* name, int32_t id);
// Ids 1 to 58 of the formats and "DSunused" for 59 to 99; once per process.
void RegisterBuiltinXmlNames();
// "" (never null) outside 1 to the number of names.
const char* GetXmlName(int32_t id);
wxString GetXmlNameString(int32_t id);
// -1 when not registered. "T" followed by a digit (and longer than two bytes)
// is the number after the "T", without a lookup: "T700" gives 700.
int32_t LookupXmlNameId(const char* name, size_t length);
// Hash lookup only, no number form.
int32_t LookupXmlNameIdWx(const wxString& name);
// Number of registered names (the highest id).
int32_t GetXmlNameCount();
