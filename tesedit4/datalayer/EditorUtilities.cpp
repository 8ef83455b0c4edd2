/*
 * Keeps the process-wide index from names to ids and offers small searches over text lists, XML
 * children and list rows. The start-up fills the index through RegisterNameId, the lookups read
 * it, and ClearNameIndex empties it.
 */
#include "datalayer/EditorUtilities.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/wxString.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/ListBox.h"

namespace {

std::unordered_map<std::wstring, int32_t>& NameIndex() {
    static std::unordered_map<std::wstring, int32_t> index;
    return index;
}

std::wstring Key(const wxString& name) { return std::wstring(name.wc_str(), name.Len()); }

} // namespace

bool RegisterNameId(const wxString& name, int32_t id) {
    NameIndex()[Key(name)] = id;
    return id != 0;
}

// A stored name goes before its reading as a number: "12" registered with id 5 gives 5, and
// unregistered it gives 12.
int32_t LookupNameId(const wxString& name) {
    const auto it = NameIndex().find(Key(name));
    if (it != NameIndex().end()) return it->second;
    long number = 0;
    if (name.HasText() && name.ToLong(number, 10)) return static_cast<int32_t>(number);
    return -1;
}

int32_t LookupNameIdUtf8(const char* name) { return LookupNameId(wxString::FromCStr(name ? name : "")); }

void ClearNameIndex() { NameIndex().clear(); }

// The length is compared first, so "node" does not match "nodes" and memcmp stays within both
// names. A null node gives null, which lets calls be chained.
TXmlNode* FindChildElement(TXmlNode* node, const char* name) {
    if (!node) return nullptr;
    const size_t length = std::strlen(name);
    for (TXmlNode* child = node->first_node(); child; child = child->next_sibling()) {
        if (child->name_size() == length && std::memcmp(child->name(), name, length) == 0) return child;
    }
    return nullptr;
}

int32_t IndexOfText(const std::vector<wxString>& list, const wxString& text) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return static_cast<int32_t>(i);
    return -1;
}

void SelectRowAndNotify(ListBox& list, int64_t row) {
    list.SetSelection(row);
    // A list without a provider just gets the selection.
    if (DataProvider* provider = list.GetDataProvider())
        provider->OnSelectionChanged(std::vector<uint64_t>{static_cast<uint64_t>(row)});
}
