// The tree creator's literals and strings, and the escape decoder.

#include "TreeTestSupport.h"

#include "orlin/frontend/DecodeEscape.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tree_test;

namespace {

// The local pointer owns the node until the shape text is built, so callers get a plain string and
// nothing to free.
std::string LiteralShape(std::string_view text) {
    NodePtr node = Exp(text);
    return Shape(node.get());
}

// The kind is checked before release(), so an expression that is not a string is still freed by
// its NodePtr and the caller gets null.
std::unique_ptr<StringNode> StringOf(std::string_view text) {
    NodePtr node = Exp(text);
    if (As<StringNode>(node.get()) == nullptr) return nullptr;
    return std::unique_ptr<StringNode>(static_cast<StringNode*>(node.release()));
}

} // namespace

TEST(TreeCreatorLiterals, NumbersWrapAndKeepTheirWidth) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // Numbers too large for their width wrap, and the suffix picks the width: 2147483648 is 2^31
    // and becomes -2147483648, while 4294967295 becomes -1 without L and keeps its value with it.
    // A leading zero does not mean octal, so 010 is ten. 1e39 is beyond the float range and turns
    // into infinity, printed as inf plus the f suffix.
    const Case cases[] = {
        {"0", "0"},
        {"007", "7"},
        {"010", "10"},
        {"10l", "10L"},
        {"0x10", "16"},
        {"0XffL", "255L"},
        {"2147483647", "2147483647"},
        {"2147483648", "-2147483648"},
        {"4294967295", "-1"},
        {"4294967295L", "4294967295L"},
        {"18446744073709551615L", "-1L"},
        {"1.5", "1.5f"},
        {"1.5d", "1.5d"},
        {"1e3", "1000f"},
        {"0x1p4", "16f"},
        {"0x1p4d", "16d"},
        {"0x1.8p1", "3f"},
        {"1e39", "inff"},
        {"1e39d", "1e+39d"},
        {"null", "null"},
        {"true", "true"},
        {"false", "false"},
    };
    for (const Case& c : cases) EXPECT_EQ(LiteralShape(c.text), c.shape) << c.text;
}

TEST(TreeCreatorLiterals, NumberNodeKinds) {
    // Wrapping does not move a number to a wider node: without the suffix it is still an IntNode.
    EXPECT_EQ(Exp("2147483648")->tag, kTagIntNode);
    EXPECT_EQ(Exp("18446744073709551615L")->tag, kTagInt64Node);
    NodePtr hexDouble = Exp("0x1p4d");
    ASSERT_EQ(hexDouble->tag, kTagDoubleNode);
    EXPECT_EQ(As<DoubleNode>(hexDouble.get())->value, 16.0);
    EXPECT_EQ(Exp("1.5")->tag, kTagFloatNode);
    EXPECT_EQ(Exp("1.5")->isExecutable, 0);
}

TEST(TreeCreatorLiterals, OneCharacterLiterals) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // The value is a code point, not a byte: the two UTF-8 bytes c3 a9 give 233. An escaped line
    // break gives 10 whether it is LF or CR LF. The byte ff cannot occur in UTF-8, and its escape
    // gives 0 here.
    const Case cases[] = {
        {"'a'", 97},        {"'\xc3\xa9'", 233}, {"'\\n'", 10},         {"'\\u{1F600}'", 128512},
        {"'\\''", 39},      {"'\\x41'", 65},     {"'\\65'", 65},        {"'\\z'", 122},
        {"'\\\n'", 10},     {"'\\\r\n'", 10},    {"'\\xff'", 0},
    };
    for (const Case& c : cases) {
        NodePtr node = Exp(c.text);
        ASSERT_NE(As<CharNode>(node.get()), nullptr) << c.text;
        EXPECT_EQ(As<CharNode>(node.get())->value, c.value) << c.text;
    }
}

TEST(TreeCreatorLiterals, EscapesMakeBytes) {
    struct Case {
        const char* escape;
        std::string bytes;
    };
    // Digits after a backslash are decimal and keep their low eight bits: 65 gives A, and 299 -
    // 256 = 43 gives the plus sign.
    const Case cases[] = {
        {"\\n", "\n"},          {"\\\n", "\n"},         {"\\\r\n", "\n"},      {"\\\"", "\""},
        {"\\'", "'"},           {"\\\\", "\\"},         {"\\a", "\a"},         {"\\b", "\b"},
        {"\\f", "\f"},          {"\\r", "\r"},          {"\\t", "\t"},         {"\\v", "\v"},
        {"\\z", "z"},           {"\\x41", "A"},         {"\\xff", "\xff"},     {"\\65", "A"},
        {"\\255", "\xff"},      {"\\299", "+"},         {"\\u{e9}", "\xc3\xa9"}, {"\\u{1F600}", "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        // The leading < proves that DecodeEscape appends to the string and keeps what it already
        // holds.
        std::string out = "<";
        DecodeEscape(c.escape, out);
        EXPECT_EQ(out, "<" + c.bytes) << c.escape;
    }
}

TEST(TreeCreatorLiterals, RegexIsNewRegexOfPatternAndFlags) {
    NodePtr node = Exp("/ab+c/i");
    const auto* creation = As<NewNode>(node.get());
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(creation->type.kind, kTypeClass);
    EXPECT_EQ(creation->type.name, kSymRegex);
    EXPECT_EQ(Shape(creation), "new Regex(\"ab+c\", \"i\")");
    // The pattern keeps its backslash, which the shape then doubles by quoting. Without flags the
    // second argument is an empty string, not left out.
    EXPECT_EQ(LiteralShape("/a\\/b/"), "new Regex(\"a\\\\/b\", \"\")");
    EXPECT_EQ(LiteralShape("/x/g"), "new Regex(\"x\", \"g\")");
}

TEST(TreeCreatorStrings, InterpolationTable) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // Text before the first hole is the node's own text; what follows goes into the parts in
    // source order. So the first case has text a, then x with format N2, the piece b, y and the
    // piece !. The width in ${a, 5|X4} leaves no trace in the shape, and $$ stands for one dollar
    // sign.
    const Case cases[] = {
        {"\"a${x|N2}b$y!\"", "\"a\"+[x|N2, \"b\", y, \"!\"]"},
        {"\"abc\"", "\"abc\""},
        {"\"${x}\"", "\"\"+[x]"},
        {"\"$x\"", "\"\"+[x]"},
        {"\"$$x\"", "\"$x\""},
        {"\"${a}${b}\"", "\"\"+[a, b]"},
        {"\"${a, 5|X4}\"", "\"\"+[a|X4]"},
        {"\"${v|{{0}}}\"", "\"\"+[v|{{0}}]"},
        {"\"tab\\there\"", "\"tab\\x09here\""},
        {"@\"tab\\there\"", "\"tab\\\\there\""},
        {"@\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\""},
        {"L\"abc\"", "L\"abc\""},
        {"\"${a + 1|D} and $b\"", "\"\"+[a.Add(1)|D, \" and \", b]"},
    };
    for (const Case& c : cases) EXPECT_EQ(LiteralShape(c.text), c.shape) << c.text;
}

TEST(TreeCreatorStrings, PartsAndFormatsStayParallel) {
    std::unique_ptr<StringNode> string = StringOf("\"a${x|N2}b$y!\"");
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->text, "a");
    ASSERT_EQ(string->parts.size(), 4u);
    // One format entry per part, empty for text pieces and for names without a format, so the same
    // index serves both lists.
    EXPECT_EQ(string->formats, (std::vector<std::string>{"N2", "", "", ""}));
    // Text pieces have no span; a $name in a regular string has its part's.
    EXPECT_EQ(string->parts[1]->span.firstToken, -1);
    EXPECT_EQ(string->parts[2]->tag, kTagVarNode);
    // The $name is a single token inside the literal, so its span starts after the string's own
    // first token.
    EXPECT_EQ(string->parts[2]->span.firstToken, string->parts[2]->span.lastToken);
    EXPECT_GT(string->parts[2]->span.firstToken, string->span.firstToken);
}

TEST(TreeCreatorStrings, ANameInAVerbatimStringHasTheLiteralsSpan) {
    std::unique_ptr<StringNode> string = StringOf("@\"x $y\"");
    ASSERT_NE(string, nullptr);
    ASSERT_EQ(string->parts.size(), 1u);
    // Here the part takes the span of the whole literal, so a position inside the string cannot be
    // read from it.
    EXPECT_EQ(string->parts[0]->span.firstToken, string->span.firstToken);
    EXPECT_EQ(string->parts[0]->span.lastToken, string->span.lastToken);
}

TEST(TreeCreatorStrings, WideLiteralsAreMarked) {
    std::unique_ptr<StringNode> wide = StringOf("L\"abc\"");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->isWide, 1);
    EXPECT_EQ(wide->text, "abc");
    EXPECT_EQ(StringOf("@L\"abc\"")->isWide, 1);
    EXPECT_EQ(StringOf("\"abc\"")->isWide, 0);
}
