// The bounded formatter of the log. Nothing here allocates: digits are built
// in small stack arrays and copied straight into the caller's buffer. Every
// writer keeps one place free for the terminator, so the output is always the
// unbounded output cut at capacity - 1.

#include "platform/FormatToBuffer.h"

#include "platform/FormatDigits.h"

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

int64_t FormatToBufferV(wchar_t* buffer, uint64_t capacity, const wchar_t* format, va_list args) {
    va_list ap;
    va_copy(ap, args);
    uint64_t placed = 0;
    // Room left for the printers, terminator included.
    auto room = [&]() { return capacity - placed; };
    const wchar_t* p = format;
    while (*p != 0) {
        if (*p != L'%') {
            if (room() > 1) buffer[placed++] = *p;
            ++p;
            continue;
        }
        ++p;
        TFormatSpec spec;
        int size = ParseFormatDirective(p, spec);
        if (*p == 0) break; // the format ends inside a directive
        wchar_t conversion = *p++;
        wchar_t* out = buffer + placed;
        int64_t count = 0;
        switch (conversion) {
        case L'%':
        case L'c': {
            wchar_t c = conversion == L'%' ? L'%' : static_cast<wchar_t>(va_arg(ap, int) & 0xFF);
            wchar_t text[2] = {c, 0};
            count = PrintString(out, room(), nullptr, text);
            break;
        }
        case L'd':
        case L'i':
            count = PrintSigned(out, room(), &spec, size ? va_arg(ap, int64_t) : va_arg(ap, int));
            break;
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
            count = PrintUnsigned(out, room(), &spec, wide ? va_arg(ap, uint64_t) : va_arg(ap, unsigned int));
            break;
        }
        case L's':
            count = PrintString(out, room(), &spec, va_arg(ap, const wchar_t*));
            break;
        case L'f':
        case L'g':
            count = PrintFloat(out, room(), spec, va_arg(ap, double));
            break;
        default:
            break; // no meaning: nothing printed, no argument taken
        }
        placed += static_cast<uint64_t>(count);
    }
    va_end(ap);
    if (capacity != 0) buffer[placed] = 0;
    return static_cast<int64_t>(placed);
}

int64_t FormatToBuffer(wchar_t* buffer, uint64_t capacity, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int64_t written = FormatToBufferV(buffer, capacity, format, args);
    va_end(args);
    return written;
}
