// Small services the editor's data layer and commands share: the index from
// field names to field ids, lookups in text lists and in parsed XML.
// User texts go into command texts through QuoteLuaString (lua/CommandSystem.h).
#pragma once

#include <cstdint>
#include <vector>

#include "files/XmlDocument.h"

class ListBox;
class wxString;

// Stores the pair, replacing the id of a name already present; true when the
// id is not 0.
bool RegisterNameId(const wxString& name, int32_t id);
// The stored id; a name not stored that reads as a whole decimal number gives
// that number; otherwise -1.
int32_t LookupNameId(const wxString& name);
// The same for UTF-8; null reads as the empty text.
int32_t LookupNameIdUtf8(const char* name);
// Empties the index (the teardown).
void ClearNameIndex();

// The first child element of that exact name, or null.
TXmlNode* FindChildElement(TXmlNode* node, const char* name);
// The position of the first equal text; -1 when there is none.
int32_t IndexOfText(const std::vector<wxString>& list, const wxString& text);
// Makes the row the list's only selection and hands its item source that
// selection, as a changed selection is handed on; no selection event.
void SelectRowAndNotify(ListBox& list, int64_t row);
