#pragma once

// The editor's two language choices: the current language (the one its
// text fields edit and its labels show) and the translation language (the
// second one the translator's fields edit). Both are handles to objects of
// Languages; empty until chosen. UI thread only.

#include "data/store/TTesObjRef.h"

const TTesObjRef& EditorCurrentLanguage();
void SetEditorCurrentLanguage(const TTesObjRef& language);
const TTesObjRef& EditorTranslationLanguage();
void SetEditorTranslationLanguage(const TTesObjRef& language);
