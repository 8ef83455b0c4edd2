#include "objectlists/PasteText.h"

#include <string>

wxString PasteTextLiteral(const wxString& text) {
    std::wstring body(text.wc_str());
    for (size_t at = body.find(L"]]"); at != std::wstring::npos; at = body.find(L"]]", at + 6))
        body.replace(at, 2, L"_\\]\\]_");
    // A closing bracket at the end would join the text's own "]".
    std::wstring level = !body.empty() && body.back() == L']' ? L"=" : L"";
    while (body.find(L"]" + level + L"]") != std::wstring::npos)
        level += L'=';
    return wxString((L"[" + level + L"[" + body + L"]" + level + L"]").c_str());
}
