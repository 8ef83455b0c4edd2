/*
 * Finds where the word being completed starts and how far a new line is indented, and applies the
 * resulting edit to the editor. The text helpers work on the strings passed to them and change
 * nothing. An edit runs in a fixed order: replace the text, set the caret, rebuild the lines, then
 * notify, so that the listeners find text, caret and lines in agreement.
 */
#include "orlin/services/CompletionEdits.h"

#include "ui/toolkit/ScriptEditor.h"

#include <algorithm>
#include <cctype>
#include <functional>

bool IsNameLetter(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNameLetterOrDigit(uint32_t c) {
    return IsNameLetter(c) || (c >= '0' && c <= '9');
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

size_t CompletedWordStart(const std::string& text, size_t caret) {
    caret = std::min(caret, text.size());
    // With "foo.ba" and the caret at 6 the walk stops behind the dot and returns 4. An underscore
    // is no separator, so the walk passes over it, but one directly before the caret returns the
    // caret itself.
    if (caret == 0 || !IsNameLetterOrDigit(static_cast<unsigned char>(text[caret - 1]))) return caret;
    static const std::string separators = "\t\n \"(),.[]{}";
    size_t position = caret;
    while (position > 0 && separators.find(text[position - 1]) == std::string::npos)
        --position;
    return position;
}

size_t IndentAfter(const std::string& text, const TextLine& line) {
    size_t count = 0;
    size_t i = size_t(line.start);
    const size_t end = std::min(text.size(), size_t(line.start + line.length));
    // A line "\t {" counts 2 for the tab and 1 for the blank, then 2 for the brace: 5.
    for (; i < end && (text[i] == ' ' || text[i] == '\t'); ++i)
        count += text[i] == ' ' ? 1 : 2;
    if (i < end && text[i] == '{') count += 2;
    return count;
}

void ReplaceBeforeCaret(ScriptEditor& editor, size_t start, const std::string& insert, size_t caretOffset) {
    const size_t caret = editor.GetCaret();
    start = std::min(start, caret);
    editor.ReplaceRange(start, caret, insert);
    const uint64_t after = start + caretOffset;
    TextCaret& first = editor.GetCarets().front();
    // Moving both selection ends along with the position leaves no selection behind.
    first.position = first.selectionStart = first.selectionEnd = after;
    editor.RebuildLines();
    NotifyTextChanged(editor);
}

void ReplaceBeforeCaret(ScriptEditor& editor, size_t start, const std::string& insert) {
    ReplaceBeforeCaret(editor, start, insert, insert.size());
}

void NotifyTextChanged(ScriptEditor& editor) {
    editor.SetNeedsLayout();
    for (const std::function<void()>& listener : editor.changeListeners)
        if (listener) listener();
}
