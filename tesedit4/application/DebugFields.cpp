/*
 * Cuts fields off the front of a string: each call starts at the caller's position and moves it
 * past what it read, so calls in a row walk through a message.
 */
#include "application/DebugFields.h"

#include <cerrno>
#include <cstdlib>

// With "5;hello;7" and position 0 the separator is at 1, the text starts at 2, out becomes "hello"
// and position ends at 8, on the "7".
bool ReadCountedField(const std::string& text, size_t& position, std::string& out) {
    if (position >= text.size()) return false;
    const size_t separator = text.find(';', position);
    if (separator == std::string::npos || separator == position) return false;
    // A length the reader trusted blindly would move backwards or far past
    // the text; only digits count, and a number past the text is cut there.
    size_t length = 0;
    for (size_t i = position; i < separator; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        length = length * 10 + size_t(c - '0');
        // Capping after each digit keeps both the next multiplication and the sum for next from
        // overflowing, however long the number is.
        if (length > text.size()) length = text.size() + 1;
    }
    const size_t start = separator + 1;
    const size_t available = text.size() - start;
    out.assign(text, start, length < available ? length : available);
    const size_t next = start + length + 1;
    position = next < text.size() ? next : text.size();
    return true;
}

bool ParseSemicolonDouble(double& out, const std::string& text, size_t& position) {
    if (position >= text.size()) return false;
    const size_t separator = text.find(';', position);
    if (separator == std::string::npos) return false;
    const std::string field = text.substr(position, separator - position);
    position = separator + 1;
    // strtod sets errno only on failure, so an ERANGE left by an earlier call would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    if (end == field.c_str() || errno == ERANGE) return false;
    out = value;
    return true;
}
