#pragma once

// The code-editing widget: a text box that always wraps, reserves a gutter
// for line numbers and icons, colours its text with style regions made by
// highlight rules or its language service, keeps annotations (boxes and
// underlines with a message each) and zooms its font with Ctrl and the
// wheel. Every text change re-parses through the language service.

#include "ui/toolkit/TextBox.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FunctionDataProvider;
class wxString;

// A byte range of the text in one colour (skin encoding).
struct StyleRegion {
    uint64_t start = 0;
    uint64_t end = 0; // exclusive
    uint32_t color = 0;
};

struct TextAnnotation {
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t color = 0;
    // 0 = a box behind the text, else a bar along the bottom of the line.
    int32_t style = 0;
    std::string text;
};

struct GutterEntry {
    int32_t line = 0;
    std::string icon;
    std::string secondIcon;
};

struct HighlightRule {
    std::string pattern;   // PCRE, UTF-8
    std::string colorName; // a skin script colour
    // Inserts a region per match, keeping regions ordered by start with
    // the earlier rule's region first among equal starts.
    void Apply(const std::string& text, uint32_t color, std::vector<StyleRegion>& regions) const;
};

constexpr int32_t kMinScriptFontSize = 6;
constexpr int32_t kMaxScriptFontSize = 100;

// The font every script editor shares; a zoom step in one editor reloads
// it for all. The debug console loads it from its settings; until it is
// loaded, editors use their skin font.
TFreetypeFont& ScriptEditorFont();
// The file a zoom step reloads ScriptEditorFont from; empty until a host
// sets it, and then zooming keeps the font as it is.
std::string& ScriptEditorFontPath();

class ScriptEditor : public TextBox {
public:
    ScriptEditor();
    ~ScriptEditor() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override;
    void NotifyEdit(int32_t position, int32_t delta) override;
    void RebuildLines() override;

    // Replaces the whole text, dropping regions, annotations and icons.
    void ResetText(const std::string& value);
    void UpdateGutterWidth();
    int32_t GetGutterWidth() const { return gutterWidth; }
    void AddLineIcon(int32_t line, const std::string& name);
    // An empty name removes every icon.
    void RemoveGutterIcon(const std::string& name);
    std::string AnnotationTextAt(float px, float py);
    void RemoveOverlappingRegions();
    int32_t GetFontSize() const { return fontSize; }
    // The function outline of a Lua text, for a list box to show; null only
    // after an owner deleted it.
    FunctionDataProvider* GetOutline() const { return outline; }
    // Called by an outline that goes before its editor.
    void ForgetOutline(const FunctionDataProvider* gone);
    // One caret at offset, its line centred, focus and the service told.
    void GoToOffset(uint64_t offset);

    // Fills the current skin's script colours from a colour theme file (a
    // TextMate property list). A missing, empty or malformed file changes
    // nothing; a malformed one is logged with its path.
    static void LoadStyle(const wxString& path);

    std::function<void(int32_t)> fontSizeChanged;
    std::vector<HighlightRule> highlightRules;
    std::vector<GutterEntry> gutterEntries;
    std::vector<StyleRegion> styleRegions;
    std::vector<TextAnnotation> annotations;
    std::string hintText;
    // False makes the editor ignore the event.
    std::function<bool(Event*)> eventFilter;

protected:
    bool FollowsSkinFont() const override { return false; }
    TFreetypeFont* LinesFont() const override;
    uint32_t CaretColor() const override;

private:
    FunctionDataProvider* outline = nullptr; // owned
    int32_t fontSize = 16;

    bool Zoom(Event* event);
    // Drawing (ScriptEditorDraw.cpp).
    void DrawLines(int32_t originX, int32_t originY, int32_t offset);
    void DrawAnnotationsOnLine(const TextDisplayLine& line, size_t& cursor, int32_t x, int32_t y);
    void DrawLineText(const TextDisplayLine& line, size_t& regionCursor, int32_t x, int32_t y);
    void DrawGutterIcons(int32_t originX, int32_t originY, int32_t offset);
    void DrawHint(int32_t originX, int32_t originY, int32_t offset);
};
