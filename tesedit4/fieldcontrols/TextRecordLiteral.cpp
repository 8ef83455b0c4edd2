#include "fieldcontrols/TextRecordLiteral.h"

namespace {

// Control characters as decimal escapes: a raw line break or CR inside
// the quotes would end the command's string literal.
wxString EscapeQuoted(wxString text) {
    text.Replace(L"\\", L"\\\\");
    text.Replace(L"'", L"\\'");
    wxString out;
    for (size_t i = 0; i < text.Len(); ++i) {
        const wchar_t unit = text.wc_str()[i];
        if (unit < 32 || unit == 127)
            out += wxString::Format(L"\\%03d", int(unit));
        else
            out += unit;
    }
    return out;
}

} // namespace

wxString FormatTextRecord(const TTextRecord& record) {
    const wxString text = EscapeQuoted(record.text.ToWx());
    wxString sound = record.sound.ToWx();
    sound.Replace(L"\\", L"/");
    return wxString::Format(L"{text='%ls',sound='%ls',language=%d}", text.wc_str(), EscapeQuoted(sound).wc_str(),
                            record.language);
}
