/*
 * Shows a completion list under the caret of a script editor and routes keys and clicks to it.
 * Create must run once before Show; it builds the list inside a scroll pane, which then lives as
 * an overlay of the editor's root container while the popup is open. Show and Close add and remove
 * that overlay, Follow keeps the selection in step with the typed word, and TakeKey offers the
 * list each key first.
 */
#include "orlin/services/CompletionPopup.h"

#include "orlin/services/CompletionListData.h"
#include "orlin/services/TokenSpans.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cmath>

CompletionPopup::~CompletionPopup() {
    // Without a call of Create there is no pane and nothing to undo. Otherwise the pane leaves the
    // root before it is deleted, so the root keeps no pointer to it.
    if (pane == nullptr) return;
    RemoveFromRoot();
    delete pane;
}

void CompletionPopup::RemoveFromRoot() {
    if (overlayRoot == nullptr) return;
    {
        // The lock is held across the check and the removal, so the root cannot be cleared under
        // this mutex between the two. A null root means the container is gone and there is nothing
        // to remove from.
        std::lock_guard<std::mutex> lock(overlayRoot->mutex);
        if (overlayRoot->root != nullptr) overlayRoot->root->RemoveOverlay(pane);
    }
    overlayRoot.reset();
}

void CompletionPopup::Create(CompletionListBase* data_, ScriptEditor& editor_,
                             std::function<void()> accept_) {
    data = data_;
    editor = &editor_;
    accept = std::move(accept_);
    // Captures this, so the popup must stay at its address for as long as the list can report
    // clicks.
    data->onClicked = [this] { Click(); };
    list = new ListBox(data);
    // Its own skin name, so that the list stands out from the text under it.
    list->SetSkinName("autocomplete");
    pane = new ScrollPane(list);
}

void CompletionPopup::Show(ScriptEditor& editor) {
    // Showing an open popup again first takes the pane out, so it is not added twice.
    RemoveFromRoot();
    if (BaseContainer* root = editor.GetBaseContainer()) {
        root->AddOverlay(pane);
        overlayRoot = root->GetLife();
    }
    shown = true;
    list->ClearSelection();
    list->SelectItem(0, false);
    list->UpdateSize();
    float x = 0;
    float y = 0;
    BelowCaret(editor, x, y);
    const float scale = UiScale();
    // The list takes the height it needs up to 400 scaled units: at scale 2, rows needing 300 get
    // 300 and rows needing 1000 get 800.
    const float height = std::min(list->GetMinSize().height, std::floor(400.0f * scale));
    pane->SetRect({x, y, 500.0f * scale, height});
    Event layout(kEventLayout, nullptr);
    pane->HandleEvent(&layout);
    list->ClearItemState(-1);
}

void CompletionPopup::Close() {
    if (pane != nullptr) RemoveFromRoot();
    shown = false;
}

void CompletionPopup::SelectFirstStartingWith(const std::string& typed) {
    const uint64_t count = data->GetCount(false);
    for (uint64_t i = 0; i < count; ++i) {
        // The comparison is case-sensitive, and an empty word matches the first row. Without a
        // match the selection stays where it was.
        if (std::string(data->GetItemText(int64_t(i))).compare(0, typed.size(), typed) != 0) continue;
        list->SetSelection(int64_t(i));
        return;
    }
}

void CompletionPopup::Follow(ScriptEditor& editor, const std::vector<int32_t>& spans, int32_t token,
                             bool member, const std::function<void()>& followMember) {
    if (!CaretOnToken(editor, spans, token))
        Close();
    else if (!member)
        SelectFirstStartingWith(TokenText(editor, spans, token));
    else
        followMember();
}

bool CompletionPopup::TakeKey(Event* event) {
    if (!shown || !IsKeyEvent(event)) return false;
    if (event->key == kKeyUp || event->key == kKeyDown) {
        // The flag keeps the selection change from counting as a click, which would accept the row
        // at each arrow key.
        data->forwarding = true;
        list->HandleEvent(event);
        data->forwarding = false;
        return true;
    }
    if (event->key != kKeyEscape) return false;
    Close();
    return true;
}

void CompletionPopup::Click() {
    if (accept) accept();
    if (editor != nullptr) editor->RequestFocus();
}

int64_t CompletionPopup::Selection() const {
    return list != nullptr ? list->GetSelection() : -1;
}

bool IsKeyEvent(const Event* event) {
    return event->type == kEventKeyDown || event->type == kEventKeyDownOther || event->type == kEventKeyUp;
}

void FilterEditorEvents(ScriptEditor& editor, const std::shared_ptr<bool>& lifetime,
                        std::function<bool(Event*)> filter) {
    std::weak_ptr<bool> alive = lifetime;
    editor.eventFilter = [alive, filter = std::move(filter)](Event* event) {
        // Once the service's lifetime has expired the filter is not called, as what it captured
        // may be gone; the event is answered with true.
        return alive.expired() || filter(event);
    };
}

void BelowCaret(ScriptEditor& editor, float& x, float& y) {
    int32_t left = 0;
    int32_t top = 0;
    editor.LocalToScreen(left, top, false);
    const size_t caret = editor.GetCaret();
    const int32_t displayLine = editor.DisplayLineAt(caret);
    const std::vector<TextDisplayLine>& lines = editor.GetDisplayLines();
    int32_t lineWidth = 0;
    TFreetypeFont* font = editor.GetTextFont();
    if (font != nullptr && displayLine >= 0 && size_t(displayLine) < lines.size()) {
        const std::string& text = editor.GetText();
        // Limits the start to the caret, so the measured range cannot run backwards.
        const size_t from = std::min(size_t(lines[size_t(displayLine)].start), caret);
        lineWidth = font->MeasureWidth(text.data() + from, text.data() + caret);
    }
    const int32_t lineHeight = font != nullptr ? font->GetLineHeight() : 0;
    x = float(left + editor.GetGutterWidth() + lineWidth);
    y = float(top + (displayLine + 1) * lineHeight);
}
