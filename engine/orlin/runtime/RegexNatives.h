#pragma once

// The script class Regex: one compiled pattern (PCRE2, UTF-8) and an
// iteration over one subject text. Each Match walks to the next match of
// the subject; a new subject starts again from its beginning. Positions are
// byte positions of the cached subject and describe the last successful
// match: pair i is (start, end) of group i, end excluded, (-1, -1) for a
// group that took no part, all zero before the first match.
//
// A match of no characters moves the search on by one character, so the
// repeating operations (MatchAll, Replace, Map, Split) always end.

#include "orlin/analysis/ScriptObjectRuntime.h"

#include <cstdint>
#include <string>
#include <vector>

struct RangeValue;
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

struct or_Regex {
    ScriptObjectHeader header;
    std::string subject;
    pcre2_real_code_8* code = nullptr;
    pcre2_real_match_data_8* matchData = nullptr;
    std::vector<int32_t> vector; // two per pair
    int32_t pairs = 0;
    int32_t offset = 0;
    int32_t length = 0;
    bool subjectChecked = false; // the subject's UTF-8 was validated once
    // Map's text while its callbacks run: a failing callback leaves it
    // here, freed with the object.
    std::string mapped;

    or_Regex() = default;
    or_Regex(const or_Regex&) = delete;
    or_Regex& operator=(const or_Regex&) = delete;
    ~or_Regex();
};

// The invoke entries of the callbacks: byte 16 of a function value's table.
using RegexCallbackInvoke = void (*)(void* closure, or_Regex* regex);
using RegexMapInvoke = void (*)(std::string** result, void* closure, or_Regex* regex);

// Null for an option letter other than g, i, m, s, u (logged, naming it);
// a pattern that does not compile reports "regex compile fail at %d: %s".
or_Regex* RegexInit(const std::string* regex, const std::string* options);
uint8_t RegexMatch(or_Regex* self, const std::string* text);

void RegexBeforeMatch(RangeValue* result, or_Regex* self);
void RegexAfterMatch(RangeValue* result, or_Regex* self);
void RegexGroup(RangeValue* result, or_Regex* self, int32_t index);
void RegexBeforeMatchText(std::string** result, or_Regex* self);
void RegexAfterMatchText(std::string** result, or_Regex* self);
void RegexGroupText(std::string** result, or_Regex* self, int32_t index);

void RegexMatchAll(or_Regex* self, const std::string* text, void* callback);
// "$d" expands to group d (group 0 when there is no group d); any other "$"
// stays as written.
void RegexReplace(std::string** result, or_Regex* self, const std::string* text, const std::string* replace);
void RegexMap(std::string** result, or_Regex* self, const std::string* text, void* callback);
// A new string array of the pieces between matches; at least one piece.
void* RegexSplit(or_Regex* self, const std::string* text);
