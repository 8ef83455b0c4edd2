// The bounded formatter of the log. Nothing here allocates: digits are built
// in small stack arrays and copied straight into the caller's buffer. Every
// writer keeps one place free for the terminator, so the output is always the
// unbounded output cut at capacity - 1.

#include "platform/FormatToBuffer.h"

#include "platform/FormatDigits.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

// Places characters while more than one place (the terminator's) is left.
class BoundedWriter {
public:
    BoundedWriter(wchar_t* buffer, uint64_t capacity) : m_buffer(buffer), m_capacity(capacity) {}
    bool Full() const noexcept { return m_placed + 1 >= m_capacity; }
    void Put(wchar_t c) noexcept {
        if (!Full()) m_buffer[m_placed++] = c;
    }
    // As many of the count units as fit, in one copy.
    void PutText(const wchar_t* text, uint64_t count) noexcept {
        if (Full()) return;
        const uint64_t fits = std::min(count, m_capacity - 1 - m_placed);
        std::wmemcpy(m_buffer + m_placed, text, fits);
        m_placed += fits;
    }
    void PutRepeated(wchar_t c, uint64_t count) noexcept {
        for (uint64_t i = 0; i < count && !Full(); ++i)
            Put(c);
    }
    void Terminate() noexcept {
        if (m_capacity != 0) m_buffer[m_placed] = 0;
    }
    int64_t Placed() const noexcept { return static_cast<int64_t>(m_placed); }

private:
    wchar_t* m_buffer;
    uint64_t m_capacity;
    uint64_t m_placed = 0;
};

uint64_t PadCount(const TFormatSpec* options, uint64_t textLength) noexcept {
    if (options == nullptr || options->width <= 0) return 0;
    uint64_t width = static_cast<uint64_t>(options->width);
    return width > textLength ? width - textLength : 0;
}

// The fixed-point conversion. Its length is known before any character is
// written, so the padding in front is exact even when the text is cut.
int64_t PrintFloat(wchar_t* buffer, uint64_t capacity, const TFormatSpec& spec, double v) {
    BoundedWriter out(buffer, capacity);
    wchar_t sign = 0;
    wchar_t digits[kMaxIntegerDigits];
    size_t integerDigits = 0;
    const wchar_t* special = nullptr;
    int places = 0;
    bool point = false;
    double fraction = 0.0;
    if (v == 0.0) {
        digits[integerDigits++] = L'0';
        point = spec.alternate;
    } else {
        if (std::signbit(v))
            sign = L'-';
        else if (spec.plus)
            sign = L'+';
        v = std::fabs(v);
        if (std::isnan(v))
            special = L"nan";
        else if (std::isinf(v))
            special = L"inf";
        else {
            integerDigits = IntegerPartDigits(v, digits);
            fraction = v - std::trunc(v);
            places = spec.precision < 0 ? 6 : spec.precision;
            point = places > 0 || spec.alternate;
        }
    }
    uint64_t length =
        (sign ? 1 : 0) + (special ? 3 : integerDigits) + (point ? 1 : 0) + static_cast<uint64_t>(places);
    out.PutRepeated(spec.zeroPad ? L'0' : L' ', PadCount(&spec, length));
    if (sign) out.Put(sign);
    for (const wchar_t* s = special; s && *s; ++s)
        out.Put(*s);
    for (size_t i = 0; i < integerDigits; ++i)
        out.Put(digits[i]);
    if (point) out.Put(L'.');
    for (int i = 0; i < places && !out.Full(); ++i)
        out.Put(static_cast<wchar_t>(L'0' + NextFractionDigit(fraction)));
    out.Terminate();
    return out.Placed();
}

} // namespace

int64_t ScanLong(const wchar_t* text, const wchar_t** end, int radix) {
    const wchar_t* p = text;
    bool negative = false;
    if (radix == 0) {
        if (p[0] == L'0' && p[1] == L'x' && p[2] != 0) {
            radix = 16;
            p += 2;
        } else {
            radix = 10;
        }
    }
    if (radix == 10 && *p == L'-') {
        negative = true;
        ++p;
    }
    uint64_t value = 0;
    for (;; ++p) {
        int digit = -1;
        if (*p >= L'0' && *p <= L'9')
            digit = *p - L'0';
        else if (*p >= L'a' && *p <= L'z')
            digit = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'Z')
            digit = *p - L'A' + 10;
        if (digit < 0 || digit >= radix) break;
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    }
    if (end != nullptr) *end = p;
    return static_cast<int64_t>(negative ? 0 - value : value);
}

int64_t PrintString(wchar_t* buffer, uint64_t capacity, const TFormatSpec* options, const wchar_t* text) {
    if (text == nullptr) text = L"NULL";
    BoundedWriter out(buffer, capacity);
    const uint64_t length = std::wcslen(text);
    out.PutRepeated(options && options->zeroPad ? L'0' : L' ', PadCount(options, length));
    if (options != nullptr && options->lowerCase) {
        for (const wchar_t* p = text; *p != 0 && !out.Full(); ++p)
            out.Put(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p))));
    } else {
        out.PutText(text, length);
    }
    out.Terminate();
    return out.Placed();
}

int64_t PrintUnsigned(wchar_t* buffer, uint64_t capacity, const TFormatSpec* options, uint64_t value) {
    wchar_t digits[65];
    digits[UnsignedDigits(value, options ? options->base : 10, digits)] = 0;
    return PrintString(buffer, capacity, options, digits);
}

int64_t PrintUnsignedDecimal(wchar_t* buffer, uint64_t capacity, uint64_t value) {
    return PrintUnsigned(buffer, capacity, nullptr, value);
}

int64_t PrintSigned(wchar_t* buffer, uint64_t capacity, const TFormatSpec* options, int64_t value) {
    wchar_t text[kMaxSignedText];
    SignedText(value, options ? options->base : 10, text);
    return PrintString(buffer, capacity, options, text);
}

namespace {

// Where the formatter's units go: a wide buffer, placed in it by the printers.
class TWideTarget {
public:
    TWideTarget(wchar_t* buffer, uint64_t capacity) : m_buffer(buffer), m_capacity(capacity) {}
    // The format's text up to its next directive or end; p moves past it.
    bool Literals(const wchar_t*& p) {
        for (; *p != 0 && *p != L'%'; ++p)
            if (Room() > 1) m_buffer[m_placed++] = *p;
        return true;
    }
    bool Text(const TFormatSpec& spec, const wchar_t* text) {
        return Piece([&](wchar_t* out, uint64_t room) { return PrintString(out, room, &spec, text); });
    }
    // print(out, room) places at most room - 1 units and returns how many.
    template <class Print> bool Piece(Print print) {
        m_placed += static_cast<uint64_t>(print(m_buffer + m_placed, Room()));
        return true;
    }
    uint64_t Finish() {
        if (m_capacity != 0) m_buffer[m_placed] = 0;
        return m_placed;
    }

private:
    uint64_t Room() const { return m_capacity - m_placed; } // the terminator's place included
    wchar_t* m_buffer;
    uint64_t m_capacity;
    uint64_t m_placed = 0;
};

// Where the log's units go: encoded to UTF-8 piece by piece as they are
// placed, so that long arguments are never copied wide first. It gives up
// (false) when the bytes outgrow the buffer, or when a piece ends in the first
// half of a surrogate pair, which encoding the whole text could have joined
// with the next piece; the caller then formats wide.
class TUtf8Target {
public:
    TUtf8Target(char* out, uint64_t size, uint64_t unitCapacity)
        : m_out(out), m_size(size), m_unitsLeft(unitCapacity > 0 ? unitCapacity - 1 : 0) {}
    // ASCII is copied as it is scanned; a run with other units is encoded whole.
    bool Literals(const wchar_t*& p) {
        const uint64_t fits = std::min(m_unitsLeft, m_size - m_written);
        uint64_t copied = 0;
        for (; copied < fits && *p != L'%' && static_cast<uint32_t>(*p) - 1 < 0x7F; ++p)
            m_out[m_written + copied++] = static_cast<char>(*p);
        m_written += copied;
        m_unitsLeft -= copied;
        const wchar_t* rest = p;
        while (*p != 0 && *p != L'%')
            ++p;
        return Put(rest, static_cast<uint64_t>(p - rest));
    }
    bool Text(const TFormatSpec& spec, const wchar_t* text) {
        if (spec.width > 0 || spec.lowerCase || text == nullptr)
            return Piece([&](wchar_t* out, uint64_t room) { return PrintString(out, room, &spec, text); });
        return Put(text, std::wcslen(text));
    }
    template <class Print> bool Piece(Print print) {
        wchar_t units[kScratch];
        const uint64_t room = std::min<uint64_t>(kScratch, m_unitsLeft + 1);
        const auto placed = static_cast<uint64_t>(print(units, room));
        // Full scratch with more room in the text: the piece may be longer.
        if (placed + 1 == kScratch && m_unitsLeft + 1 > kScratch) return false;
        return Put(units, placed);
    }
    uint64_t Finish() const { return m_written; }

private:
    static constexpr uint64_t kScratch = 256;
    static bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    bool Put(const wchar_t* units, uint64_t count) {
        count = std::min(count, m_unitsLeft);
        if (count == 0) return true;
        if (IsHighSurrogate(units[count - 1])) return false;
        size_t done = 0;
        m_written += EncodeUtf8Partly(units, count, done, m_out + m_written, m_size - m_written);
        m_unitsLeft -= count;
        return done == count;
    }
    char* m_out;
    uint64_t m_size;
    uint64_t m_unitsLeft;
    uint64_t m_written = 0;
};

// The directives, the same for both targets; false when the target gave up.
template <class Target> bool FormatTo(Target& target, const wchar_t* format, va_list args) {
    va_list ap;
    va_copy(ap, args);
    bool kept = true;
    const wchar_t* p = format;
    while (kept && *p != 0) {
        if (*p != L'%') {
            kept = target.Literals(p);
            continue;
        }
        ++p;
        TFormatSpec spec;
        int size = ParseFormatDirective(p, spec);
        if (*p == 0) break; // the format ends inside a directive
        wchar_t conversion = *p++;
        switch (conversion) {
        case L'%':
        case L'c': {
            wchar_t c = conversion == L'%' ? L'%' : static_cast<wchar_t>(va_arg(ap, int) & 0xFF);
            wchar_t text[2] = {c, 0};
            kept = target.Piece(
                [&](wchar_t* out, uint64_t room) { return PrintString(out, room, nullptr, text); });
            break;
        }
        case L'd':
        case L'i': {
            int64_t value = size ? va_arg(ap, int64_t) : va_arg(ap, int);
            kept = target.Piece(
                [&](wchar_t* out, uint64_t room) { return PrintSigned(out, room, &spec, value); });
            break;
        }
        case L'x':
        case L'p':
            spec.lowerCase = true;
            [[fallthrough]];
        case L'X':
        case L'P':
        case L'o':
        case L'u': {
            if (spec.base == 10 && conversion != L'u') spec.base = conversion == L'o' ? 8 : 16;
            spec.zeroPad = true;
            bool wide = size != 0 || conversion == L'p' || conversion == L'P';
            uint64_t value = wide ? va_arg(ap, uint64_t) : va_arg(ap, unsigned int);
            kept = target.Piece(
                [&](wchar_t* out, uint64_t room) { return PrintUnsigned(out, room, &spec, value); });
            break;
        }
        case L's':
            kept = target.Text(spec, va_arg(ap, const wchar_t*));
            break;
        case L'f':
        case L'g': {
            double value = va_arg(ap, double);
            kept =
                target.Piece([&](wchar_t* out, uint64_t room) { return PrintFloat(out, room, spec, value); });
            break;
        }
        default:
            break; // no meaning: nothing printed, no argument taken
        }
    }
    va_end(ap);
    return kept;
}

} // namespace

int64_t FormatToBufferV(wchar_t* buffer, uint64_t capacity, const wchar_t* format, va_list args) {
    TWideTarget target(buffer, capacity);
    FormatTo(target, format, args);
    return static_cast<int64_t>(target.Finish());
}

int64_t FormatToUtf8V(char* out, uint64_t size, uint64_t unitCapacity, const wchar_t* format, va_list args) {
    TUtf8Target target(out, size, unitCapacity);
    return FormatTo(target, format, args) ? static_cast<int64_t>(target.Finish()) : -1;
}

int64_t FormatToBuffer(wchar_t* buffer, uint64_t capacity, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int64_t written = FormatToBufferV(buffer, capacity, format, args);
    va_end(args);
    return written;
}
