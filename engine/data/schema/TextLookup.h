// Display texts of text objects. Which language is current belongs to the text
// layer; the schema only installs the text handler of eTexts and asks through
// this hook. With no lookup installed a text object shows an empty text.
#pragma once

#include <cstdint>

#include "platform/wxString.h"

class TTesObjRef;
class TTessarlineObject;

class TCurrentLanguageText {
public:
    virtual ~TCurrentLanguageText() = default;
    // The text of the object's entry for the current language; empty when
    // there is none.
    virtual wxString GetTextInCurrentLanguage(const TTesObjRef& text) = 0;
    // What the object lists show for a text object; the text layer names
    // it by its place in the game.
    virtual wxString GetDisplayText(const TTesObjRef& text) { return GetTextInCurrentLanguage(text); }
};

// The lookup in its plain form: the text of the first entry whose language
// is the given language object (the text layer's current language).
class TLanguageEntryText : public TCurrentLanguageText {
public:
    explicit TLanguageEntryText(int32_t languageId) : m_languageId(languageId) {}
    wxString GetTextInCurrentLanguage(const TTesObjRef& text) override;

private:
    int32_t m_languageId;
};

// Borrows the lookup; null goes back to the empty default.
void SetCurrentLanguageText(TCurrentLanguageText* lookup);
wxString GetTextInCurrentLanguage(const TTesObjRef& text);
// The text handler of eTexts.
wxString ObjectDisplayText(TTessarlineObject* object);
