#pragma once

// The PCRE scan that highlight rules and the function outline share.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// Capture offsets of one match: 2 × group for a group's start, 2 × group + 1
// for its end (slots 0 and 1 the whole match); -1 for a group that did not
// take part.
using MatchSlots = std::array<int64_t, 30>;

// Visits every match of pattern (UTF-8 mode) in text, each search starting
// at the previous match's end; an empty match moves on by one whole
// character so the scan always ends. Text that is not valid UTF-8 has no
// matches. False when the pattern does not
// compile (nothing is visited).
bool ForEachMatch(const std::string& pattern, const std::string& text,
                  const std::function<void(const MatchSlots&)>& visit);
