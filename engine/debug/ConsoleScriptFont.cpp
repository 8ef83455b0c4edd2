/*
 * Keeps one loaded font and the path last asked for in function-local statics, and lends the font
 * out as a plain pointer. An editor picks its font when constructed; if there was none yet, it
 * tries again at each rebuild of its lines.
 */
#include "debug/ConsoleScriptFont.h"

#include "platform/wxString.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Skin.h"

#include <memory>

namespace {

std::unique_ptr<TFreetypeFont>& LoadedFont() {
    static std::unique_ptr<TFreetypeFont> font;
    return font;
}

std::string& FontPath() {
    static std::string path;
    return path;
}

} // namespace

void LoadConsoleScriptFont(const std::string& path, float size) {
    // Stored before the load, so the path names the last file tried even when that load fails and
    // the earlier font stays.
    FontPath() = path;
    auto font = std::make_unique<TFreetypeFont>();
    if (!font->Load(wxString::FromStdString(path), 0xffffff, false, 0xff0000, false, size, 10.0f, wxPoint(1, 1), 0))
        return;
    LoadedFont() = std::move(font);
}

TFreetypeFont* ConsoleScriptFont() {
    if (LoadedFont() != nullptr) return LoadedFont().get();
    return UIFont();
}

const std::string& ConsoleScriptFontPath() {
    return FontPath();
}

ConsoleScriptEditor::ConsoleScriptEditor() {
    textFont = ConsoleScriptFont();
}

void ConsoleScriptEditor::RebuildLines() {
    if (textFont == nullptr) textFont = ConsoleScriptFont();
    ScriptEditor::RebuildLines();
}

void ConsoleScriptEditor::AppendText(const std::string& bytes) {
    text += bytes;
    RebuildLines();
}
