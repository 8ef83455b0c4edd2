#pragma once

// Script texts ("string" of bytes, "wstring" of 32-bit characters) as
// compiled code, the boxes, the arrays and the natives share them. A value
// is one word: the address of the text, which lies in a block behind a
// 16-byte header holding the block's sharing count; null reads as the
// empty text. Readers use the text as it is. A copy of a value shares its
// block (the count goes up), a release counts down and frees the block at
// zero, and whoever changes a text first makes the value its own with
// ScriptTextUnique, so no change is ever seen through another copy. The
// count is atomic: copies may be made and released on any thread, while a
// single value belongs to one thread at a time.

#include <cstdint>
#include <string>

// A new block (count 1) holding the text; null when memory runs out.
std::string* ScriptTextNew(std::string text);
std::u32string* ScriptTextNew(std::u32string text);

// The same value with one more holder; null stays null.
std::string* ScriptTextShare(const std::string* text);
std::u32string* ScriptTextShare(const std::u32string* text);

// One holder less; null does nothing.
void ScriptTextRelease(const std::string* text);
void ScriptTextRelease(const std::u32string* text);

// The value itself when its holder is the only one; otherwise a new block
// with a copy of the text, the shared one released (null gives a new
// empty text). The result is the value the holder keeps and may change.
std::string* ScriptTextUnique(std::string* text);
std::u32string* ScriptTextUnique(std::u32string* text);

// The number of holders of the block (0 for null).
int32_t ScriptTextShares(const std::string* text);
int32_t ScriptTextShares(const std::u32string* text);
