#pragma once

// Languages of a video's streams as their tags name them: a three-letter
// (bibliographic or terminology) or two-letter code, or an English name.

#include <span>
#include <string>

struct TMovieLanguage {
    const char* name;
    const char* bibliographic;
    const char* twoLetter;   // empty when the language has none
    const char* terminology; // empty unless it differs from the bibliographic code
};

std::span<const TMovieLanguage> MovieLanguageTable();

// A code turned into its English name (the last row naming it wins); any
// other text unchanged.
std::string MovieLanguageName(const std::string& text);
