#pragma once

// The editor's two language choices: the current language (the one its
// text fields edit and its labels show) and the translation language (the
// second one the translator's fields edit). Each is an object of Languages
// of the open project; empty until chosen, and empty again once that
// project is closed (a choice holds no object of its own). UI thread only.

#include "data/store/TTesObjRef.h"

TTesObjRef CurrentTextLanguage();
void SetCurrentTextLanguage(const TTesObjRef& language);
TTesObjRef EditorTranslationLanguage();
void SetEditorTranslationLanguage(const TTesObjRef& language);
