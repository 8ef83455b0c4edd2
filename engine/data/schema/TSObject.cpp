/*
 * Looks up display texts in the current language; an object without one falls back to its stored
 * name, a scene does not.
 */
#include "data/schema/TSObject.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "platform/wxString.h"

wxString TSObject::GetActionText() const {
    if (IsEmpty()) return wxString();
    wxString text = GetTextInCurrentLanguage(GetLink(xn::ObjectName));
    return text.IsEmpty() ? TTesObjRef::GetName().ToWx() : text;
}

wxString TSScene::GetName() const {
    return GetTextInCurrentLanguage(GetLink(xn::SceneName));
}
