#pragma once

// The language table and the user's language as the environment names it.

#include <span>

class wxString;

struct TLanguageInfo {
    int id;
    const char* code; // such as "de_DE" or "ab"; empty for two rows
    const char* name; // English name, such as "German"
};

// All 234 rows in their fixed order. Two pairs of rows share an id (166 and
// 167): lookups by id find the first of them.
std::span<const TLanguageInfo> GetLanguageTable();

// The id of the row whose code equals LANGUAGE (or LANG when LANGUAGE is
// unset or empty) with every ".UTF-8" removed; 0 when no row matches.
int DetectUserLanguage();

// The English name and the code of the first row with the id; empty when no
// row has it.
wxString GetLanguageName(int id);
wxString GetLanguageCodeByIndex(int id);
