/*
 * Routes text questions through one shared lookup pointer and answers with an empty text while no
 * lookup is set or the text object is empty. TLanguageEntryText is a ready lookup that scans a
 * text's language records in order.
 */
#include "data/schema/TextLookup.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"

namespace {

// Not owned: the caller must keep the lookup alive until it is replaced.
TCurrentLanguageText* g_lookup = nullptr;

} // namespace

void SetCurrentLanguageText(TCurrentLanguageText* lookup) {
    g_lookup = lookup;
}

wxString GetTextInCurrentLanguage(const TTesObjRef& text) {
    if (!g_lookup || text.IsEmpty()) return wxString();
    return g_lookup->GetTextInCurrentLanguage(text);
}

wxString ObjectDisplayText(TTessarlineObject* object) {
    const TTesObjRef text(object);
    if (!g_lookup || text.IsEmpty()) return wxString();
    return g_lookup->GetDisplayText(text);
}

wxString TLanguageEntryText::GetTextInCurrentLanguage(const TTesObjRef& text) {
    const TRecordList* records = nullptr;
    if (!text.IsEmpty()) text.GetRecordListRef(xn::TextTextLanguages, records);
    if (!records) return wxString();
    for (const TTextRecord& record : *records)
        if (record.language == m_languageId) return record.text.ToWx();
    return wxString();
}
