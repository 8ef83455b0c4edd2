// The markup parser: which "<" starts a tag, the ranges and covered text of
// the tags it builds, the plain text left and where its lines start.

#include "text/FXTag.h"
#include "text/TextMarkup.h"

#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Runs ParseTextMarkup on short literals and checks what comes back. Parse gives it a working copy
// of the text, which the parser rewrites in place, so the string left over is the plain text and
// the tags and line starts arrive in the markup. Both travel together in one value that the tests
// inspect. The tests share only the markup prefix, which lives outside the markup object.
struct TParsed {
    TTextMarkup markup;
    std::string plain;
};

TParsed Parse(const wchar_t* text) {
    TParsed parsed;
    wxString working(text);
    ParseTextMarkup(parsed.markup, working, -1, nullptr);
    parsed.plain = working.ToUtf8();
    return parsed;
}

// End positions are exclusive, and the two ranges count differently. In "a bcde f" the letters b
// to e are characters 2 to 5, giving 2 and 6. The visible range leaves out the space before them,
// giving 1 and 5.
TEST(TextMarkup, ASubfontTagCoversCharactersAndGlyphsOfItsLetters) {
    const TParsed parsed = Parse(L"a <b>bcde</b> f");
    ASSERT_EQ(parsed.markup.tags.size(), 1u);
    const FXTag& tag = *parsed.markup.tags[0];
    EXPECT_EQ(tag.kind, uint32_t(kTagSubfont));
    EXPECT_EQ(tag.startIndex, 2);
    EXPECT_EQ(tag.endIndex, 6);
    EXPECT_EQ(tag.visibleStart, 1);
    EXPECT_EQ(tag.visibleEnd, 5);
    EXPECT_EQ(tag.coveredText.ToUtf8(), "bcde");
    EXPECT_EQ(parsed.plain, "a bcde f");
}

TEST(TextMarkup, WhatIsNotATagStaysText) {
    const struct {
        const wchar_t* text;
        const char* plain;
    } cases[] = {
        {L"1 <x> 2", "1 <x> 2"},     // not a tag letter
        {L"a <b no end", "a <b no end"}, // no ">"
        {L"a <b <i>c", "a <b c"},    // another "<" first: the inner one is the tag
        {L"a < b", "a < b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.text).plain, c.plain) << c.plain;
}

TEST(TextMarkup, AnUnknownTagIsLoggedAndLeavesTheText) {
    LogCapture log;
    const TParsed parsed = Parse(L"say <bx>this</bx>");
    EXPECT_TRUE(parsed.markup.tags.empty());
    EXPECT_EQ(parsed.plain, "say this");
    EXPECT_NE(log.Text().find("tag bx unknown"), std::string::npos) << log.Text();
}

// The first "</#>" closes the green tag around g, characters 1 to 2, the second the red one, 0 to
// 3. The stray "</i>" has no opener: it makes no tag, yet still leaves the text.
TEST(TextMarkup, ClosingTagsMatchByNameInnermostFirst) {
    const TParsed parsed = Parse(L"<#f00>r<#0f0>g</#>R</#>x</i>");
    ASSERT_EQ(parsed.markup.tags.size(), 2u);
    // Sorted by start: the outer red tag first.
    EXPECT_EQ(parsed.markup.tags[0]->startIndex, 0);
    EXPECT_EQ(parsed.markup.tags[0]->endIndex, 3);
    EXPECT_EQ(parsed.markup.tags[0]->coveredText.ToUtf8(), "rgR");
    EXPECT_EQ(parsed.markup.tags[1]->startIndex, 1);
    EXPECT_EQ(parsed.markup.tags[1]->endIndex, 2);
    EXPECT_EQ(parsed.plain, "rgRx");
}

TEST(TextMarkup, AnUnclosedTagReachesTheEnd) {
    const TParsed parsed = Parse(L"ab<i>c d");
    ASSERT_EQ(parsed.markup.tags.size(), 1u);
    EXPECT_EQ(parsed.markup.tags[0]->endIndex, 5);
    EXPECT_EQ(parsed.markup.tags[0]->visibleEnd, 4);
}

// Line starts count characters without breaks, so "cd" starts at 2 and "ef" at 4, although they
// stand at 3 and 7 in the plain string.
TEST(TextMarkup, BreaksStartLinesAndBreakCharactersCountNowhere) {
    const TParsed parsed = Parse(L"ab<br/>cd\r\nef");
    EXPECT_EQ(parsed.plain, "ab\ncd\r\nef");
    EXPECT_EQ(parsed.markup.lineStarts, (std::vector<int32_t>{0, 2, 4}));
    ASSERT_EQ(parsed.markup.lines.size(), 3u);
    EXPECT_EQ(parsed.markup.lines[2].ToUtf8(), "ef");
}

TEST(TextMarkup, ThePrefixStartsEveryText) {
    SetTextMarkupPrefix(L"<#fff>");
    const TParsed parsed = Parse(L"hi");
    // Clear the prefix before the first ASSERT: a failing one returns at once and would leave the
    // prefix set for later tests.
    SetTextMarkupPrefix(wxString());
    ASSERT_EQ(parsed.markup.tags.size(), 1u);
    EXPECT_EQ(parsed.markup.tags[0]->endIndex, 2);
    EXPECT_EQ(parsed.plain, "hi");
}

TEST(TextMarkup, HoverTagsKeepTheirHandlers) {
    const TParsed parsed = Parse(L"<hc onClick>here</h> and <hl onHover>there</h>");
    ASSERT_EQ(parsed.markup.tags.size(), 2u);
    const auto& click = static_cast<const HoverTag&>(*parsed.markup.tags[0]);
    const auto& hover = static_cast<const HoverTag&>(*parsed.markup.tags[1]);
    EXPECT_EQ(click.command, "onClick");
    EXPECT_EQ(hover.link, "onHover");
    EXPECT_EQ(hover.startIndex, 9);
}

} // namespace
