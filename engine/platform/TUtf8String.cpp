// The compact UTF-8 string. Every operation that makes an empty result stores
// null and 0; only a byte range holding just a zero byte makes a one-byte block.

#include "platform/TUtf8String.h"

#include "platform/Utf8.h"
#include "platform/wxFileName.h"

#include <cstring>
#include <utility>

namespace {

// Copies read the size as a signed 32-bit number: a string holds less than 2^31 bytes.
int32_t CopySize(const char* data, int64_t size) noexcept {
    if (data == nullptr || data[0] == 0) return 0;
    int32_t n = static_cast<int32_t>(size);
    return n > 0 ? n : 0;
}

// tolower in the "C" locale the program keeps: only ASCII letters change (and
// no negative value reaches the C library, where it would be undefined).
signed char FoldAscii(signed char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<signed char>(c + 32) : c;
}

int SignedByteOrder(const char* a, const char* b, bool foldCase) noexcept {
    if (a == nullptr) return b != nullptr ? -1 : 0;
    if (b == nullptr) return 1;
    for (;; ++a, ++b) {
        if (*a == 0) return *b != 0 ? -1 : 0;
        if (*b == 0) return 1;
        signed char ca = static_cast<signed char>(*a);
        signed char cb = static_cast<signed char>(*b);
        if (foldCase) {
            ca = FoldAscii(ca);
            cb = FoldAscii(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

} // namespace

TUtf8String::TUtf8String(const TUtf8String& other) {
    Store(other.m_data, CopySize(other.m_data, other.m_size), false);
}

TUtf8String::TUtf8String(TUtf8String&& other) noexcept {
    MoveFrom(other);
}

// Unlike every other wide conversion, this one encodes the whole length, so
// inner 0 units survive as 0 bytes.
TUtf8String::TUtf8String(const wxString& text) {
    int units = static_cast<int>(text.Len());
    int count = EncodeUtf8(text.wc_str(), units, nullptr, 0);
    if (count <= 0) return;
    std::string bytes(static_cast<size_t>(count), '\0');
    EncodeUtf8(text.wc_str(), units, bytes.data(), count);
    if (bytes[0] == 0) return;
    Store(bytes.data(), count, true);
}

TUtf8String::TUtf8String(const wchar_t* text) {
    AssignWxString(wxString(text));
}

TUtf8String::~TUtf8String() {
    delete[] m_data;
}

TUtf8String& TUtf8String::operator=(const TUtf8String& other) {
    Assign(other);
    return *this;
}

TUtf8String& TUtf8String::operator=(TUtf8String&& other) noexcept {
    MoveFrom(other);
    return *this;
}

// Stores a copy of size bytes (and a terminator when asked), or empties the
// string when size is 0. The new block is filled before the old one is freed,
// so the bytes may be this string's own.
void TUtf8String::Store(const char* bytes, int64_t size, bool addTerminator) {
    char* block = nullptr;
    int64_t total = 0;
    if (size > 0) {
        total = addTerminator ? size + 1 : size;
        block = new char[static_cast<size_t>(total)];
        std::memcpy(block, bytes, static_cast<size_t>(size));
        if (addTerminator) block[size] = 0;
    }
    delete[] m_data;
    m_data = block;
    m_size = total;
}

TUtf8String TUtf8String::FromWx(const wxString& text) {
    TUtf8String result;
    result.AssignWxString(text);
    return result;
}

TUtf8String TUtf8String::FromCStr(const char* text) {
    TUtf8String result;
    result.AssignCStr(text);
    return result;
}

TUtf8String TUtf8String::FromRange(const char* begin, const char* end) {
    TUtf8String result;
    result.AssignRange(begin, end);
    return result;
}

void TUtf8String::Assign(const TUtf8String& other) {
    if (this == &other) return;
    Store(other.m_data, CopySize(other.m_data, other.m_size), false);
}

void TUtf8String::AssignCStr(const char* text) {
    Store(text, text != nullptr ? static_cast<int64_t>(std::strlen(text)) : 0, true);
}

void TUtf8String::AssignRange(const char* begin, const char* end) {
    if (begin == nullptr || end <= begin) return Clear();
    Store(begin, end - begin, end[-1] != 0);
}

void TUtf8String::AssignBytes(const char* bytes, int count) {
    if (bytes == nullptr || count <= 0 || bytes[0] == 0) return Clear();
    Store(bytes, count, false);
}

void TUtf8String::AssignWxCopy(const wxString& text) {
    AssignWxString(text);
}

void TUtf8String::AssignWxString(const wxString& text) {
    std::string bytes = text.ToUtf8();
    Store(bytes.data(), static_cast<int64_t>(std::strlen(bytes.c_str())), true);
}

void TUtf8String::MoveFrom(TUtf8String& other) noexcept {
    if (this == &other) return;
    if (m_size != 0) delete[] m_data;
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
}

void TUtf8String::Clear() noexcept {
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
}

void TUtf8String::Resize(int64_t size) {
    Clear();
    if (size <= 0) return;
    m_data = new char[static_cast<size_t>(size)];
    m_size = size;
}

wxString TUtf8String::ToWx() const {
    return m_data ? wxString::FromCStr(m_data) : wxString();
}

wxString TUtf8String::ToWxWithSlashes(int mode) const {
    wxString text = ToWx();
    if (mode == 1) text.Replace(wxString(L"\\"), wxString(L"/"), true);
    return text;
}

wxString TUtf8String::ToWxLower() const {
    wxString text = ToWx();
    text.MakeLower();
    return text;
}

bool TUtf8String::ToDouble(double& value) const {
    if (m_size == 0) return false;
    return ToWx().ToDouble(&value);
}

std::string TUtf8String::ToStdString() const {
    if (m_size == 0) return std::string();
    return std::string(m_data, static_cast<size_t>(m_size));
}

bool TUtf8String::Equals(const TUtf8String& other) const noexcept {
    if (m_size == 0 || other.m_size == 0) return m_size == other.m_size;
    return m_size == other.m_size && std::strcmp(m_data, other.m_data) == 0;
}

bool TUtf8String::EqualsWx(const wxString& text) const {
    if (m_size == 0) return false;
    std::string bytes = text.ToUtf8();
    if (static_cast<int64_t>(bytes.size()) != m_size - 1) return false;
    return std::memcmp(m_data, bytes.data(), bytes.size()) == 0;
}

bool TUtf8String::EqualsWChars(const wchar_t* text) const {
    if (m_size == 0) return false;
    return std::strcmp(m_data, wxString::ToUtf8FromPtr(text).c_str()) == 0;
}

bool TUtf8String::EqualsCStr(const char* text) const noexcept {
    if (m_data == nullptr || text == nullptr) return m_data == nullptr && text == nullptr;
    return std::strcmp(m_data, text) == 0;
}

int TUtf8String::Compare(const TUtf8String& other) const noexcept {
    return SignedByteOrder(m_data, other.m_data, false);
}

int CompareNoCaseUtf8(const TUtf8String& a, const TUtf8String& b) {
    return SignedByteOrder(a.GetSize() ? a.c_str() : nullptr, b.GetSize() ? b.c_str() : nullptr, true);
}

wxString PathValueToWx(const TUtf8String& value) {
    wxString path = value.ToWx();
    NormalizePath(path);
    return path;
}

wxString PathFromUtf8Bytes(const char* begin, const char* end) {
    wxString path = begin != nullptr && end > begin
                        ? wxString::FromUtf8(begin, static_cast<size_t>(end - begin))
                        : wxString();
    path.Replace(wxString(L"\\"), wxString(L"/"), true);
    NormalizePath(path);
    return path;
}
