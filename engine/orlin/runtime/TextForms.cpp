/*
 * Turns script values into their text forms, as new script texts or, for Utf8 and TextValue, as
 * plain strings. Unformatted numbers take direct paths, Decimal for integers and General for
 * floating values. A format given by a script passes CheckFormat first, and only one with a single
 * fitting conversion reaches snprintf. Output through Formatted is cut to a fixed buffer, and
 * AppendUtf8 is the one encoder behind Char, Utf8 and TextValue.
 */
#include "orlin/runtime/TextForms.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/RuntimeTypeRecords.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/SymbolTable.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// None stands both for a format without a conversion and for a refused one. The callers ask for
// Integer or Floating, so either case ends in the empty text.
enum class TConversion { None, Integer, Floating };

// The length modifier of the format's one conversion decides how wide the
// argument is passed, so the format reads exactly what it is given.
struct TFormatCheck {
    TConversion conversion = TConversion::None;
    bool wide = false; // l, ll, j, z, t
};

// Walks the format as printf does: flags, width, precision, length modifiers, conversion letter.
// "%5.2f" is Floating, "%d of %d" is refused for its second conversion, and "100%%" for having
// none. A '*' as width or precision is refused too, since it would take an argument of its own.
TFormatCheck CheckFormat(const char* format) {
    TFormatCheck found;
    int conversions = 0;
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c != '%') continue;
        ++c;
        if (*c == '%') continue;
        while (*c != '\0' && std::strchr("-+ #0'", *c) != nullptr) ++c;
        while (*c >= '0' && *c <= '9') ++c;
        if (*c == '.') {
            ++c;
            while (*c >= '0' && *c <= '9') ++c;
        }
        bool wide = false;
        bool longDouble = false;
        // strchr also finds the closing zero of its set, so the end of the format must be tested
        // first or the scan would run past it.
        while (*c != '\0' && std::strchr("hlLjzt", *c) != nullptr) {
            wide = wide || *c != 'h';
            longDouble = longDouble || *c == 'L';
            ++c;
        }
        // "%Lf" would read a long double where a double is passed. A format that stops in the
        // middle of a conversion is refused here as well.
        if (longDouble || *c == '\0') return {};
        // "%lc" reads a wint_t and not the 64-bit integer that a wide modifier is given.
        if (*c == 'c' && wide) return {};
        if (std::strchr("diouxXc", *c) != nullptr) found.conversion = TConversion::Integer;
        else if (std::strchr("eEfFgGaA", *c) != nullptr) found.conversion = TConversion::Floating;
        else return {};
        found.wide = wide;
        ++conversions;
    }
    return conversions == 1 ? found : TFormatCheck{};
}

const char* FormatText(const std::string* text) { return text != nullptr ? text->c_str() : ""; }

// N counts the closing zero, so Formatted<21> yields at most 20 characters; snprintf drops the
// rest.
template <size_t N, class... Args> std::string* Formatted(const char* format, Args... args) {
    char buffer[N];
    std::snprintf(buffer, N, format, args...);
    return ScriptTextNew(buffer);
}

// The text "%g" gives, made without the format's parse: general form,
// six significant digits.
std::string* General(double value) {
    // Six significant digits with sign, point and exponent, as in -1.23457e-308, stay far below 32
    // characters. to_chars writes no closing zero, so the text's end comes from made.ptr.
    char buffer[32];
    const std::to_chars_result made =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return ScriptTextNew(std::string(buffer, made.ptr));
}

// An integer argument under a checked format: wide modifiers get 64 bits,
// the others the low 32.
template <size_t N> std::string* FormattedInteger(uint64_t bits, const std::string* format) {
    const char* text = FormatText(format);
    const TFormatCheck check = CheckFormat(text);
    if (check.conversion != TConversion::Integer) return ScriptTextNew(std::string());
    if (check.wide) return Formatted<N>(text, static_cast<unsigned long long>(bits));
    return Formatted<N>(text, static_cast<unsigned>(bits));
}

std::string* Decimal(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters and the closing zero. The
    // digits come out last first, so the buffer is filled from its end.
    char buffer[24];
    char* at = buffer + sizeof buffer;
    *--at = '\0';
    // Negated in unsigned arithmetic, because the lowest int64 has no positive counterpart and
    // negating it as signed would overflow.
    uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The body runs once even for zero, which gives "0" and not an empty text.
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--at = '-';
    return ScriptTextNew(at);
}

void AppendUtf8(std::string& out, char32_t code) {
    // These codes have no UTF-8 form. A negative code from Char arrives as a huge unsigned one and
    // is replaced here too.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 becomes C3 A9: the upper bits 3 go into the lead byte, the lower six bits 0x29
        // into the second.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Works on the source characters one at a time, so a backslash added here is never escaped again.
std::u32string Escaped(const std::u32string& text) {
    std::u32string out;
    for (char32_t c : text) {
        if (c == U'\\') out += U"\\\\";
        else if (c == U'\'') out += U"\\'";
        else out += c;
    }
    return out;
}

} // namespace

namespace TextForms {

std::string* Bool(uint8_t value) { return ScriptTextNew(value != 0 ? "true" : "false"); }
std::string* Int(int32_t value) { return Decimal(value); }
std::string* IntFormatted(int32_t value, const std::string* format) {
    // Passing through uint32_t keeps the upper 32 bits zero; a direct cast to 64 bits would carry
    // the sign into them.
    return FormattedInteger<21>(static_cast<uint32_t>(value), format);
}
std::string* Long(int64_t value) { return Decimal(value); }
std::string* LongFormatted(int64_t value, const std::string* format) {
    return FormattedInteger<50>(static_cast<uint64_t>(value), format);
}
// Six digits hide the widening: 0.1f is about 0.10000000149 as a double and still prints as 0.1.
std::string* Float(float value) { return General(static_cast<double>(value)); }
std::string* FloatFormatted(float value, const std::string* format) {
    const char* text = FormatText(format);
    if (CheckFormat(text).conversion != TConversion::Floating) return ScriptTextNew(std::string());
    return Formatted<30>(text, static_cast<double>(value));
}
std::string* Double(double value) { return General(value); }
std::string* Char(int32_t code) {
    std::string text;
    AppendUtf8(text, static_cast<char32_t>(code));
    return ScriptTextNew(std::move(text));
}
std::string* Byte(uint8_t value) { return Decimal(static_cast<int8_t>(value)); }
std::string* ByteFormatted(uint8_t value, const std::string* format) {
    // The sign is extended to 32 bits before the pattern is taken: 200 becomes FFFFFFC8, which
    // "%d" prints as -56 and "%x" as ffffffc8.
    const auto widened = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(value)));
    return FormattedInteger<18>(widened, format);
}
std::string* Pointer(const void* address) {
    return Formatted<24>("%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
}

std::string* Vec2(const float* v) { return Formatted<64>("(%g,%g)", double{v[0]}, double{v[1]}); }
std::string* Vec3(const float* v) { return Formatted<96>("(%g,%g,%g)", double{v[0]}, double{v[1]}, double{v[2]}); }
std::string* Vec4(const float* v) {
    return Formatted<128>("(%g,%g,%g,%g)", double{v[0]}, double{v[1]}, double{v[2]}, double{v[3]});
}
// An int takes at most 11 characters, so Point needs up to 25, Range 37 and Rect 49, all within
// their buffers.
std::string* Point(const int32_t* p) { return Formatted<32>("(%d,%d)", p[0], p[1]); }
std::string* Range(const int32_t* r) { return Formatted<48>("(%d,%d,%d)", r[0], r[1], r[2]); }
std::string* Rect(const int32_t* r) { return Formatted<64>("(%d,%d,%d,%d)", r[0], r[1], r[2], r[3]); }

std::string Utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::string TextValue(const std::u32string& text, const std::u32string& sound, int32_t language) {
    return "{text='" + Utf8(Escaped(text)) + "',sound='" + Utf8(Escaped(sound)) + "',language=" +
           std::to_string(language) + "}";
}

std::string* Object(const void* object) {
    if (object == nullptr) return ScriptTextNew("{object:null}");
    // An object's first word points at slot 0 of its table, and the word before slot 0 holds the
    // locator. Without a table, a locator or an owner the name stays "object".
    void* const* table = *static_cast<void* const* const*>(object);
    const auto* locator = table != nullptr ? static_cast<const RTObjectLocator*>(table[-1]) : nullptr;
    std::string name = "object";
    if (locator != nullptr && locator->owner != nullptr && locator->offset < 100)
        name = SymbolName(locator->owner->name);
    // Only the low 32 bits of the address are shown: 0x7f0012345678 prints as 12345678.
    const auto low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
    return Formatted<160>("{%s:%x}", name.c_str(), low);
}

} // namespace TextForms
