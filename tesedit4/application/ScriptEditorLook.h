#pragma once

// The font and colour style every script editor of the editor draws with,
// from the files the settings name in the skins' "lua" folder. UI thread
// only.

#include <cstdint>

class TConfigFile;

// "Settings/FontSize" within the script editors' zoom range, logged when it
// was outside; 15 when missing.
int32_t ScriptFontSize(const TConfigFile* settings);
// Loads "Settings/Font" (default "Consolas.ttf") at the font size times the
// UI scale, and the colour style "Settings/Colors" names, when it names one.
// A file that does not load is logged by its loader; the editors then keep
// their skin's font or colours.
void LoadScriptEditorLook(const TConfigFile* settings, float scale);
