#pragma once

// The log's formatter: a printf-style wide format into a caller's fixed
// buffer. It never allocates, never writes past capacity, and terminates the
// text whenever capacity is not 0; output that does not fit is cut silently
// (the result is then capacity - 1). Every directive still takes its argument,
// so later ones stay in step. Unlike wxString::Format, "%f" without a
// precision prints six places.

#include "platform/FormatSpec.h"

#include <cstdarg>
#include <cstdint>

// Both return the characters written, the terminator not counted.
int64_t FormatToBuffer(wchar_t* buffer, uint64_t capacity, const wchar_t* format, ...);
int64_t FormatToBufferV(wchar_t* buffer, uint64_t capacity, const wchar_t* format, va_list args);

// The text FormatToBufferV would place in a buffer of unitCapacity units,
// encoded to UTF-8 into out without a wide copy: the bytes written, or -1
// when they do not fit in size bytes (or the text must be encoded whole: a
// piece ends in half a surrogate pair), and out is then to be ignored.
int64_t FormatToUtf8V(char* out, uint64_t size, uint64_t unitCapacity, const wchar_t* format, va_list args);

// The printers place at most capacity - 1 characters plus a terminator and
// return the characters placed (fill included). options may be null.
int64_t PrintString(wchar_t* buffer, uint64_t capacity, const TFormatSpec* options, const wchar_t* text);
int64_t PrintUnsigned(wchar_t* buffer, uint64_t capacity, const TFormatSpec* options, uint64_t value);
int64_t PrintUnsignedDecimal(wchar_t* buffer, uint64_t capacity, uint64_t value);
int64_t PrintSigned(wchar_t* buffer, uint64_t capacity, const TFormatSpec* options, int64_t value);
