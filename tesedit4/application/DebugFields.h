#pragma once

// Readers of the debugger link's ";"-ended fields, which the player's
// messages and the ".breakpoints" file share. Both are outside input: a
// field that is not what it claims to be fails to read and leaves the
// reading position where it was.

#include <cstddef>
#include <string>

// A counted text "%d;%s;": the byte length in decimal, ";", the text, ";".
// The text is cut short where the input ends. A length that is no plain
// decimal (a sign, another byte, nothing) fails.
bool ReadCountedField(const std::string& text, size_t& position, std::string& out);

// A number as strtod reads it, ended by ";". Fails, with out unchanged but
// the position moved behind the ";", when no number or only an
// out-of-range one can be read there.
bool ParseSemicolonDouble(double& out, const std::string& text, size_t& position);
