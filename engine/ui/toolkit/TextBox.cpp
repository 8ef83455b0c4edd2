#include "ui/toolkit/TextBox.h"

#include "platform/Utf8.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr int32_t kCaretWidth = 1;

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

TextBox::TextBox() : Component("textbox"), CssSkinnedObject(this) {
    cursor = kCursorText;
}

void TextBox::SetText(const std::string& newText) {
    text = newText;
    caret = text.size();
}

void TextBox::SetPreferredWidth(int32_t pixels) {
    preferredWidth = int32_t(float(pixels) * UiScale());
}

void TextBox::Layout() {
    if (preferredWidth != int32_t(kUnsetSize)) {
        sizeHint.width = float(preferredWidth);
        minSize.width = float(preferredWidth);
    }
    minSize.height = float(font->GetLineHeight()) + paddingTop + paddingBottom;
}

size_t TextBox::PreviousCharacter(size_t position) const {
    if (position == 0) return 0;
    --position;
    while (position > 0 && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80)
        --position;
    return position;
}

size_t TextBox::NextCharacter(size_t position) const {
    if (position >= text.size()) return text.size();
    return std::min(text.size(),
                    position + size_t(Utf8LeadByteLength(static_cast<unsigned char>(text[position]))));
}

void TextBox::Changed() {
    SetNeedsLayout();
    RunCallables(changeHandlers);
}

void TextBox::Insert(uint32_t character) {
    if (character == 0 || (singleLine && (character == '\r' || character == '\n'))) return;
    std::string bytes;
    AppendUtf8(bytes, character);
    text.insert(caret, bytes);
    caret += bytes.size();
    Changed();
}

bool TextBox::EditKey(int32_t key) {
    switch (key) {
    case kKeyBackspace: {
        if (caret == 0) return true;
        const size_t start = PreviousCharacter(caret);
        text.erase(start, caret - start);
        caret = start;
        Changed();
        return true;
    }
    case kKeyDelete: {
        if (caret >= text.size()) return true;
        text.erase(caret, NextCharacter(caret) - caret);
        Changed();
        return true;
    }
    case kKeyLeft:
        caret = PreviousCharacter(caret);
        return true;
    case kKeyRight:
        caret = NextCharacter(caret);
        return true;
    case kKeyHome:
        caret = 0;
        return true;
    case kKeyEnd:
        caret = text.size();
        return true;
    default:
        return false;
    }
}

bool TextBox::HandleEvent(Event* event) {
    switch (event->type) {
    case kEventKeyDown:
        return EditKey(event->key);
    case kEventText:
        Insert(uint32_t(event->key));
        return true;
    case kEventLeftDown: {
        // The caret goes before the first character whose middle lies right
        // of the pointer.
        const float px = float(event->x) - paddingLeft;
        caret = 0;
        while (caret < text.size()) {
            const size_t next = NextCharacter(caret);
            const float left = float(font->MeasureWidth(text.data(), text.data() + caret));
            const float right = float(font->MeasureWidth(text.data(), text.data() + next));
            if (px < (left + right) / 2) break;
            caret = next;
        }
        return true;
    }
    case kEventWheelUp:
    case kEventWheelDown:
        return false;
    default:
        return event->IsPointerEvent();
    }
}

void TextBox::Draw() {
    const UiPoint& offset = DrawOffset();
    const bool focused = HasFocus();
    DrawBackground(IsEnabledInTree(), IsHovered(), false, focused, -1, {offset.x, offset.y, width, height});
    UseSkinTextColor(*this, *font);
    if (!font->IsLoaded()) return;
    const float left = offset.x + paddingLeft;
    const float top = offset.y + paddingTop;
    font->RenderString(left, top, text, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
    if (!focused) return;
    const int32_t caretX = int32_t(left) + font->MeasureWidth(text.data(), text.data() + caret);
    UiFillRect(caretX, int32_t(top), kCaretWidth, font->GetLineHeight(), font->colour, 1.0f);
}
