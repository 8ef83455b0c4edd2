#pragma once

// Byte-level helpers on UTF-8 text that the text box, its key handling and
// the language services share: character lengths around an offset and the
// word boundaries that Ctrl+arrows, Ctrl+Backspace and double clicks use.

#include <cstddef>
#include <string>

// 1 for ASCII and every byte that begins no valid sequence, else 2 to 4.
size_t Utf8SequenceLength(unsigned char byte);
// Bytes of the character that ends at offset (1 when none is recognised).
size_t Utf8PreviousLength(const std::string& text, size_t offset);

// The end of the word at offset; a space after it belongs to the word.
// skipSpaces first passes a run of spaces at offset.
size_t WordEnd(const std::string& text, size_t offset, bool skipSpaces);
// The start of the word that ends at offset; skipSpaces first passes the
// spaces before offset.
size_t WordStart(const std::string& text, size_t offset, bool skipSpaces);
