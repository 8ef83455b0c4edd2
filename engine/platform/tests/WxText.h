#pragma once

// The tests write their texts as UTF-8 literals and standard strings; the
// platform's calls take wxString.

#include "platform/wxString.h"

#include <string>

inline wxString W(const std::string& utf8) {
    return wxString::FromStdString(utf8);
}
