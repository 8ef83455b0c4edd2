#pragma once

// The text forms of script values (their ToString), which saved texts, logs
// and script comparisons rely on byte for byte. Each entry returns a new
// script string that the caller owns; a struct value comes by address. A
// format a script passes is used only when it holds exactly one conversion
// of the value's sort (an integer conversion for int, long and byte, a
// floating one for float), so no format can read past its one argument;
// any other format gives the empty text.

#include <cstdint>
#include <string>

namespace TextForms {

std::string* Bool(uint8_t value);
std::string* Int(int32_t value);
// The 32-bit pattern zero-extended to 64 bits: -1 with "%ld" is 4294967295,
// with "%d" -1. At most 20 bytes.
std::string* IntFormatted(int32_t value, const std::string* format);
std::string* Long(int64_t value);
// At most 49 bytes.
std::string* LongFormatted(int64_t value, const std::string* format);
// "%g" of the value widened to double, at most 29 bytes.
std::string* Float(float value);
std::string* FloatFormatted(float value, const std::string* format);
// "%g", at most 39 bytes.
std::string* Double(double value);
// The character's UTF-8 bytes; a code outside Unicode gives U+FFFD.
std::string* Char(int32_t code);
// As a signed 8-bit number: 200 prints -56.
std::string* Byte(uint8_t value);
std::string* ByteFormatted(uint8_t value, const std::string* format);
// "%llx" of the address.
std::string* Pointer(const void* address);

std::string* Vec2(const float* v);
std::string* Vec3(const float* v);
std::string* Vec4(const float* v);
std::string* Point(const int32_t* p);
// start, end and stride; the exclusive flag is not shown.
std::string* Range(const int32_t* r);
std::string* Rect(const int32_t* r);

// {text='...',sound='...',language=N}, backslashes doubled and apostrophes
// escaped in both texts.
std::string TextValue(const std::u32string& text, const std::u32string& sound, int32_t language);
// {Name:hex} of a script object, the class name from its type record
// ("object" when the record names none); "{object:null}" for null.
std::string* Object(const void* object);

std::string Utf8(const std::u32string& text);

} // namespace TextForms
