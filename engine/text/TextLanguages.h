#pragma once

// The process-wide language selection of running texts and the lookups of a
// Text object's per-language records. There is no fallback to another
// language: a text without a record for the current language is empty.

#include "data/store/FieldValue.h"
#include "platform/wxString.h"

#include <cstdint>

class TTesObjRef;

void SetCurrentLanguage(const TTesObjRef& language);
void SetSpeechLanguage(const TTesObjRef& language);
int32_t GetCurrentLanguage();
// -1: the same as the current text language.
int32_t GetSpeechLanguage();

// A shared empty record (language -1) when the handle is empty or nothing matches.
const TTextRecord& GetCurrentTextEntry(const TTesObjRef& text);
const TTextRecord& GetTextEntryForLanguage(const TTesObjRef& text, int32_t language);
// The wording of the current-language record (the game schema's
// GetTextInCurrentLanguage reaches it once InstallTextLanguageLookup ran).
wxString TextInCurrentLanguage(const TTesObjRef& text);
// Appends an empty record for the language when there is none.
const TTextRecord& GetTextEntryOf(const TTesObjRef& text, int32_t language);
void GetTextAndSpeechFile(const TTesObjRef& text, wxString& wording, wxString& speechFile);

// The display name of a Text object, as the object lists show it.
wxString TextObjectDisplayName(const TTesObjRef& text);
void SetCommentSetEntryLabel(const wxString& label);
void SetDisplayTextShowsIds(bool show);
// Makes the game schema's text lookups and display texts use this layer.
void InstallTextLanguageLookup();
