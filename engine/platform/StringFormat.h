#pragma once

// The system's printf dialect into a growing wxString. It is not the C
// library's: padding always goes in front (a zero pad before a minus sign),
// unsigned conversions always pad with zeros, "%s" takes a wide string, and
// fractions are cut, not rounded; "%f" without a precision prints between one
// and six places. The bounded formatter of the log (FormatToBuffer.h) has its
// own rules and must not be merged with this one.

#include "platform/FormatSpec.h"
#include "platform/wxString.h"

#include <cstdarg>
#include <cstdint>

// Appends the formatted text to target and returns target's new length.
size_t FormatAppendV(wxString& target, const wchar_t* format, va_list args);
// Appends text (null prints "NULL") behind its padding; spec may be null.
void FormatAppendText(wxString& target, const TFormatSpec* spec, const wchar_t* text);
void FormatAppendSigned(wxString& target, const TFormatSpec* spec, int64_t value);
// A null spec means base 10 without padding.
void FormatAppendUnsigned(wxString& target, const TFormatSpec* spec, uint64_t value);

wxString IntToString(const int& value);
wxString UIntToString(const unsigned int& value);
wxString LongToString(const int64_t& value);
wxString ULongToString(const uint64_t& value);
wxString LongLongToString(const int64_t& value);

wxString PrependWChar(wchar_t ch, const wxString& text);
