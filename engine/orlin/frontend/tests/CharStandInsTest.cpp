#include "orlin/frontend/CharStandIns.h"
#include "OrlinTestSupport.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orlin_test::FactsOf;
using orlin_test::LexedAsWritten;
using orlin_test::MessagesOf;

// Characters above ASCII in every place the grammar lets them stand, and in
// places it does not (an error each): the parse's lexer, which reads most of
// them as stand-ins, makes the tokens and errors of the text as written.
TEST(CharStandIns, LexingWithThemGivesTheTokensOfTheText) {
    const char* texts[] = {
        "var s = \"caf\xC3\xA9 \xE2\x82\xAC $n ${a|\xC3\xA9\xC3\xA9} done\";",
        "var v = @\"\xF0\x9F\x98\x80\"\"\xC3\xA9\";",
        "/* \xC3\xA9\n\xE2\x80\xA8 */ x = 1; // \xE2\x80\xA8 \xE2\x80\xA9 \xC3\xA9\ny = 2;",
        "x = /\xC3\xA9[\xC3\xA9\\]]\xE2\x82\xAC/g;",
        "x = /a\xE2\x80\xA8"
        "b/;",
        "c = '\xC3\xA9'; d = '\xE2\x80\xA8';",
        "n\xC3\xA9"
        "me = 1; \xEF\xBF\xBD \xE2\x80\xA8 x\xF4\x8F\xBF\xBF",
        "\xC3\xA9",
        "\xFF\xFE bad \x80 bytes",
        "#! \xC3\xA9\nf();",
    };
    LogCapture log;
    for (const std::string text : texts) {
        CompileContext context;
        OrlinParse parse(text, context);
        std::vector<std::string> errors;
        EXPECT_EQ(FactsOf(parse.Tokens()), LexedAsWritten(text, errors)) << text;
        EXPECT_EQ(MessagesOf(context), errors) << text;
    }
}

// A letter above ASCII takes the cached path; a line separator, which the
// grammar's sets name, keeps a class of its own.
TEST(CharStandIns, NamedCharactersAreNotMergedWithTheRest) {
    antlr4::ANTLRInputStream input("");
    OrlinLexer lexer(&input);
    const CharStandIns standIns(lexer.getATN());
    const size_t letter = standIns.For(0xE9);
    EXPECT_LE(letter, CharStandIns::kLastAscii);
    EXPECT_NE(letter, size_t{'\n'});
    EXPECT_EQ(standIns.For(0x10FFFF), letter);
    EXPECT_EQ(standIns.For(0x20AC), letter);
    EXPECT_NE(standIns.For(0x2028), letter);
    EXPECT_EQ(standIns.For('a'), size_t{'a'});
    EXPECT_EQ(standIns.For(antlr4::Token::EOF), size_t(antlr4::Token::EOF));
}
