#pragma once

// What a plug-in's scripts may ask of the editor besides declaring parts:
// a message to the user and translations of their own texts, for the
// editor's language only.

#include <cstdint>
#include <string>

struct lua_State;

// The number of the language file named by "General/LanguageFile" (read at
// every call): 1 German … 6 Italian, 2 when unset, 1 for any other name.
int32_t EditorLanguageNumber();
// Sets the text of the key in the editor's texts when langid is the
// editor's language.
void AddPluginTranslation(int32_t langid, const std::string& key, const std::string& text);
// Puts back the texts the plug-ins' translations replaced and takes out the
// keys they added, newest first.
void TakeBackPluginTranslations();
void ForgetPluginTranslations();
// translation(langid, key, text) of the plug-ins' Lua state.
int TranslationLua(lua_State* state);
// Makes Editor.Message, Editor.RegisterActionPart and Editor.Translation of
// compiled plug-ins reach the editor.
void InstallEditorNativesHost();
