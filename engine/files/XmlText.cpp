/*
 * Converts numbers and text to and from the bytes of an XML document. The format functions write a
 * terminated string into a caller's buffer of kXmlNumberBuffer bytes, the parse functions read a
 * range that needs no terminator, and the escaper appends to a growing buffer.
 */
#include "files/XmlText.h"

#include "files/TMemoryBuffer.h"

#include <charconv>
#include <cstring>

size_t FormatXmlInt(char* out, int64_t value) {
    auto result = std::to_chars(out, out + kXmlNumberBuffer - 1, value);
    *result.ptr = 0;
    return size_t(result.ptr - out);
}

size_t FormatXmlFloat(char* out, double value) {
    // to_chars with a precision formats exactly as printf("%f") does in the
    // C locale, without consulting the process's locale.
    auto result = std::to_chars(out, out + kXmlNumberBuffer - 1, value, std::chars_format::fixed, 6);
    // A magnitude such as 1e100 needs more digits than the buffer holds, so to_chars fails and the
    // text becomes zero; the ninth byte copied is the terminator.
    if (result.ec != std::errc()) {
        std::memcpy(out, "0.000000", 9);
        return 8;
    }
    *result.ptr = 0;
    return size_t(result.ptr - out);
}

void AppendXmlEscaped(TMemoryBuffer& buffer, const char* text, size_t length) {
    size_t runStart = 0;
    for (size_t i = 0; i < length; ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        // Raw in an attribute, an XML reader reads each of them as a blank.
        case '\n':
            entity = "&#10;";
            break;
        case '\r':
            entity = "&#13;";
            break;
        case '\t':
            entity = "&#9;";
            break;
        default:
            // An ordinary byte only extends the current run. For "a<b" the appends are "a", "&lt;"
            // and, after the loop, "b".
            continue;
        }
        buffer.Append(text + runStart, i - runStart);
        buffer.Append(entity, std::strlen(entity));
        runStart = i + 1;
    }
    buffer.Append(text + runStart, length - runStart);
}

float ParseXmlFloat(const char* begin, const char* end) {
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    // from_chars accepts no leading plus sign.
    if (begin < end && *begin == '+') ++begin;
    float value = 0.0f;
    auto result = std::from_chars(begin, end, value);
    // An out-of-range result leaves value unset, so the number is read again as a double: 1e-50
    // then narrows to 0.
    if (result.ec == std::errc::result_out_of_range) {
        double wide = 0.0;
        std::from_chars(begin, end, wide);
        return static_cast<float>(wide);
    }
    return result.ec == std::errc() ? value : 0.0f;
}

int32_t ParseXmlInt(const char* begin, const char* end) {
    bool negative = begin < end && *begin == '-';
    if (negative) ++begin;
    // Unsigned arithmetic wraps where a signed overflow would be undefined; "-2147483648" still
    // comes out exactly.
    uint32_t value = 0;
    for (; begin < end && *begin >= '0' && *begin <= '9'; ++begin)
        value = value * 10u + uint32_t(*begin - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}
