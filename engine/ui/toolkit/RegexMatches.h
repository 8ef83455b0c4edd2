#pragma once

// The PCRE scan that highlight rules and the function outline share.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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

// Anchored matches of one pattern at chosen places of one text, for a scan
// that knows where its pattern's matches can begin and tries only there.
class AnchoredMatches {
public:
    AnchoredMatches(const std::string& pattern, const std::string& text);
    ~AnchoredMatches();
    AnchoredMatches(const AnchoredMatches&) = delete;
    AnchoredMatches& operator=(const AnchoredMatches&) = delete;

    // False when the pattern did not compile, the text is not valid UTF-8
    // (no match, as for ForEachMatch) or a search ended in an error (the scan
    // ends there, as ForEachMatch's does).
    bool Usable() const { return usable; }
    // A match that begins at the place (a character's first byte).
    bool At(size_t place, MatchSlots& slots);

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled;
    const std::string& text;
    bool usable = false;
};
