/*
 * Measures, draws and clicks the text controls, with the font and paddings coming from the skin.
 * In each control Layout derives the size from the label, Draw paints the background before the
 * text, and HandleEvent ends in RunCallables. Button and RadioButton keep their glyphs in a buffer
 * made by the first draw and emptied when the label changes. A RadioButton can only select itself;
 * RadioButtonCollector clears the others through the handler it hangs on each button.
 */
#include "ui/toolkit/Buttons.h"

#include "platform/wxString.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ToolkitDrawing.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t kGridFlags = 2;

UiRect DrawRectOf(const Component& c) {
    const UiPoint& offset = DrawOrigin();
    return {offset.x, offset.y, c.width, c.height};
}

// Check boxes and radio buttons: the text width plus the paddings, the
// font's line height plus the paddings.
UiSize TextControlSize(CssSkinnedObject& skin, const std::string& label) {
    // A text 80 wide with paddings 20 and 4 gives 104; a line height of 18 with 2 above and below
    // gives 22.
    return {float(skin.font->TextWidth(label)) + skin.paddingLeft + skin.paddingRight,
            float(skin.font->GetLineHeight()) + skin.paddingTop + skin.paddingBottom};
}

// A check box's or radio button's text with its glyph (the box or the
// dot), which the skin may place reaching below the text's line: a column
// of them must not draw each glyph over the next row.
UiSize GlyphControlSize(CssSkinnedObject& skin, const std::string& label) {
    UiSize size = TextControlSize(skin, label);
    const CssFace& glyph = skin.GetGlyphFaces().glyph;
    // A negative height means the skin sets none, so the text alone decides.
    if (glyph.height < 0) return size;
    const float top = glyph.top == CssNoPosition ? 0.0f : float(std::max(glyph.top, 0));
    // With top 4, height 20 and two borders of 1 the glyph needs 26, which beats a text height of
    // 22. A negative top counts as 0 and cannot shrink the result.
    size.height = std::max(size.height, top + float(glyph.height) + glyph.borderTopWidth + glyph.borderBottomWidth);
    return size;
}

} // namespace

// --- Button ---

Button::Button(const std::string& text)
    : Component("button"), CssSkinnedObject(this) {
    SetLabel(text);
    // Holds until Layout measures the label.
    minSize.height = 30;
}

Button::~Button() {
    ReleaseTrackedBuffer(glyphs);
}

void Button::SetLabel(const std::string& text) {
    // Empties the cached glyphs, which belong to the old label.
    if (glyphs) glyphs->count = 0;
    // "&Open" becomes "Open", but "&A" is only two bytes and stays whole. One "&" goes at most, so
    // "&&x" becomes "&x".
    label = text.size() > 2 && text[0] == '&' ? text.substr(1) : text;
}

void Button::Layout() {
    // A fixed minimum size wins over the measured one.
    if (minSizeFixed) return;
    minSize.height = float(font->GetLineHeight()) + paddingTop + paddingBottom;
    minSize.width = float(font->TextWidth(label)) + paddingLeft + paddingRight;
}

void Button::Draw() {
    Tick();
    // The condition is evaluated here only, so events between two draws go by the answer of the
    // last one.
    if (hasEnableCondition) SetEnabled(enableCondition());
    const UiRect rect = DrawRectOf(*this);
    DrawBackground(IsEnabledInTree(), IsHovered(), false, HasFocus(), -1, rect);
    ApplyInheritedTextColor(this, *font, 0);
    // Comes after the inherited colour so that a colour from the skin has the last word.
    UseSkinTextColor(*this, *font);
    if (!font->IsLoaded()) return;
    // Centres the text: x 10, width 200 and a text 80 wide start it at 10 + 100 - 40 = 70.
    const float textX = rect.x + width / 2 - float(font->TextWidth(label) / 2);
    const float textY = rect.y + height / 2 - float(font->GetLineHeight() / 2);
    // Made by the first draw: buttons that are never shown keep no glyphs.
    if (!glyphs) glyphs = NewTrackedBuffer();
    font->RenderString(textX, textY, label, 1.0f, glyphs.get(), false, nullptr, nullptr, 0, nullptr);
}

bool Button::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    // The release alone makes the click; where the press began is not checked here. A disabled
    // button leaves the event to Component.
    if (IsEnabledInTree() && event->type == kEventLeftUp) {
        RunCallables(clickHandlers);
        return true;
    }
    return Component::HandleEvent(event);
}

// --- CheckBox ---

CheckBox::CheckBox(std::string text)
    : Component("checkbox"), CssSkinnedObject(this), label(std::move(text)) {}

CheckBox::CheckBox() : Component("checkbox"), CssSkinnedObject(this) {
    sizeHint.height = 30;
    minSize.height = 30;
}

void CheckBox::Layout() {
    const UiSize size = GlyphControlSize(*this, label);
    sizeHint = size;
    minSize = size;
    if (wrapWidth < 0 || font == nullptr) return;
    // The wrap width caps the minimum but never below the paddings: a natural 320 with wrap width
    // 200 gives 200, while wrap width 10 with paddings of 24 gives 24. The size hint keeps the
    // full width.
    minSize.width = std::min(minSize.width, std::max(wrapWidth, paddingLeft + paddingRight));
    // The first line is already counted, so three lines of 18 add 36. The count stems from the
    // last WrapLabel, which ran with the width known then.
    const float more = float(GetLineCount() - 1) * float(font->GetLineHeight());
    minSize.height += more;
    sizeHint.height += more;
}

void CheckBox::WrapLabel() {
    const size_t before = lines.size();
    // An empty list stands for a single line; Draw, InTextZone and GetLineCount rely on that.
    lines.clear();
    const float available = width - paddingLeft - paddingRight;
    if (wrapWidth >= 0 && font != nullptr && width > 0 && float(font->TextWidth(label)) > available)
        WrapTextLines(label, *font, true, int32_t(available), lines);
    // The row's height follows the line count on the next arrangement.
    if (lines.size() != before) SetNeedsLayout();
}

void CheckBox::SetWrapWidth(float pixels) {
    // An unchanged width asks for no new layout, so repeated calls cost nothing.
    if (pixels == wrapWidth) return;
    wrapWidth = pixels;
    SetNeedsLayout();
}

void CheckBox::UpdateSize() {
    Component::UpdateSize();
    // Wrapping reads the width, so it follows the base class's size update.
    WrapLabel();
}

bool CheckBox::InTextZone(int32_t px) {
    // A wrapped label makes the full width clickable. Otherwise the zone ends with the text:
    // padding 20 and text 80 accept 99 but not 100.
    if (!lines.empty()) return float(px) < width;
    return float(px) < paddingLeft + float(font->TextWidth(label));
}

void CheckBox::Toggle() {
    pressed = false;
    checked = !checked;
    // Handlers run after the flip and receive the new state.
    RunCallables(changeHandlers, checked);
    SetNeedsLayout();
}

void CheckBox::Draw() {
    Tick();
    // Hover shows only over the text zone, judged by the x of the last move event.
    const bool hovered = IsHovered() && InTextZone(lastPointerX);
    const UiRect rect = DrawRectOf(*this);
    DrawBackground(IsEnabledInTree(), hovered, pressed, HasFocus(), -1, rect);
    if (checked) DrawBackgroundAt(false, rect);
    ApplyInheritedTextColor(parent, *font, 0);
    UseSkinTextColor(*this, *font);
    if (!font->IsLoaded()) return;
    if (lines.empty()) {
        font->RenderString(rect.x + paddingLeft, rect.y + paddingTop, label, 1.0f, nullptr, false, nullptr,
                           nullptr, 0, nullptr);
    }
    const float step = float(font->GetLineHeight());
    // Does nothing for an unwrapped label, which was drawn whole above.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = label.substr(size_t(lines[i].offset), size_t(lines[i].length));
        font->RenderString(rect.x + paddingLeft, rect.y + paddingTop + float(i) * step, line, 1.0f, nullptr,
                           false, nullptr, nullptr, 0, nullptr);
    }
    // The colour was set on the font object itself, so it is put back for the next text drawn with
    // it.
    font->colour = font->previousColour;
}

bool CheckBox::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    switch (event->type) {
    case kEventKeyDown:
        if (event->key == kKeySpace && IsEnabledInTree()) pressed = true;
        return true;
    case kEventKeyUp:
        if (event->key == kKeySpace) Toggle();
        return true;
    case kEventLeftDown:
        // Pressed only affects the look; the release makes its own test before toggling.
        if (IsEnabledInTree() && InTextZone(event->x)) pressed = true;
        SetNeedsLayout();
        return true;
    case kEventLeftUp:
        if (IsEnabledInTree() && InTextZone(event->x)) Toggle();
        return true;
    case kEventMove:
        lastPointerX = event->x;
        return true;
    case kEventEnter:
    case kEventLeave:
        SetNeedsLayout();
        pressed = false;
        return true;
    case kEventWheelUp:
    case kEventWheelDown:
        // Left unhandled, so that a container around the box can use the wheel.
        return false;
    default:
        return true;
    }
}

// --- RadioButton ---

RadioButton::RadioButton(const std::string& text)
    : Component("option"), CssSkinnedObject(this), label(text) {
    minSize.height = 20;
}

RadioButton::~RadioButton() {
    ReleaseTrackedBuffer(glyphs);
}

void RadioButton::SetLabel(const std::string& text) {
    if (glyphs) glyphs->count = 0;
    label = text;
}

void RadioButton::Layout() {
    if (minSizeFixed) return;
    const UiSize size = GlyphControlSize(*this, label);
    sizeHint = size;
    minSize = size;
}

void RadioButton::Draw() {
    if (hasEnableCondition) SetEnabled(enableCondition());
    Tick();
    const UiRect rect = DrawRectOf(*this);
    DrawBackground(IsEnabledInTree(), IsHovered(), false, HasFocus(), -1, rect);
    if (selected) DrawBackgroundAt(false, rect);
    ApplyInheritedTextColor(parent, *font, 0);
    UseSkinTextColor(*this, *font);
    if (!font->IsLoaded()) return;
    const char* begin = label.data();
    if (!glyphs) glyphs = NewTrackedBuffer();
    font->RenderString_i(rect.x + paddingLeft, rect.y + paddingTop, begin, begin + label.size(), 1.0f,
                         nullptr, 0, glyphs.get(), false, nullptr, nullptr);
    font->colour = font->previousColour;
}

bool RadioButton::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    if (IsEnabledInTree() && event->type == kEventLeftUp) {
        selected = true;
        RunCallables(selectHandlers, true);
    }
    // Even a click that selected the button is reported as unhandled.
    return false;
}

// --- RadioButtonCollector ---

RadioButtonCollector::RadioButtonCollector(int32_t columnCount)
    : Container("radiobuttons"), CssSkinnedObject(this), columns(std::max(1, columnCount)),
      caption(new Label("")), grid(new GridSizer) {
    SetSizer(grid);
}

RadioButtonCollector::~RadioButtonCollector() {
    // Once the caption is a child it goes with the container; deleting it here as well would free
    // it twice.
    if (!HasChild(caption)) delete caption;
}

void RadioButtonCollector::Set(const std::string& captionText, const wxArrayString& items, int32_t) {
    // Deferred: Set may run inside a handler of one of the old buttons.
    for (RadioButton* button : buttons) {
        Detach(button);
        button->SetParent(nullptr);
        DeleteLater(button);
    }
    buttons.clear();
    // The caption outlives the rebuild: it is taken out before the grid is cleared, then added
    // again with its new text.
    Detach(caption);
    grid->Clear();
    caption->SetText(captionText);
    grid->Add(caption, 0, kGridFlags);
    for (size_t i = 0; i < items.size(); ++i) {
        auto* button = new RadioButton(items[i].ToUtf8());
        const int32_t index = int32_t(i);
        // The index is fixed when the button is built and matches its place in the buttons list.
        button->selectHandlers.push_back([this, index](bool) { Select(index); });
        // The selection carries over by number, not by text, so item 2 of the new list starts
        // selected if 2 was selected before.
        button->SetSelected(index == selection);
        // Row 0 is the caption's: with 3 columns, item 4 lands in row 4 / 3 + 1 = 2, column 1.
        grid->AddAt(button, index / columns + 1, index % columns, kGridFlags);
        buttons.push_back(button);
    }
}

void RadioButtonCollector::SetSelection(int32_t index) {
    // An index matching no button, such as -1, leaves them all unselected.
    selection = index;
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->SetSelected(int32_t(i) == index);
}

void RadioButtonCollector::Select(int32_t index) {
    // Done first, so handlers already see the new selection. Clicking the selected button again
    // runs them too.
    SetSelection(index);
    RunCallables(selectionHandlers, index);
}
