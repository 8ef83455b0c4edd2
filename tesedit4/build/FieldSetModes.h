#pragma once

// The setter modes the build writes its copy's fields with, and their texts
// read as bytes.

#include "platform/TUtf8String.h"

#include <cstdint>
#include <string>

namespace buildmode {
constexpr int32_t kNotify = 1; // set when different, with change notification
constexpr int32_t kQuiet = 2;  // set when different, without notification
} // namespace buildmode

// A field's text as bytes, without the stored terminator.
inline std::string TextOf(const TUtf8String& text) {
    return std::string(text.c_str());
}
