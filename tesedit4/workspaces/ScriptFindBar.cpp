/*
 * Searches a script editor's text without regard to ASCII case, colours the hits as annotations
 * and steps through them from a small floating box. The bar owns neither widget: it keeps plain
 * pointers, while handlers stored in the widgets hold weak references to it and go quiet once it
 * is released. Typing runs Highlight, which counts and marks; F3 runs FindNext, which moves the
 * selection and sets the number DrawCounter paints. The two share current and total, so a recount
 * has to come before a step.
 */
#include "workspaces/ScriptFindBar.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "workspaces/DeletionComponent.h"
#include "workspaces/OverlayHandler.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr UiRect kBarArea{300, 400, 300, 45};
// Relies on the function key codes being consecutive, as kKeyF does for the letters.
constexpr int32_t kKeyF3 = kKeyF1 + 2;
constexpr int32_t kKeyF = kKeyA + 5;

// Bytes outside A to Z pass unchanged, so parts of a UTF-8 sequence match only themselves.
char Folded(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool Plain(const Event& event) {
    return !event.ctrl && !event.shift && !event.alt;
}

// The caret goes to the start of the range, which FindNext depends on: a hit starting at the caret
// counts as passed. Only the first caret changes, and the list must not be empty.
void SelectRange(TextBox& box, uint64_t start, uint64_t end) {
    TextCaret& caret = box.GetCarets().front();
    caret.position = start;
    caret.selectionStart = start;
    caret.selectionEnd = end;
}

} // namespace

size_t FindIgnoringCase(const std::string& text, const std::string& needle, size_t from) {
    // An empty needle would match at each offset, so it counts as not found.
    if (needle.empty() || needle.size() > text.size()) return std::string::npos;
    const char first = Folded(needle[0]);
    // The bound keeps at + k inside the text in the inner loop.
    for (size_t at = from; at + needle.size() <= text.size(); ++at) {
        if (Folded(text[at]) != first) continue;
        size_t k = 1;
        while (k < needle.size() && Folded(text[at + k]) == Folded(needle[k])) ++k;
        if (k == needle.size()) return at;
    }
    return std::string::npos;
}

void RemoveFindMarks(ScriptEditor& editor) {
    std::erase_if(editor.annotations, [](const TextAnnotation& mark) { return mark.color == kFindMarkColor; });
}

int32_t MarkOccurrences(ScriptEditor& editor, const std::string& needle) {
    RemoveFindMarks(editor);
    const std::string& text = editor.GetText();
    int32_t count = 0;
    // Going on from at + 1, not from the end of the hit, finds overlaps: "aa" in "aaa" is marked
    // at 0 and 1, count 2.
    for (size_t at = FindIgnoringCase(text, needle, 0); at != std::string::npos;
         at = FindIgnoringCase(text, needle, at + 1), ++count)
        editor.annotations.push_back({at, at + needle.size(), kFindMarkColor, 0, std::string()});
    // A hit goes after the other marks that start where it starts: appended
    // and sorted stably, the earlier entries stay in front among equals.
    std::stable_sort(editor.annotations.begin(), editor.annotations.end(),
                     [](const TextAnnotation& a, const TextAnnotation& b) { return a.start < b.start; });
    return count;
}

std::shared_ptr<ScriptFindBar> ScriptFindBar::Create(ScriptEditor& editor, AlignSizer* pageSizer) {
    auto bar = std::make_shared<ScriptFindBar>();
    bar->editor = &editor;
    auto* content = new Container("");
    auto* row = new AlignSizer(0);
    content->SetSizer(row);
    bar->findBox = new TextBox();
    bar->findBox->SetSingleLine(true);
    row->Add(bar->findBox, -1, 1);
    // A strong reference in these handlers would keep the bar alive as long as the widgets that
    // store them.
    std::weak_ptr<ScriptFindBar> weak = bar;
    // The page may let go of the bar before or after its overlay goes.
    DeletionComponent::AddTo(*row, [weak] {
        if (auto gone = weak.lock()) {
            gone->findBox = nullptr;
            gone->overlay = nullptr;
        }
    });
    bar->overlay = new OverlayHandler(content, kBarArea, pageSizer);
    bar->overlay->SetVisible(false);
    if (BaseContainer* root = GlobalRootContainer()) root->AddOverlay(bar->overlay);
    bar->findBox->drawListeners.push_back([weak] {
        if (auto shown = weak.lock()) shown->DrawCounter();
    });
    bar->overlay->closeCallbacks.push_back([weak] {
        auto shown = weak.lock();
        if (!shown) return;
        shown->ClearMarks();
        shown->current = 0;
        shown->total = 0;
    });
    bar->findBox->AddHandler(kEventKeyDown, [weak](Event* event) {
        if (auto shown = weak.lock()) shown->OnBoxKey(*event);
        return false;
    });
    bar->findBox->changeListeners.push_back([weak] {
        if (auto shown = weak.lock()) shown->Highlight();
    });
    editor.AddHandler(kEventKeyDown, [weak](Event* event) {
        if (auto shown = weak.lock()) shown->OnEditorKey(*event);
        return false;
    });
    return bar;
}

std::string ScriptFindBar::CounterText() const {
    if (total < 1) return {};
    char label[32];
    // Two int32 values need at most 11 characters each, so with the slash and the terminator 24 of
    // the 32 bytes are used. current counts from 0: 2 of 7 prints "3/7".
    std::snprintf(label, sizeof label, "%d/%d", current + 1, total);
    return label;
}

void ScriptFindBar::Highlight() {
    if (findBox == nullptr || findBox->IsEmpty()) return;
    current = 0;
    total = MarkOccurrences(*editor, findBox->GetText());
}

// Walks the hits from the top of the text and counts those at or before the caret, which gives
// both the next hit and its number. With hits at 2, 10 and 20 and the caret at 10, two are passed,
// so 20 is selected with current 2. With the caret at 20 none is left, so it wraps to 2 with
// current 0.
void ScriptFindBar::FindNext() {
    if (findBox == nullptr) return;
    const std::string& needle = findBox->GetText();
    const std::string& text = editor->GetText();
    const size_t caret = editor->GetCaret();
    const size_t first = FindIgnoringCase(text, needle, 0);
    current = 0;
    size_t at = first;
    while (at != std::string::npos && at <= caret) {
        ++current;
        at = FindIgnoringCase(text, needle, at + 1);
    }
    if (at == std::string::npos) {
        if (first == std::string::npos) return;
        at = first;
        current = 0;
    }
    SelectRange(*editor, at, at + needle.size());
    editor->ScrollToCaretLine();
}

// Puts the bar at the top right of the visible editor: a pane 800 wide and a bar 300 wide give an
// offset of 500 from the panel's left edge.
void ScriptFindBar::Place() {
    if (overlay == nullptr) return;
    ScrollPane* pane = editor->GetScrollPane();
    Component* panel = pane != nullptr ? static_cast<Component*>(pane->GetParent()) : nullptr;
    int32_t left = 0;
    int32_t top = 0;
    if (panel != nullptr) panel->LocalToScreen(left, top, false);
    // The editor's part in view: a text box in a pane may be far wider.
    const float shown = pane != nullptr ? std::min(pane->width, editor->width) : editor->width;
    overlay->SetPosition(left + int32_t(shown - overlay->width), top);
    overlay->SetVisible(true);
}

void ScriptFindBar::ClearMarks() {
    RemoveFindMarks(*editor);
    editor->RequestFocus();
}

void ScriptFindBar::OnEditorKey(const Event& event) {
    if (event.key == kKeyEscape && Plain(event)) {
        ClearMarks();
        if (overlay != nullptr) overlay->SetVisible(false);
    } else if (event.key == kKeyF && event.ctrl && !event.shift && !event.alt) {
        // Focus passes through the editor and ends in the box; if the box is gone it stays in the
        // editor.
        editor->RequestFocus();
        Place();
        if (findBox == nullptr) return;
        findBox->RequestFocus();
        SelectRange(*findBox, 0, findBox->GetText().size());
        findBox->GetCarets().front().position = 0;
    } else if (event.key == kKeyF3 && Plain(event)) {
        Place();
        // Runs the box's change listeners as if its text had been typed, so marks and total follow
        // edits made in the script since. Highlight resets current to 0, hence FindNext comes
        // after it.
        if (findBox != nullptr)
            for (size_t i = 0; i < findBox->changeListeners.size(); ++i) findBox->changeListeners[i]();
        FindNext();
    }
}

void ScriptFindBar::OnBoxKey(const Event& event) {
    if (event.key == kKeyEscape && Plain(event)) {
        ClearMarks();
        if (overlay != nullptr) overlay->SetVisible(false);
    } else if (event.key == kKeyF3 && Plain(event)) {
        FindNext();
    }
}

// Sends a made-up F3 through the editor's own event path, so OnEditorKey places the bar, recounts
// and selects just as for a real key press.
void ScriptFindBar::ShowOccurrencesOf(const std::string& needle) {
    if (findBox == nullptr) return;
    findBox->SetText(needle);
    Event press(kEventKeyDown, editor);
    press.key = kKeyF3;
    editor->HandleEvent(&press);
}

void ScriptFindBar::DrawCounter() {
    const std::string label = CounterText();
    TFreetypeFont* font = findBox != nullptr ? findBox->GetTextFont() : nullptr;
    if (label.empty() || font == nullptr || !font->IsLoaded()) return;
    int32_t left = 0;
    int32_t top = 0;
    findBox->LocalToScreen(left, top, false);
    // Right-aligned, with twice the left padding kept free: left 100, width 300, padding 4 and a
    // label 30 wide give x = 362.
    const float x = float(left) + findBox->width - 2 * findBox->paddingLeft - float(font->TextWidth(label));
    const float y = float(top) + findBox->paddingTop + 2;
    font->RenderString(x, y, label, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
}
