// UTF-8 encoder and decoder, the wxString conversions built on them, and the
// reading and writing of numbers as text. Every whole-text conversion counts
// first and writes second, so it allocates once at the exact size.

#include "platform/Utf8.h"

#include "platform/wxString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <emmintrin.h>

const wchar_t kDigitAlphabet[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

struct LeadInfo {
    int continuation; // 0: not a lead byte
    uint32_t mask;
    uint32_t minimum;
};

LeadInfo LeadOf(unsigned char byte) noexcept {
    if (byte < 0x80) return {0, 0x7F, 0};
    if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x1F, 0x80};
    if (byte >= 0xE0 && byte <= 0xEF) return {2, 0x0F, 0x800};
    if (byte >= 0xF0 && byte <= 0xF4) return {3, 0x07, 0x10000};
    return {0, 0, 0};
}

bool IsContinuation(unsigned char byte) noexcept {
    return (byte & 0xC0) == 0x80;
}

constexpr int32_t kDropped = -1;

// One character at bytes[pos]; pos moves on. kDropped when the bytes read are
// dropped: a bad lead skips only itself, a bad continuation byte is read again
// as the start of the next character.
int32_t NextCodePoint(const unsigned char* bytes, size_t count, size_t& pos) noexcept {
    unsigned char lead = bytes[pos++];
    if (lead < 0x80) return lead;
    LeadInfo info = LeadOf(lead);
    if (info.continuation == 0) return kDropped;
    if (count - pos < static_cast<size_t>(info.continuation)) return kDropped;
    uint32_t value = lead & info.mask;
    for (int i = 0; i < info.continuation; ++i) {
        if (!IsContinuation(bytes[pos])) return kDropped;
        value = (value << 6) | (bytes[pos++] & 0x3Fu);
    }
    if (value < info.minimum || value > 0x10FFFF) return kDropped;
    return static_cast<int32_t>(value);
}

// How many ASCII bytes open bytes, up to the first other byte or limit, each
// window of 16 tested (and widened into out, unless null) in a few vector
// steps: most text is ASCII, and the caller decodes the rest one by one.
size_t WidenAsciiRuns(const unsigned char* bytes, size_t limit, wchar_t* out) noexcept {
    static_assert(sizeof(wchar_t) == 4);
    const __m128i zero = _mm_setzero_si128();
    size_t copied = 0;
    for (; limit - copied >= 16; copied += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + copied));
        if (const int others = _mm_movemask_epi8(in); others != 0) {
            // The ASCII before the window's first other byte.
            const auto ascii = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(others)));
            for (size_t i = 0; out != nullptr && i < ascii; ++i)
                out[copied + i] = bytes[copied + i];
            return copied + ascii;
        }
        if (out == nullptr) continue;
        const __m128i low = _mm_unpacklo_epi8(in, zero), high = _mm_unpackhi_epi8(in, zero);
        __m128i* to = reinterpret_cast<__m128i*>(out + copied);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(high, zero));
    }
    return copied;
}

// Returns the units written (or needed, without a buffer), -1 when they do not fit.
int64_t DecodeUnits(const char* text, size_t count, wchar_t* buffer, size_t size) noexcept {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t pos = 0;
    size_t written = 0;
    while (pos < count) {
        const size_t room = buffer != nullptr ? size - written : count - pos;
        const size_t ascii = WidenAsciiRuns(bytes + pos, std::min(count - pos, room),
                                            buffer != nullptr ? buffer + written : nullptr);
        pos += ascii;
        written += ascii;
        if (pos == count) break;
        if (buffer != nullptr && written == size) return -1;
        int32_t value = NextCodePoint(bytes, count, pos);
        if (value == kDropped) continue;
        size_t units = value > 0xFFFF ? 2 : 1;
        if (buffer != nullptr) {
            if (size - written < units) return -1;
            if (units == 1) {
                buffer[written] = static_cast<wchar_t>(value);
            } else {
                uint32_t v = static_cast<uint32_t>(value) - 0x10000;
                buffer[written] = static_cast<wchar_t>(0xD800 + (v >> 10));
                buffer[written + 1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
            }
        }
        written += units;
    }
    return static_cast<int64_t>(written);
}

bool IsHighSurrogate(uint32_t u) noexcept {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(uint32_t u) noexcept {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The next code point to encode from units[i]; i moves past the units used.
// kDropped for units that give no bytes (stray surrogates, values beyond U+10FFFF).
int32_t NextEncodable(const wchar_t* units, size_t count, size_t& i) noexcept {
    uint32_t u = static_cast<uint32_t>(units[i++]);
    if (IsHighSurrogate(u) && i < count && IsLowSurrogate(static_cast<uint32_t>(units[i]))) {
        uint32_t low = static_cast<uint32_t>(units[i++]);
        return static_cast<int32_t>(0x10000 + ((u & 0x3FF) << 10) + (low & 0x3FF));
    }
    if (u >= 0xD800 && u <= 0xDFFF) return kDropped;
    if (u > 0x10FFFF) return kDropped;
    return static_cast<int32_t>(u);
}

int EncodedLength(uint32_t cp) noexcept {
    return cp <= 0x7F ? 1 : cp <= 0x7FF ? 2 : cp <= 0xFFFF ? 3 : 4;
}

void WriteCodePoint(uint32_t cp, int length, char* out) noexcept {
    static const unsigned char kLeadBits[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (int k = length - 1; k > 0; --k) {
        out[k] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    out[0] = static_cast<char>(length == 1 ? cp : (kLeadBits[length] | cp));
}

// Copies ASCII units from the front of units as bytes, 16 at a time, up to the
// first other unit or limit; returns how many. Most text is ASCII, and each
// run of 16 is tested and narrowed in a few vector steps (SSE2 is part of
// x86-64); the caller encodes the rest.
size_t CopyAsciiRuns(const wchar_t* units, size_t limit, char* out) noexcept {
    static_assert(sizeof(wchar_t) == 4);
    const __m128i notAscii = _mm_set1_epi32(~0x7F);
    size_t copied = 0;
    for (; limit - copied >= 16; copied += 16) {
        const __m128i* in = reinterpret_cast<const __m128i*>(units + copied);
        const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2), d = _mm_loadu_si128(in + 3);
        const __m128i any = _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), notAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) break;
        // Values below 0x80 pass both narrowing steps unchanged.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copied), bytes);
    }
    // The ASCII before the run's first other unit, and a short tail, one by one.
    for (; copied < limit && static_cast<uint32_t>(units[copied]) < 0x80; ++copied)
        out[copied] = static_cast<char>(units[copied]);
    return copied;
}

// Encodes from units[i] on while whole characters fit; i moves past the
// units encoded. Returns the bytes written.
size_t EncodeWhileRoom(const wchar_t* units, size_t count, size_t& i, char* buffer, size_t size) noexcept {
    // A local position: i could alias the bytes written, and would then be
    // read again from memory after every store.
    size_t pos = i;
    size_t written = 0;
    while (pos < count) {
        const size_t ascii =
            CopyAsciiRuns(units + pos, std::min(count - pos, size - written), buffer + written);
        pos += ascii;
        written += ascii;
        if (pos == count) break;
        const size_t start = pos;
        const int32_t cp = NextEncodable(units, count, pos);
        if (cp == kDropped) continue;
        const int length = EncodedLength(static_cast<uint32_t>(cp));
        if (size - written < static_cast<size_t>(length)) {
            pos = start;
            break;
        }
        WriteCodePoint(static_cast<uint32_t>(cp), length, buffer + written);
        written += static_cast<size_t>(length);
    }
    i = pos;
    return written;
}

int64_t EncodeUnits(const wchar_t* units, size_t count, char* buffer, size_t size) noexcept {
    size_t i = 0;
    if (buffer != nullptr) {
        const size_t written = EncodeWhileRoom(units, count, i, buffer, size);
        return i < count ? -1 : static_cast<int64_t>(written);
    }
    size_t needed = 0;
    while (i < count) {
        const int32_t cp = NextEncodable(units, count, i);
        if (cp != kDropped) needed += static_cast<size_t>(EncodedLength(static_cast<uint32_t>(cp)));
    }
    return static_cast<int64_t>(needed);
}

// Most texts (paths, names, keys) are ASCII: they are copied in one pass,
// and only what follows the first other unit is measured before it is
// encoded. No character spans an ASCII unit, so the rest encodes alone.
std::string EncodeToString(const wchar_t* units, size_t count) {
    std::string out(count, '\0');
    const size_t ascii = CopyAsciiRuns(units, count, out.data());
    if (ascii == count) return out;
    const int64_t rest = EncodeUnits(units + ascii, count - ascii, nullptr, 0);
    out.resize(ascii + static_cast<size_t>(std::max<int64_t>(rest, 0)));
    if (rest > 0) EncodeUnits(units + ascii, count - ascii, out.data() + ascii, static_cast<size_t>(rest));
    return out;
}

} // namespace

int EncodeUtf8(const wchar_t* units, int count, char* buffer, int bufferSize) {
    if (units == nullptr || count <= 0) return 0;
    if (bufferSize <= 0) buffer = nullptr;
    return static_cast<int>(
        EncodeUnits(units, static_cast<size_t>(count), buffer, buffer ? static_cast<size_t>(bufferSize) : 0));
}

size_t EncodeUtf8Partly(const wchar_t* units, size_t count, size_t& done, char* buffer, size_t size) {
    if (units == nullptr || done >= count) return 0;
    return EncodeWhileRoom(units, count, done, buffer, size);
}

int DecodeUtf8(const char* bytes, int count, wchar_t* buffer, int bufferSize) {
    if (bytes == nullptr || count <= 0) return 0;
    if (bufferSize <= 0) buffer = nullptr;
    return static_cast<int>(
        DecodeUnits(bytes, static_cast<size_t>(count), buffer, buffer ? static_cast<size_t>(bufferSize) : 0));
}

int32_t DecodeUtf8Char(unsigned char lead, const char*& pos, const char* end) {
    if (lead < 0x80) return lead;
    LeadInfo info = LeadOf(lead);
    if (info.continuation == 0 || end - pos < info.continuation) return -1;
    uint32_t value = lead & info.mask;
    for (int i = 0; i < info.continuation; ++i) {
        unsigned char byte = static_cast<unsigned char>(*pos);
        if (!IsContinuation(byte)) return -1;
        value = (value << 6) | (byte & 0x3Fu);
        ++pos;
    }
    return value < info.minimum ? -1 : static_cast<int32_t>(value);
}

int32_t FirstInvalidUtf8Line(const char* bytes, size_t count) {
    const char* pos = bytes;
    const char* end = bytes + count;
    int32_t line = 1;
    while (pos < end) {
        const auto lead = static_cast<unsigned char>(*pos++);
        if (lead == '\n') ++line;
        if (lead < 0x80) continue;
        const int32_t value = DecodeUtf8Char(lead, pos, end);
        if (value < 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return line;
    }
    return 0;
}

int Utf8LeadByteLength(unsigned char byte) {
    return 1 + LeadOf(byte).continuation;
}

void SplitUtf8String(wxArrayString& pieces, const char* text, char separator) {
    std::vector<std::string> bytes;
    SplitNarrowString(bytes, text, separator);
    pieces.Clear();
    for (const std::string& piece : bytes)
        pieces.PushBack(wxString::FromStdString(piece));
}

wxString wxString::FromCStr(const char* utf8) {
    if (utf8 == nullptr) return wxString();
    return FromUtf8(utf8, std::strlen(utf8));
}

wxString wxString::FromStdString(const std::string& utf8) {
    return FromUtf8(utf8.data(), utf8.size());
}

wxString wxString::FromUtf8(const char* bytes, size_t count) {
    wxString text;
    if (bytes != nullptr) text.AssignUtf8(bytes, count);
    return text;
}

void wxString::AssignUtf8(const char* bytes, size_t count) {
    if (bytes == nullptr) return;
    int64_t units = DecodeUnits(bytes, count, nullptr, 0);
    if (units <= 0) return;
    Clear();
    Resize(static_cast<size_t>(units));
    DecodeUnits(bytes, count, m_chars, static_cast<size_t>(units));
}

void wxString::AppendUtf8(const char* utf8) {
    if (utf8 == nullptr) return;
    size_t count = std::strlen(utf8);
    int64_t units = DecodeUnits(utf8, count, nullptr, 0);
    if (units <= 0) return;
    size_t old = Len();
    Resize(old + static_cast<size_t>(units));
    DecodeUnits(utf8, count, m_chars + old, static_cast<size_t>(units));
}

std::string wxString::ToUtf8() const {
    return EncodeToString(m_chars, std::wcslen(m_chars));
}

std::string wxString::ToUtf8(const wxString& text) {
    return text.ToUtf8();
}

std::string wxString::ToUtf8Ptr(const wxString* text) {
    return text->ToUtf8();
}

std::string wxString::ToUtf8FromPtr(const wchar_t* text) {
    return EncodeToString(text, std::wcslen(text));
}

void wxString::AssignToUtf8(std::string& out, const wchar_t* text) {
    size_t count = std::wcslen(text);
    int64_t bytes = EncodeUnits(text, count, nullptr, 0);
    if (bytes <= 0) return;
    out.resize(static_cast<size_t>(bytes));
    EncodeUnits(text, count, out.data(), out.size());
}

void wxString::ToUtf8Into(std::string& out, const wchar_t* text) {
    if (text != nullptr) AssignToUtf8(out, text);
}

bool wxString::ToLong(long* value, int base) const {
    std::string bytes = ToUtf8();
    char* end = nullptr;
    *value = std::strtol(bytes.c_str(), &end, base);
    return end != bytes.c_str() && *end == '\0';
}

bool wxString::ToDouble(double* value) const {
    std::string bytes = ToUtf8();
    char* end = nullptr;
    *value = std::strtod(bytes.c_str(), &end);
    return end != bytes.c_str();
}

void wxString::AppendDecimal(uint64_t value) {
    wchar_t digits[20];
    size_t count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    wchar_t reversed[20];
    for (size_t i = 0; i < count; ++i)
        reversed[i] = digits[count - 1 - i];
    Append(reversed, count);
}
