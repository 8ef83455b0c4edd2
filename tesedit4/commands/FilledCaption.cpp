/*
 * Fills the caption by plain text replacement, so percent signs in the translation or value are
 * never read as conversions.
 */
#include "commands/FilledCaption.h"

#include <string>

#include "datalayer/EditorTranslation.h"

wxString FilledCaption(const char* key, const wxString& value) {
    std::string text = tr(key);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value.ToUtf8());
    return wxString::FromStdString(text);
}
