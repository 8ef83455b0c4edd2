/*
 * Looks a language code up in the table by exact, case-sensitive comparison and returns the
 * matching row's English name.
 */
#include "sound/movie/MovieLanguages.h"

std::string MovieLanguageName(const std::string& text) {
    std::string name = text;
    for (const TMovieLanguage& row : MovieLanguageTable())
        if (text == row.bibliographic || (*row.twoLetter != 0 && text == row.twoLetter) ||
            (*row.terminology != 0 && text == row.terminology))
            name = row.name;
    return name;
}
