// Untrusted bytes through the UTF-8 decoder and back, and through the number
// readers and both formatters. Checks: counting and writing agree, decoding
// the encoding of a decoded text gives it back (minus unpaired surrogates,
// which the encoder drops), and nothing reads or writes out of bounds.

#include "platform/FormatToBuffer.h"
#include "platform/StringFormat.h"
#include "platform/TUtf8String.h"
#include "platform/Utf8.h"
#include "platform/wxString.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsHigh(wchar_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(wchar_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The units the encoder keeps: joined pairs stay, other surrogates go.
std::wstring WithoutLoneSurrogates(const wxString& text) {
    std::wstring kept;
    const wchar_t* units = text.wc_str();
    size_t length = text.Len();
    for (size_t i = 0; i < length; ++i) {
        if (IsHigh(units[i]) && i + 1 < length && IsLow(units[i + 1])) {
            kept += units[i];
            kept += units[++i];
        } else if (!IsHigh(units[i]) && !IsLow(units[i])) {
            kept += units[i];
        }
    }
    return kept;
}

void CheckRoundTrip(const char* bytes, size_t size) {
    wxString text = wxString::FromUtf8(bytes, size);
    int count = DecodeUtf8(bytes, static_cast<int>(size), nullptr, 0);
    Check(count == static_cast<int>(text.Len()));
    std::vector<wchar_t> units(static_cast<size_t>(count) + 1);
    // -1 only when dropped bytes follow the last character that fits.
    int result = DecodeUtf8(bytes, static_cast<int>(size), units.data(), count);
    Check(result == count || result == -1);
    Check(std::wmemcmp(units.data(), text.wc_str(), static_cast<size_t>(count)) == 0);

    int bytesNeeded = EncodeUtf8(text.wc_str(), static_cast<int>(text.Len()), nullptr, 0);
    std::string encoded(static_cast<size_t>(bytesNeeded), '\0');
    Check(EncodeUtf8(text.wc_str(), static_cast<int>(text.Len()), encoded.data(), bytesNeeded) ==
          bytesNeeded);
    Check(text.ToUtf8() == encoded.substr(0, encoded.find('\0'))); // the C view
    wxString again = wxString::FromStdString(encoded);
    std::wstring expected = WithoutLoneSurrogates(text);
    Check(again.Len() == expected.size());
    Check(expected.compare(0, expected.size(), again.wc_str(), again.Len()) == 0);

    // A too-small buffer must stop cleanly.
    char small[5];
    int written = EncodeUtf8(text.wc_str(), static_cast<int>(text.Len()), small, sizeof small);
    Check(written == -1 || written <= static_cast<int>(sizeof small));

    TUtf8String compact = TUtf8String::FromRange(bytes, bytes + size);
    Check(compact.GetSize() == 0 || compact.c_str()[compact.GetSize() - 1] == 0);
    // A copy drops a text whose first byte is 0; any other copy is equal.
    Check(compact.c_str()[0] == 0 || TUtf8String(compact).Compare(compact) == 0);
}

void CheckNumbersAndFormats(const wxString& text) {
    long value = 0;
    text.ToLong(&value, 10);
    text.ToLong(&value, 16);
    double number = 0;
    text.ToDouble(&number);
    ScanLong(text.wc_str(), nullptr, 0);

    // The text as a format: every directive gets a harmless argument of its size.
    wxString formatted = wxString::Format(L"%s|%d|%f", text.wc_str(), static_cast<int>(value), number);
    Check(formatted.Len() >= std::wcslen(text.wc_str())); // %s reads the C view
    wchar_t buffer[24];
    int64_t placed = FormatToBuffer(buffer, sizeof buffer / sizeof buffer[0], L"%s%.15f%5d", text.wc_str(),
                                    number, static_cast<int>(value));
    Check(placed >= 0 && placed < 24 && buffer[placed] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    CheckRoundTrip(bytes, size);
    CheckNumbersAndFormats(wxString::FromUtf8(bytes, size));
    return 0;
}
