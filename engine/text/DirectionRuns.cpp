/*
 * Cuts a zero-terminated text into runs of one direction in a single pass, and puts Arabic mixed
 * with digits into visual order by reversing the order of the runs, not the characters in them.
 * Arabic characters, ASCII letters, digits and line breaks drive a small state; any other
 * character changes nothing and joins the run being gathered.
 */
#include "text/DirectionRuns.h"

#include "text/TFreetypeFont.h"

#include <algorithm>

namespace {

bool IsBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

bool IsAsciiLetter(char32_t c) {
    // Clearing bit 0x20 folds lower case onto upper case, 97 to 65. The subtraction is unsigned,
    // so values below 65 wrap to huge ones and one comparison checks both ends.
    return uint32_t((uint32_t(c) & ~0x20u) - 65u) < 26u;
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

class TRunSplitter {
public:
    explicit TRunSplitter(const char32_t* text) : m_text(text) {}

    std::vector<DirectionRun> Split() {
        size_t pos = 0;
        while (m_text[pos] != 0) {
            const char32_t c = m_text[pos];
            if (IsBreak(c)) {
                pos = TakeBreaks(pos);
                continue;
            }
            if (IsArabicCodePoint(c)) {
                if (m_state == 0) Emit(pos, 0);
                m_state = 1;
            } else if (IsAsciiLetter(c)) {
                if (m_state == 1) {
                    if (m_reverseFrom != -1) ReverseFrom(size_t(m_reverseFrom));
                    Emit(pos, 1);
                    m_reverseFrom = -1;
                }
                m_state = 0;
            } else if (IsDigit(c)) {
                if (m_state == 1) {
                    // The index is that of the Arabic run emitted on the next line, so a later
                    // reversal includes it.
                    if (m_reverseFrom == -1) m_reverseFrom = int32_t(m_runs.size());
                    Emit(pos, 1);
                }
                m_state = 0;
            }
            ++pos;
        }
        // This also runs when nothing is left, so an empty text gives one empty run with state -1.
        Emit(pos, m_state);
        if (m_reverseFrom != -1) {
            ReverseFrom(size_t(m_reverseFrom));
            // Reversing leaves a number's trailing space on the wrong side. Arabic "A", then "12",
            // then Arabic "B", parted by spaces, becomes "B", "12 ", "A "; moving the space to the
            // front gives " 12" and parts it from "B".
            for (DirectionRun& run : m_runs)
                if (run.state == 0 && !run.text.empty() && run.text.back() == U' ') {
                    run.text.pop_back();
                    run.text.insert(run.text.begin(), U' ');
                }
        }
        return std::move(m_runs);
    }

private:
    const char32_t* m_text;
    std::vector<DirectionRun> m_runs;
    size_t m_start = 0;
    int32_t m_state = -1;
    int32_t m_reverseFrom = -1;

    void Emit(size_t pos, int32_t state) {
        m_runs.push_back({std::u32string(m_text + m_start, m_text + pos), state});
        m_start = pos;
    }

    // A run of line breaks takes the state of the text before it on its line.
    size_t TakeBreaks(size_t pos) {
        size_t end = pos;
        while (IsBreak(m_text[end]))
            ++end;
        if (m_state != -1) {
            Emit(pos, m_state);
            Emit(end, m_state);
        } else {
            Emit(end, -1);
        }
        m_state = -1;
        return end;
    }

    void ReverseFrom(size_t first) {
        if (first < m_runs.size()) std::reverse(m_runs.begin() + std::ptrdiff_t(first), m_runs.end());
    }
};

} // namespace

bool IsArabicCodePoint(char32_t c) {
    return (c >= 0x600 && c <= 0x6FF) || (c >= 0x750 && c <= 0x77F);
}

std::vector<DirectionRun> SplitDirectionRuns(const char32_t* text) {
    return TRunSplitter(text).Split();
}

std::u32string CodePointsOfUtf8(const char* begin, const char* end) {
    std::u32string out;
    if (begin == nullptr || end <= begin) return out;
    out.reserve(size_t(end - begin));
    while (begin < end)
        out.push_back(char32_t(NextUtf8Char(&begin, end)));
    return out;
}

// Arabic letters are two-byte sequences led by 0xD8 to 0xDD.
bool HasArabic(const char* begin, const char* end) {
    for (const char* p = begin; p < end; ++p) {
        const unsigned char b = static_cast<unsigned char>(*p);
        // Continuation bytes lie between 0x80 and 0xBF, so no decoding is needed. The test is
        // coarser than IsArabicCodePoint: it also accepts 0x700 to 0x74F.
        if (b >= 0xD8 && b <= 0xDD) return true;
    }
    return false;
}
