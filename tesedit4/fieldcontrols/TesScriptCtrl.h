#pragma once

// The script field: a code editor bound to a string field that holds a
// script or other code text (line breaks stored as "<br/>"). Every edit the
// author types is written at once as one textUpdate command with its byte
// position, length and text, so each keystroke is one undo step; undo and
// redo come back as notices that put the caret at the change and keep the
// scroll position. With a Lua or Orlin language service a click in the
// 30-pixel left margin toggles a breakpoint of the line (the editor's
// breakpoint table, the project's ".breakpoints" file, and the connected
// player). Ctrl+click and the context menu search the word under the pointer
// through the search hooks; the pointer's word and message go to the main
// window's status line; a zoom stores "Settings/FontSize". UI thread only.

#include "ui/toolkit/ScriptEditor.h"
#include "window/TesControl.h"

#include <functional>
#include <string>

class Menu;

// The project search's entry points for a word: empty until the search
// exists; the menu items and Ctrl+click then do nothing.
using ScriptWordSearch = std::function<void(const std::string& word)>;
ScriptWordSearch& SearchLuaDefinitionHook();
ScriptWordSearch& SearchLuaReferencesHook();

// A text as the inside of a single-quoted Lua string: backslash and quotes
// escaped, a line feed as backslash and "n", other control characters as
// decimal escapes; the command text stays one string whatever it holds.
std::string EscapeLuaString(const std::string& text);

class TesScriptCtrl : public ScriptEditor, public TesControl {
public:
    static constexpr int32_t kMarginWidth = 30;

    TesScriptCtrl();
    ~TesScriptCtrl() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;

    // The lines (from 1) the breakpoint markers show.
    std::vector<int32_t> MarkedBreakpoints() const;
    Menu* GetContextMenu() const { return contextMenu; }

private:
    const TextEdit* pendingEdit = nullptr;
    bool writingEdit = false;
    Menu* contextMenu = nullptr; // a child while open

    void OnEdit(TextEdit* edit);
    void WriteEdit(const TDataLink& bound);
    void WriteWhole(const TDataLink& bound);
    bool OffersBreakpoints() const;
    std::string BreakpointKey() const;
    bool ToggleBreakpoint(const Event& event);
    void ShowBreakpoints();
    void AfterTextUpdate(int64_t serial);
    void OpenContextMenu(const Event& event);
    void ShowHint(const Event& event);
    bool IsStringField(bool log) const;
};
