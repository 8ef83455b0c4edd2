/*
 * Shows one chosen item in a field and opens the whole list as an overlay on the base container.
 * The items live here; the list gets a copy of their texts at each opening. A press opens the
 * popup, the list reports a choice, and that choice runs the selection handlers before the popup
 * closes and the close handlers run. Losing the focus takes the popup down too, and a flag kept
 * until the next drawing stops the same click from opening it again. The laid-out text is cached,
 * so code that changes the shown text has to reset it.
 */
#include "window/ComboBox.h"

#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextFitting.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <utility>

namespace {

// Room kept free above a popup that opens upwards: the window's top bar.
constexpr float kTopReserve = 30.0f;
constexpr int32_t kPopupExtraHeight = 10;

} // namespace

ComboBox::ComboBox()
    : Component("combobox"), CssSkinnedObject(this), popupPane(std::make_unique<ScrollPane>()),
      textLayout(NewTrackedBuffer()) {
    auto provider = std::make_unique<StringVecDataProvider>();
    itemProvider = provider.get();
    // Ownership of the provider is given up here. itemProvider is a borrowed pointer and good only
    // as long as the list keeps the provider.
    popupList = new ListBox(provider.release());
    // Its own look: open, it lies over rows that look like its own.
    popupList->SetSkinName("dropdown");
    popupPane->SetChild(popupList);
    // The arrows browse the open list and Return chooses: a choice on every
    // arrow would close the popup at the first key.
    popupList->SetConfirmWithEnter(true);
    popupList->AddHandler(kEventSelectionChanged, [this](Event*) {
        ItemChosen();
        return true;
    });
    popupPane->AddHandler(kEventFocusLost, [this](Event*) {
        BaseContainer* root = GetBaseContainer();
        if (root != nullptr && root->HasOverlay(popupPane.get())) {
            // A click on the box while the list is open first takes the focus from the popup. By
            // the time the press arrives the overlay is gone, and without this flag Press would
            // open it again.
            justClosed = true;
            root->RemoveOverlay(popupPane.get());
        }
        popupPane->SetParent(nullptr);
        return false;
    });
}

ComboBox::~ComboBox() {
    BaseContainer* root = GetBaseContainer();
    // The container holds a bare pointer to the pane, so the overlay has to go before the pane is
    // freed.
    if (root != nullptr && root->HasOverlay(popupPane.get())) root->RemoveOverlay(popupPane.get());
    popupPane->SetParent(nullptr);
    ReleaseTrackedBuffer(textLayout);
}

void ComboBox::ResetText() {
    if (textLayout) textLayout->count = 0;
}

// Sets the choice without running handlers. An index out of range means no choice: with three
// items, 3 becomes -1.
void ComboBox::SetSelection(int32_t index) {
    selection = index >= 0 && index < GetCount() ? index : -1;
    ResetText();
}

// Does not check the index; callers do. Handlers run even if the choice stays the same, and they
// already see the new one.
void ComboBox::ChangeSelection(int32_t index) {
    selection = index;
    ResetText();
    for (size_t i = 0; i < selectionHandlers.size(); ++i)
        selectionHandlers[i](index);
}

void ComboBox::Select(int32_t index) {
    if (index < 0 || index >= GetCount()) return;
    ChangeSelection(index);
}

// The pointer leads into the item vector, so adding or removing items can make it invalid.
const ComboBoxItem* ComboBox::GetItem(int32_t index) const {
    return index >= 0 && index < GetCount() ? &items[size_t(index)] : nullptr;
}

// Returns a reference, hence the static empty string for the case without a choice.
const std::string& ComboBox::ShownText() const {
    static const std::string none;
    const ComboBoxItem* item = GetSelectedItem();
    return item != nullptr ? item->text : none;
}

void* ComboBox::GetClientData(int32_t index) const {
    const ComboBoxItem* item = GetItem(index);
    return item != nullptr ? item->clientData : nullptr;
}

void ComboBox::SetClientData(int32_t index, void* data) {
    if (index >= 0 && index < GetCount()) items[size_t(index)].clientData = data;
}

void ComboBox::SetString(int32_t index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return;
    items[size_t(index)].text = text;
    if (index == selection) ResetText();
}

// The first item of an empty box becomes the choice, without running handlers. AppendStrings
// leaves the choice alone.
void ComboBox::Append(std::string text, void* clientData) {
    items.push_back({std::move(text), clientData});
    if (items.size() == 1) SetSelection(0);
}

void ComboBox::Insert(const std::string& text, int32_t index, void* clientData) {
    // Clamps the position: with three items, -1 inserts at the front and 9 at the end.
    const size_t at = std::min(size_t(std::max(index, 0)), items.size());
    items.insert(items.begin() + std::ptrdiff_t(at), {text, clientData});
    ResetText();
}

void ComboBox::AppendStrings(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        items.push_back({text, nullptr});
}

void ComboBox::Delete(int32_t index) {
    if (index < 0 || index >= GetCount()) return;
    items.erase(items.begin() + index);
    // Keeps the same item chosen when one before it goes. With items A, B, C and C chosen,
    // deleting A moves the choice from 2 to 1. Deleting C instead leaves B chosen, and deleting
    // the only item leaves -1.
    if (index < selection) --selection;
    if (selection >= GetCount()) selection = GetCount() - 1;
    ResetText();
}

void ComboBox::Clear() {
    items.clear();
    selection = -1;
    ResetText();
}

// Of several equal texts the last one is chosen. Without a match the choice stays as it was, and
// no handlers run.
void ComboBox::SetStringSelection(const std::string& text) {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (items[size_t(i)].text == text) selection = i;
    ResetText();
}

void ComboBox::SetWidth(int32_t pixels) {
    // Scaled once, at the time of the call: 100 at a scale of 1.5 is kept as 150.
    fixedWidth = int32_t(float(pixels) * UiScale());
}

bool ComboBox::IsPopupShown() const {
    BaseContainer* root = const_cast<ComboBox*>(this)->GetBaseContainer();
    return root != nullptr && root->HasOverlay(popupPane.get());
}

// Stops at both ends instead of wrapping, and does nothing without a choice. Other keys are
// reported as handled too.
bool ComboBox::KeyDown(int32_t key) {
    if (key == kKeyUp && selection > 0) ChangeSelection(selection - 1);
    if (key == kKeyDown && selection >= 0 && selection < GetCount() - 1) ChangeSelection(selection + 1);
    return true;
}

// The overlay is removed first, so close handlers find the popup no longer shown. When the loss of
// focus has already removed it, only the handlers are left to run.
void ComboBox::ClosePopup(bool runHandlers) {
    BaseContainer* root = GetBaseContainer();
    if (root != nullptr && root->HasOverlay(popupPane.get())) root->RemoveOverlay(popupPane.get());
    popupPane->SetParent(nullptr);
    if (!runHandlers) return;
    for (size_t i = 0; i < closeHandlers.size(); ++i)
        closeHandlers[i]();
}

void ComboBox::Press() {
    if (justClosed || IsPopupShown()) {
        ClosePopup(true);
        return;
    }
    OpenPopup();
}

void ComboBox::OpenPopup() {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    pressed = true;
    SetNeedsLayout();
    int32_t sx = 0, sy = 0;
    LocalToScreen(sx, sy, false);
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const ComboBoxItem& item : items)
        texts.push_back(item.text);
    itemProvider->SetItems(texts);
    popupList->ClearSelection();
    for (size_t i = 0; i < openHandlers.size(); ++i)
        openHandlers[i]();
    root->AddOverlay(popupPane.get());
    const int32_t listHeight = GetCount() * popupList->RowHeight() + kPopupExtraHeight;
    const int32_t boxHeight = int32_t(height);
    const int32_t below = int32_t(root->height) - sy - boxHeight;
    const int32_t above = sy - int32_t(std::max(kTopReserve * UiScale(), root->GetReservedTop()));
    int32_t top = sy + boxHeight, popupHeight = listHeight;
    // Opens downwards if the list fits or there is more room below, else upwards. In a window 600
    // high, a box 20 high at 500 has 80 below and, with 30 reserved, 470 above: a list of 210
    // opens upwards at 290. A list taller than the chosen side is cut to it and scrolls.
    if (listHeight >= below) {
        if (below > above) {
            popupHeight = below;
        } else {
            popupHeight = std::min(listHeight, above);
            top = sy - popupHeight;
        }
    }
    popupPane->SetRect({float(sx), float(top), width, float(popupHeight)});
    if (selection >= 0) popupList->SetSelection(selection);
    popupPane->UpdateSize();
    popupPane->Layout();
    // The popup needs the focus, since losing it is what closes the list on a click elsewhere.
    popupPane->RequestFocus();
}

void ComboBox::ItemChosen() {
    const int64_t chosen = popupList->GetSelection();
    if (chosen >= 0 && chosen < GetCount()) ChangeSelection(int32_t(chosen));
    ClosePopup(true);
    // Closing may have set the flag through the loss of focus. Here the press was on the list, so
    // the next press on the box must open it.
    justClosed = false;
}

bool ComboBox::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    // A disabled box still serves its tooltip above, but swallows everything else.
    if (!IsEnabledInTree()) return true;
    switch (event->type) {
    case kEventKeyDown:
        return KeyDown(event->key);
    case kEventLeftDown:
        Press();
        return true;
    case kEventLeftUp:
    case kEventEnter:
    // Entering and leaving clear the pressed look as well, because the button may be released
    // outside the box.
    case kEventLeave:
        pressed = false;
        SetNeedsLayout();
        return true;
    case kEventWheelUp:
    case kEventWheelDown:
        // Left unhandled, so the wheel does not change the choice.
        return false;
    case kEventSelectionChanged:
        ItemChosen();
        return true;
    default:
        return true;
    }
}

void ComboBox::Draw() {
    if (enabledPredicate) SetEnabled(enabledPredicate());
    Tick();
    const UiPoint origin = DrawOrigin();
    DrawBackground(IsEnabledInTree(), IsHovered(), pressed, HasFocus(), -1, {origin.x, origin.y, width, height});
    if (!ShownText().empty() && font != nullptr && font->IsLoaded()) {
        ClipScope clip(*this);
        PushClip();
        // The colour is set on the font object itself, so the previous one is put back after
        // drawing.
        const uint32_t previous = font->colour;
        font->colour = GetTextColor() & 0xFFFFFF;
        // A value wider than the box ends in an ellipsis, never in a sliced
        // letter.
        const float room = width - paddingLeft - paddingRight;
        // The cached layout depends on colour and available width, so a change in either discards
        // it.
        if (font->colour != layoutColour || room != layoutRoom) {
            ResetText();
            layoutColour = font->colour;
            layoutRoom = room;
        }
        const std::string text = ElidedText(*font, ShownText(), room);
        font->RenderString_i(origin.x + paddingLeft, origin.y + paddingTop, text.data(), text.data() + text.size(),
                             1.0f, nullptr, 0, textLayout.get(), true, nullptr, nullptr);
        font->colour = previous;
    }
    // The flag lasts until the box is next drawn; a later click opens the list as usual.
    justClosed = false;
}

void ComboBox::CalcSize() {
    if (fixedWidth != -1) minSize.width = float(fixedWidth);
    // Must come before the font and padding are read below. Without a font the height stays as it
    // was.
    ResolveSkin();
    if (font == nullptr) return;
    const float boxHeight = float(font->GetLineHeight()) + paddingTop + paddingBottom;
    sizeHint.height = boxHeight;
    minSize.height = boxHeight;
}
