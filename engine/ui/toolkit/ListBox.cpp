/*
 * Shows a data provider's items as rows, and handles selecting, renaming, dragging and type-ahead
 * on them. The provider holds the items; the list keeps indices into them in a selection that must
 * stay sorted, because drawing and pressing search it by halves. Events enter through HandleEvent,
 * which sends them to the rename editor while one is open and otherwise to the key, press and
 * release steps. Selection changes go back to the provider through Notify. Draw, ItemAt and
 * ItemRect share one row height and scroll offset, so that a hit finds the row that is drawn
 * there.
 */
#include "ui/toolkit/ListBox.h"

#include "ui/toolkit/TextFitting.h"

#include "platform/Clock.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "text/TextRun.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/DoubleClick.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TextFitting.h"
#include "ui/toolkit/TextLines.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cctype>
#include <optional>

ListBox::ListBox(DataProvider* value)
    : Container("listbox"), CssSkinnedObject(this), clock(GetTicksMs), editor(new TextBox) {
    EnableDoubleClick();
    editor->SetSingleLine(true);
    editor->SetVisible(false);
    AddChild(editor);
    // Remembered apart from the current provider, because the destructor's ownership applies to
    // this one even after SetDataProvider has put in another.
    builtWith = value;
    SetDataProvider(value);
}

ListBox::~ListBox() {
    for (std::unique_ptr<GLCharBuffer>& cache : rowCaches)
        ReleaseTrackedBuffer(cache);
    // A provider that outlives the list must not call it back.
    if (provider != nullptr && provider != builtWith && provider->GetOwner() == this) provider->SetOwner(nullptr);
    if (ownsProvider) delete builtWith;
}

// The list claims every point, its editor's included, so it gets the mouse events itself and
// HandleEditing passes on those meant for the editor.
Component* ListBox::FindComponentAt(float, float) {
    return this;
}

// Must be called while the provider is still alive, since SetDataProvider asks the old one for its
// owner.
void ListBox::ForgetProvider(DataProvider* gone) {
    if (provider == gone) SetDataProvider(nullptr);
}

void ListBox::SetDataProvider(DataProvider* value) {
    // The old provider is released only if it still names this list; another list may have taken
    // it over in the meantime.
    if (provider != nullptr && provider != value && provider->GetOwner() == this) provider->SetOwner(nullptr);
    provider = value;
    if (provider != nullptr) provider->SetOwner(this);
}

// Counts hidden rows too: indices run over all items, and callers test the visibility of each.
int64_t ListBox::Count() {
    return provider == nullptr ? 0 : int64_t(provider->GetCount(false));
}

// Empties the cached glyphs of one row, or of all rows for -1. An index that has no cache yet is
// ignored, as caches are made in Draw.
void ListBox::ClearItemState(int64_t index) {
    if (index == -1) {
        for (std::unique_ptr<GLCharBuffer>& cache : rowCaches)
            cache->count = 0;
        return;
    }
    if (index >= 0 && size_t(index) < rowCaches.size()) rowCaches[size_t(index)]->count = 0;
}

// Cut to whole pixels: a 16 pixel line with paddings of 2.6 above and below gives 21, not 21.2.
int32_t ListBox::RowHeight() const {
    return int32_t(float(itemStyle.font->GetLineHeight()) + itemStyle.paddingTop + itemStyle.paddingBottom);
}

// The top of the row's text, scrolling included but without the list's own top padding, which
// callers add. Row 2 at a height of 20, an offset of -30 and an item padding of 2 gives 40 - 30 +
// 2 = 12.
float ListBox::RowTop(int64_t visibleRow) const {
    const float h = float(itemStyle.font->GetLineHeight()) + itemStyle.paddingTop + itemStyle.paddingBottom;
    return float(visibleRow) * h + float(childOffsetY) + itemStyle.paddingTop;
}

// Counts the visible rows before item n, which is the place n takes on screen. With rows 1 and 2
// of five hidden, item 4 gives 2. A filtered list is walked from the start on each call.
int64_t ListBox::VisibleIndex(int64_t n) {
    if (provider == nullptr || !provider->filtered) return n;
    int64_t visible = 0;
    for (int64_t i = 0; i < n && i < Count(); ++i) {
        provider->PrepareItem(i);
        if (provider->IsItemVisible(i)) ++visible;
    }
    return visible;
}

int32_t ListBox::ItemsHeight(int64_t n) {
    return int32_t(RowTop(VisibleIndex(n)) + paddingTop);
}

// Relative to the list, so the draw origin is not in it, while the scroll offset is.
UiRect ListBox::ItemRect(int64_t index) {
    const float rowHeight = float(RowHeight());
    return {0, paddingTop + float(childOffsetY) + float(VisibleIndex(index)) * rowHeight, width, rowHeight};
}

int64_t ListBox::ItemAt(int32_t y) {
    // Rows are drawn below the list's top padding, so hits count from there.
    const int32_t r = y - int32_t(paddingTop) - childOffsetY;
    // Tested before the division, which rounds towards zero and would take a point just above the
    // first row for row 0.
    if (r < 0 || provider == nullptr) return -1;
    // A y of 75 with a padding of 5 and an offset of -30 gives r = 100, so rows of 20 make it
    // place 5. The lower bound of 1 avoids dividing by zero.
    const int64_t q = r / std::max(1, RowHeight());
    const int64_t count = Count();
    int64_t result = q;
    if (provider->filtered) {
        int64_t seen = 0;
        // In a filtered list the place has to be turned back into an item index. Starting from
        // count makes a place past the last visible row come out as -1.
        result = count;
        for (int64_t i = 0; i < count; ++i) {
            provider->PrepareItem(i);
            if (!provider->IsItemVisible(i)) continue;
            if (seen++ == q) {
                result = i;
                break;
            }
        }
    }
    return result < count ? result : -1;
}

void ListBox::Layout() {
    if (provider == nullptr) {
        minSize.height = kUnsetSize;
        return;
    }
    const float row = float(itemStyle.font->GetLineHeight()) + itemStyle.paddingTop + itemStyle.paddingBottom;
    minSize.height = float(provider->GetCount(true)) * row + itemStyle.paddingTop + itemStyle.paddingBottom;
}

void ListBox::UpdateSize() {
    Container::UpdateSize();
    // The item style is no child of the container, so the container's own update does not reach
    // it. It needs its parent before it updates, as its skin path resolves under the list's.
    itemStyle.SetParent(this);
    itemStyle.UpdateSize();
    if (provider != nullptr) provider->StyleItems(itemStyle);
    // Comes last because the row height depends on the item font and paddings, which the steps
    // above may change.
    if (scrollPane != nullptr) scrollPane->wheelStep = 3 * RowHeight();
}

void ListBox::ScrollIntoView(int64_t index) {
    if (scrollPane == nullptr) return;
    const int64_t v = VisibleIndex(index);
    const int32_t h = RowHeight();
    const auto top = int32_t(RowTop(v) + paddingTop);
    // With a height of 100, rows of 20 and no padding, row 10 gives a target of 200 - 100 + 40 =
    // 140. At an offset of -140 it spans 60 to 80, which leaves room for one more row beneath it.
    if (float(top) > height - float(h)) {
        scrollPane->ScrollTo(-1, int32_t(float(v * h) + paddingTop - height + float(2 * h)));
    } else if (top < 0) {
        scrollPane->ScrollTo(-1, int32_t(float(v * h) + paddingTop));
    }
}

void ListBox::ScrollToItem(int64_t index) {
    // A height of 0 means there is no area to scroll within, and the test for rows below the
    // bottom would hold for even the first row.
    if (height != 0) ScrollIntoView(index);
}

// Leaves the selection itself as it is and filters just the copy handed over, which may be empty.
void ListBox::Notify() {
    if (provider == nullptr) return;
    // Items may have gone since they were selected: the provider hears only
    // indices it still has.
    const int64_t count = Count();
    std::vector<uint64_t> valid;
    for (int64_t index : selection)
        if (index >= 0 && index < count) valid.push_back(uint64_t(index));
    provider->OnSelectionChanged(valid);
}

// Toggles: an index already selected is taken out. From {2, 5}, index 3 gives {2, 3, 5}, index 5
// gives {2}, and index 7 gives {2, 5, 7} and scrolls, since scrolling follows an index added at
// the end.
void ListBox::SelectItem(int64_t index, bool notify) {
    if (index < 0 || index >= Count()) return;
    const auto at = std::lower_bound(selection.begin(), selection.end(), index);
    bool appended = false;
    if (at != selection.end() && *at == index) {
        selection.erase(at);
    } else {
        appended = at == selection.end();
        selection.insert(at, index);
    }
    if (notify) {
        // The provider hears of the change before the list's own handlers do.
        Notify();
        Event changed(kEventSelectionChanged, this);
        RunHandlers(&changed);
    }
    if (appended && height != 0) ScrollIntoView(index);
}

// Clearing first makes the toggle in SelectItem an addition. An index out of range leaves nothing
// selected and tells no one.
void ListBox::SelectOnly(int64_t index, bool notify) {
    selection.clear();
    SelectItem(index, notify);
}

// Sets the selection silently, with neither provider nor handlers told. A negative index clears
// it, while one past the end changes nothing.
void ListBox::SetSelection(int64_t index) {
    if (index >= Count()) return;
    selection.clear();
    if (index < 0) return;
    selection.push_back(index);
    if (height != 0) ScrollIntoView(index);
}

void ListBox::StartEditing() {
    if (provider == nullptr || !provider->editable || selection.empty() || selection.front() < 0 || editing)
        return;
    editing = true;
    editor->UpdateSize();
    const int64_t first = selection.front();
    // The scroll offset in RowTop is taken out again, so the editor's position is kept in content
    // coordinates; Draw and HandleEditing add the current offset back, and the editor scrolls with
    // its row.
    const auto y = float(int32_t(RowTop(VisibleIndex(first)) + paddingTop) - childOffsetY);
    editor->SetRect({0, y, width, std::max(editor->GetMinSize().height, float(RowHeight()))});
    editor->SetText(provider->GetItemText(first));
    // Puts the caret behind the last byte of the text.
    const uint64_t end = editor->GetText().size();
    editor->GetCarets().front() = {end, end, end, 0};
    editor->SetVisible(true);
    RequestFocus();
    focused = editor;
}

// Closes the editor without storing its text and without running the committed or cancelled
// handlers.
void ListBox::StopEditing() {
    editing = false;
    editor->SetVisible(false);
}

void ListBox::Commit() {
    // The text goes to the first selected row, the same one StartEditing loaded it from, so the
    // selection must not change while the editor is open.
    if (!selection.empty()) provider->SetItemText(selection.front(), editor->GetText());
    // Cleared before the focus moves, so that an event raised by that move no longer enters
    // HandleEditing and commits a second time. The handlers run last and find the new text stored.
    editing = false;
    editor->SetVisible(false);
    RequestFocus();
    RunCallables(editCommittedHandlers);
}

// Escape drops the text; Enter, loss of focus and a click above or below the editor store it.
// Anything else belongs to the editor.
bool ListBox::HandleEditing(Event* event) {
    const bool enter =
        event->type == kEventKeyDown && (event->key == kKeyEnter || event->key == kKeyPadEnter);
    if (event->type == kEventKeyDown && event->key == kKeyEscape) {
        editing = false;
        editor->SetVisible(false);
        RunCallables(editCancelledHandlers);
        return true;
    }
    if (event->type == kEventFocusLost) {
        // With no row selected there is nowhere to store the text, so the editor just closes.
        if (selection.empty()) {
            editing = false;
            editor->SetVisible(false);
            return true;
        }
        Commit();
        return true;
    }
    if (enter && !selection.empty()) {
        Commit();
        return true;
    }
    // Back from content to list coordinates, to match the event's y.
    const float top = editor->y + float(childOffsetY);
    if (event->type == kEventLeftUp && !selection.empty() &&
        (float(event->y) < top || float(event->y) > top + editor->height)) {
        // The editor gets the release before Commit hides it.
        editor->HandleEvent(event);
        Commit();
        return true;
    }
    return editor->HandleEvent(event);
}

void ListBox::MoveByKey(int32_t direction) {
    if (selection.empty()) {
        // A list that waits for Enter (a drop-down's popup showing a value
        // none of its rows hold) needs a row to start from, or the keys
        // could never reach one.
        if (confirmWithEnter && Count() > 0) SelectOnly(0, false);
        SetNeedsLayout();
        return;
    }
    const int64_t count = Count();
    int64_t target = selection.front();
    // At either end the loop is skipped and the same row is selected again, so target stays within
    // the items.
    const bool atEdge = direction < 0 ? target <= 0 : target >= count - 1;
    // Steps over hidden rows: from row 1 of six, with 2 and 3 hidden, moving down stops at 4.
    while (!atEdge) {
        target += direction;
        provider->PrepareItem(target);
        if (target == 0 || target == count - 1 || !provider->filtered || provider->IsItemVisible(target))
            break;
    }
    // A list that waits for Enter moves silently here; HandleKey notifies when Enter comes.
    SelectOnly(target, !confirmWithEnter);
    SetNeedsLayout();
}

void ListBox::TypeAhead(uint32_t character) {
    if (selection.empty() || character > 0xFF) return;
    const int64_t count = Count();
    const int64_t s = selection.front();
    const int wanted = std::tolower(int(character));
    // Starts behind the selected row and wraps round, leaving that row out: with five rows and row
    // 3 selected it tries 4, 0, 1, 2. Repeating a letter thus goes through the rows that begin
    // with it.
    for (int64_t k = 1; k < count; ++k) {
        const int64_t i = (s + k) % count;
        const char* text = provider->GetItemText(i);
        // The cast matters, because tolower is undefined for the negative values that a plain char
        // can hold.
        if (text != nullptr && std::tolower(static_cast<unsigned char>(text[0])) == wanted) {
            SelectOnly(i, !confirmWithEnter);
            return;
        }
    }
}

bool ListBox::HandleKey(Event* event) {
    // Every key with Ctrl counts as handled, though A is the one that acts.
    if (event->ctrl) {
        if (event->key == kKeyA) {
            selection.clear();
            for (int64_t i = 0; i < Count(); ++i)
                ToggleItem(i, true);
        }
        return true;
    }
    if (event->alt) return true;
    switch (event->key) {
    case kKeyEnter:
        // Held to a true key-down, because HandleEvent also sends the other key-down type here;
        // the arrow keys react to both.
        if (event->type != kEventKeyDown || selection.empty()) break;
        if (confirmWithEnter) {
            // Selecting the same row again gives the notification that the arrow keys held back.
            // The index is passed by value, so clearing the selection inside the call does not
            // disturb it.
            SelectOnly(selection.front(), true);
        } else {
            StartEditing();
        }
        break;
    case kKeyF1 + 1: // F2
        if (event->type == kEventKeyDown && !selection.empty()) StartEditing();
        break;
    case kKeySpace:
        if (event->type == kEventKeyDown) SetNeedsLayout();
        break;
    case kKeyUp:
    case kKeyDown:
        MoveByKey(event->key == kKeyUp ? -1 : 1);
        break;
    default:
        break;
    }
    return true;
}

bool ListBox::Press(Event* event) {
    RequestFocus();
    // The row under the pointer travels to the provider in the event's amount, -1 for none. A
    // provider that takes the event leaves the selection untouched.
    event->amount = int32_t(ItemAt(event->y));
    if (provider->OnItemEvent(event)) return true;
    const int64_t under = event->amount;
    // Keeps the first row selected before this press, so that Release can tell a click on an
    // already selected row from the click that selects it.
    pressAnchor = selection.empty() ? -1 : int32_t(selection.front());
    if (event->shift && !selection.empty()) {
        // The range leaves out the last selected row itself: from {2, 5}, a press on 8 toggles 6
        // to 8, and a press on 3 toggles 3 and 4. One notification follows for the whole range.
        const int64_t last = selection.back();
        const int64_t from = last <= under ? last + 1 : under;
        const int64_t to = last <= under ? under : last - 1;
        for (int64_t i = from; i <= to; ++i)
            ToggleItem(i, false);
        Notify();
    } else if (event->ctrl) {
        ToggleItem(under, true);
    } else if (selection.size() >= 2 && std::binary_search(selection.begin(), selection.end(), under) &&
               provider->dragEnabled) {
        // A press on one of several selected rows keeps them all, so that the group can be
        // dragged.
        dragging = true;
    } else {
        selection.clear();
        if (under >= 0) {
            SelectItem(under, true);
        } else {
            // A press below the rows clears the selection, and the provider is told that it is
            // empty.
            Notify();
        }
    }
    dragSource = hoveredItem;
    SetNeedsLayout();
    return true;
}

// Moves the selected rows one at a time, correcting the remaining indices after each. The
// arithmetic takes MoveItem to put the row in front of t. Dropping rows 1 and 3 of six on row 5
// moves row 1 to 4 and turns 3 into 2; moving that to 4 pushes the first back to 3, so the
// selection ends as {3, 4}.
void ListBox::Drop() {
    const int64_t count = Count();
    std::vector<int64_t> moved;
    std::vector<int64_t> before;
    for (size_t i = 0; i < selection.size(); ++i) {
        const int64_t s = selection[i];
        // Without a row under the pointer the items go to the end.
        const int64_t t = hoveredItem == -1 ? count : hoveredItem;
        provider->MoveItem(s, t);
        for (size_t j = i + 1; j < selection.size(); ++j) {
            int64_t& e = selection[j];
            if (e < t) {
                --e;
            } else if (e <= s) {
                ++e;
            } else if (e == t) {
                --e;
            }
        }
        for (size_t k = 0; k < moved.size(); ++k)
            if (moved[k] < t && before[k] < t) --moved[k];
        before.push_back(s);
        moved.push_back(hoveredItem == -1 ? count - 1 : (hoveredItem > s ? hoveredItem - 1 : hoveredItem));
        // A row moved up pushes the target down by one, so the next goes behind it: rows 3 and 4
        // dropped on 1 land on 1 and 2 in their old order.
        if (hoveredItem != -1 && hoveredItem < s) ++hoveredItem;
    }
    selection = moved;
    // Restores the ascending order that the binary searches rely on.
    std::sort(selection.begin(), selection.end());
}

void ListBox::Release(Event* event) {
    if (dragging) {
        dragging = false;
        // Let go on the row where it began, a drag counts as a plain click and reduces the group
        // to that row.
        if (hoveredItem == dragSource) {
            selection.clear();
            if (dragSource != -1) SelectItem(dragSource, true);
        } else {
            Drop();
        }
    } else {
        event->amount = int32_t(ItemAt(event->y));
        // Asked before the other conditions, so that each click is recorded even when one of them
        // fails. For the same reason slow stands last below: the provider still hears of a quick
        // click on the selected row.
        const bool slow = IsSlowSecondClick(event->amount);
        if (pressAnchor == hoveredItem && event->amount >= 0 && event->amount == GetSelection() &&
            !provider->OnItemEvent(event) && slow)
            StartEditing();
    }
    SetNeedsLayout();
}

// The click that selects a row, or one that follows it within the double
// click time, never opens the rename: the author would type into a name
// while meaning to act on the row.
bool ListBox::IsSlowSecondClick(int64_t row) {
    const uint64_t now = clock ? clock() : 0;
    const bool slow = row == clickedRow && now - clickedAt > kDoubleClickMs;
    // A slow second click uses up the pair, so the next click starts a new one. Without a clock
    // the time stays 0 and no click counts as slow.
    clickedRow = slow ? -1 : row;
    clickedAt = now;
    return slow;
}

bool ListBox::HandleEvent(Event* event) {
    // While the editor is open, neither the registered handlers nor the provider see the event.
    if (editing) return HandleEditing(event);
    RunHandlers(event);
    // Guards the steps below, which use the provider without testing it.
    if (provider == nullptr) return false;
    switch (event->type) {
    case kEventKeyDown:
    case kEventKeyDownOther:
        return HandleKey(event);
    case kEventLeftDown:
        return Press(event);
    case kEventLeftUp:
        Release(event);
        return true;
    case kEventDoubleClick:
        event->amount = int32_t(ItemAt(event->y));
        if (provider->OnItemEvent(event)) return true;
        RequestFocus();
        StartEditing();
        return true;
    case kEventMove: {
        event->amount = int32_t(ItemAt(event->y));
        if (provider->OnItemEvent(event)) return true;
        // Redraws when the pointer reaches another row, not for each movement within one.
        if (event->amount != hoveredItem) SetNeedsLayout();
        hoveredItem = event->amount;
        // A drag begins once the held pointer leaves the row it was pressed on.
        if (event->leftDown && hoveredItem != dragSource && provider->dragEnabled) dragging = true;
        return true;
    }
    case kEventLeave:
        hoveredItem = -1;
        SetNeedsLayout();
        return true;
    case kEventWheelUp:
    case kEventWheelDown:
        return false;
    case kEventText:
        TypeAhead(uint32_t(event->key));
        return true;
    default:
        return true;
    }
}

void ListBox::DrawRow(int64_t index, const UiRect& row, float textX, float textY, bool hovered, bool selected,
                      bool custom) {
    // Relies on Draw having made a cache for every item beforehand.
    GLCharBuffer& cache = *rowCaches[size_t(index)];
    if (custom) {
        // The provider draws the entire row here, as the skin's background is left to the other
        // branch. The overlay below comes on top in both cases.
        provider->DrawItem(index, row, itemStyle, hovered, selected, int32_t(textX), int32_t(textY), cache);
    } else {
        itemStyle.DrawBackground(IsEnabledInTree(), hovered, selected, false, int32_t(index), row);
        const uint32_t colour = itemStyle.GetTextColor();
        itemStyle.font->colour = colour & 0xFFFFFF;
        const std::string text = provider->GetItemText(index);
        // Long texts are cut on a whole character, and a row wider than the
        // list ends in an ellipsis (laid out afresh: its cache keeps the
        // whole row).
        const int64_t drawn =
            CutToWholeCharacters(text, 0, int64_t(text.size()), int64_t(kMaxDrawnItemBytes));
        const std::string shown = text.substr(0, size_t(drawn));
        const std::string fitted = ElidedText(*itemStyle.font, shown, row.x + row.width - textX);
        if (fitted != shown)
            itemStyle.font->RenderString(textX, textY, fitted, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
        else
            itemStyle.font->RenderString_i(textX, textY, text.data(), text.data() + drawn, 1.0f, nullptr, 0,
                                           &cache, true, nullptr, nullptr);
    }
    provider->DrawItemOverlay(index, row, itemStyle, selected, hovered);
}

void ListBox::Draw() {
    const UiPoint origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    if (provider == nullptr) return;
    // No return may come between this push and the pop at the end, or the clip would stay in force
    // for whatever draws next.
    PushClip();
    BaseContainer* root = GetBaseContainer();
    const int64_t count = Count();
    // Caches go by item index, not by place on screen, so a change of filter does not mix them up.
    while (rowCaches.size() < size_t(count))
        rowCaches.push_back(NewTrackedBuffer());
    const bool custom = provider->HasCustomDraw();
    // DrawRow changes the font's colours, so they are saved here and put back after the rows.
    const uint32_t previous = itemStyle.font->colour;
    const uint32_t previousBackground = itemStyle.font->lcdBackground;
    // A row state without a background of its own (the rows that are not
    // selected) leaves the text's blend colour as the last row set it: each
    // row starts from the list's own background.
    const uint32_t rowBackground =
        effectiveBackgroundColor != CssNoColor ? effectiveBackgroundColor & 0xFFFFFF : previousBackground;
    const int32_t h = RowHeight();
    auto t = int32_t(float(childOffsetY) + itemStyle.paddingTop);
    // Drawn under the list's clip, before the editor comes over the rows.
    std::optional<TextRunScope> rowTexts;
    // Optional so that the scope, when wanted, lasts over the whole loop and can be ended before
    // the editor draws.
    if (custom && provider->RowTextsApart(itemStyle)) rowTexts.emplace();
    for (int64_t i = 0; i < count; ++i) {
        provider->PrepareItem(i);
        if (provider->filtered && !provider->IsItemVisible(i)) continue;
        // Rows are placed from top to bottom, so the first one below the list ends the work.
        if (float(t) - itemStyle.paddingTop > height) break;
        const UiRect row{origin.x + paddingLeft, origin.y + paddingTop + float(t) - itemStyle.paddingTop,
                         width - paddingLeft, float(h)};
        // A row the clip hides entirely (all of them in a list of no
        // height) costs no draw.
        if (t + itemStyle.font->GetLineHeight() >= 0 && (root == nullptr || root->ClipShows(row))) {
            const float textX = origin.x + float(childOffsetX) + paddingLeft + itemStyle.paddingLeft;
            const bool selected = std::binary_search(selection.begin(), selection.end(), i);
            itemStyle.font->lcdBackground = rowBackground;
            DrawRow(i, row, textX, origin.y + paddingTop + float(t), i == hoveredItem, selected, custom);
        }
        // Rows scrolled out above still take their height, whereas filtered rows were skipped
        // before this and leave no gap.
        t += h;
    }
    rowTexts.reset();
    itemStyle.font->colour = previous;
    itemStyle.font->lcdBackground = previousBackground;
    if (editing) {
        DrawOffsetShift shift(editor->x, editor->y + float(childOffsetY));
        editor->Draw();
    }
    if (root != nullptr) root->PopClipRect();
}
