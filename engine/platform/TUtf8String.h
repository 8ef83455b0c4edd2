#pragma once

// The compact, exclusively owned UTF-8 text of object names and string/path
// field values: two words, no share count, no heap block when empty. The size
// counts the terminating zero byte, which is the form the binary project
// files move a value in. Text operations stop at the first zero byte; copies
// copy every byte of the size.
//
// Up to kInlineCapacity bytes (most names) live in the two words themselves:
// loading a project then makes no heap block per name. The last byte tells
// the forms apart: in a heap string it is the size's top byte (below 0x80), in
// an inline one kInlineTag plus the size. Data() and c_str() of an inline
// string point into the string, so they move with it. A heap text may come
// from a load's text blocks (TTextBlocks): a bit of the size says so.
//
// Names sort by signed bytes: every non-ASCII byte orders before every ASCII
// one ("é" before "a"). The object store's sorted name index relies on it.

#include "platform/wxString.h"

class TTextBlocks;

#include <bit>
#include <cstdint>
#include <string>

class TUtf8String {
public:
    TUtf8String() noexcept = default;
    TUtf8String(const TUtf8String& other);
    TUtf8String(TUtf8String&& other) noexcept;
    // The encoding of the whole text, inner 0 units included.
    explicit TUtf8String(const wxString& text);
    // The encoding up to its first zero byte; text is never null.
    explicit TUtf8String(const wchar_t* text);
    ~TUtf8String();
    TUtf8String& operator=(const TUtf8String& other);
    TUtf8String& operator=(TUtf8String&& other) noexcept;

    // Builders. FromWx stops at the first zero byte of the encoding; a range
    // gets a terminator added unless its last byte is 0.
    static TUtf8String FromWx(const wxString& text);
    static TUtf8String FromCStr(const char* text);
    static TUtf8String FromRange(const char* begin, const char* end);

    // Assignment; each frees the current block first.
    void Init() noexcept { Clear(); }
    void Assign(const TUtf8String& other);
    void AssignCStr(const char* text);
    void AssignRange(const char* begin, const char* end) {
        if (begin == nullptr || end <= begin) return Clear();
        Store(begin, end - begin, end[-1] != 0);
    }
    // The same, a text too long to live inline taking its memory from blocks.
    void AssignRange(const char* begin, const char* end, TTextBlocks& blocks) {
        if (begin == nullptr || end <= begin) return Clear();
        Store(begin, end - begin, end[-1] != 0, &blocks);
    }
    // Exactly count bytes; the caller lets them end with the terminator.
    void AssignBytes(const char* bytes, int count);
    void AssignWxCopy(const wxString& text);
    void AssignWxString(const wxString& text);
    void AssignWx(const wxString& text) { AssignWxString(text); }
    void MoveFrom(TUtf8String& other) noexcept;
    void Clear() noexcept;
    // A new block of size uninitialised bytes for the binary reader to fill,
    // terminator included; the old text is not kept. 0 empties.
    void Resize(int64_t size);
    char* Data() noexcept { return IsInline() ? reinterpret_cast<char*>(this) : m_data; }

    // Access.
    int64_t GetSize() const noexcept {
        return IsInline() ? static_cast<int64_t>(static_cast<uint64_t>(m_size) >> 56 & 0x7F) : m_size & ~kInBlocks;
    }
    bool HasText() const noexcept { return m_size != 0; }
    // Never null: "" when empty.
    const char* c_str() const noexcept {
        if (IsInline()) return reinterpret_cast<const char*>(this);
        return m_data ? m_data : "";
    }

    // Conversions to wide text stop at the first zero byte.
    wxString ToWx() const;
    wxString ToWxCopy() const { return ToWx(); }
    wxString ToWxPath() const { return ToWx(); }
    // Mode 1 turns every backslash into "/"; other modes change nothing.
    wxString ToWxWithSlashes(int mode) const;
    wxString ToWxLower() const;
    // False when empty (value untouched); otherwise wxString::ToDouble's result.
    bool ToDouble(double& value) const;
    // Exactly size bytes: the text and its terminator.
    std::string ToStdString() const;

    // Comparisons.
    bool Equals(const TUtf8String& other) const noexcept;
    bool Differs(const TUtf8String& other) const noexcept { return !Equals(other); }
    // An empty string equals no wide text, not even an empty one.
    bool EqualsWx(const wxString& text) const;
    bool EqualsWChars(const wchar_t* text) const;
    // Both null: true; one null: false; else byte equality up to the terminators.
    bool EqualsCStr(const char* text) const noexcept;
    // -1, 0 or 1 in signed byte order; empty sorts first.
    int Compare(const TUtf8String& other) const noexcept;

private:
    static constexpr int64_t kInlineCapacity = 15;
    static constexpr uint8_t kInlineTag = 0x80;
    static_assert(std::endian::native == std::endian::little, "the tag is the size's top byte");

    bool IsInline() const noexcept { return m_size < 0; }
    // The heap block, or null for an empty or inline string.
    static constexpr int64_t kInBlocks = int64_t(1) << 62; // the heap text came from TTextBlocks
    // Gives back the heap text, if any; the members are left as they are.
    void ReleaseHeap() noexcept;
    void Store(const char* bytes, int64_t size, bool addTerminator, TTextBlocks* blocks = nullptr);
    void StoreOnHeap(const char* bytes, int64_t size, int64_t total, TTextBlocks* blocks);
    // Replaces the content with a block of size bytes (inline when it fits)
    // and gives its start; the old block is freed.
    char* Replace(int64_t size);

    char* m_data = nullptr;
    int64_t m_size = 0;
};

// A path field value in its wide form: decoded, then NormalizePath.
wxString PathValueToWx(const TUtf8String& value);
wxString PathFromUtf8Bytes(const char* begin, const char* end);
// Signed byte order with ASCII letters folded to lower case.
int CompareNoCaseUtf8(const TUtf8String& a, const TUtf8String& b);
