#pragma once

// The one place where wide text meets UTF-8. Invalid input never fails: bad
// bytes and unpaired surrogates are dropped without a trace. Counts are 32-bit.

#include <cstddef>
#include <cstdint>

class wxArrayString;

// With no buffer (size 0): the bytes the encoding needs. With a buffer: the
// bytes written, or -1 when the buffer is too small (what fitted is written).
int EncodeUtf8(const wchar_t* units, int count, char* buffer, int bufferSize);
// Encodes from units[done] on while whole characters fit; done moves past the
// units encoded (a character cut by the buffer's end stays for the next call).
// Returns the bytes written. For a caller that fills a fixed buffer first and
// allocates only for a rest that did not fit.
size_t EncodeUtf8Partly(const wchar_t* units, size_t count, size_t& done, char* buffer, size_t size);
// With no buffer (size 0): the units the decoding yields. With a buffer: the
// units written, or -1 when the buffer is too small.
int DecodeUtf8(const char* bytes, int count, wchar_t* buffer, int bufferSize);
// One character whose lead byte was already read; pos moves past the
// continuation bytes read. -1 for an invalid or cut-off sequence.
int32_t DecodeUtf8Char(unsigned char lead, const char*& pos, const char* end);
// The 1-based line (lines end at '\n') of the first byte that is no part of
// a valid UTF-8 character (overlong forms and surrogates included); 0 when
// every byte is.
int32_t FirstInvalidUtf8Line(const char* bytes, size_t count);
// Length of the sequence the byte begins; 1 for ASCII and for non-lead bytes.
int Utf8LeadByteLength(unsigned char byte);

// Empties the array, splits the bytes at the separator (SplitString's rules)
// and appends each piece decoded.
void SplitUtf8String(wxArrayString& pieces, const char* text, char separator);

// The digit alphabet of number output, shared by both formatters.
extern const wchar_t kDigitAlphabet[];
