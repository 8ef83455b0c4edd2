// wxString::Format, the system's own printf dialect, and the small text
// operations beside it (replace, trim, lower case, single characters).

#include "platform/StringFormat.h"

#include "platform/FormatDigits.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <iterator>

namespace {

void AppendPadding(wxString& target, const TFormatSpec* spec, size_t textLength) {
    if (spec == nullptr || spec->width <= 0 || static_cast<size_t>(spec->width) <= textLength) return;
    wchar_t pad = spec->zeroPad ? L'0' : L' ';
    for (size_t i = textLength; i < static_cast<size_t>(spec->width); ++i)
        target += pad;
}

// The fixed-point text of "%f"/"%g" without its padding.
wxString FloatText(double x, const TFormatSpec& spec) {
    wxString text;
    if (x == 0.0) {
        text += spec.alternate ? L"0." : L"0";
        return text;
    }
    if (std::signbit(x)) {
        text += L'-';
        x = -x;
    } else if (spec.plus) {
        text += L'+';
    }
    if (std::isnan(x)) return text += L"nan";
    if (std::isinf(x)) return text += L"inf";
    wchar_t digits[kMaxIntegerDigits];
    text += wxString(digits, IntegerPartDigits(x, digits));
    double fraction = x - std::trunc(x);
    int places = spec.precision;
    if (places < 0) places = DefaultFractionPlaces(fraction);
    if (places == 0 && !spec.alternate) return text;
    text += L'.';
    for (int i = 0; i < places; ++i)
        text += static_cast<wchar_t>(L'0' + NextFractionDigit(fraction));
    return text;
}

// Replaces occurrences of find at or after start, left to right, resuming
// after each inserted text. Returns the count.
int ReplaceFrom(wxString& text, const wxString& find, const wxString& replacement, size_t start, bool all) {
    size_t length = text.Len();
    size_t findLength = find.Len();
    if (findLength == 0 || start >= length) return 0;
    const wchar_t* chars = text.wc_str();
    wxString result;
    size_t copied = 0;
    int count = 0;
    for (size_t pos = start; pos + findLength <= length;) {
        if (std::wmemcmp(chars + pos, find.wc_str(), findLength) != 0) {
            ++pos;
            continue;
        }
        result += wxString(chars + copied, pos - copied);
        result += replacement;
        pos += findLength;
        copied = pos;
        ++count;
        if (!all) break;
    }
    if (count == 0) return 0;
    result += wxString(chars + copied, length - copied);
    text = std::move(result);
    return count;
}

bool IsTrimBlank(wchar_t c) noexcept {
    return c == L' ' || c == L'\n' || c == L'\t' || c == L'\r';
}

} // namespace

void FormatAppendText(wxString& target, const TFormatSpec* spec, const wchar_t* text) {
    if (text == nullptr) text = L"NULL";
    size_t length = std::wcslen(text);
    AppendPadding(target, spec, length);
    if (spec == nullptr || !spec->lowerCase) {
        target += text;
        return;
    }
    for (size_t i = 0; i < length; ++i)
        target += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i])));
}

void FormatAppendUnsigned(wxString& target, const TFormatSpec* spec, uint64_t value) {
    wchar_t digits[65];
    size_t count = UnsignedDigits(value, spec ? spec->base : 10, digits);
    digits[count] = 0;
    FormatAppendText(target, spec, digits);
}

void FormatAppendSigned(wxString& target, const TFormatSpec* spec, int64_t value) {
    wchar_t text[kMaxSignedText];
    SignedText(value, spec ? spec->base : 10, text);
    FormatAppendText(target, spec, text);
}

namespace {

// Text between directives goes in runs, one append each: appending unit by
// unit cost most of a short format's time.
const wchar_t* AppendLiteralRun(wxString& target, const wchar_t* p) {
    wchar_t run[128];
    size_t count = 0;
    while (*p != 0 && *p != L'%') {
        run[count++] = *p++;
        if (count + 1 == std::size(run)) {
            run[count] = 0;
            target += run;
            count = 0;
        }
    }
    run[count] = 0;
    if (count > 0) target += run;
    return p;
}

} // namespace

size_t FormatAppendV(wxString& target, const wchar_t* format, va_list args) {
    va_list ap;
    va_copy(ap, args);
    const wchar_t* p = format;
    while (*p != 0) {
        if (*p != L'%') {
            p = AppendLiteralRun(target, p);
            continue;
        }
        ++p;
        TFormatSpec spec;
        int size = ParseFormatDirective(p, spec);
        if (*p == 0) break; // the format ends inside a directive
        wchar_t conversion = *p++;
        switch (conversion) {
        case L'd':
        case L'i':
            FormatAppendSigned(target, &spec, size ? va_arg(ap, int64_t) : va_arg(ap, int));
            break;
        case L'x':
            spec.lowerCase = true;
            [[fallthrough]];
        case L'X':
            spec.base = 16;
            [[fallthrough]];
        case L'u':
        case L'o':
            if (conversion == L'o') spec.base = 8;
            spec.zeroPad = true;
            FormatAppendUnsigned(target, &spec, size ? va_arg(ap, uint64_t) : va_arg(ap, unsigned int));
            break;
        case L'p':
            spec.base = 16;
            spec.lowerCase = true;
            spec.zeroPad = true;
            FormatAppendUnsigned(target, &spec, reinterpret_cast<uintptr_t>(va_arg(ap, void*)));
            break;
        case L'c':
            target += static_cast<wchar_t>(va_arg(ap, int) & 0xFF);
            break;
        case L's':
            FormatAppendText(target, &spec, va_arg(ap, const wchar_t*));
            break;
        case L'f':
        case L'g': {
            wxString text = FloatText(va_arg(ap, double), spec);
            AppendPadding(target, &spec, text.Len());
            target += text;
            break;
        }
        case L'%':
            target += L'%';
            break;
        default:
            break; // unsupported: prints nothing, takes no argument
        }
    }
    va_end(ap);
    return target.Len();
}

wxString wxString::Format(const wchar_t* format, ...) {
    wxString text;
    va_list args;
    va_start(args, format);
    FormatAppendV(text, format, args);
    va_end(args);
    return text;
}

wxString IntToString(const int& value) {
    return wxString::Format(L"%d", value);
}
wxString UIntToString(const unsigned int& value) {
    return wxString::Format(L"%u", value);
}
wxString LongToString(const int64_t& value) {
    return wxString::Format(L"%ld", value);
}
wxString ULongToString(const uint64_t& value) {
    return wxString::Format(L"%lu", value);
}
wxString LongLongToString(const int64_t& value) {
    return wxString::Format(L"%lld", value);
}

int wxString::Replace(const wxString& oldText, const wxString& newText, bool all) {
    return ReplaceFrom(*this, oldText, newText, 0, all);
}

int wxString::ReplaceAll(const wxString& oldText, const wxString& newText, int start) {
    return ReplaceFrom(*this, oldText, newText, start < 0 ? 0 : static_cast<size_t>(start), true);
}

wxString& wxString::Trim() {
    size_t length = Len();
    size_t first = 0;
    while (first < length && IsTrimBlank(m_chars[first]))
        ++first;
    size_t last = length;
    while (last > first && IsTrimBlank(m_chars[last - 1]))
        --last;
    if (first == 0 && last == length) return *this;
    if (first == last) {
        Clear();
        return *this;
    }
    return *this = wxString(m_chars + first, last - first);
}

wxString& wxString::MakeLower() {
    size_t length = Len();
    if (length == 0) return *this;
    Reserve(length, length);
    for (size_t i = 0; i < length; ++i)
        m_chars[i] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(m_chars[i])));
    return *this;
}

wxString wxString::AppendWChar(wxString text, wchar_t ch) {
    text += ch;
    return text;
}

wxString PrependWChar(wchar_t ch, const wxString& text) {
    wxString joined(&ch, 1);
    joined += text;
    return joined;
}
