#pragma once

// The text entry widget, as far as the toolkit's own widgets need it (the
// colour picker's hexadecimal field): one UTF-8 text with a caret, typed
// characters, Backspace, Delete, the arrow keys, Home and End, and a list of
// change handlers run after each edit by the user. SetText replaces the
// text without running them.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TextBox : public Component, public CssSkinnedObject {
public:
    TextBox();

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override;

    void SetText(const std::string& newText);
    const std::string& GetText() const { return text; }
    // Return and line feed are refused.
    void SetSingleLine(bool on) { singleLine = on; }
    // int(pixels × the UI scale) becomes the size hint and minimum width.
    void SetPreferredWidth(int32_t pixels);
    // Byte offset of the caret.
    size_t GetCaret() const { return caret; }

    std::vector<std::function<void()>> changeHandlers;

private:
    std::string text;
    size_t caret = 0;
    int32_t preferredWidth = int32_t(kUnsetSize);
    bool singleLine = false;

    bool EditKey(int32_t key);
    void Insert(uint32_t character);
    void Changed();
    size_t PreviousCharacter(size_t position) const;
    size_t NextCharacter(size_t position) const;
};
