/*
 * Splits a Lua text into coloured byte ranges in one pass from left to right. Run calls Next until
 * the position reaches the end; Next looks at the byte there, picks the kind of token, and lets a
 * helper find where it ends. Add records the range and moves the position to its end, so tokens
 * come out in text order and never overlap. Unclosed strings and comments still give a token,
 * since the text may be half typed.
 */
#include "orlin/services/LuaTokens.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 22> kKeywords = {
    "and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "goto",  "if",
    "in",    "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};

// Longest first, so ".." is not read as two dots.
constexpr std::array<std::string_view, 10> kLongOperators = {"...", "..", "==", "~=", "<=",
                                                               ">=",  "<<", ">>", "//", "::"};
constexpr std::string_view kShortOperators = "+-*/%^#&~|<>=(){}[];:,.";

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNamePart(char c) {
    return IsNameStart(c) || IsDigit(c);
}

// Keeps a reference to the text, which must outlive the lexer, and gives its token list away in
// Run, so one lexer serves one run.
class Lexer {
public:
    explicit Lexer(const std::string& text) : m_text(text) {}

    std::vector<LuaToken> Run() {
        if (m_text.compare(0, 2, "#!") == 0) Add(LineEnd(0), LuaTokenClass::Other);
        while (m_at < m_text.size()) Next();
        return std::move(m_tokens);
    }

private:
    const std::string& m_text;
    size_t m_at = 0;
    std::vector<LuaToken> m_tokens;

    // Reading past the end gives a zero byte, which belongs to no token class here, so the
    // look-ahead loops stop there without a bounds test of their own.
    char At(size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }

    void Add(size_t end, LuaTokenClass kind) {
        m_tokens.push_back({uint32_t(m_at), uint32_t(end), kind});
        m_at = end;
    }

    size_t LineEnd(size_t from) const {
        const size_t end = m_text.find_first_of("\r\n", from);
        return end == std::string::npos ? m_text.size() : end;
    }

    // The level of a long bracket "[", "=" × level, "[" at i, or -1.
    int LongBracketLevel(size_t i) const {
        // "[[" has level 0 and "[==[" level 2, as j stops three bytes after i and 3 - 1 = 2. For
        // "[=x" the result is -1, and the "[" becomes an operator.
        if (At(i) != '[') return -1;
        size_t j = i + 1;
        while (At(j) == '=') ++j;
        return At(j) == '[' ? int(j - i - 1) : -1;
    }

    // Past the closing bracket of the level, or the end of an unclosed text.
    size_t LongBracketEnd(size_t from, int level) const {
        // Only a bracket of the same level closes: a "]]" inside a level 2 text is part of it, and
        // the search goes on to "]==]".
        const std::string close = "]" + std::string(size_t(level), '=') + "]";
        const size_t found = m_text.find(close, from);
        return found == std::string::npos ? m_text.size() : found + close.size();
    }

    // Past the closing quote; an unfinished string ends with its line.
    size_t QuotedEnd(size_t from, char quote) const {
        size_t i = from + 1;
        while (i < m_text.size()) {
            const char c = m_text[i];
            if (c == quote) return i + 1;
            if (c == '\n' || c == '\r') return i;
            // A backslash takes the next byte with it, so an escaped quote does not close the
            // string. A backslash that is the last byte counts alone, which keeps the index within
            // the text.
            i += c == '\\' && i + 1 < m_text.size() ? 2 : 1;
        }
        return i;
    }

    size_t NumberEnd(size_t from) const {
        // The exponent letter depends on the base, because "e" is a hex digit: "1e+5" is one
        // number, but "0xe+5" is a number, an operator and a number.
        const bool hex = At(from) == '0' && (At(from + 1) == 'x' || At(from + 1) == 'X');
        size_t i = hex ? from + 2 : from;
        const auto exponent = [hex](char c) {
            return hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E');
        };
        // Takes letters and dots without checking the form, so a malformed "12abc" stays one
        // number token.
        while (IsNamePart(At(i)) || At(i) == '.') {
            if (exponent(At(i)) && (At(i + 1) == '+' || At(i + 1) == '-')) ++i;
            ++i;
        }
        return i;
    }

    size_t OperatorEnd(size_t from) const {
        for (std::string_view op : kLongOperators)
            if (m_text.compare(from, op.size(), op) == 0) return from + op.size();
        return kShortOperators.find(At(from)) != std::string_view::npos ? from + 1 : from;
    }

    void Next() {
        const char c = m_text[m_at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++m_at;
            return;
        }
        // The order of the tests matters. Comments, long brackets and numbers like ".5" begin with
        // bytes that are also operators, so they must be tried before OperatorEnd.
        if (c == '-' && At(m_at + 1) == '-') {
            const int level = LongBracketLevel(m_at + 2);
            // The contents start after two dashes, two brackets and the "=" signs: for "--[==["
            // that is 4 + 2 = 6 bytes on.
            Add(level >= 0 ? LongBracketEnd(m_at + 4 + size_t(level), level) : LineEnd(m_at), LuaTokenClass::Comment);
            return;
        }
        if (const int level = LongBracketLevel(m_at); level >= 0) {
            Add(LongBracketEnd(m_at + 2 + size_t(level), level), LuaTokenClass::String);
            return;
        }
        if (c == '"' || c == '\'') {
            Add(QuotedEnd(m_at, c), LuaTokenClass::String);
            return;
        }
        if (IsDigit(c) || (c == '.' && IsDigit(At(m_at + 1)))) {
            Add(NumberEnd(m_at), LuaTokenClass::Number);
            return;
        }
        if (IsNameStart(c)) {
            size_t end = m_at + 1;
            while (IsNamePart(At(end))) ++end;
            const std::string_view word(m_text.data() + m_at, end - m_at);
            bool keyword = false;
            for (std::string_view k : kKeywords) keyword = keyword || k == word;
            Add(end, keyword ? LuaTokenClass::Keyword : LuaTokenClass::Name);
            return;
        }
        if (const size_t end = OperatorEnd(m_at); end > m_at) {
            Add(end, LuaTokenClass::Keyword);
            return;
        }
        // Stepping over the unknown byte keeps the loop in Run moving.
        ++m_at;
    }
};

} // namespace

std::vector<LuaToken> LexLua(const std::string& text) {
    return Lexer(text).Run();
}
