#pragma once

// Reading a number the author typed into a field control. Only a complete
// finite decimal number counts ("1.5", " -2 ", "3e2"): a text with anything
// after the number ("1.5x"), no number at all ("") or not a finite value
// ("nan", "inf") is refused, so a slip of the keyboard never writes 0 or
// reaches the command layer. Locale-free: the point is always ".".
//
// A refused text is reported through the field-message hook, which the main
// frame points at its status line; the window library itself has no status
// line to show it in.

#include <cstdint>
#include <functional>
#include <string>

bool ParseFieldNumber(const std::string& text, double& value);

// The keys of the two messages a field control shows for a refused text.
extern const char* const kMsgNotANumber;
extern const char* const kMsgNumberOutOfRange;

// Shows (or, with an empty text, clears) a field control's message; the
// default hook only logs it.
using FieldMessageHook = std::function<void(const std::string& text)>;
void SetFieldMessageHook(FieldMessageHook hook);
void ShowFieldMessage(const std::string& text);
