#pragma once

// The code font of the console's script editors (its log views, the Lua
// prompt, the Lua Errors source), loaded when the console window is built,
// and the editor that draws with it.

#include "ui/toolkit/ScriptEditor.h"

#include <string>

class TFreetypeFont;

// Loads the font at the size (pixels, the UI scale applied); a file that
// does not load leaves the skin's font in its place.
void LoadConsoleScriptFont(const std::string& path, float size);
// The loaded font, else the skin's; null before either exists.
TFreetypeFont* ConsoleScriptFont();
const std::string& ConsoleScriptFontPath();

class ConsoleScriptEditor : public ScriptEditor {
public:
    ConsoleScriptEditor();
    void RebuildLines() override;
    // Appends bytes as they are and rebuilds the lines.
    void AppendText(const std::string& bytes);
};
