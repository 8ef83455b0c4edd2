/*
 * Finds the timing file that belongs to a speech path, cuts the timing text out of its bytes and
 * appends time and mouth-shape pairs to the caller's list. The list is not cleared first, so
 * entries already in it stay in front.
 */
#include "text/LipSync.h"

#include "files/ComposedFileRegistry.h"
#include "files/TMemoryFile.h"
#include "platform/CStringUtil.h"
#include "platform/wxString.h"

#include <algorithm>

namespace {

// "A" to "H" give 0 to 7, "X" gives 8, "0" to "9" give 0 to 9.
int32_t MouthShape(int32_t code) {
    if (code > 64) code -= 65;
    if (code > 47) code -= 48;
    if (code == 23) code = 8;
    return code;
}

} // namespace

void ParseLipSync(const std::string& utf8, TLipSyncList& out) {
    wxString text = wxString::FromUtf8(utf8.data(), utf8.size());
    text.Replace(wxString(L"\r"), wxString(), true);
    for (const wxString& line : SplitString(text, L'\n')) {
        const int tab = line.Find(wxString(L"\t"));
        if (tab < 0) continue;
        const float time = ParseFloatWide(line.wc_str());
        // A tab at the very end of a line gives code 0, which MouthShape leaves as shape 0.
        const int32_t code = size_t(tab + 1) < line.Len() ? int32_t(line.wc_str()[tab + 1]) : 0;
        out.emplace_back(time, MouthShape(code));
    }
}

bool LoadLipSync(const wxString& speechPath, TLipSyncList& out) {
    std::wstring path = std::wstring(speechPath.wc_str()) + L".tsv";
    std::replace(path.begin(), path.end(), L'\\', L'/');
    // The search goes on from the same place, so longer runs shrink as well: three slashes become
    // two, then one.
    for (size_t at = path.find(L"//"); at != std::wstring::npos; at = path.find(L"//", at))
        path.erase(at, 1);
    const wxString name(path.c_str());
    if (!GameFileExists(name)) return false;
    TMemoryFile file;
    if (!ReadFileToMemory(file, name) || file.GetSize() <= 0) return false;
    const char* bytes = reinterpret_cast<const char*>(file.GetBuffer());
    size_t begin = 0;
    size_t end = size_t(file.GetSize());
    // Inside a composed file the timing follows the speech after a zero byte
    // and the entry ends with one byte more.
    if (ComposedFilesActive()) {
        end = end - 1;
        // Scanning backwards stops at the last zero byte, so zeros within the speech bytes before
        // it do not matter. Without any zero the text starts at byte 0.
        for (size_t i = end; i > 0; --i)
            if (bytes[i - 1] == 0) {
                begin = i;
                break;
            }
    }
    ParseLipSync(std::string(bytes + begin, bytes + end), out);
    return true;
}
