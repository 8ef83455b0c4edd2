#include "data/schema/TextLookup.h"

#include "data/store/TTesObjRef.h"

namespace {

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
    return GetTextInCurrentLanguage(TTesObjRef(object));
}
