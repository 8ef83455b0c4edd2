/*
 * Adds debugging to the script editor: a press in the margin changes the breakpoint table and
 * tells the player, and a pointer move looks up the word beneath it. A local variable's value is
 * kept in HoverText, which Draw paints beside the pointer. Breakpoint lines count from 1 but
 * gutter icons from 0, hence the "- 1" wherever an icon is placed.
 */
#include "debugger/ScriptEditorB.h"

#include "application/ScriptBreakpoints.h"
#include "debugger/DebugSession.h"
#include "debugger/DebugSessionState.h"
#include "ui/toolkit/Event.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>


std::string& LastHoveredWord() {
    static std::string word;
    return word;
}

std::string HoverStatus(const std::string& word, bool& valueAsked) {
    valueAsked = false;
    if (DebugState().CallStack.empty()) return word + " not in scope";
    if (const std::vector<DebugVariable>* locals = SelectedLocals())
        for (const DebugVariable& variable : *locals)
            if (variable.name == word) return word + " = " + variable.value;
    // The locals do not know the word, so the text says "not in scope" while the caller asks the
    // player.
    valueAsked = true;
    return word + " not in scope";
}

void RefreshBreakpointMarkers(ScriptEditorB& view) {
    const std::vector<int32_t>* lines = BreakpointTable().Find(view.SourceKey);
    if (lines == nullptr) return;
    view.RemoveGutterIcon(kBreakpointIcon);
    for (const int32_t line : *lines) view.AddLineIcon(line - 1, kBreakpointIcon);
}

ScriptEditorB::~ScriptEditorB() = default;

void ScriptEditorB::MarkLine(int32_t line) {
    RemoveGutterIcon(kCurrentLineIcon);
    if (line < 1) return;
    AddLineIcon(line - 1, kCurrentLineIcon);
    // The caret goes to the line's start, which scrolls it into view.
    const std::string& shown = GetText();
    size_t offset = 0;
    for (int32_t i = 1; i < line && offset != std::string::npos; ++i) {
        offset = shown.find('\n', offset);
        if (offset != std::string::npos) ++offset;
    }
    if (offset != std::string::npos) GoToOffset(offset);
}

int32_t ScriptEditorB::LineAtY(int32_t x, int32_t y) {
    if (displayLines.empty()) return 0;
    // A press in the margin lies left of the text, so x is moved to the text's edge to hit the
    // row's start.
    const size_t offset = PositionAt(std::max(x, kMarginWidth), y);
    int32_t row = DisplayLineAt(offset);
    row = std::clamp(row, 0, int32_t(displayLines.size()) - 1);
    return displayLines[size_t(row)].logical + 1;
}

bool ScriptEditorB::ToggleBreakpoint(const Event& event) {
    const int32_t line = LineAtY(event.x, event.y);
    if (line == 0) return false;
    std::vector<int32_t>& lines = BreakpointTable().Get(SourceKey);
    const auto found = std::find(lines.begin(), lines.end(), line);
    const bool removing = found != lines.end();
    if (removing)
        lines.erase(found);
    else
        lines.push_back(line);
    // The player is told in the form "key;line", with the same line, counted from 1, that the
    // table keeps.
    SendDebug(removing ? "LDEL" : "LSET", SourceKey + ";" + std::to_string(line));
    RefreshBreakpointMarkers(*this);
    SaveBreakpoints();
    return true;
}

void ScriptEditorB::HoverWord(const Event& event) {
    const std::string word = WordAt(event.x, event.y);
    if (word.empty()) {
        LastHoveredWord().clear();
        HoverText.clear();
        return;
    }
    // Moves within one word stop here; otherwise each of them would send the player another
    // request.
    if (word == LastHoveredWord()) return;
    LastHoveredWord() = word;
    HoverText.clear();
    bool ask = false;
    const std::string status = HoverStatus(word, ask);
    ShowDebugStatus(status);
    if (ask) {
        SendDebug("LVAL", word);
        return;
    }
    // A running player has no locals, so the status holds no value to cut out below.
    if (DebugState().CallStack.empty()) return;
    // Skips the word and " = ": from "hp = 10" the first 5 characters go and "10" remains.
    HoverText = status.substr(word.size() + 3);
    hoverX = event.x;
    hoverY = event.y;
}

void ScriptEditorB::Draw() {
    // The editor is drawn first, so that the value lies on top of the text.
    ScriptEditor::Draw();
    TFreetypeFont* font = GetTextFont();
    if (HoverText.empty() || font == nullptr) return;
    int32_t x = 0;
    int32_t y = 0;
    LocalToScreen(x, y, false);
    const int32_t offset = int32_t(15 * UiScale());
    x += hoverX + offset;
    y += hoverY + offset;
    UiFillRect(x, y, font->TextWidth(HoverText) + 10, font->GetLineHeight(), 0x302D2B, 1.0f);
    font->RenderString(float(x + 5), float(y), HoverText, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
}

bool ScriptEditorB::HandleEvent(Event* event) {
    if (event->type == kEventLeftDown && event->x < kMarginWidth) return ToggleBreakpoint(*event);
    if (event->type == kEventMove) {
        cursor = event->x < kMarginWidth ? kCursorArrow : kCursorText;
        HoverWord(*event);
    }
    return ScriptEditor::HandleEvent(event);
}
