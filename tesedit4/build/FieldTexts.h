#pragma once

// The texts of the fields the build reads, as bytes.

#include "platform/TUtf8String.h"

#include <string>

// A field's text as bytes, without the stored terminator.
inline std::string TextOf(const TUtf8String& text) {
    return std::string(text.c_str());
}
