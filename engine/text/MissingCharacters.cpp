/*
 * Logs a warning for a character without a glyph and remembers the character.
 */
#include "text/MissingCharacters.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <unordered_set>

namespace {

std::unordered_set<uint32_t>& Reported() {
    static std::unordered_set<uint32_t> reported(128);
    return reported;
}

} // namespace

void ReportMissingCharacter(uint32_t ch, const std::string& fontPath) {
    // The character is remembered before the log level is checked, so one met while logging is low
    // stays unreported later.
    if (!Reported().insert(ch).second || GetLogLevel() <= 1) return;
    const wchar_t text[2] = {wchar_t(ch), 0};
    const wxString path = wxString::FromStdString(fontPath);
    Log(2, L"warning: character %s / %d not in %s", text, int32_t(ch), path.wc_str());
}

void ResetMissingCharacterReports() {
    Reported().clear();
}
