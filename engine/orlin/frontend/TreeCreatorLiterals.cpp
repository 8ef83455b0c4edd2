// The tree creator's literals: null, booleans, numbers, characters, regular
// expressions and strings with interpolation. No literal raises an error:
// integers wrap, floats beyond their range become infinite.

#include "orlin/frontend/OrlinTreeCreator.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/DecodeEscape.h"
#include "orlin/frontend/TreeResults.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

using namespace orlin_tree;

antlrcpp::Any OrlinTreeCreator::visitENull(OrlinParser::ENullContext* context) {
    return NodeResult(std::make_unique<NullNode>(SourceSpan::FromContext(context)));
}

namespace {

// Both boolean literals come through here; value is 1 for true and 0 for false.
NodePtr Bool(antlr4::ParserRuleContext* context, uint8_t value) {
    auto node = std::make_unique<BoolNode>(SourceSpan::FromContext(context));
    node->value = value;
    return node;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitETrue(OrlinParser::ETrueContext* context) {
    return NodeResult(Bool(context, 1));
}

antlrcpp::Any OrlinTreeCreator::visitEFalse(OrlinParser::EFalseContext* context) {
    return NodeResult(Bool(context, 0));
}

antlrcpp::Any OrlinTreeCreator::visitEInt(OrlinParser::EIntContext* context) {
    // The node is made in visitT_int, which also decides between 32 and 64 bits.
    return VisitOrEmpty(context->t_int());
}

antlrcpp::Any OrlinTreeCreator::visitEDouble(OrlinParser::EDoubleContext* context) {
    return VisitOrEmpty(context->t_double());
}

namespace {

// Decimal, or hexadecimal after "0x"; no octal ("010" is ten). The value is
// taken modulo 2^64 and cut to 32 bits by the caller when there is no 'l'.
uint64_t IntegerValue(std::string_view digits, bool hex) {
    // Each step shifts the value by one place and adds the digit: "1F" in hexadecimal goes 1, then
    // 1 * 16 + 15 = 31. The type is unsigned because its overflow is defined to wrap, while signed
    // overflow is undefined.
    uint64_t value = 0;
    for (char c : digits) {
        uint64_t digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<uint64_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<uint64_t>(c - 'A' + 10);
        value = value * (hex ? 16 : 10) + digit;
    }
    return value;
}

// strtod in the "C" locale, whatever locale the program runs in.
double ParseDouble(const std::string& text) {
    // Made once, on the first call, and kept for the whole run. Without it, a locale with a
    // decimal comma would make strtod stop at the point and read "1.5" as 1.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // No end pointer is passed, so reading just stops at the first character that does not belong
    // to the number: "1.5f" gives 1.5. A value too large for a double comes back as infinity.
    return strtod_l(text.c_str(), nullptr, c);
}

float NearestFloat(double value) {
    // Casting a finite double outside float's range is undefined in C++, so that case is answered
    // before the cast: 1e39 becomes infinity. An infinite value skips the test and passes through
    // the cast unchanged.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return value > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(value);
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitT_int(OrlinParser::T_intContext* context) {
    std::string_view text;
    // text is a view into this string, so the string has to live as long as the view is used.
    const std::string token = FirstTokenText(context);
    text = token;
    // The suffix is removed before the prefix is looked at: "0x10L" becomes "0x10", then "10" read
    // as hexadecimal, so an Int64Node with 16. The 'l' is no hexadecimal digit, so it cannot be
    // part of the number.
    const bool wide = !text.empty() && (text.back() == 'l' || text.back() == 'L');
    if (wide) text.remove_suffix(1);
    // The size test guards text[1]; a single digit such as "0" has no second character.
    const bool hex = text.size() > 1 && (text[1] == 'x' || text[1] == 'X');
    const uint64_t value = IntegerValue(hex ? text.substr(2) : text, hex);
    const SourceSpan span = SourceSpan::FromContext(context);
    if (wide) {
        auto node = std::make_unique<Int64Node>(span);
        node->value = static_cast<int64_t>(value);
        return NodeResult(std::move(node));
    }
    auto node = std::make_unique<IntNode>(span);
    // The first cast keeps the low 32 bits, the second reads them as signed: 4294967295 becomes -1
    // and 2147483648 becomes -2147483648.
    node->value = static_cast<int32_t>(static_cast<uint32_t>(value));
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitT_double(OrlinParser::T_doubleContext* context) {
    std::string text = FirstTokenText(context);
    const SourceSpan span = SourceSpan::FromContext(context);
    // A literal is a float unless it ends in a lower-case 'd': "2.5" makes a FloatNode, "2.5d" a
    // DoubleNode that keeps the full precision.
    if (!text.empty() && text.back() == 'd') {
        text.pop_back();
        auto node = std::make_unique<DoubleNode>(span);
        node->value = ParseDouble(text);
        return NodeResult(std::move(node));
    }
    auto node = std::make_unique<FloatNode>(span);
    node->value = NearestFloat(ParseDouble(text));
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitEOneChar(OrlinParser::EOneCharContext* context) {
    auto node = std::make_unique<CharNode>(SourceSpan::FromContext(context));
    node->value = OneCharValue(TextOf(context->ONECHAR_STRING()));
    return NodeResult(std::move(node));
}

// /pattern/flags is new Regex(pattern, flags); the pattern's escapes are
// left for the Regex class.
antlrcpp::Any OrlinTreeCreator::visitERegex(OrlinParser::ERegexContext* context) {
    const std::string text = TextOf(context->REGEX());
    // The last slash closes the pattern, so slashes within it stay: '/a\/b/gi' has close at 5 and
    // gives the pattern 'a\/b' and the flags 'gi'.
    const size_t close = text.rfind('/');
    const SourceSpan span = SourceSpan::FromContext(context);
    auto node = std::make_unique<NewNode>(span);
    node->type = bpType(kTypeClass);
    node->type.name = kSymRegex;
    // With close at 0 the one slash found is the opening one, and close - 1 would wrap to a huge
    // length. In that case, or with no slash, both arguments are empty strings, so the call still
    // has two.
    const bool whole = close != std::string::npos && close > 0;
    Append(node->args, std::make_unique<StringNode>(whole ? text.substr(1, close - 1) : std::string(), span));
    Append(node->args, std::make_unique<StringNode>(whole ? text.substr(close + 1) : std::string(), span));
    return NodeResult(std::move(node));
}

namespace {

// The string literal being built: text up to the first interpolation, then
// parts with a format each (empty for text pieces and $name).
class StringBuilder {
public:
    // Keeps a reference, so the node has to outlive the builder.
    explicit StringBuilder(StringNode& node) : node(node) {}

    // Literal text not yet stored in the node. BuildStringNode appends to it directly; Flush and
    // Finish empty it into the node.
    std::string pending;

    // Before an interpolation: the text so far becomes the literal's text,
    // or a text piece after an earlier interpolation.
    void Flush() {
        // The first run of text goes to node.text, later ones into parts: "a $x b" gives the text
        // "a ", then the parts x and " b".
        if (!seenInterpolation) node.text = std::move(pending);
        else if (!pending.empty()) AddPart(std::make_unique<StringNode>(std::move(pending), SourceSpan()), "");
        pending.clear();
        // Set even when there was no text before the interpolation, so that in "$x b" the " b"
        // becomes a part and does not land in node.text, ahead of x.
        seenInterpolation = true;
    }

    void AddPart(NodePtr part, std::string format) {
        // Formats and parts grow together, so formats[i] belongs to parts[i]. Adding to one list
        // alone would shift the formats of all later parts.
        node.formats.push_back(std::move(format));
        Append(node.parts, std::move(part));
    }

    void Finish() {
        if (pending.empty()) return;
        if (!seenInterpolation) node.text = std::move(pending);
        else AddPart(std::make_unique<StringNode>(std::move(pending), SourceSpan()), "");
    }

private:
    StringNode& node;
    bool seenInterpolation = false;
};

// The format after '|', as written: a doubled closing brace stays two.
std::string FormatOf(OrlinParser::Interpolated_string_expressionContext* expression) {
    std::string format;
    // The format may come as several tokens, joined here in order; without any the result is
    // empty.
    for (auto* piece : expression->FORMAT_STRING()) format += TextOf(piece);
    return format;
}

} // namespace

NodePtr OrlinTreeCreator::BuildStringNode(antlr4::ParserRuleContext* literal,
                                          const std::vector<antlr4::ParserRuleContext*>& parts, bool wide,
                                          bool verbatim) {
    const SourceSpan span = SourceSpan::FromContext(literal);
    auto node = std::make_unique<StringNode>(std::string(), span);
    node->isWide = wide ? 1 : 0;
    StringBuilder builder(*node);
    for (antlr4::ParserRuleContext* part : parts) {
        // The first child tells the kinds of part apart: a token is text, an escape or a $name,
        // anything else has to be an interpolated expression. Other parts are skipped.
        auto* terminal = part->children.empty() ? nullptr
                                                : dynamic_cast<antlr4::tree::TerminalNode*>(part->children.front());
        if (terminal == nullptr) {
            auto* expression = part->children.empty()
                                   ? nullptr
                                   : dynamic_cast<OrlinParser::Interpolated_string_expressionContext*>(
                                         part->children.front());
            if (expression == nullptr) continue;
            // Flush has to come before AddPart, or the text in front of the expression would end
            // up behind it.
            builder.Flush();
            // Further comma-separated expressions are parsed but not used.
            NodePtr value = expression->exp().empty() ? nullptr : AsNodePointer(expression->exp(0));
            builder.AddPart(std::move(value), FormatOf(expression));
            continue;
        }
        const std::string text = TextOf(terminal);
        switch (terminal->getSymbol()->getType()) {
        case OrlinParser::REGULAR_STRING_INSIDE:
        case OrlinParser::VERBATIM_INSIDE_STRING: builder.pending += text; break;
        case OrlinParser::REGULAR_CHAR_INSIDE: DecodeEscape(text, builder.pending); break;
        // In a verbatim string a doubled quote stands for one.
        case OrlinParser::VERBATIM_DOUBLE_QUOTE_INSIDE: builder.pending += '"'; break;
        case OrlinParser::DOUBLE_DOLLAR: builder.pending += '$'; break;
        case OrlinParser::SIMPLE_NAME: {
            builder.Flush();
            // A $name in a verbatim string gets the span of the whole literal, in a regular one
            // that of its own part. This is all that the verbatim flag changes.
            auto name = std::make_unique<VarNode>(verbatim ? span : SourceSpan::FromContext(part));
            // Drops the leading '$'. substr(1) throws on an empty view, hence the test.
            name->name = InternSymbol(text.empty() ? std::string_view() : std::string_view(text).substr(1));
            builder.AddPart(std::move(name), "");
            break;
        }
        default: break;
        }
    }
    // Stores the text after the last interpolation, or the whole text when there was none; without
    // this call it would be lost.
    builder.Finish();
    return node;
}

antlrcpp::Any OrlinTreeCreator::visitEInterpolatedString(OrlinParser::EInterpolatedStringContext* context) {
    OrlinParser::Interpolated_regular_stringContext* literal = context->interpolated_regular_string();
    if (literal == nullptr) return NodeResult(std::make_unique<StringNode>(std::string(), SourceSpan::FromContext(context)));
    const std::vector<OrlinParser::Interpolated_regular_string_partContext*> parts =
        literal->interpolated_regular_string_part();
    // The braces copy the pointers into a vector of the base type, as a vector of derived pointers
    // does not convert by itself.
    return NodeResult(BuildStringNode(context, {parts.begin(), parts.end()},
                                      literal->INTERPOLATED_REGULAR_WSTRING_START() != nullptr, false));
}

antlrcpp::Any OrlinTreeCreator::visitEInterpolatedVString(OrlinParser::EInterpolatedVStringContext* context) {
    OrlinParser::Interpolated_verbatim_stringContext* literal = context->interpolated_verbatim_string();
    if (literal == nullptr) return NodeResult(std::make_unique<StringNode>(std::string(), SourceSpan::FromContext(context)));
    const std::vector<OrlinParser::Interpolated_verbatim_string_partContext*> parts =
        literal->interpolated_verbatim_string_part();
    return NodeResult(BuildStringNode(context, {parts.begin(), parts.end()},
                                      literal->INTERPOLATED_VERBATIM_WSTRING_START() != nullptr, true));
}
