#pragma once

// The find bar over a script page's editor: Ctrl+F opens it, typing marks
// every occurrence of the box's text (letter case ignored, overlapping ones
// too), F3 selects the next one after the caret and wraps to the first, the
// box shows "k/n" at its right end; Escape or the close button removes the
// marks. Its handlers never consume a key, so the box and the editor still
// edit as usual. UI thread only.

#include "ui/toolkit/TextBox.h"

#include <cstdint>
#include <memory>
#include <string>

class AlignSizer;
class OverlayHandler;
class ScriptEditor;
class Event;

// The mark colour of the find bar's own annotations.
constexpr uint32_t kFindMarkColor = 39423;

// The first byte offset at or after `from` where `needle` stands in `text`,
// ASCII letters compared without case; npos when none (or an empty needle).
size_t FindIgnoringCase(const std::string& text, const std::string& needle, size_t from);

// Drops the find marks of the editor, keeping the other annotations in order.
void RemoveFindMarks(ScriptEditor& editor);
// Marks every occurrence of `needle` (ordered by start); their count.
int32_t MarkOccurrences(ScriptEditor& editor, const std::string& needle);

class ScriptFindBar {
public:
    // The bar floats over the page whose centre sizer is given; it starts
    // hidden. The editor belongs to the page, which outlives the bar.
    static std::shared_ptr<ScriptFindBar> Create(ScriptEditor& editor, AlignSizer* pageSizer);

    TextBox* GetFindBox() const { return findBox; }
    OverlayHandler* GetOverlay() const { return overlay; }
    int32_t GetCurrent() const { return current; }
    int32_t GetTotal() const { return total; }
    // "k/n" of the selected occurrence; empty with no occurrence counted.
    std::string CounterText() const;

    void Highlight();
    void FindNext();
    void Place();
    // The editor's and the box's key handling (never consuming the key).
    void OnEditorKey(const Event& event);
    void OnBoxKey(const Event& event);
    // Put into the box by a page: the text, then the bar shown and F3.
    void ShowOccurrencesOf(const std::string& needle);

private:
    ScriptEditor* editor = nullptr;
    TextBox* findBox = nullptr;       // owned by the overlay while it lives
    OverlayHandler* overlay = nullptr; // owned by the page (its sizer)
    int32_t current = 0;
    int32_t total = 0;

    void ClearMarks();
    void DrawCounter();
};
