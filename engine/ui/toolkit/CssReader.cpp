// The skin file reader: one forward pass over the text driven by a small
// state machine, then the shorthand expansion and the index. It never stops
// on bad input: what it cannot place is skipped with a warning naming the
// file and line, and every step moves the cursor on.

#include "ui/toolkit/CssStyle.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Letters, digits, '-', '.' and '_', by table: the reader asks per byte.
constexpr auto kWordChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_';
    return table;
}();

bool IsWordChar(char c) {
    return kWordChars[uint8_t(c)];
}

size_t WordEnd(std::string_view text, size_t at) {
#ifdef __SSE2__
    // Sixteen bytes at a time, the same classes as the table.
    const __m128i lowA = _mm_set1_epi8('a' - 1), highZ = _mm_set1_epi8('z' + 1);
    const __m128i low0 = _mm_set1_epi8('0' - 1), high9 = _mm_set1_epi8('9' + 1);
    const __m128i hyphen = _mm_set1_epi8('-'), dot = _mm_set1_epi8('.'), underscore = _mm_set1_epi8('_');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i lower = _mm_or_si128(bytes, caseBit);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, lowA), _mm_cmplt_epi8(lower, highZ));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, low0), _mm_cmplt_epi8(bytes, high9));
        const __m128i mark = _mm_or_si128(_mm_cmpeq_epi8(bytes, hyphen),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, dot), _mm_cmpeq_epi8(bytes, underscore)));
        const int word = _mm_movemask_epi8(_mm_or_si128(letter, _mm_or_si128(digit, mark)));
        if (word != 0xffff) return at + size_t(__builtin_ctz(unsigned(~word)));
    }
#endif
    while (at < text.size() && IsWordChar(text[at]))
        ++at;
    return at;
}

// The first place at or after at that holds no space. On locals: a store
// through a member would have to be read back after every character.
size_t SpaceEnd(std::string_view text, size_t at) {
    const size_t size = text.size();
    const char* const data = text.data();
    while (at < size && IsSpace(data[at]))
        ++at;
    return at;
}

constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

CssValue WholeTextValue(std::string_view text) {
    CssValue value;
    if (text.starts_with("calc(") && text.size() >= 6) {
        value.type = CssValueType::Calc;
        value.text = text.substr(5, text.size() - 6);
    } else if (text.starts_with("var(") && text.size() >= 5) {
        value.type = CssValueType::Var;
        value.text = text.substr(4, text.size() - 5);
    } else {
        value.type = CssValueType::Keyword;
        value.text = text;
    }
    return value;
}

// The number of a word such as "12px" or "-1.5"; a trailing "?x" is dropped
// first, whatever the letter before the x. Read as strtod would in the C
// locale, which alone also reads hexadecimal ("0x10").
double WordNumber(std::string_view word) {
    if (!word.empty() && word.back() == 'x') word.remove_suffix(std::min<size_t>(word.size(), 2));
    // Most sizes are whole numbers: up to 15 digits are exact in a double,
    // as from_chars would give them (a minus zero included).
    const bool negative = !word.empty() && word[0] == '-';
    const std::string_view digits = word.substr(negative ? 1 : 0);
    if (!digits.empty() && digits.size() <= 15 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int64_t whole = 0;
        for (const char c : digits)
            whole = whole * 10 + (c - '0');
        return negative ? -double(whole) : double(whole);
    }
    if (word.find_first_of("xX") == std::string_view::npos) {
        double number = 0.0;
        std::from_chars(word.data(), word.data() + word.size(), number);
        return number;
    }
    return std::strtod(std::string(word).c_str(), nullptr);
}

CssValue SimpleValue(CssValueType type) {
    CssValue value;
    value.type = type;
    return value;
}

// Hexadecimal digit values by byte, -1 for any other byte.
constexpr auto kHexValues = [] {
    std::array<int8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = int8_t(HexDigit(char(c)));
    return table;
}();

// A colour of 3, 4, 6 or 8 hexadecimal digits read as one number: each digit
// of the short forms stands for a channel twice over; alpha is opaque unless
// given.
uint32_t HexColor(uint32_t digits, size_t count) {
    uint32_t r = 0, g = 0, b = 0, a = 0xff;
    if (count <= 4) {
        const uint32_t shift = count == 4 ? 4 : 0;
        r = (digits >> (8 + shift) & 0xf) * 17;
        g = (digits >> (4 + shift) & 0xf) * 17;
        b = (digits >> shift & 0xf) * 17;
        if (count == 4) a = (digits & 0xf) * 17;
    } else {
        const uint32_t shift = count == 8 ? 8 : 0;
        r = digits >> (16 + shift) & 0xff;
        g = digits >> (8 + shift) & 0xff;
        b = digits >> shift & 0xff;
        if (count == 8) a = digits & 0xff;
    }
    return r | g << 8 | b << 16 | a << 24;
}

// The value type a keyword stands for, the word told apart by its length
// first; false for a word that is no keyword.
bool KeywordValue(std::string_view word, CssValueType& type) {
    switch (word.size()) {
    case 4:
        type = CssValueType::None;
        return word == "none";
    case 5:
        type = CssValueType::Solid;
        return word == "solid";
    case 6:
        type = CssValueType::Repeat;
        return word == "repeat";
    case 8:
        type = word.back() == 'x' ? CssValueType::RepeatX : CssValueType::RepeatY;
        return word == "repeat-x" || word == "repeat-y";
    case 9:
        type = CssValueType::NoRepeat;
        return word == "no-repeat";
    case 11:
        type = CssValueType::Transparent;
        return word == "transparent";
    default:
        return false;
    }
}

// One declaration's values, read left to right into the buffer. Gradient
// stops gather aside and follow the values, so that the values stay one run.
class ValueReader {
public:
    ValueReader(std::string_view text, std::vector<CssValue>& buffer)
        : m_text(text), m_buffer(buffer), m_first(uint32_t(buffer.size())) {}

    void Run() {
        for (;;) {
            m_at = SpaceEnd(m_text, m_at);
            // A NUL ends the text, as the end does.
            const char c = m_at < m_text.size() ? m_text[m_at] : '\0';
            if (c == '\0') return;
            if (c == '#') {
                ReadColor();
            } else if ((c >= '0' && c <= '9') || c == '-') {
                const size_t end = WordEnd(m_text, m_at);
                Slot().number = WordNumber(m_text.substr(m_at, end - m_at));
                m_at = end;
            } else if (c == ')') {
                ++m_at;
                m_gradient = SIZE_MAX;
            } else if (c == ',') {
                ++m_at;
            } else if (!ReadWord()) {
                return;
            }
        }
    }

    CssValueRange Finish() {
        const uint32_t count = uint32_t(m_buffer.size()) - m_first;
        if (m_stops.empty()) return {m_first, count};
        for (uint32_t i = m_first; i < m_first + count; ++i)
            if (m_buffer[i].items.count > 0) m_buffer[i].items.first += uint32_t(m_buffer.size());
        m_buffer.insert(m_buffer.end(), m_stops.begin(), m_stops.end());
        return {m_first, count};
    }

private:
    std::string_view m_text;
    std::vector<CssValue>& m_buffer;
    const uint32_t m_first;
    std::vector<CssValue> m_stops;
    size_t m_gradient = SIZE_MAX; // the open gradient's place in the buffer
    size_t m_at = 0;

    // A new value in place, a number until its fields are set. Inline, as
    // every value asks; a gradient's stops, which few values have, out of line.
    [[gnu::always_inline]] CssValue& Slot() {
        if (m_gradient == SIZE_MAX) [[likely]]
            return m_buffer.emplace_back();
        return StopSlot();
    }

    [[gnu::noinline]] CssValue& StopSlot() {
        CssValueRange& items = m_buffer[m_gradient].items;
        if (items.count == 0) items.first = uint32_t(m_stops.size());
        ++items.count;
        return m_stops.emplace_back();
    }

    // The digits are read as they are found; a word that goes on past them,
    // or a count of them no colour has, is no colour and skipped.
    void ReadColor() {
        size_t end = m_at + 1;
        uint32_t digits = 0;
        for (; end < m_text.size() && kHexValues[uint8_t(m_text[end])] >= 0; ++end)
            digits = digits << 4 | uint32_t(kHexValues[uint8_t(m_text[end])]);
        const bool onlyDigits = end == m_text.size() || !IsWordChar(m_text[end]);
        const size_t count = end - m_at - 1;
        if (!onlyDigits) end = WordEnd(m_text, end);
        m_at = end;
        if (!onlyDigits || (count != 3 && count != 4 && count != 6 && count != 8)) return;
        CssValue& value = Slot();
        value.type = CssValueType::Color;
        value.color = HexColor(digits, count);
    }

    // False once the rest of the text was taken as one value.
    bool ReadWord() {
        const size_t end = WordEnd(m_text, m_at);
        const std::string_view word = m_text.substr(m_at, end - m_at);
        if (word == "url") {
            m_at = end < m_text.size() ? end + 1 : end;
            const size_t stop = std::min(m_text.find(')', m_at), m_text.size());
            CssValue& value = Slot();
            value.type = CssValueType::Url;
            value.text = m_text.substr(m_at, stop - m_at);
            m_at = stop;
            return true;
        }
        if (word == "linear-gradient") {
            m_at = end < m_text.size() ? end + 1 : end;
            // No gradients inside gradients: an inner one stands beside.
            m_gradient = m_buffer.size();
            m_buffer.emplace_back().type = CssValueType::LinearGradient;
            return true;
        }
        CssValueType type = CssValueType::Number;
        if (!KeywordValue(word, type)) {
            Slot() = WholeTextValue(m_text);
            return false;
        }
        Slot().type = type;
        m_at = end;
        return true;
    }
};

// A nested rule starts with a copy of its parent's selector, so the parts of
// a chain of nested rules grow with the square of its depth.
constexpr size_t kMaxRuleNesting = 32;

enum class ReadState { ExpectRule, AfterPart, PartState, NextSelector, InBlock, InValue, NestedRule };

// The first of ';', '{', '}' or the end at or after a place.
size_t StopAt(std::string_view text, size_t at) {
#ifdef __SSE2__
    const __m128i semicolon = _mm_set1_epi8(';'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, semicolon),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return at + size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    while (at < text.size() && text[at] != ';' && text[at] != '{' && text[at] != '}')
        ++at;
    return at;
}

// The first ';' or the end at or after a place.
size_t SemicolonAt(std::string_view text, size_t at) {
    const size_t found = text.find(';', at);
    return found == std::string_view::npos ? text.size() : found;
}

// A run of one of the reader's stores.
struct StoreRun {
    uint32_t first = 0;
    uint32_t count = 0;
};

// Makes a run the last one of its store, so that it can grow in place: runs
// of a rule are interrupted only by a nested rule or a late selector.
template <class T>
void MoveToEnd(std::vector<T>& store, StoreRun& run) {
    if (run.first + run.count == store.size()) return;
    const uint32_t first = uint32_t(store.size());
    for (uint32_t i = 0; i < run.count; ++i) {
        T copy = store[run.first + i];
        store.push_back(std::move(copy));
    }
    run.first = first;
}

// What the reader gathers for the rules of one text besides the selector
// parts: their selectors (runs of parts) and declarations, in runs per rule.
// Kept from read to read for its memory.
struct ReadRules {
    std::vector<StoreRun> selectors;
    std::vector<CssDeclaration> declarations;
    struct Rule {
        StoreRun selectors, declarations;
    };
    std::vector<Rule> rules;
};

class CssReader {
public:
    CssReader(CssStyleSheet& sheet, std::vector<CssSelectorPart>& parts, ReadRules& read, std::string_view text,
              const std::string& name)
        : m_sheet(sheet), m_parts(parts), m_read(read), m_text(text), m_name(name) {}

    void Run() {
        SkipSpace();
        while (m_at < m_text.size()) {
            if (!Punctuation()) ByState();
            SkipSpace();
        }
    }

private:
    CssStyleSheet& m_sheet;
    std::vector<CssSelectorPart>& m_parts;
    ReadRules& m_read;
    std::string_view m_text;
    const std::string& m_name;
    size_t m_at = 0;
    ReadState m_state = ReadState::ExpectRule;
    // The current rule among the text's own, -1 between rules.
    int32_t m_rule = -1;
    std::vector<int32_t> m_stack;
    // A declaration name was read in this block and takes the next value.
    bool m_declarationOpen = false;
    // Inside braces that belong to no rule: their declarations are dropped.
    bool m_orphanBlock = false;
    // The next ';', '{' or '}' at or after m_stopFrom (cached look-ahead).
    size_t m_stopFrom = 0;
    size_t m_stop = 0;
    bool m_stopKnown = false;
    // Line counting for warnings: the line at m_lineAt.
    size_t m_lineAt = 0;
    int32_t m_line = 1;

    // The character at a place, '\0' past the end.
    char At(size_t at) const { return at < m_text.size() ? m_text[at] : '\0'; }

    int32_t LineOf(size_t at) {
        for (; m_lineAt < at; ++m_lineAt)
            if (m_text[m_lineAt] == '\n') ++m_line;
        return m_line;
    }

    void Warn(const char* what) {
        if (GetLogLevel() < 1) return;
        const int32_t line = LineOf(m_at);
        Log(1, L"%s line %d: %s", wxString::FromStdString(m_name).wc_str(), line,
            wxString::FromCStr(what).wc_str());
    }

    void SkipSpace() { m_at = SpaceEnd(m_text, m_at); }

    ReadRules::Rule& Current() { return m_read.rules[size_t(m_rule)]; }

    // The selector parts are taken last: the selector being read.
    StoreRun& LastSelector() {
        const StoreRun& selectors = Current().selectors;
        return m_read.selectors[selectors.first + selectors.count - 1];
    }

    // Reads a word; with none at the cursor, skips the character and warns.
    bool ReadWordOrSkip(std::string_view& word, const char* what) {
        const size_t end = WordEnd(m_text, m_at);
        word = m_text.substr(m_at, end - m_at);
        m_at = end;
        if (!word.empty()) return true;
        Warn(what);
        ++m_at;
        return false;
    }

    bool Punctuation() {
        const char c = m_text[m_at];
        if (c == '/' && At(m_at + 1) == '*') {
            const size_t end = m_text.find("*/", m_at + 2);
            m_at = end != std::string_view::npos ? end + 2 : m_text.size();
            return true;
        }
        if (c == '{' || c == ';') {
            ++m_at;
            m_declarationOpen = false;
            // Without a rule, only a brace opens a (dropped) block; a stray
            // ';' between rules leaves the reader expecting the next rule.
            if (m_rule < 0 && c == '{') m_orphanBlock = true;
            m_state = m_rule >= 0 || m_orphanBlock ? ReadState::InBlock : ReadState::ExpectRule;
            return true;
        }
        if (c == '}') {
            ++m_at;
            m_declarationOpen = false;
            m_orphanBlock = false;
            if (m_stack.empty()) {
                m_state = ReadState::ExpectRule;
                m_rule = -1;
            } else {
                m_rule = m_stack.back();
                m_stack.pop_back();
                m_state = ReadState::InBlock;
            }
            return true;
        }
        if (c == ',') {
            ++m_at;
            m_state = ReadState::NextSelector;
            return true;
        }
        if (c == ':' && m_state == ReadState::InBlock) {
            ++m_at;
            m_state = ReadState::InValue;
            return true;
        }
        if (c == ':' && m_state == ReadState::AfterPart) {
            ++m_at;
            m_state = ReadState::PartState;
            return true;
        }
        return false;
    }

    void ByState() {
        switch (m_state) {
        case ReadState::ExpectRule:
            return StartRule();
        case ReadState::AfterPart:
            return AddPart();
        case ReadState::PartState:
            return SetPartState();
        case ReadState::NextSelector:
            return AddSelector();
        case ReadState::InBlock:
            return StartDeclaration();
        case ReadState::InValue:
            return ReadValue();
        case ReadState::NestedRule:
            return StartNestedRule();
        }
    }

    // A new rule of the text, current from now on.
    void NewRule() {
        m_sheet.rules.emplace_back();
        m_rule = int32_t(m_read.rules.size());
        m_read.rules.emplace_back();
        m_read.rules.back().declarations.first = uint32_t(m_read.declarations.size());
    }

    // Starts a selector of the current rule with the parts of a rule's first
    // selector (none for -1).
    void AddSelectorFrom(int32_t parent) {
        StoreRun& selectors = Current().selectors;
        MoveToEnd(m_read.selectors, selectors);
        StoreRun selector{uint32_t(m_parts.size()), 0};
        if (parent >= 0) {
            const StoreRun from = m_read.selectors[m_read.rules[size_t(parent)].selectors.first];
            for (uint32_t i = 0; i < from.count; ++i) {
                CssSelectorPart copy = m_parts[from.first + i];
                m_parts.push_back(std::move(copy));
            }
            selector.count = from.count;
        }
        m_read.selectors.push_back(selector);
        ++selectors.count;
    }

    // The part is made in place: most selectors read have a few parts each.
    void AddPart(std::string_view typeName) {
        StoreRun& selector = LastSelector();
        MoveToEnd(m_parts, selector);
        // Appending to the new empty name copies without the checks an assignment makes.
        m_parts.emplace_back().typeName.append(typeName.data(), typeName.size());
        ++selector.count;
    }

    void AddDeclaration(const CssDeclaration& declaration) {
        StoreRun& declarations = Current().declarations;
        MoveToEnd(m_read.declarations, declarations);
        m_read.declarations.push_back(declaration);
        ++declarations.count;
    }

    void StartRule() {
        std::string_view typeName = "*";
        if (m_text[m_at] == '*')
            ++m_at;
        else if (!ReadWordOrSkip(typeName, "a character that starts no selector is skipped"))
            return;
        NewRule();
        AddSelectorFrom(-1);
        AddPart(typeName);
        m_state = ReadState::AfterPart;
    }

    void AddPart() {
        std::string_view typeName;
        if (!ReadWordOrSkip(typeName, "a character inside a selector is skipped")) return;
        AddPart(typeName);
    }

    void SetPartState() {
        m_state = ReadState::AfterPart;
        const size_t end = WordEnd(m_text, m_at);
        const std::string_view word = m_text.substr(m_at, end - m_at);
        m_at = end;
        if (word.empty()) {
            Warn("a character after ':' in a selector is skipped");
            ++m_at;
            return;
        }
        const StoreRun& selector = LastSelector();
        m_parts[selector.first + selector.count - 1].state = CssStateFromName(word);
    }

    void AddSelector() {
        if (m_rule < 0) {
            Warn("a selector after ',' outside any rule is skipped");
            ++m_at;
            m_state = ReadState::ExpectRule;
            return;
        }
        std::string_view typeName;
        if (!ReadWordOrSkip(typeName, "a character after ',' is skipped")) return;
        AddSelectorFrom(m_stack.empty() ? -1 : m_stack.back());
        AddPart(typeName);
        m_state = ReadState::AfterPart;
    }

    size_t NextStop() {
        if (!m_stopKnown || m_at < m_stopFrom || m_at > m_stop) {
            m_stopFrom = m_at;
            m_stop = StopAt(m_text, m_at);
            m_stopKnown = true;
        }
        return m_stop;
    }

    // Skips to the next ';', '{', '}' or the end without consuming it.
    void SkipToStop() { m_at = NextStop(); }

    // Skips the block that opens at the next stop, nested blocks and all.
    void SkipNestedBlock() {
        size_t depth = 0;
        for (m_at = NextStop(); m_at < m_text.size(); ++m_at) {
            if (m_text[m_at] == '{') ++depth;
            if (m_text[m_at] == '}' && --depth == 0) break;
        }
        if (m_at < m_text.size()) ++m_at;
    }

    void StartDeclaration() {
        if (m_rule < 0) {
            Warn("a declaration outside any rule is dropped");
            SkipToStop();
            return;
        }
        if (At(NextStop()) == '{') {
            if (m_stack.size() >= kMaxRuleNesting) {
                Warn("a rule nested more than 32 levels deep is skipped");
                SkipNestedBlock();
                return;
            }
            AddDeclaration(CssDeclaration{});
            m_stack.push_back(m_rule);
            m_state = ReadState::NestedRule;
            return;
        }
        const size_t end = WordEnd(m_text, m_at);
        if (end == m_at) {
            Warn("a character where a declaration name belongs is skipped");
            ++m_at;
            return;
        }
        const std::string_view name = m_text.substr(m_at, end - m_at);
        m_at = end;
        CssDeclaration declaration;
        declaration.property = CssPropertyFromName(name);
        declaration.values.first = uint32_t(m_sheet.values.size());
        if (declaration.property == kCssEmpty) {
            declaration.property = kCssCustom;
            CssValue own = SimpleValue(CssValueType::Keyword);
            own.text = name;
            m_sheet.values.push_back(own);
            declaration.values.count = 1;
        }
        AddDeclaration(declaration);
        m_declarationOpen = true;
        ValueAfterName();
    }

    // The usual "name: value" goes on to the value here, through the same
    // steps the main loop would take: spaces, the ':', spaces, and the value
    // unless punctuation stands there.
    void ValueAfterName() {
        SkipSpace();
        if (At(m_at) != ':') return;
        ++m_at;
        m_state = ReadState::InValue;
        SkipSpace();
        const char c = At(m_at);
        if (c == '\0' || c == '{' || c == ';' || c == '}' || c == ',' || (c == '/' && At(m_at + 1) == '*'))
            return;
        ReadValue();
    }

    // The value runs to the next ';': the look-ahead's stop when it is one.
    size_t ValueEnd() {
        if (m_stopKnown && m_at >= m_stopFrom && m_at <= m_stop)
            return At(m_stop) == ';' ? m_stop : SemicolonAt(m_text, m_stop);
        return SemicolonAt(m_text, m_at);
    }

    void ReadValue() {
        const size_t stop = ValueEnd();
        if (m_rule < 0 || !m_declarationOpen) {
            Warn("a value without a declaration name is dropped");
            m_at = stop;
            return;
        }
        const StoreRun& declarations = Current().declarations;
        CssValueRange& target = m_read.declarations[declarations.first + declarations.count - 1].values;
        // The values join the run of the name: nothing was stored between.
        if (target.first + target.count != m_sheet.values.size()) target = m_sheet.CopyValues(target);
        const CssValueRange read = ParseCssValue(m_text.substr(m_at, stop - m_at), m_sheet.values);
        m_at = stop;
        target.count += read.count;
        m_declarationOpen = false;
    }

    void StartNestedRule() {
        const int32_t parent = m_stack.back();
        NewRule();
        AddSelectorFrom(parent);
        if (m_text[m_at] == '&') ++m_at;
        m_state = ReadState::AfterPart;
    }
};

// Each side gets its own copy of the values: the loader scales a size in
// place, once per declaration.
void CopyForSides(CssStyleSheet& sheet, std::vector<CssDeclaration>& out, const CssDeclaration& from,
                  std::initializer_list<int32_t> ids) {
    // One plain value, the usual case, is copied here, four at one go.
    const bool single = from.values.count == 1 && sheet.values[from.values.first].items.count == 0;
    for (int32_t id : ids) {
        if (!single) {
            out.push_back(CssDeclaration{id, sheet.CopyValues(from.values)});
            continue;
        }
        // By value: the append may move the buffer.
        const CssValue value = sheet.values[from.values.first];
        out.push_back(CssDeclaration{id, {uint32_t(sheet.values.size()), 1}});
        sheet.values.push_back(value);
    }
}

CssDeclaration OneValue(CssStyleSheet& sheet, int32_t property, uint32_t value) {
    return {property, sheet.CopyValues({value, 1})};
}

void ExpandBackground(CssStyleSheet& sheet, std::vector<CssDeclaration>& out, const CssDeclaration& from) {
    // Later values stand before earlier ones, so that when declarations are
    // merged the first value of a kind wins.
    // Each value's declarations are gathered in order and the groups then
    // appended last first: inserting each group at the front of the range
    // moved all the groups before it, quadratic in the number of values.
    std::vector<CssDeclaration> gathered;
    std::vector<size_t> groupEnds;
    for (uint32_t v = from.values.first; v < from.values.first + from.values.count; ++v) {
        CssDeclaration mine[2];
        size_t count = 0;
        switch (sheet.values[v].type) {
        case CssValueType::Color:
            mine[count++] = OneValue(sheet, kCssBackgroundColor, v);
            break;
        case CssValueType::LinearGradient:
            mine[count++] = OneValue(sheet, kCssBackgroundImage, v);
            break;
        case CssValueType::Url:
        case CssValueType::Transparent:
            mine[count++] = OneValue(sheet, kCssBackgroundImage, v);
            mine[count++] = OneValue(sheet, kCssBackgroundColor, v);
            break;
        case CssValueType::Repeat:
            mine[count++] = OneValue(sheet, kCssBackgroundRepeat, v);
            break;
        default:
            break;
        }
        if (count == 0) continue;
        gathered.insert(gathered.end(), mine, mine + count);
        groupEnds.push_back(gathered.size());
    }
    for (size_t group = groupEnds.size(); group-- > 0;) {
        const size_t begin = group > 0 ? groupEnds[group - 1] : 0;
        out.insert(out.end(), gathered.begin() + std::ptrdiff_t(begin),
                   gathered.begin() + std::ptrdiff_t(groupEnds[group]));
    }
}

bool IsShorthand(const CssDeclaration& declaration) {
    return declaration.property == kCssBorder || declaration.property == kCssPadding ||
           declaration.property == kCssMargin || declaration.property == kCssBackground;
}

// The declarations a rule has once its shorthands are expanded.
size_t ExpandedCount(const CssStyleSheet& sheet, std::span<const CssDeclaration> declarations) {
    size_t count = 0;
    for (const CssDeclaration& declaration : declarations) {
        if (declaration.property != kCssBackground) {
            count += IsShorthand(declaration) ? 4 : 1;
            continue;
        }
        for (const CssValue& value : sheet.Values(declaration))
            count += value.type == CssValueType::Url || value.type == CssValueType::Transparent ? 2 : 1;
    }
    return count;
}

// Appends a rule's declarations with its shorthands expanded.
void ExpandShorthands(CssStyleSheet& sheet, std::span<const CssDeclaration> declarations,
                      std::vector<CssDeclaration>& out) {
    for (const CssDeclaration& declaration : declarations) {
        switch (declaration.property) {
        case kCssBorder:
            CopyForSides(sheet, out, declaration,
                         {kCssBorderBottom, kCssBorderTop, kCssBorderRight, kCssBorderLeft});
            break;
        case kCssPadding:
            CopyForSides(sheet, out, declaration,
                         {kCssPaddingBottom, kCssPaddingTop, kCssPaddingRight, kCssPaddingLeft});
            break;
        case kCssMargin:
            CopyForSides(sheet, out, declaration,
                         {kCssMarginBottom, kCssMarginTop, kCssMarginRight, kCssMarginLeft});
            break;
        case kCssBackground:
            ExpandBackground(sheet, out, declaration);
            break;
        default:
            out.push_back(declaration);
            break;
        }
    }
}

} // namespace

CssValueRange ParseCssValue(std::string_view text, std::vector<CssValue>& buffer) {
    ValueReader reader(text, buffer);
    reader.Run();
    return reader.Finish();
}

void CssStyleSheet::Parse(const char* text, const std::string& name) {
    if (text == nullptr) return;
    Parse(std::string(text), name);
}

void CssStyleSheet::Parse(std::string text, const std::string& name) {
    // The text ends at its first NUL, as a C string would.
    const size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    // Values view the sheet's own copy of the text.
    const std::string_view own = KeepText(std::move(text));
    // Room for what a skin of that many bytes usually holds; the stores
    // grow beyond it if they must.
    thread_local ReadRules read;
    read.rules.clear();
    read.selectors.clear();
    read.declarations.clear();
    read.rules.reserve(own.size() / 64);
    read.selectors.reserve(own.size() / 64);
    read.declarations.reserve(own.size() / 16);
    Block& block = m_blocks.emplace_back();
    block.parts.reserve(own.size() / 48);
    rules.reserve(rules.size() + own.size() / 64);
    values.reserve(values.size() + own.size() / 10);
    const size_t first = rules.size();
    CssReader(*this, block.parts, read, own, name).Run();

    size_t selectors = 0, declarations = 0;
    for (const ReadRules::Rule& rule : read.rules) {
        selectors += rule.selectors.count;
        declarations += ExpandedCount(*this, std::span(read.declarations).subspan(rule.declarations.first,
                                                                                  rule.declarations.count));
    }
    // Both are made at their full size first: the rules view them.
    block.selectors.reserve(selectors);
    block.declarations.reserve(declarations);
    for (size_t r = 0; r < read.rules.size(); ++r) {
        const ReadRules::Rule& from = read.rules[r];
        CssRule& rule = rules[first + r];
        const size_t firstSelector = block.selectors.size();
        for (uint32_t s = 0; s < from.selectors.count; ++s) {
            const StoreRun selector = read.selectors[from.selectors.first + s];
            block.selectors.emplace_back(block.parts.data() + selector.first, selector.count);
        }
        rule.selectors = CssRun<const CssSelector>(block.selectors.data() + firstSelector, from.selectors.count);
        const size_t firstDeclaration = block.declarations.size();
        ExpandShorthands(*this,
                         std::span(read.declarations).subspan(from.declarations.first, from.declarations.count),
                         block.declarations);
        rule.declarations = CssRun<CssDeclaration>(block.declarations.data() + firstDeclaration,
                                                   block.declarations.size() - firstDeclaration);
    }
    index.Build(rules);
    // Whatever the index cached before no longer holds.
    m_queryCache.clear();
    m_generation = NextGeneration();
}
