// The compact UTF-8 string. Every operation that makes an empty result stores
// null and 0; only a byte range holding just a zero byte makes a one-byte text.

#include "platform/TUtf8String.h"

#include "platform/TTextBlocks.h"
#include "platform/Utf8.h"
#include "platform/wxFileName.h"

#include <cstring>
#include <utility>

namespace {

// Copies read the size as a signed 32-bit number: a string holds less than 2^31 bytes.
int32_t CopySize(const TUtf8String& s) noexcept {
    if (s.GetSize() == 0 || s.c_str()[0] == 0) return 0;
    int32_t n = static_cast<int32_t>(s.GetSize());
    return n > 0 ? n : 0;
}

// Null for the empty string, for the orders where it sorts first.
const char* TextOrNull(const TUtf8String& s) noexcept {
    return s.GetSize() != 0 ? s.c_str() : nullptr;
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

// The size (at most 15) bytes at bytes as two little-endian words, zeros
// after them. Loads that overlap instead of a copy of variable length: most
// names of a loaded project come this way, and a call to memset and memcpy
// each would cost more than the rest of the assignment.
void LoadShortBytes(const char* bytes, int64_t size, uint64_t words[2]) noexcept {
    words[0] = words[1] = 0;
    if (size >= 8) {
        std::memcpy(&words[0], bytes, 8);
        if (size > 8) {
            uint64_t tail;
            std::memcpy(&tail, bytes + size - 8, 8);
            words[1] = tail >> (8 * (16 - size));
        }
    } else if (size >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, bytes, 4);
        std::memcpy(&tail, bytes + size - 4, 4);
        words[0] = head | static_cast<uint64_t>(tail) << (8 * (size - 4));
    } else {
        for (int64_t i = 0; i < size; ++i)
            words[0] |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    }
}

} // namespace

TUtf8String::TUtf8String(const TUtf8String& other) {
    Store(other.c_str(), CopySize(other), false);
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
    ReleaseHeap();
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
// string when size is 0. The bytes may be this string's own: they are copied
// aside before the content changes.
void TUtf8String::Store(const char* bytes, int64_t size, bool addTerminator, TTextBlocks* blocks) {
    if (size <= 0) return Clear();
    int64_t total = addTerminator ? size + 1 : size;
    if (total > kInlineCapacity) return StoreOnHeap(bytes, size, total, blocks);
    // The two words as they will be: the text, zeros, the tag and size.
    static_assert(sizeof(TUtf8String) == kInlineCapacity + 1);
    uint64_t words[2];
    LoadShortBytes(bytes, size, words);
    words[1] |= static_cast<uint64_t>(kInlineTag | total) << 56;
    ReleaseHeap();
    std::memcpy(&m_data, &words[0], sizeof(m_data));
    m_size = static_cast<int64_t>(words[1]);
}

// Apart from Store, so that its short path saves no registers for this one.
[[gnu::noinline]] void TUtf8String::StoreOnHeap(const char* bytes, int64_t size, int64_t total,
                                               TTextBlocks* blocks) {
    char* block = blocks ? blocks->Allocate(static_cast<size_t>(total)) : nullptr;
    const int64_t form = block ? kInBlocks : 0;
    if (!block) block = new char[static_cast<size_t>(total)];
    std::memcpy(block, bytes, static_cast<size_t>(size));
    if (total > size) block[size] = 0;
    ReleaseHeap();
    m_data = block;
    m_size = total | form;
}

void TUtf8String::ReleaseHeap() noexcept {
    if (m_size <= 0) return;
    if (m_size & kInBlocks)
        TTextBlocks::Free(m_data, static_cast<size_t>(m_size & ~kInBlocks));
    else
        delete[] m_data;
}

char* TUtf8String::Replace(int64_t size) {
    Clear();
    if (size <= 0) return nullptr;
    if (size > kInlineCapacity) {
        m_data = new char[static_cast<size_t>(size)];
        m_size = size;
        return m_data;
    }
    m_size = static_cast<int64_t>(static_cast<uint64_t>(kInlineTag | size) << 56);
    return reinterpret_cast<char*>(this);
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
    Store(other.c_str(), CopySize(other), false);
}

void TUtf8String::AssignCStr(const char* text) {
    Store(text, text != nullptr ? static_cast<int64_t>(std::strlen(text)) : 0, true);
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
    ReleaseHeap();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
}

void TUtf8String::Clear() noexcept {
    ReleaseHeap();
    m_data = nullptr;
    m_size = 0;
}

void TUtf8String::Resize(int64_t size) {
    Replace(size);
}

wxString TUtf8String::ToWx() const {
    return HasText() ? wxString::FromCStr(c_str()) : wxString();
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
    if (!HasText()) return false;
    return ToWx().ToDouble(&value);
}

std::string TUtf8String::ToStdString() const {
    if (!HasText()) return std::string();
    return std::string(c_str(), static_cast<size_t>(GetSize()));
}

bool TUtf8String::Equals(const TUtf8String& other) const noexcept {
    if (GetSize() != other.GetSize()) return false;
    return !HasText() || std::strcmp(c_str(), other.c_str()) == 0;
}

bool TUtf8String::EqualsWx(const wxString& text) const {
    if (!HasText()) return false;
    std::string bytes = text.ToUtf8();
    if (static_cast<int64_t>(bytes.size()) != GetSize() - 1) return false;
    return std::memcmp(c_str(), bytes.data(), bytes.size()) == 0;
}

bool TUtf8String::EqualsWChars(const wchar_t* text) const {
    if (!HasText()) return false;
    return std::strcmp(c_str(), wxString::ToUtf8FromPtr(text).c_str()) == 0;
}

bool TUtf8String::EqualsCStr(const char* text) const noexcept {
    if (!HasText() || text == nullptr) return !HasText() && text == nullptr;
    return std::strcmp(c_str(), text) == 0;
}

int TUtf8String::Compare(const TUtf8String& other) const noexcept {
    return SignedByteOrder(TextOrNull(*this), TextOrNull(other), false);
}

int CompareNoCaseUtf8(const TUtf8String& a, const TUtf8String& b) {
    return SignedByteOrder(TextOrNull(a), TextOrNull(b), true);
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
