/*
 * Reads the font, size and colour style from the settings and loads them into the state that the
 * script editors share. Missing settings, or none at all, fall back to built-in defaults, except
 * that without a colour style none is loaded.
 */
#include "application/ScriptEditorLook.h"

#include "datalayer/EditorData.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/wxString.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/ScriptEditor.h"

namespace {

constexpr int32_t kDefaultFontSize = 15;
constexpr float kFontBorderSize = 10.0f;

wxString Setting(const TConfigFile* settings, const wchar_t* key, const wchar_t* fallback) {
    wxString value(fallback);
    if (settings != nullptr) settings->GetString(key, value, fallback);
    return value;
}

} // namespace

int32_t ScriptFontSize(const TConfigFile* settings) {
    int size = kDefaultFontSize;
    if (settings == nullptr || !settings->GetInt(L"Settings/FontSize", size)) return kDefaultFontSize;
    if (size >= kMinScriptFontSize && size <= kMaxScriptFontSize) return size;
    // An outside value moves to the nearer limit instead of the default, so a size that was too
    // large stays large.
    const int32_t kept = size < kMinScriptFontSize ? kMinScriptFontSize : kMaxScriptFontSize;
    if (GetLogLevel() >= 0)
        Log(0, L"the script font size %d is outside %d to %d, %d is used", size, kMinScriptFontSize,
            kMaxScriptFontSize, kept);
    return kept;
}

void LoadScriptEditorLook(const TConfigFile* settings, float scale) {
    const wxString folder = EditorBasePath() + L"skins/lua/";
    const wxString fontPath = folder + Setting(settings, L"Settings/Font", L"Consolas.ttf");
    // The path is kept beside the loaded font, in UTF-8.
    ScriptEditorFontPath() = fontPath.ToUtf8();
    // The size is scaled here, after the range check: 15 at a UI scale of 2 loads at 30.
    ScriptEditorFont().Load(fontPath, 0xFFFFFF, false, 0xFF0000, false, float(ScriptFontSize(settings)) * scale,
                            kFontBorderSize, wxPoint(1, 1), 0);
    const wxString colors = Setting(settings, L"Settings/Colors", L"");
    if (!colors.IsEmpty()) ScriptEditor::LoadStyle(folder + colors);
}
