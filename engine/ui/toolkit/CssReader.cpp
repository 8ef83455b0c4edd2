// The skin file reader: one forward pass over the text driven by a small
// state machine, then the shorthand expansion and the index. It never stops
// on bad input: what it cannot place is skipped with a warning naming the
// file and line, and every step moves the cursor on.

#include "ui/toolkit/CssStyle.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

size_t WordEnd(const char* text, size_t at) {
    while (IsWordChar(text[at]))
        ++at;
    return at;
}

size_t WordEnd(std::string_view text, size_t at) {
    while (at < text.size() && IsWordChar(text[at]))
        ++at;
    return at;
}

// The character at a place, '\0' past the end.
char At(std::string_view text, size_t at) {
    return at < text.size() ? text[at] : '\0';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rgb", "rgba", "rrggbb" or "rrggbbaa"; false for any other form.
bool ParseHexColor(std::string_view digits, uint32_t& color) {
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    uint32_t channels[4] = {0, 0, 0, 0xff};
    const size_t width = n <= 4 ? 1 : 2;
    for (size_t c = 0; c < n / width; ++c) {
        uint32_t value = 0;
        for (size_t d = 0; d < width; ++d) {
            const int h = HexDigit(digits[c * width + d]);
            if (h < 0) return false;
            value = value * 16 + uint32_t(h);
        }
        channels[c] = width == 1 ? value * 17 : value;
    }
    color = channels[0] | channels[1] << 8 | channels[2] << 16 | channels[3] << 24;
    return true;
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
// first, whatever the letter before the x.
double WordNumber(std::string_view word) {
    if (!word.empty() && word.back() == 'x') word.remove_suffix(std::min<size_t>(word.size(), 2));
    char digits[64];
    if (word.size() >= sizeof digits) return std::strtod(std::string(word).c_str(), nullptr);
    std::memcpy(digits, word.data(), word.size());
    digits[word.size()] = '\0';
    return std::strtod(digits, nullptr);
}

CssValue SimpleValue(CssValueType type) {
    CssValue value;
    value.type = type;
    return value;
}

enum class ReadState { ExpectRule, AfterPart, PartState, NextSelector, InBlock, InValue, NestedRule };

class CssReader {
public:
    CssReader(CssStyleSheet& sheet, const char* text, const std::string& name)
        : m_sheet(sheet), m_text(text), m_name(name) {}

    void Run() {
        SkipSpace();
        while (m_text[m_at] != '\0') {
            if (!Punctuation()) ByState();
            SkipSpace();
        }
    }

private:
    CssStyleSheet& m_sheet;
    const char* m_text;
    const std::string& m_name;
    size_t m_at = 0;
    ReadState m_state = ReadState::ExpectRule;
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

    void SkipSpace() {
        while (IsSpace(m_text[m_at]))
            ++m_at;
    }

    CssRule& Current() { return m_sheet.rules[size_t(m_rule)]; }

    std::string ReadWord() {
        const size_t end = WordEnd(m_text, m_at);
        std::string word(m_text + m_at, end - m_at);
        m_at = end;
        return word;
    }

    // Reads a word; with none at the cursor, skips the character and warns.
    bool ReadWordOrSkip(std::string& word, const char* what) {
        word = ReadWord();
        if (!word.empty()) return true;
        Warn(what);
        ++m_at;
        return false;
    }

    bool Punctuation() {
        const char c = m_text[m_at];
        if (c == '/' && m_text[m_at + 1] == '*') {
            size_t at = m_at + 2;
            while (m_text[at] != '\0' && !(m_text[at] == '*' && m_text[at + 1] == '/'))
                ++at;
            m_at = m_text[at] != '\0' ? at + 2 : at;
            return true;
        }
        if (c == '{' || c == ';') {
            ++m_at;
            m_declarationOpen = false;
            // Without a rule, only a brace opens a (dropped) block; a stray
            // ';' between rules leaves the reader expecting the next rule.
            if (m_rule < 0 && c == '{') m_orphanBlock = true;
            if (m_rule >= 0 && c == '{' && Current().declarations.empty())
                Current().declarations.reserve(DeclarationsAhead());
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

    // The declarations up to the next brace, one per ';' and one more for a
    // last one without: the rule's list is made once. Blocks are scanned
    // once each, so the look-ahead stays linear.
    size_t DeclarationsAhead() const {
        size_t count = 1;
        for (size_t at = m_at; m_text[at] != '\0' && m_text[at] != '{' && m_text[at] != '}'; ++at)
            count += m_text[at] == ';' ? 1 : 0;
        return count;
    }

    // A rule's first selector, with room for a part or two more.
    void AddFirstSelector(CssSelector selector) {
        selector.reserve(selector.size() + 2);
        Current().selectors.push_back(std::move(selector));
    }

    void StartRule() {
        CssSelectorPart part;
        if (m_text[m_at] == '*') {
            part.typeName = "*";
            ++m_at;
        } else if (!ReadWordOrSkip(part.typeName, "a character that starts no selector is skipped")) {
            return;
        }
        m_rule = int32_t(m_sheet.rules.size());
        m_sheet.rules.emplace_back();
        AddFirstSelector({std::move(part)});
        m_state = ReadState::AfterPart;
    }

    void AddPart() {
        CssSelectorPart part;
        if (!ReadWordOrSkip(part.typeName, "a character inside a selector is skipped")) return;
        Current().selectors.back().push_back(part);
    }

    void SetPartState() {
        std::string word;
        m_state = ReadState::AfterPart;
        if (!ReadWordOrSkip(word, "a character after ':' in a selector is skipped")) return;
        Current().selectors.back().back().state = CssStateFromName(word);
    }

    void AddSelector() {
        if (m_rule < 0) {
            Warn("a selector after ',' outside any rule is skipped");
            ++m_at;
            m_state = ReadState::ExpectRule;
            return;
        }
        CssSelectorPart part;
        if (!ReadWordOrSkip(part.typeName, "a character after ',' is skipped")) return;
        CssSelector selector;
        if (!m_stack.empty()) selector = m_sheet.rules[size_t(m_stack.back())].selectors.front();
        selector.push_back(part);
        Current().selectors.push_back(std::move(selector));
        m_state = ReadState::AfterPart;
    }

    size_t NextStop() {
        if (!m_stopKnown || m_at < m_stopFrom || m_at > m_stop) {
            size_t at = m_at;
            while (m_text[at] != '\0' && m_text[at] != ';' && m_text[at] != '{' && m_text[at] != '}')
                ++at;
            m_stopFrom = m_at;
            m_stop = at;
            m_stopKnown = true;
        }
        return m_stop;
    }

    // Skips to the next ';', '{', '}' or the end without consuming it.
    void SkipToStop() { m_at = NextStop(); }

    void StartDeclaration() {
        if (m_rule < 0) {
            Warn("a declaration outside any rule is dropped");
            SkipToStop();
            return;
        }
        const size_t stop = NextStop();
        if (m_text[stop] == '{') {
            Current().declarations.push_back(CssDeclaration{});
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
        const std::string_view name(m_text + m_at, end - m_at);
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
        Current().declarations.push_back(declaration);
        m_declarationOpen = true;
    }

    void ReadValue() {
        // Hand-written scans: the C library's would measure the whole rest
        // of the text at every declaration under the sanitizers.
        size_t stop = m_at;
        while (m_text[stop] != '\0' && m_text[stop] != ';')
            ++stop;
        if (m_rule < 0 || !m_declarationOpen) {
            Warn("a value without a declaration name is dropped");
            m_at = stop;
            return;
        }
        CssValueRange& target = Current().declarations.back().values;
        // The values join the run of the name: nothing was stored between.
        if (target.first + target.count != m_sheet.values.size()) target = m_sheet.CopyValues(target);
        const CssValueRange read = ParseCssValue(std::string_view(m_text + m_at, stop - m_at), m_sheet.values);
        m_at = stop;
        target.count += read.count;
        m_declarationOpen = false;
    }

    void StartNestedRule() {
        CssSelector parent = m_sheet.rules[size_t(m_stack.back())].selectors.front();
        m_rule = int32_t(m_sheet.rules.size());
        m_sheet.rules.emplace_back();
        AddFirstSelector(std::move(parent));
        if (m_text[m_at] == '&') ++m_at;
        m_state = ReadState::AfterPart;
    }
};

// Each side gets its own copy of the values: the loader scales a size in
// place, once per declaration.
void CopyForSides(CssStyleSheet& sheet, std::vector<CssDeclaration>& out, const CssDeclaration& from,
                  std::initializer_list<int32_t> ids) {
    for (int32_t id : ids)
        out.push_back(CssDeclaration{id, sheet.CopyValues(from.values)});
}

CssDeclaration OneValue(CssStyleSheet& sheet, int32_t property, uint32_t value) {
    return {property, sheet.CopyValues({value, 1})};
}

void ExpandBackground(CssStyleSheet& sheet, std::vector<CssDeclaration>& out, const CssDeclaration& from) {
    // Later values stand before earlier ones, so that when declarations are
    // merged the first value of a kind wins.
    const size_t start = out.size();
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
        out.insert(out.begin() + std::ptrdiff_t(start), mine, mine + count);
    }
}

bool IsShorthand(const CssDeclaration& declaration) {
    return declaration.property == kCssBorder || declaration.property == kCssPadding ||
           declaration.property == kCssMargin || declaration.property == kCssBackground;
}

// The declarations a rule has once its shorthands are expanded.
size_t ExpandedCount(const CssStyleSheet& sheet, const CssRule& rule) {
    size_t count = 0;
    for (const CssDeclaration& declaration : rule.declarations) {
        if (declaration.property != kCssBackground) {
            count += IsShorthand(declaration) ? 4 : 1;
            continue;
        }
        for (const CssValue& value : sheet.Values(declaration))
            count += value.type == CssValueType::Url || value.type == CssValueType::Transparent ? 2 : 1;
    }
    return count;
}

void ExpandShorthands(CssStyleSheet& sheet, CssRule& rule) {
    if (std::none_of(rule.declarations.begin(), rule.declarations.end(), IsShorthand)) return;
    std::vector<CssDeclaration> out;
    out.reserve(ExpandedCount(sheet, rule));
    for (const CssDeclaration& declaration : rule.declarations) {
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
    rule.declarations = std::move(out);
}

} // namespace

CssValueRange ParseCssValue(std::string_view text, std::vector<CssValue>& buffer) {
    const CssValueRange range{uint32_t(buffer.size()), 0};
    // Gradient stops gather here and follow the values, so that the values
    // stay one run.
    std::vector<CssValue> stops;
    size_t gradient = SIZE_MAX; // the open gradient's place in the buffer
    size_t at = 0;
    auto add = [&](CssValue value) {
        if (gradient == SIZE_MAX) {
            buffer.push_back(value);
            return;
        }
        CssValueRange& items = buffer[gradient].items;
        if (items.count == 0) items.first = uint32_t(stops.size());
        ++items.count;
        stops.push_back(value);
    };
    for (;;) {
        while (IsSpace(At(text, at)))
            ++at;
        const char c = At(text, at);
        if (c == '\0') break;
        if (c == '#') {
            const size_t end = WordEnd(text, at + 1);
            CssValue value = SimpleValue(CssValueType::Color);
            if (ParseHexColor(text.substr(at + 1, end - at - 1), value.color)) add(value);
            at = end;
            continue;
        }
        if ((c >= '0' && c <= '9') || c == '-') {
            const size_t end = WordEnd(text, at);
            CssValue value;
            value.number = WordNumber(text.substr(at, end - at));
            add(value);
            at = end;
            continue;
        }
        if (c == ')') {
            ++at;
            gradient = SIZE_MAX;
            continue;
        }
        if (c == ',') {
            ++at;
            continue;
        }
        const size_t end = WordEnd(text, at);
        const std::string_view word = text.substr(at, end - at);
        if (word == "url") {
            at = end < text.size() ? end + 1 : end;
            const size_t stop = std::min(text.find(')', at), text.size());
            CssValue value = SimpleValue(CssValueType::Url);
            value.text = text.substr(at, stop - at);
            add(value);
            at = stop;
            continue;
        }
        if (word == "linear-gradient") {
            at = end < text.size() ? end + 1 : end;
            // No gradients inside gradients: an inner one stands beside.
            gradient = buffer.size();
            buffer.push_back(SimpleValue(CssValueType::LinearGradient));
            continue;
        }
        static const std::pair<std::string_view, CssValueType> kWords[] = {
            {"solid", CssValueType::Solid},
            {"no-repeat", CssValueType::NoRepeat},
            {"repeat-x", CssValueType::RepeatX},
            {"repeat-y", CssValueType::RepeatY},
            {"repeat", CssValueType::Repeat},
            {"none", CssValueType::None},
            {"transparent", CssValueType::Transparent},
        };
        const auto known = std::find_if(std::begin(kWords), std::end(kWords),
                                        [&](const auto& entry) { return entry.first == word; });
        if (known == std::end(kWords)) {
            add(WholeTextValue(text));
            break;
        }
        add(SimpleValue(known->second));
        at = end;
    }
    const uint32_t count = uint32_t(buffer.size()) - range.first;
    for (uint32_t i = range.first; i < range.first + count; ++i)
        if (buffer[i].items.count > 0) buffer[i].items.first += uint32_t(buffer.size());
    buffer.insert(buffer.end(), stops.begin(), stops.end());
    return {range.first, count};
}

void CssStyleSheet::Parse(const char* text, const std::string& name) {
    if (text == nullptr) return;
    const size_t first = rules.size();
    // Values view the sheet's own copy of the text.
    const std::string_view own = KeepText(text);
    // About one rule per opening brace, a few values per ';' (shorthand
    // sides included): neither buffer moves while it is filled.
    size_t braces = 0, semicolons = 0;
    for (const char c : own) {
        braces += c == '{' ? 1 : 0;
        semicolons += c == ';' ? 1 : 0;
    }
    rules.reserve(first + braces);
    values.reserve(values.size() + 3 * semicolons);
    CssReader(*this, own.data(), name).Run();
    for (size_t r = first; r < rules.size(); ++r)
        ExpandShorthands(*this, rules[r]);
    index.Build(rules);
    // Whatever the index cached before no longer holds.
    m_queryCache.clear();
}
