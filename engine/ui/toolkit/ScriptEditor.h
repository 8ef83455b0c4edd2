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

class ScriptEditor : public TextBox {
public:
    ScriptEditor();

    bool HandleEvent(Event* event) override;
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

private:
    int32_t fontSize = 16;

    bool Zoom(Event* event);
};
