// The Lua service's tokens and the colours and outline it gives a script
// editor.

#include "orlin/services/LuaLangInterface.h"
#include "orlin/services/LuaTokens.h"
#include "ui/toolkit/FunctionDataProvider.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each token as its text and a class letter: k keyword, n name, s string,
// d number, c comment, o other.
std::string Tokens(const std::string& text) {
    std::string out;
    for (const LuaToken& token : LexLua(text)) {
        const char kinds[] = "knsdco";
        out += std::string(out.empty() ? "" : " ") + kinds[int(token.kind)] + ":" +
               text.substr(token.start, token.end - token.start);
    }
    return out;
}

TEST(LuaTokens, ClassesAndRanges) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    const Case cases[] = {
        {"local a = b", "k:local n:a k:= n:b"},
        {"x=y..z...w", "n:x k:= n:y k:.. n:z k:... n:w"},
        {"f(1, 2.5e-3, 0x1p+4, .5)", "n:f k:( d:1 k:, d:2.5e-3 k:, d:0x1p+4 k:, d:.5 k:)"},
        {"a = 'it\\'s' .. \"q\"", "n:a k:= s:'it\\'s' k:.. s:\"q\""},
        {"s = [==[ a ]] b ]==] t", "n:s k:= s:[==[ a ]] b ]==] n:t"},
        {"-- note\nend", "c:-- note k:end"},
        {"--[[ one\ntwo ]] x", "c:--[[ one\ntwo ]] n:x"},
        {"\"open\nx", "s:\"open n:x"},
        {"#!/usr/bin/lua\nprint(nil)", "o:#!/usr/bin/lua n:print k:( k:nil k:)"},
        {"--[[ never closed", "c:--[[ never closed"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(LuaTokens, ATokenAfterMultiByteTextStartsAtItsByte) {
    const std::string text = "-- \xC3\xA9t\xC3\xA9\nx = '\xE2\x82\xAC' y";
    const std::vector<LuaToken> tokens = LexLua(text);
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[1].start, text.find('x'));
    EXPECT_EQ(tokens[4].start, text.find('y'));
}

class LuaLangInterfaceTest : public ::testing::Test {
protected:
    Skin skin;
    std::unique_ptr<ScriptEditor> editor;

    void SetUp() override {
        LoadSkin(skin);
        const char* names[] = {"keyword", "string", "knownglobal", "comment", "foreground"};
        for (uint32_t i = 0; i < 5; ++i)
            skin.SetStyleColor(names[i], 0x10 + i);
        editor = std::make_unique<ScriptEditor>();
        editor->SetLangInterface(std::make_unique<LuaLangInterface>(editor.get(), nullptr));
    }
};

TEST_F(LuaLangInterfaceTest, EveryTokenGetsItsClassColour) {
    editor->ResetText("local x = 'a' + 1 -- n");
    const std::vector<StyleRegion> expected = {{0, 5, 0x10},  {6, 7, 0x14},   {8, 9, 0x10},
                                               {10, 13, 0x11}, {14, 15, 0x10}, {16, 17, 0x12},
                                               {18, 22, 0x13}};
    ASSERT_EQ(editor->styleRegions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(editor->styleRegions[i].start, expected[i].start) << i;
        EXPECT_EQ(editor->styleRegions[i].end, expected[i].end) << i;
        EXPECT_EQ(editor->styleRegions[i].color, expected[i].color) << i;
    }
}

TEST_F(LuaLangInterfaceTest, ParsingDropsTheGutterIconsAndKeepsAnOutline) {
    editor->ResetText("function greet()\nend\n");
    editor->AddLineIcon(0, "breakpoint.png");
    editor->RebuildLines();
    EXPECT_TRUE(editor->gutterEntries.empty());
    ASSERT_NE(editor->GetOutline(), nullptr);
    EXPECT_EQ(editor->GetOutline()->GetEntries().size(), 1u);
    EXPECT_EQ(editor->GetLangInterface()->WordAt(10), "");
}

} // namespace
