#pragma once

// Escapes of the script language's string and character literals. Escapes
// make bytes: '\x' and decimal escapes one raw byte each (valid UTF-8 only
// when the source spells a valid sequence), '\u{...}' a whole UTF-8
// character.

#include <cstdint>
#include <string>
#include <string_view>

// Appends the bytes of one escape (starting with its backslash). Never fails.
void DecodeEscape(std::string_view escape, std::string& out);

// The code point of a one-character literal ('a', '\n', 'é'), quotes
// included; 0 when nothing decodes.
int32_t OneCharValue(std::string_view literal);
