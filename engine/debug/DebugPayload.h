#pragma once

// Writing the link's payload fields: each field ends with ";", a text that
// may hold ";" goes as its byte count and the bytes ("%d;%s;"), numbers as
// "%d" and "%f" (six digits after the point).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

inline void AppendInt(std::string& out, int64_t value) {
    out += std::to_string(value);
    out += ';';
}

inline void AppendFloat(std::string& out, double value) {
    char text[64];
    const int length = std::snprintf(text, sizeof(text), "%f", value);
    // A value too large for the buffer is cut; no profile time comes near.
    out.append(text, length < 0 ? 0 : std::min<size_t>(static_cast<size_t>(length), sizeof(text) - 1));
    out += ';';
}

inline void AppendCounted(std::string& out, std::string_view text) {
    AppendInt(out, static_cast<int64_t>(text.size()));
    out += text;
    out += ';';
}
