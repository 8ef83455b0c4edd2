// Buffer management, queries, comparisons, substrings and building of wxString.
// The buffer header sits in front of the characters, so a string is one pointer.

#include "platform/wxString.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <stdexcept>

namespace {

// Both 64-bit fields come first, so the header is 24 bytes and the characters right behind it are
// aligned for wchar_t.
struct BufferHeader {
    uint64_t length;
    uint64_t capacity;
    // 0: one owner; n > 0: n + 1 owners; -1: unshareable (edited through a writable pointer).
    int32_t shareCount;
    int32_t unused;
};

constexpr int32_t kUnshareable = -1;

// The process-wide empty buffer: never freed, its count never touched.
struct EmptyBuffer {
    BufferHeader header;
    wchar_t terminator;
};
// Constant initialization makes this buffer usable by strings that other files construct before
// main. The terminator directly follows the header, so HeaderOf works on it as on a heap buffer.
constinit EmptyBuffer s_emptyBuffer = {{0, 0, 0, 0}, 0};

wchar_t* EmptyChars() noexcept {
    return &s_emptyBuffer.terminator;
}

BufferHeader* HeaderOf(const wchar_t* chars) noexcept {
    return reinterpret_cast<BufferHeader*>(const_cast<wchar_t*>(chars)) - 1;
}

// Compares the address, not the length: a string that was cleared, or opened for writing while
// empty, has length 0 but still owns a heap buffer that must be freed.
bool IsEmptyBuffer(const wchar_t* chars) noexcept {
    return chars == EmptyChars();
}

std::atomic_ref<int32_t> ShareCount(const wchar_t* chars) noexcept {
    return std::atomic_ref<int32_t>(HeaderOf(chars)->shareCount);
}

wchar_t* AllocateBuffer(size_t capacity) {
    // The limit leaves room for the header and the terminator, so the size computed for operator
    // new cannot wrap around to a small block.
    constexpr size_t kMaxUnits = (SIZE_MAX - sizeof(BufferHeader)) / sizeof(wchar_t) - 1;
    if (capacity > kMaxUnits) throw std::length_error("wxString");
    void* block = ::operator new(sizeof(BufferHeader) + (capacity + 1) * sizeof(wchar_t));
    BufferHeader* header = static_cast<BufferHeader*>(block);
    header->length = 0;
    header->capacity = capacity;
    header->shareCount = 0;
    header->unused = 0;
    wchar_t* chars = reinterpret_cast<wchar_t*>(header + 1);
    chars[0] = 0;
    return chars;
}

void ReleaseBuffer(wchar_t* chars) noexcept {
    if (IsEmptyBuffer(chars)) return;
    // Two owners mean a count of 1. The first to leave gets 1 back from fetch_sub and returns; the
    // second finds 0 and frees the block. If both loaded 1 at once, the later fetch_sub returns 0,
    // so exactly one of them frees it.
    std::atomic_ref<int32_t> count = ShareCount(chars);
    // A sole owner needs no read-modify-write; otherwise whoever takes the
    // count from 0 (or from the unshareable mark) is the last owner.
    if (count.load(std::memory_order_acquire) > 0 && count.fetch_sub(1, std::memory_order_acq_rel) > 0)
        return;
    ::operator delete(HeaderOf(chars));
}

wchar_t* CopyUnits(const wchar_t* units, size_t count) {
    // Zero units never allocate, and units is not read in that case.
    if (count == 0) return EmptyChars();
    wchar_t* chars = AllocateBuffer(count);
    std::memcpy(chars, units, count * sizeof(wchar_t));
    chars[count] = 0;
    HeaderOf(chars)->length = count;
    return chars;
}

// Shares the source's buffer, or copies it when it must not be shared.
wchar_t* ShareOrCopy(wchar_t* chars) {
    if (IsEmptyBuffer(chars)) return chars;
    std::atomic_ref<int32_t> count = ShareCount(chars);
    if (count.load(std::memory_order_relaxed) == kUnshareable)
        return CopyUnits(chars, HeaderOf(chars)->length);
    // Relaxed order is enough here because the source string holds its own share, so the buffer
    // cannot be freed during the call.
    count.fetch_add(1, std::memory_order_relaxed);
    return chars;
}

size_t CheckedPosition(int pos, size_t length) {
    // A position equal to the length is accepted and denotes the empty tail: for "abc", 3 passes
    // while 4 and -1 throw.
    if (pos < 0 || static_cast<size_t>(pos) > length) throw std::out_of_range("basic_string::substr");
    return static_cast<size_t>(pos);
}

int CompareSign(long long value) noexcept {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

wxString::wxString() noexcept : m_chars(EmptyChars()) {}

wxString::wxString(const wchar_t* text) : m_chars(CopyUnits(text, std::wcslen(text))) {}

wxString::wxString(const wchar_t* units, size_t count) : m_chars(CopyUnits(units, count)) {}

wxString::wxString(const wxString& other) : m_chars(ShareOrCopy(other.m_chars)) {}

wxString::wxString(wxString&& other) noexcept : m_chars(other.m_chars) {
    // The source gets the empty buffer rather than null, since the other methods read the header
    // through m_chars without a test. The share moves along, so the count stays as it is.
    other.m_chars = EmptyChars();
}

wxString::~wxString() {
    ReleaseBuffer(m_chars);
}

wxString& wxString::operator=(const wxString& other) {
    if (m_chars == other.m_chars) {
        // Same buffer: only the unshareable mark can change (assignment makes it shareable).
        if (!IsEmptyBuffer(m_chars) && ShareCount(m_chars).load() == kUnshareable)
            ShareCount(m_chars).store(0);
        return *this;
    }
    // The new share is taken before the old one is dropped, so an allocation failure in the copy
    // leaves this string unchanged.
    wchar_t* shared = ShareOrCopy(other.m_chars);
    ReleaseBuffer(m_chars);
    m_chars = shared;
    return *this;
}

wxString& wxString::operator=(wxString&& other) noexcept {
    // Without this test a self-move would release the buffer and then keep pointing at it.
    if (this == &other) return *this;
    ReleaseBuffer(m_chars);
    m_chars = other.m_chars;
    other.m_chars = EmptyChars();
    return *this;
}

wxString& wxString::operator=(const wchar_t* text) {
    // Copying comes before releasing because text may point into this string's own buffer.
    wchar_t* chars = CopyUnits(text, std::wcslen(text));
    ReleaseBuffer(m_chars);
    m_chars = chars;
    return *this;
}

size_t wxString::Len() const noexcept {
    return HeaderOf(m_chars)->length;
}

wchar_t wxString::GetChar(int index) const noexcept {
    // Any index outside the text reads as 0, so a caller can look one unit past the end without a
    // check of its own.
    if (index < 0 || static_cast<size_t>(index) >= Len()) return 0;
    return m_chars[index];
}

// On return m_chars is a heap buffer with a single owner and a count of 0, even for capacity 0.
// Callers rely on this before they write, because the static empty buffer must never be modified.
void wxString::Reserve(size_t capacity, size_t keep) {
    BufferHeader* header = HeaderOf(m_chars);
    bool shared = !IsEmptyBuffer(m_chars) && ShareCount(m_chars).load(std::memory_order_acquire) > 0;
    if (!IsEmptyBuffer(m_chars) && !shared && capacity <= header->capacity) {
        // The buffer is kept as it is, header length included; storing 0 only lifts a possible
        // unshareable mark.
        ShareCount(m_chars).store(0, std::memory_order_relaxed);
        return;
    }
    size_t oldCapacity = header->capacity;
    size_t newCapacity = capacity;
    // Growth at least doubles, so repeated appends cost little on average: from capacity 10, a
    // request for 11 gives 20, while one for 25 gives exactly 25. A shared buffer with enough room
    // is copied at just the requested capacity.
    if (capacity > oldCapacity && capacity < 2 * oldCapacity) newCapacity = 2 * oldCapacity;
    wchar_t* chars = AllocateBuffer(newCapacity);
    size_t kept = keep < header->length ? keep : header->length;
    std::memcpy(chars, m_chars, kept * sizeof(wchar_t));
    chars[kept] = 0;
    HeaderOf(chars)->length = kept;
    // The old buffer is released only after its characters are copied. AllocateBuffer is the one
    // step that can throw, and it comes before any change to this string.
    ReleaseBuffer(m_chars);
    m_chars = chars;
}

// Precondition: the buffer belongs to this string alone and its capacity is at least length.
// Nothing is checked here, so call Reserve first, or know that both hold.
void wxString::SetLength(size_t length) noexcept {
    HeaderOf(m_chars)->length = length;
    m_chars[length] = 0;
}

void wxString::Append(const wchar_t* units, size_t count) {
    if (count == 0) return;
    // The length never exceeds the capacity, so the subtraction in the room test below cannot
    // wrap.
    BufferHeader* header = HeaderOf(m_chars);
    size_t length = header->length;
    // The common case: an own, shareable buffer with room. memmove because
    // units may be this string's own characters (they lie before the end).
    if (!IsEmptyBuffer(m_chars) && count <= header->capacity - length &&
        ShareCount(m_chars).load(std::memory_order_relaxed) == 0) {
        if (count == 1)
            m_chars[length] = *units;
        else
            std::memmove(m_chars + length, units, count * sizeof(wchar_t));
        header->length = length + count;
        m_chars[length + count] = 0;
        return;
    }
    if (length + count < length) throw std::length_error("wxString");
    // units may point into this very buffer: copy them before a reallocation frees it.
    bool own = !IsEmptyBuffer(m_chars) && units >= m_chars && units <= m_chars + length;
    if (own && (length + count > HeaderOf(m_chars)->capacity || ShareCount(m_chars).load() > 0)) {
        // The temporary has a buffer of its own, so the nested call sees foreign units and goes on
        // to Reserve without coming back here.
        wxString copy(units, count);
        Append(copy.m_chars, count);
        return;
    }
    // Reached for the empty buffer, a shared or full one, or one marked unshareable. In the last
    // case with room, Reserve keeps the buffer and units stays valid.
    Reserve(length + count, length);
    std::memmove(m_chars + length, units, count * sizeof(wchar_t));
    SetLength(length + count);
}

wxString& wxString::operator+=(const wxString& other) {
    // Appending to the empty buffer takes a share of the other string instead of copying
    // characters, unless that one is unshareable.
    if (IsEmptyBuffer(m_chars) && !other.IsEmpty()) return *this = other;
    Append(other.m_chars, other.Len());
    return *this;
}

wxString& wxString::operator+=(const wchar_t* text) {
    Append(text, std::wcslen(text));
    return *this;
}

wxString& wxString::operator+=(wchar_t ch) {
    Append(&ch, 1);
    return *this;
}

wxString& wxString::Prepend(const wxString& other) {
    // The result is built in a separate string, so other may be this very string: "ab" prepended
    // to itself gives "abab".
    wxString joined = other;
    joined += *this;
    return *this = std::move(joined);
}

void wxString::Clear() noexcept {
    if (IsEmptyBuffer(m_chars)) return;
    if (ShareCount(m_chars).load(std::memory_order_acquire) > 0) {
        // Other owners still need the characters, so only this string's share is dropped. A sole
        // owner instead keeps its buffer, and thus its capacity, for later appends.
        ReleaseBuffer(m_chars);
        m_chars = EmptyChars();
        return;
    }
    ShareCount(m_chars).store(0, std::memory_order_relaxed);
    SetLength(0);
}

void wxString::Resize(size_t length) {
    // The old length is read before Reserve, which may switch to a new buffer with a new header.
    // Growing from 3 to 5 zeroes units 3 and 4, which would otherwise hold leftovers.
    size_t old = Len();
    if (length == 0 && IsEmptyBuffer(m_chars)) return;
    Reserve(length, length);
    if (length > old) std::wmemset(m_chars + old, 0, length - old);
    SetLength(length);
}

wchar_t* wxString::WritableChars() {
    // Even an empty string gets a heap buffer here, so the mark below never lands on the
    // process-wide empty buffer.
    Reserve(Len(), Len());
    ShareCount(m_chars).store(kUnshareable, std::memory_order_relaxed);
    return m_chars;
}

bool wxString::IsSameAs(const wxString& other) const noexcept {
    size_t length = Len();
    if (length != other.Len()) return false;
    // Compares the full length, units after an embedded 0 included, so two strings can differ here
    // while Cmp gives 0.
    return std::wmemcmp(m_chars, other.m_chars, length) == 0;
}

int wxString::Cmp(const wxString& other) const noexcept {
    const wchar_t* a = m_chars;
    const wchar_t* b = other.m_chars;
    // Testing only a for the end is enough: b ends no later than the first difference. For "ab"
    // and "abc" the loop stops at 0 against 'c', which gives -1.
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return CompareSign(static_cast<long long>(*a) - static_cast<long long>(*b));
}

int wxString::CmpNoCase(const wxString& other) const noexcept {
    const wchar_t* a = m_chars;
    const wchar_t* b = other.m_chars;
    for (;; ++a, ++b) {
        long long fa = static_cast<long long>(std::towlower(static_cast<wint_t>(*a)));
        long long fb = static_cast<long long>(std::towlower(static_cast<wint_t>(*b)));
        if (fa != fb) return CompareSign(fa - fb);
        // Both units are equal after folding here, so reaching a 0 ends the comparison before
        // either pointer leaves its buffer.
        if (*a == 0 || *b == 0) return CompareSign(static_cast<long long>(*a) - static_cast<long long>(*b));
    }
}

namespace {

size_t FindUnits(const wchar_t* text, size_t length, const wchar_t* find, size_t findLength, size_t from) {
    // An empty search text matches at the start position itself, so Find gives 0 for it.
    if (findLength == 0) return from <= length ? from : SIZE_MAX;
    for (size_t pos = from; pos + findLength <= length; ++pos) {
        if (text[pos] == find[0] && std::wmemcmp(text + pos, find, findLength) == 0) return pos;
    }
    return SIZE_MAX;
}

} // namespace

int wxString::Find(const wxString& text) const noexcept {
    size_t pos = FindUnits(m_chars, Len(), text.m_chars, text.Len(), 0);
    return pos == SIZE_MAX ? -1 : static_cast<int>(pos);
}

bool wxString::StartsWith(const wxString& prefix) const noexcept {
    size_t n = prefix.Len();
    // The length test must come first, as it keeps wmemcmp within both buffers.
    return n <= Len() && std::wmemcmp(m_chars, prefix.m_chars, n) == 0;
}

bool wxString::EndsWith(const wxString& suffix) const noexcept {
    size_t n = suffix.Len();
    return n <= Len() && std::wmemcmp(m_chars + Len() - n, suffix.m_chars, n) == 0;
}

wxString wxString::Mid(int pos, int count) const {
    size_t length = Len();
    size_t start = CheckedPosition(pos, length);
    size_t available = length - start;
    // For length 5, pos 3 and count 9, only 2 units are available, so 2 are taken.
    size_t taken =
        count < 0 || static_cast<size_t>(count) > available ? available : static_cast<size_t>(count);
    // Taking everything means starting at 0, so the whole buffer can be shared instead of copied.
    if (taken == length) return *this;
    return wxString(m_chars + start, taken);
}

wxString wxString::Left(int count) const {
    if (count < 0 || static_cast<size_t>(count) >= Len()) return *this;
    return wxString(m_chars, static_cast<size_t>(count));
}

wxString wxString::BeforeFirst(char ch) const {
    const wchar_t* found = std::wcschr(m_chars, static_cast<wchar_t>(static_cast<signed char>(ch)));
    // wcschr finds the terminator when ch is 0, so that case is treated as not found. "key=value"
    // cut at '=' gives "key"; without a match the whole text is returned.
    if (found == nullptr || ch == 0) return *this;
    return wxString(m_chars, static_cast<size_t>(found - m_chars));
}

wxString wxString::AfterFirst(char ch) const {
    const wchar_t* found = std::wcschr(m_chars, static_cast<wchar_t>(static_cast<signed char>(ch)));
    // No match gives an empty string, unlike BeforeFirst. In "key=value" the '=' is at 3, so the
    // copy starts at 4.
    if (found == nullptr || ch == 0) return wxString();
    size_t start = static_cast<size_t>(found - m_chars) + 1;
    return wxString(m_chars + start, Len() - start);
}

wxString operator+(wxString left, const wxString& right) {
    // left is the function's own copy or a moved-in temporary, so a chain such as a + b + c can
    // keep appending to one buffer.
    left += right;
    return left;
}

wxString operator+(wxString left, const wchar_t* right) {
    left += right;
    return left;
}

wxString operator+(const wchar_t* left, const wxString& right) {
    wxString joined(left);
    joined += right;
    return joined;
}

wxString ReplaceAllFrom(const wxString& text, const wxString& find, const wxString& replacement, int start) {
    // Called only for its exception: a bad start throws even when find is empty and nothing would
    // be replaced.
    CheckedPosition(start, text.Len());
    wxString copy = text;
    if (find.IsEmpty()) return copy;
    copy.ReplaceAll(find, replacement, start);
    return copy;
}
