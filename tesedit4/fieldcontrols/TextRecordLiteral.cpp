#include "fieldcontrols/TextRecordLiteral.h"

namespace {

wxString EscapeQuoted(wxString text) {
    text.Replace(L"\\", L"\\\\");
    text.Replace(L"'", L"\\'");
    return text;
}

} // namespace

wxString FormatTextRecord(const TTextRecord& record) {
    const wxString text = EscapeQuoted(record.text.ToWx());
    wxString sound = record.sound.ToWx();
    sound.Replace(L"\\", L"/");
    return wxString::Format(L"{text='%ls',sound='%ls',language=%d}", text.wc_str(), EscapeQuoted(sound).wc_str(),
                            record.language);
}
