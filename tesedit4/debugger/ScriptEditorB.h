#pragma once

// The Debug page's source view: a script editor whose left margin toggles
// breakpoints of the shown source and which, while the player is stopped,
// shows the value of the local variable under the pointer (or asks the
// player for the value of any other word).

#include "ui/toolkit/ScriptEditor.h"

#include <string>

constexpr const char* kBreakpointIcon = "breakpoint.png";
constexpr const char* kCurrentLineIcon = "png/toolbar/play16.png";

class ScriptEditorB : public ScriptEditor {
public:
    static constexpr int32_t kMarginWidth = 30;

    ~ScriptEditorB() override;
    bool HandleEvent(Event* event) override;
    // The script editor, then the pointed-at variable's value beside the
    // pointer.
    void Draw() override;

    // Moves the current-line marker to the line (from 1) and shows it.
    void MarkLine(int32_t line);
    // The breakpoint line (from 1) a margin press at y falls on; 0 without rows.
    int32_t LineAtY(int32_t x, int32_t y);

    std::string SourceKey;
    // The value shown beside the pointer; empty for none.
    std::string HoverText;
    int32_t hoverX = 0;
    int32_t hoverY = 0;

private:
    bool ToggleBreakpoint(const Event& event);
    void HoverWord(const Event& event);
};

// Replaces the view's breakpoint markers by those of its SourceKey.
void RefreshBreakpointMarkers(ScriptEditorB& view);
// The word the pointer last rested on, across page rebuilds.
std::string& LastHoveredWord();
// The status text for a pointed-at word while the player is stopped or
// running; sets valueAsked when the player must be asked.
std::string HoverStatus(const std::string& word, bool& valueAsked);
