// The direct reader of type texts against the generated parser and the tree
// creator, the reference it stands in for: every text that reads gives the
// same descriptor, field by field; a text with a syntax error does not read.

#include "TreeTestSupport.h"

#include "orlin/frontend/TypeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tree_test;

namespace {

std::string Dumped(const std::vector<bpType>& types) {
    std::string text;
    for (const bpType& type : types) text += DumpType(type);
    return text;
}

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "A<";
    text += "int";
    for (int i = 0; i < depth; ++i) text += ">";
    return text;
}

} // namespace

TEST(TypeText, ATypeReadsAsTheParserBuildsIt) {
    const std::string deepest = Nested(32);
    for (const std::string text : {"int", "Foo", "int[][]", "ref int[]", "Class<Foo>", "Class<A, B>", "Class",
                                   "Array<int>", "Map<string, List<int>>", "Func<int, bool>",
                                   "ref Map<string, List<Point<int>[]>>[]", " /* a */ List < int > // b",
                                   "Map<int,List<int>>", "\tList<classy>\n", "int8[]", "Box<_x1>",
                                   deepest.c_str()}) {
        // The parse registers the built-in type names first.
        antlrcpp::Any built = Build(text, [](OrlinParser& p) { return p.typeEof(); });
        ASSERT_TRUE(built.is<bpType>()) << text;
        bpType read;
        ASSERT_TRUE(ReadTypeText(text, read)) << text;
        EXPECT_EQ(DumpType(read), DumpType(built.as<bpType>())) << text;
    }
}

TEST(TypeText, ASignatureReadsAsTheParserBuildsIt) {
    std::string longest = "Print(";
    for (int i = 0; i < 80; ++i) longest += (i > 0 ? ", " : "") + std::string("List<Map<int, string>>[]");
    longest += ")";
    for (const std::string text : {"Cb<int,string>(float, bool)", "F()", ".ctor(int, ref string)", "G<T>(T[])",
                                   "Get<Map<int, List<int>>>(Class<Foo>)", "H(A<B<C>>,ref D[])",
                                   longest.c_str()}) {
        antlrcpp::Any built = Build(text, [](OrlinParser& p) { return p.typeList(); });
        ASSERT_TRUE(built.is<bpType>()) << text;
        bpType read;
        ASSERT_TRUE(ReadSignatureText(text, read)) << text;
        EXPECT_EQ(DumpType(read), DumpType(built.as<bpType>())) << text;
        EXPECT_STREQ(SymbolName(read.name), SymbolName(built.as<bpType>().name)) << text;
    }
}

TEST(TypeText, AListReadsAsTheParserBuildsIt) {
    for (const char* text : {"int", "int, Foo<bar>[]", "ref int, Map<string, int[]>, Class<C>"}) {
        antlrcpp::Any built = Build(text, [](OrlinParser& p) { return p.types(); });
        ASSERT_TRUE(built.is<std::vector<bpType>>()) << text;
        std::vector<bpType> read;
        ASSERT_TRUE(ReadTypeListText(text, read)) << text;
        EXPECT_EQ(Dumped(read), Dumped(built.as<std::vector<bpType>>())) << text;
    }
}

// Each is a syntax error of its rule, which the generated parser's
// recovery must handle.
TEST(TypeText, ATextWithASyntaxErrorDoesNotRead) {
    const std::string tooDeep = Nested(33);
    for (const std::string text : {"", "int<", "Map<int,>", "List<int> x", "int[ ]", "int #", "\"s\"", "ref", "class",
                                   "A<>", "a.b", "A<<B>>", "new", "List<int>..", "2", tooDeep.c_str()}) {
        bpType type;
        EXPECT_FALSE(ReadTypeText(text, type)) << text;
    }
    for (const char* text : {"", "F", "F(int", "F<>()", "F(int,)", "F() x", "(int)", ".F<int(int)"}) {
        bpType type;
        EXPECT_FALSE(ReadSignatureText(text, type)) << text;
    }
    for (const char* text : {"", "int,", ", int", "int int"}) {
        std::vector<bpType> types;
        EXPECT_FALSE(ReadTypeListText(text, types)) << text;
    }
}

// Texts pieced together from names, keywords and the signs of type texts:
// each that reads gives what the generated parser builds from it (the
// reader's own lexing of such texts stands in for the lexer's).
TEST(TypeText, PiecedTextsThatReadReadAsTheParserBuildsThem) {
    const char* const pieces[] = {"int", "Map", "ref", "class", "in", "Foo_1", "x9", "<", ">", ",", ".",
                                  "(", ")", "[]", "[", "]", " ", "<<", "..", "\t", "Class", "string"};
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int read = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const uint32_t count = 1 + next() % 9;
        for (uint32_t i = 0; i < count; ++i) text += pieces[next() % std::size(pieces)];
        bpType type;
        if (ReadTypeText(text, type)) {
            ++read;
            antlrcpp::Any built = Build(text, [](OrlinParser& p) { return p.typeEof(); });
            ASSERT_TRUE(built.is<bpType>()) << text;
            EXPECT_EQ(DumpType(type), DumpType(built.as<bpType>())) << text;
        }
        bpType signature;
        if (ReadSignatureText(text, signature)) {
            ++read;
            antlrcpp::Any built = Build(text, [](OrlinParser& p) { return p.typeList(); });
            ASSERT_TRUE(built.is<bpType>()) << text;
            EXPECT_EQ(DumpType(signature), DumpType(built.as<bpType>())) << text;
            EXPECT_STREQ(SymbolName(signature.name), SymbolName(built.as<bpType>().name)) << text;
        }
    }
    EXPECT_GT(read, 100) << "the pieces make enough readable texts";
}
