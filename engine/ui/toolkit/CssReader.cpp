// The skin file reader: one forward pass over the text driven by a small
// state machine, then the shorthand expansion and the index. It never stops
// on bad input: what it cannot place is skipped with a warning naming the
// file and line, and every step moves the cursor on.

#include "ui/toolkit/CssStyle.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rgb", "rgba", "rrggbb" or "rrggbbaa"; false for any other form.
bool ParseHexColor(const std::string& digits, uint32_t& color) {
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

CssValue WholeTextValue(const std::string& text) {
    CssValue value;
    if (text.compare(0, 5, "calc(") == 0 && text.size() >= 6) {
        value.type = CssValueType::Calc;
        value.text = text.substr(5, text.size() - 6);
    } else if (text.compare(0, 4, "var(") == 0 && text.size() >= 5) {
        value.type = CssValueType::Var;
        value.text = text.substr(4, text.size() - 5);
    } else {
        value.type = CssValueType::Keyword;
        value.text = text;
    }
    return value;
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
        Current().selectors.push_back({part});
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
        std::string name;
        if (!ReadWordOrSkip(name, "a character where a declaration name belongs is skipped")) return;
        CssDeclaration declaration;
        declaration.property = CssPropertyFromName(name);
        if (declaration.property == kCssEmpty) {
            declaration.property = kCssCustom;
            CssValue own = SimpleValue(CssValueType::Keyword);
            own.text = name;
            declaration.values.push_back(std::move(own));
        }
        Current().declarations.push_back(std::move(declaration));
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
        std::vector<CssValue> values = ParseCssValue(std::string(m_text + m_at, stop - m_at));
        m_at = stop;
        std::vector<CssValue>& target = Current().declarations.back().values;
        if (target.empty()) {
            target = std::move(values);
        } else {
            for (CssValue& value : values)
                target.push_back(std::move(value));
        }
        m_declarationOpen = false;
    }

    void StartNestedRule() {
        const CssSelector parent = m_sheet.rules[size_t(m_stack.back())].selectors.front();
        m_rule = int32_t(m_sheet.rules.size());
        m_sheet.rules.emplace_back();
        Current().selectors.push_back(parent);
        if (m_text[m_at] == '&') ++m_at;
        m_state = ReadState::AfterPart;
    }
};

void CopyForSides(std::vector<CssDeclaration>& out, const CssDeclaration& from,
                  std::initializer_list<int32_t> ids) {
    for (int32_t id : ids)
        out.push_back(CssDeclaration{id, from.values});
}

void ExpandBackground(std::vector<CssDeclaration>& out, const CssDeclaration& from) {
    // Later values stand before earlier ones, so that when declarations are
    // merged the first value of a kind wins.
    std::vector<CssDeclaration> inserted;
    for (const CssValue& value : from.values) {
        std::vector<CssDeclaration> mine;
        switch (value.type) {
        case CssValueType::Color:
            mine.push_back({kCssBackgroundColor, {value}});
            break;
        case CssValueType::LinearGradient:
            mine.push_back({kCssBackgroundImage, {value}});
            break;
        case CssValueType::Url:
        case CssValueType::Transparent:
            mine.push_back({kCssBackgroundImage, {value}});
            mine.push_back({kCssBackgroundColor, {value}});
            break;
        case CssValueType::Repeat:
            mine.push_back({kCssBackgroundRepeat, {value}});
            break;
        default:
            break;
        }
        inserted.insert(inserted.begin(), mine.begin(), mine.end());
    }
    out.insert(out.end(), inserted.begin(), inserted.end());
}

bool IsShorthand(const CssDeclaration& declaration) {
    return declaration.property == kCssBorder || declaration.property == kCssPadding ||
           declaration.property == kCssMargin || declaration.property == kCssBackground;
}

void ExpandShorthands(CssRule& rule) {
    if (std::none_of(rule.declarations.begin(), rule.declarations.end(), IsShorthand)) return;
    std::vector<CssDeclaration> out;
    out.reserve(rule.declarations.size());
    for (CssDeclaration& declaration : rule.declarations) {
        switch (declaration.property) {
        case kCssBorder:
            CopyForSides(out, declaration,
                         {kCssBorderBottom, kCssBorderTop, kCssBorderRight, kCssBorderLeft});
            break;
        case kCssPadding:
            CopyForSides(out, declaration,
                         {kCssPaddingBottom, kCssPaddingTop, kCssPaddingRight, kCssPaddingLeft});
            break;
        case kCssMargin:
            CopyForSides(out, declaration,
                         {kCssMarginBottom, kCssMarginTop, kCssMarginRight, kCssMarginLeft});
            break;
        case kCssBackground:
            ExpandBackground(out, declaration);
            break;
        default:
            out.push_back(std::move(declaration));
            break;
        }
    }
    rule.declarations = std::move(out);
}

} // namespace

std::vector<CssValue> ParseCssValue(const std::string& whole) {
    std::vector<CssValue> result;
    // A part per blank or comma at most, bar gradients: one allocation.
    result.reserve(1 + size_t(std::count_if(whole.begin(), whole.end(),
                                            [](char c) { return c == ' ' || c == ','; })));
    const char* text = whole.c_str();
    CssValue* gradient = nullptr;
    size_t at = 0;
    auto add = [&](CssValue value) {
        if (gradient != nullptr)
            gradient->items.push_back(std::move(value));
        else
            result.push_back(std::move(value));
    };
    for (;;) {
        while (IsSpace(text[at]))
            ++at;
        const char c = text[at];
        if (c == '\0') break;
        if (c == '#') {
            const size_t end = WordEnd(text, at + 1);
            CssValue value = SimpleValue(CssValueType::Color);
            if (ParseHexColor(std::string(text + at + 1, end - at - 1), value.color)) add(std::move(value));
            at = end;
            continue;
        }
        if ((c >= '0' && c <= '9') || c == '-') {
            const size_t end = WordEnd(text, at);
            std::string word(text + at, end - at);
            if (!word.empty() && word.back() == 'x') word.resize(word.size() >= 2 ? word.size() - 2 : 0);
            CssValue value;
            value.number = std::strtod(word.c_str(), nullptr);
            add(std::move(value));
            at = end;
            continue;
        }
        if (c == ')') {
            ++at;
            gradient = nullptr;
            continue;
        }
        if (c == ',') {
            ++at;
            continue;
        }
        const size_t end = WordEnd(text, at);
        const std::string word(text + at, end - at);
        if (word == "url") {
            at = text[end] != '\0' ? end + 1 : end;
            const char* close = std::strchr(text + at, ')');
            const size_t stop = close != nullptr ? size_t(close - text) : whole.size();
            CssValue value = SimpleValue(CssValueType::Url);
            value.text.assign(text + at, stop - at);
            add(std::move(value));
            at = stop;
            continue;
        }
        if (word == "linear-gradient") {
            at = text[end] != '\0' ? end + 1 : end;
            if (gradient != nullptr) gradient = nullptr; // no gradients inside gradients
            result.push_back(SimpleValue(CssValueType::LinearGradient));
            gradient = &result.back();
            continue;
        }
        static const std::pair<const char*, CssValueType> kWords[] = {
            {"solid", CssValueType::Solid},
            {"no-repeat", CssValueType::NoRepeat},
            {"repeat-x", CssValueType::RepeatX},
            {"repeat-y", CssValueType::RepeatY},
            {"repeat", CssValueType::Repeat},
            {"none", CssValueType::None},
            {"transparent", CssValueType::Transparent},
        };
        bool known = false;
        for (const auto& [name, type] : kWords) {
            if (word != name) continue;
            add(SimpleValue(type));
            known = true;
            break;
        }
        if (!known) {
            add(WholeTextValue(whole));
            break;
        }
        at = end;
    }
    return result;
}

void CssStyleSheet::Parse(const char* text, const std::string& name) {
    if (text == nullptr) return;
    const size_t first = rules.size();
    // About one rule per opening brace: the rules are not moved as they grow.
    size_t braces = 0;
    for (const char* p = text; *p != '\0'; ++p)
        braces += *p == '{' ? 1 : 0;
    rules.reserve(first + braces);
    CssReader(*this, text, name).Run();
    for (size_t r = first; r < rules.size(); ++r)
        ExpandShorthands(rules[r]);
    BuildIndex();
    // Whatever the index cached before no longer holds.
    m_queryCache.clear();
}
