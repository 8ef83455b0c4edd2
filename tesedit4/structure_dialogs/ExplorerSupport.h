#pragma once

// What the explorer's dialogs share: the table range, the link type codes
// and the list selection rule after a refill.

#include "platform/wxString.h"
#include "ui/toolkit/ListBox.h"

#include <cstdint>
#include <string>

namespace explorer {

constexpr int32_t kFirstTable = -1;
constexpr int32_t kLastTable = 43;
constexpr int32_t kLinkType = 16;
constexpr int32_t kLinkListType = 17;

// Keeps a line index only while the list still has that line.
inline void KeepSelection(ListBox& list, uint64_t count) {
    if (list.GetSelection() >= int64_t(count)) list.SetSelection(-1);
}

inline std::string Utf8(const wxString& text) { return std::string(text.ToUtf8()); }
inline wxString Wide(const std::string& text) { return wxString::FromStdString(text); }

} // namespace explorer
