// The effect tags: the parser's choice of class, their parameters, regions,
// groupings and what they write into the shader records.

#include "text/EffectGroups.h"
#include "text/FXTag.h"
#include "text/TextHooks.h"
#include "text/TextRegion.h"

#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns null when no class matches the text, before the tag is dereferenced. Otherwise the range
// and covered text are in place before Parse runs on the split words, so each test gets a tag
// ready to Write or Apply.
std::unique_ptr<FXTag> MakeTag(const wchar_t* tagText, int32_t start, int32_t end, const wchar_t* covered) {
    std::unique_ptr<FXTag> tag = CreateTextTag(tagText);
    if (!tag) return tag;
    tag->startIndex = start;
    tag->endIndex = end;
    tag->coveredText = covered;
    tag->Parse(SplitTagWords(tagText));
    return tag;
}

// Records for n glyphs, one group each, all drawn, quads 10 pixels apart.
struct TGlyphs {
    // Glyph i gets a quad from x = 10i to 10i + 8 and y = 0 to 20, stored as four x, y corners,
    // eight floats a glyph. Three glyphs therefore span x = 0 to 28, a width several expected
    // values below depend on.
    explicit TGlyphs(int32_t n) : drawn(size_t(n), 1), groups(size_t(n)), records(size_t(n)) {
        for (int32_t i = 0; i < n; ++i) {
            groups[size_t(i)] = i;
            const float l = float(i) * 10;
            const float quad[8] = {l, 0, l + 8, 0, l + 8, 20, l, 20};
            positions.insert(positions.end(), quad, quad + 8);
        }
    }
    // start is the character index of the first glyph, so a tag covering 10 to 13 needs start 10
    // to line up with glyph 0. The 20 is the line height behind the offsets expected of moves and
    // slides.
    void Write(FXTag& tag, int32_t start = 0) {
        tag.Write(start, int32_t(drawn.size()), records, groups, drawn, positions.data(), 20.0f,
                  TPointTransform());
    }
    std::vector<uint8_t> drawn;
    std::vector<int32_t> groups;
    std::vector<shaderfxoptions> records;
    std::vector<float> positions;
};

} // namespace

TEST(TextTags, TheParserPicksTheClassByTheFirstCharacters) {
    struct Case {
        const wchar_t* text;
        uint32_t kind;
        // -1 marks a tag that has no subfont to check.
        int32_t subfont;
    } cases[] = {{L"#f80", kTagColour, -1},       {L"b", kTagSubfont, 0},  {L"0", kTagSubfont, 0},
                 {L"i", kTagSubfont, 1},          {L"5", kTagSubfont, 5},  {L"h#ff0000", kTagHover, -1},
                 {L"t Fade", kTagTransition, -1}, {L"wg", kTagEffect, -1}, {L"f", kTagEffect, -1},
                 {L"tl", kTagEffect, -1}};
    for (const Case& c : cases) {
        auto tag = CreateTextTag(c.text);
        ASSERT_TRUE(tag) << wxString(c.text).ToUtf8();
        EXPECT_EQ(tag->kind, c.kind);
        // The cast is valid only for a tag that really is a SubfontTag, hence the guard on -1.
        if (c.subfont != -1) EXPECT_EQ(static_cast<SubfontTag&>(*tag).subfont, c.subfont);
    }
    LogCapture log;
    EXPECT_FALSE(CreateTextTag(L"zz top"));
    EXPECT_NE(log.Text().find("tag zz unknown"), std::string::npos) << log.Text();
    // The name stops before any parameters or modifier letters: "hl quest" gives "h", and a colour
    // gives just "#".
    EXPECT_EQ(GetTextTagName(L"t Fade lw"), wxString(L"t"));
    EXPECT_EQ(GetTextTagName(L"#fff"), wxString(L"#"));
    EXPECT_EQ(GetTextTagName(L"hl quest"), wxString(L"h"));
}

TEST(TextTags, ColoursReadRedInTheLowByte) {
    struct Case {
        const wchar_t* text;
        // Each digit of the short form is doubled, so #f80 is ff, 88, 00 and with red lowest reads
        // 0x0088ff. Five digits, a non-hex digit or no digits at all give 0.
        uint32_t colour;
    } cases[] = {{L"#f80", 0x0088ffu}, {L"#00ff00", 0x00ff00u}, {L"#12345", 0}, {L"#ggg", 0}, {L"#", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<ColorTag&>(*MakeTag(c.text, 0, 1, L"x")).colour, c.colour)
            << wxString(c.text).ToUtf8();
    auto tag = MakeTag(L"#f80", 0, 1, L"x");
    TGlyphs glyphs(1);
    glyphs.Write(*tag);
    EXPECT_FLOAT_EQ(glyphs.records[0].r, 1.0f);
    // 136 is 0x88, the doubled middle digit, scaled from a byte to 0..1.
    EXPECT_FLOAT_EQ(glyphs.records[0].g, 136.0f / 255.0f);
    EXPECT_FLOAT_EQ(glyphs.records[0].b, 0.0f);
}

TEST(TextTags, AFadeByLetterStaggersEachLetter) {
    auto tag = MakeTag(L"t Fade lw d=0.5 s=0.1 LinearInOut", 0, 5, L"hello");
    auto alphaOfLetter3At = [&](float seconds) {
        // Each sample advances a fresh clone from time 0, so the three times are absolute and do
        // not add up on the shared tag.
        auto copy = tag->Clone();
        copy->Advance(seconds);
        TGlyphs glyphs(5);
        glyphs.Write(*copy);
        return glyphs.records[3].a;
    };
    // Letter 3 starts after 3 * 0.1 = 0.3 and fades for 0.5, so it is at 0 at 0.3, halfway at 0.55
    // and done at 0.8.
    EXPECT_FLOAT_EQ(alphaOfLetter3At(0.3f), 0.0f);
    EXPECT_NEAR(alphaOfLetter3At(0.55f), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(alphaOfLetter3At(0.8f), 1.0f);
}

TEST(TextTags, RevealedIndexesArePassedOnceInIncreasingOrder) {
    std::vector<int32_t> revealed;
    TextRevealListeners().push_back([&](int32_t index) { revealed.push_back(index); });
    auto tag = MakeTag(L"t Fade lw d=0.1 s=0.1 LinearIn", 10, 13, L"abc");
    TGlyphs glyphs(3);
    // The last letter is finished at 2 * 0.1 + 0.1 = 0.3, so the later frames write fully shown
    // letters again and would expose an index reported twice.
    for (int frame = 0; frame < 6; ++frame) {
        tag->Advance(0.1f);
        // Each frame starts from default records, so nothing written by the previous frame carries
        // over.
        glyphs.records.assign(3, shaderfxoptions());
        glyphs.Write(*tag, 10);
    }
    // The listener list outlives the test and the lambda refers to the local vector, so it must be
    // emptied before the test returns. This drops every listener, not just this one.
    TextRevealListeners().clear();
    EXPECT_EQ(revealed, (std::vector<int32_t>{10, 11, 12}));
}

TEST(TextTags, AnEmptyCoveredTextStartsEveryUnitTogether) {
    auto tag = MakeTag(L"t Fade lw LinearIn", 0, 2, L"");
    tag->Advance(0.5f);
    TGlyphs glyphs(2);
    glyphs.Write(*tag);
    EXPECT_FALSE(std::isnan(glyphs.records[1].a));
    // The second glyph is already half faded in at 0.5, which leaves no room for a delay between
    // units.
    EXPECT_FLOAT_EQ(glyphs.records[1].a, 0.5f);
}

TEST(TextTags, MovesAndSlidesComeFromOneLineHeightAway) {
    struct Case {
        const wchar_t* text;
        float x, y, a, cut, dirx, diry;
    } cases[] = {
        {L"t MoveUp LinearIn", 0, 20, 0, -1000, 0, 0},
        {L"t MoveUp rev LinearIn", 0, 0, 1, -1000, 0, 0},
        {L"t SlideLeft LinearIn", 20, 0, 0, 0, -1, 0},
        {L"t SlideRandom LinearIn", 0, 0, 0, 0, 0, 0},
    };
    // No tag is advanced, so the records show time 0: MoveUp begins 20 away with alpha 0, while
    // its rev form begins in place with alpha 1.
    for (const Case& c : cases) {
        auto tag = MakeTag(c.text, 0, 1, L"x");
        TGlyphs glyphs(1);
        glyphs.Write(*tag);
        const shaderfxoptions& r = glyphs.records[0];
        const std::string name = wxString(c.text).ToUtf8();
        EXPECT_FLOAT_EQ(r.x, c.x) << name;
        EXPECT_FLOAT_EQ(r.y, c.y) << name;
        EXPECT_FLOAT_EQ(r.a, c.a) << name;
        EXPECT_FLOAT_EQ(r.cut, c.cut) << name;
        EXPECT_FLOAT_EQ(r.dirx, c.dirx) << name;
        EXPECT_FLOAT_EQ(r.diry, c.diry) << name;
    }
}

TEST(TextTags, WipeAndScaleWorkOnTheUnitsEdges) {
    auto wipe = MakeTag(L"t Wipe LinearIn d=1", 0, 3, L"abc");
    wipe->Advance(0.5f);
    TGlyphs glyphs(3);
    glyphs.Write(*wipe);
    // The cut runs from the left edge of the first quad, 0, to the right edge of the last, 28, so
    // halfway it is at 14.
    EXPECT_FLOAT_EQ(glyphs.records[0].cut, 0.5f * 28 + 0.5f * 0);
    auto scale = MakeTag(L"t Scale LinearIn", 0, 3, L"abc");
    scale->Advance(0.25f);
    TGlyphs scaled(3);
    scaled.Write(*scale);
    // The centre is that of all three quads, (0 + 28) / 2 = 14, not that of glyph 0, which would
    // be 4.
    EXPECT_FLOAT_EQ(scaled.records[0].cX, 14.0f);
    EXPECT_FLOAT_EQ(scaled.records[0].sX, 0.25f);
}

TEST(TextTags, AWiggleWithoutTheWordSharesOneRecord) {
    // A constant noise makes the wiggle predictable. The hook is global, so it is set back to null
    // below for the tests that follow.
    TextHooks().noise2D = [](float, float) { return 1.0f; };
    auto tag = MakeTag(L"wg xs=4 ys=2", 0, 3, L"abc");
    EXPECT_EQ(tag->unitMode, 0);
    std::vector<region> regions = {{0, 3, -1, -1, nullptr}};
    tag->Apply(regions[0]);
    std::vector<int32_t> sizes;
    const std::vector<uint8_t> drawn(3, 1);
    BuildEffectGroups(regions, 3, 3, 0, drawn, sizes);
    EXPECT_EQ(sizes, (std::vector<int32_t>{3}));
    TGlyphs glyphs(3);
    // All three glyphs point at record 0, matching the single group of 3 built above; one record
    // is then enough.
    glyphs.groups = {0, 0, 0};
    glyphs.records.resize(1);
    glyphs.Write(*tag);
    TextHooks().noise2D = nullptr;
    // With noise fixed at 1 the offsets come to 3 * 2 = 6 across and 3 * 1 = 3 down.
    EXPECT_FLOAT_EQ(glyphs.records[0].x, 3 * (4 - 2.0f));
    EXPECT_FLOAT_EQ(glyphs.records[0].y, 3 * (2 - 1.0f));
}

TEST(TextTags, GroupsFollowWordsAndBlanksHaveNoQuad) {
    auto tag = MakeTag(L"t Fade ww", 2, 10, L"ab cd ef");
    // "xx" + "ab cd ef" + "!": the blanks at 4 and 7 have no quad.
    const std::vector<uint8_t> drawn = {1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1};
    // The glyphs before the tag, "xx", form the first group, followed by one for each word. The
    // "!" after the tag is not included.
    EXPECT_EQ(tag->Segment(0, 11, 9, drawn), (std::vector<int32_t>{2, 2, 2, 2}));
    std::vector<region> regions = {{2, 10, -1, -1, nullptr}};
    tag->Apply(regions[0]);
    std::vector<int32_t> sizes;
    BuildEffectGroups(regions, 11, 9, 0, drawn, sizes);
    // The full grouping adds the trailing "!" as a group of 1, and the sizes sum to the 9 drawn
    // glyphs.
    EXPECT_EQ(sizes, (std::vector<int32_t>{2, 2, 2, 2, 1}));
}

TEST(TextTags, TagGlyphRangeSkipsBlanksAndEarlierCharacters) {
    FXTag* tag = new ColorTag;
    tag->startIndex = 2;
    tag->endIndex = 5;
    const std::vector<uint8_t> drawn = {1, 0, 1, 1, 1};
    TTagGlyphRange range = TagGlyphRange(*tag, 0, drawn);
    // Only one drawn glyph precedes character 2, because the blank at 1 has none.
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.count, 3);
    EXPECT_TRUE(range.valid);
    // Here the glyphs start at character 3, inside the tag: its character 2 counts as skipped, and
    // characters 3 and 4 remain.
    range = TagGlyphRange(*tag, 3, {1, 1});
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.skipped, 1);
    EXPECT_EQ(range.count, 2);
    delete tag;
}

TEST(TextTags, AHoverTagShowsItsInnerColourOnlyWhileHovered) {
    auto tag = MakeTag(L"h#ff0000", 0, 2, L"ab");
    auto& hover = static_cast<HoverTag&>(*tag);
    region plain{0, 2};
    hover.Apply(plain);
    // Without hover the region's colour stays unset, yet the region still carries the tag.
    EXPECT_EQ(plain.colour, -1);
    EXPECT_EQ(plain.tag, tag.get());
    hover.hovered = true;
    region lit{0, 2};
    hover.Apply(lit);
    EXPECT_EQ(lit.colour, 0x0000ff);
    auto link = MakeTag(L"hl quest_item", 0, 2, L"ab");
    EXPECT_EQ(static_cast<HoverTag&>(*link).link, "quest_item");
}

TEST(TextTags, AHoverTagStoresItsScreenRectangleAndSharesItWithCopies) {
    auto tag = MakeTag(L"hl door", 1, 3, L"bc");
    auto copy = tag->Clone();
    TGlyphs glyphs(3);
    copy->Write(0, 3, glyphs.records, glyphs.groups, glyphs.drawn, glyphs.positions.data(), 20,
                TPointTransform{100, 50, nullptr});
    // The tag covers glyphs 1 and 2, x = 10 to 28, so the rectangle is 18 wide and 20 high, moved
    // by (100, 50). The copy wrote it and the original reads it.
    EXPECT_EQ(static_cast<HoverTag&>(*tag).GetRect(), TRect(110, 50, 18, 20));
}

TEST(TextTags, RegionsComeOneForEachTagInOrder) {
    auto colour = MakeTag(L"#00f", 0, 2, L"ab");
    auto bold = MakeTag(L"b", 1, 3, L"bc");
    const std::vector<FXTag*> tags = {colour.get(), bold.get()};
    const std::vector<region> regions = TextRegionsFromTags(&tags);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].colour, 0xff0000);
    EXPECT_EQ(regions[0].tag, colour.get());
    EXPECT_EQ(regions[1].subfont, 0);
    // A subfont tag leaves only its subfont in the region, whereas a colour tag also stores itself
    // there.
    EXPECT_EQ(regions[1].tag, nullptr);
    EXPECT_TRUE(TextRegionsFromTags(nullptr).empty());
}
