#pragma once

// What both language services do to the text of their editor when the user
// completes a word or starts a line: the bounds of the word being typed, the
// indent the new line takes and the edit itself, made as a user's edit.

#include <cstddef>
#include <cstdint>
#include <string>

class ScriptEditor;
struct TextLine;

bool IsNameLetter(uint32_t c);
bool IsNameLetterOrDigit(uint32_t c);
// Bytes compared after conversion to upper case; a prefix sorts first.
bool LessIgnoringCase(const std::string& a, const std::string& b);
// The start of the word the caret ends: just after the nearest separator
// before it, as the editor finds words; the caret itself when no letter or
// digit stands before it.
size_t CompletedWordStart(const std::string& text, size_t caret);
// The leading blanks of the line (a tab counts two), two more when the line
// opens a block with '{' after them.
size_t IndentAfter(const std::string& text, const TextLine& line);
// Replaces the text from start to the caret with insert: the regions and
// markers shift, the caret lands caretOffset bytes into the insert, the
// lines are rebuilt and the change listeners run.
void ReplaceBeforeCaret(ScriptEditor& editor, size_t start, const std::string& insert, size_t caretOffset);
void ReplaceBeforeCaret(ScriptEditor& editor, size_t start, const std::string& insert);
// Lays the editor out anew and runs its change listeners, so that the text
// is parsed again.
void NotifyTextChanged(ScriptEditor& editor);
