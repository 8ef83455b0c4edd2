#pragma once

// The current text and speech languages: which Language object the texts and
// the speech files are taken in. The game control sets them at game load and
// when the game object's language fields change.

#include "platform/TOwnerCallbacks.h"

#include <cstdint>

class TTesObjRef;

// Makes a language object current; an empty handle leaves no language (-1).
void SetCurrentLanguage(const TTesObjRef& language);
// The object id of the current text language; -1 for none.
int32_t GetCurrentLanguageId();

// A Language object (table 18) becomes the speech language; any other
// object, or none, clears it.
void SetSpeechLanguage(const TTesObjRef& language);
int32_t GetSpeechLanguageId();

// Told of every transition mark a text effect reaches, with its index.
TOwnerCallbacks<int32_t>& TextTransitionCallbacks();
