#pragma once

// A one-line text in a room narrower than it: the longest start of it that
// fits with an ellipsis after it, cut between whole characters, so that a
// row or a field never shows a letter sliced by its edge.

#include <cstddef>
#include <string>

class TFreetypeFont;

inline constexpr const char* kEllipsis = "\xE2\x80\xA6";

// How many bytes of the text show in the room (in pixels): all of them
// when it fits, else the start that fits with the ellipsis after it (no
// blank before it), 0 when not even one character does.
size_t ElidedLength(TFreetypeFont& font, const std::string& text, float room);
// The text itself when it fits, else the start ElidedLength keeps and "…".
std::string ElidedText(TFreetypeFont& font, const std::string& text, float room);
