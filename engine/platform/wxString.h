#pragma once

// The engine's text type: 32-bit character units, copy-on-write buffers with an
// atomic share count, and a shared empty buffer so empty strings never allocate.
// A code point above U+FFFF is held as a UTF-16 surrogate pair; lengths and
// positions count units. Conversions to and from UTF-8 are members because
// nearly every caller needs them; the free encoder/decoder lives in Utf8.h and
// the printf helpers in StringFormat.h.
//
// This header is included everywhere: keep it to the standard <string> and
// <vector> and nothing heavier.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class wxString {
public:
    wxString() noexcept;
    // Units up to the terminator; never null (callers pass literals or live buffers).
    wxString(const wchar_t* text);
    // Exactly count units, 0 units included.
    wxString(const wchar_t* units, size_t count);
    wxString(const wxString& other);
    wxString(wxString&& other) noexcept;
    ~wxString();
    wxString& operator=(const wxString& other);
    wxString& operator=(wxString&& other) noexcept;
    wxString& operator=(const wchar_t* text);

    // Decoding constructors (invalid bytes are dropped, never an error).
    static wxString FromCStr(const char* utf8);
    static wxString FromStdString(const std::string& utf8);
    static wxString FromUtf8(const char* bytes, size_t count);

    // Queries.
    size_t Len() const noexcept;
    size_t Length() const noexcept { return Len(); }
    bool IsEmpty() const noexcept { return Len() == 0; }
    bool HasText() const noexcept { return Len() != 0; }
    wchar_t GetChar(int index) const noexcept;
    const wchar_t* wc_str() const noexcept { return m_chars; }

    // Comparison: -1, 0 or 1. Cmp and CmpNoCase stop at the first 0 unit.
    bool IsSameAs(const wxString& other) const noexcept;
    int Cmp(const wxString& other) const noexcept;
    int CmpNoCase(const wxString& other) const noexcept;

    // Search; -1 when not found.
    int Find(const wxString& text) const noexcept;
    bool Contains(const wxString& text) const noexcept { return Find(text) != -1; }
    bool StartsWith(const wxString& prefix) const noexcept;
    bool EndsWith(const wxString& suffix) const noexcept;

    // Substrings. A negative count means "to the end"; positions above the
    // length throw std::out_of_range (a programming error).
    wxString Mid(int pos, int count = -1) const;
    wxString SubString(int pos, int count) const { return Mid(pos, count); }
    wxString Left(int count) const;
    wxString BeforeFirst(char ch) const;
    wxString AfterFirst(char ch) const;

    // Building.
    wxString& operator+=(const wxString& other);
    wxString& operator+=(const wchar_t* text);
    wxString& operator+=(wchar_t ch);
    wxString& Prepend(const wxString& other);
    void Clear() noexcept;
    void Empty() noexcept { Clear(); }
    // Sets the length; new units are 0. Makes the buffer the string's own.
    void Resize(size_t length);
    // For in-place edits: the buffer becomes the string's own and unshareable
    // until the string's own operations change it again, so no copy can see
    // later edits made through the pointer.
    wchar_t* WritableChars();

    // UTF-8 conversions.
    void AssignUtf8(const char* bytes, size_t count);
    void AppendUtf8(const char* utf8);
    std::string ToUtf8() const;
    static std::string ToUtf8(const wxString& text);
    static std::string ToUtf8Ptr(const wxString* text);
    static std::string ToUtf8FromPtr(const wchar_t* text);
    static void AssignToUtf8(std::string& out, const wchar_t* text);
    static void ToUtf8Into(std::string& out, const wchar_t* text);

    // Numbers, read from the UTF-8 form with strtol/strtod ("C" locale). The
    // value is stored in every case. ToLong gives true only when the whole
    // text is the number ("50%" is not), ToDouble when one character was read.
    bool ToLong(long* value, int base = 10) const;
    bool ToLong(long& value, int base = 10) const { return ToLong(&value, base); }
    bool ToDouble(double* value) const;
    bool ToDouble(double& value) const { return ToDouble(&value); }
    void AppendDecimal(uint64_t value);

    // The system's printf dialect (see StringFormat.h for the rules).
    static wxString Format(const wchar_t* format, ...);

    // Replacing, trimming, case.
    int Replace(const wxString& oldText, const wxString& newText, bool all = true);
    int ReplaceAll(const wxString& oldText, const wxString& newText, int start = 0);
    wxString& Trim();
    wxString& MakeLower();
    static wxString AppendWChar(wxString text, wchar_t ch);

    bool operator==(const wxString& other) const noexcept { return IsSameAs(other); }
    bool operator!=(const wxString& other) const noexcept { return !IsSameAs(other); }
    bool operator<(const wxString& other) const noexcept { return Cmp(other) < 0; }

private:
    // Makes the buffer unshared and shareable with room for at least
    // capacity units, keeping the first keep units.
    void Reserve(size_t capacity, size_t keep);
    void SetLength(size_t length) noexcept;
    void Append(const wchar_t* units, size_t count);

    wchar_t* m_chars;
};

wxString operator+(wxString left, const wxString& right);
wxString operator+(wxString left, const wchar_t* right);
wxString operator+(const wchar_t* left, const wxString& right);

// A copy of text with every occurrence of find at or after start replaced,
// left to right, never searching inserted text again.
wxString ReplaceAllFrom(const wxString& text, const wxString& find, const wxString& replacement, int start);

class wxArrayString {
public:
    void PushBack(const wxString& text) { m_items.push_back(text); }
    void Add(const wxString& text) { m_items.push_back(text); }
    size_t GetCount() const noexcept { return m_items.size(); }
    size_t size() const noexcept { return m_items.size(); }
    bool IsEmpty() const noexcept { return m_items.empty(); }
    wxString& Item(size_t index) { return m_items[index]; }
    const wxString& Item(size_t index) const { return m_items[index]; }
    wxString& operator[](size_t index) { return m_items[index]; }
    const wxString& operator[](size_t index) const { return m_items[index]; }
    // Releases every element; the array keeps its room.
    void Clear() noexcept { m_items.clear(); }

    auto begin() noexcept { return m_items.begin(); }
    auto end() noexcept { return m_items.end(); }
    auto begin() const noexcept { return m_items.begin(); }
    auto end() const noexcept { return m_items.end(); }

private:
    std::vector<wxString> m_items;
};

// Splits the C view at one character: empty pieces are kept, except one after
// a final separator; the empty text gives no pieces.
wxArrayString SplitString(const wxString& text, wchar_t separator);
// Splits the whole length at a non-empty text: every separator ends a piece,
// and the rest (possibly empty) is always the last piece.
wxArrayString SplitStringByString(const wxString& text, const wxString& separator);
// SplitString's rules on bytes; the array's old content is released first.
void SplitNarrowString(std::vector<std::string>& pieces, const char* text, char separator);

class TStringTokenizer {
public:
    TStringTokenizer(const wxString& text, wchar_t delimiter);
    int CountTokens() const noexcept { return static_cast<int>(m_tokens.size()); }
    bool HasMoreTokens() const noexcept { return m_index < CountTokens() - 1; }
    // Past the last token: a shared empty string that lives until the process ends.
    const wxString& GetNextToken();

private:
    int m_index = -1;
    wxArrayString m_tokens;
};
