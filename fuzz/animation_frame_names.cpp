// Reads untrusted text as the animation editor does: a pasted centre pair
// ("x,y"), and file names of a picture sequence split around their number
// and matched literally against the chosen name's prefix and suffix.

#include "canvas/EditorAnimation.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "platform/wxString.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t line = text.find('\n');
    int32_t x = 0, y = 0;
    ParseIntPair(text.substr(0, line), x, y);
    if (line == std::string::npos) return 0;
    const wxString chosen = wxString::FromStdString(text.substr(0, line));
    const wxString other = wxString::FromStdString(text.substr(line + 1));
    wxString prefix, suffix;
    if (!SplitNumberedName(chosen, prefix, suffix)) return 0;
    int32_t number = 0;
    ReadSequenceNumber(other, prefix, suffix, number);
    ReadSequenceNumber(chosen, prefix, suffix, number);
    return 0;
}
