// The skin file reader, the property vocabulary, selector matching, the
// colour formula, applying declarations to a face, and loading a skin
// folder with its queries.

#include "SkinTestSupport.h"

#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/CssStyle.h"
#include "ui/toolkit/SkinColorFormula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

// Follows a skin from its text to the values a widget uses. Reader tests parse text straight into
// a sheet and inspect rules, declarations and the value ranges behind them. Face tests go one step
// further and apply the parsed declarations to a reset face. Load tests use the current skin,
// where scaling, the colour formula and full picture paths are already worked into the values
// before the sheet is queried. That current sheet is reached through a free function, so the load
// fixture empties it after a test. Sheet colours carry alpha in the top byte and red in the
// lowest: #f00 is 0xff0000ff.
CssStyleSheet Parsed(const std::string& text) {
    CssStyleSheet sheet;
    sheet.Parse(text.c_str(), "test.css");
    return sheet;
}

// Copies the span into a vector so that a test can compare it with a literal list; std::span has
// no operator== of its own. The numbers are indexes into sheet.rules, in file order.
std::vector<int32_t> RulesUnder(const CssStyleSheet& sheet, const char* key) {
    const std::span<const int32_t> rules = sheet.RulesUnder(key);
    return {rules.begin(), rules.end()};
}

CssSelectorPart Part(const std::string& name, int32_t state = 0) {
    CssSelectorPart part;
    part.typeName = name;
    part.state = state;
    return part;
}

// Wraps the declarations in one dummy rule and applies them in written order, so a later one acts
// on what an earlier one set. The face is reset first, which means a field that no declaration
// touches shows its unset value. Text that yields no rule makes at(0) throw instead of returning
// an empty face.
CssFace FaceOf(const std::string& declarations) {
    const CssStyleSheet sheet = Parsed("x { " + declarations + " }");
    CssFace face;
    face.Reset();
    for (const CssDeclaration& d : sheet.rules.at(0).declarations)
        face.Apply(sheet, d);
    return face;
}

TEST(SkinNamesTest, PropertyAndStateWordsFollowTheirTables) {
    const struct {
        const char* name;
        // Id 0 stands for a word outside the table. The reader needs that answer to tell a custom
        // property from a known one, so near misses such as one changed letter must also give 0.
        int32_t id;
    } properties[] = {{"background-color", 4}, {"text-background-color", 33},
                      {"color-formula-v", 38}, {"my-own-name", 0},
                      {"border_radius", 10},   {"shadow", 39},
                      {"text-transform", 40},  {"a-b-c-d", 0},
                      // Hyphens and underscores mixed; a letter off in the middle.
                      {"text-background_color", 33}, {"padding-bxttom", 0}};
    for (const auto& c : properties)
        EXPECT_EQ(CssPropertyFromName(c.name), c.id) << c.name;
    // Walks the ids both ways: the name of an id must lead back to it, in the table's underscore
    // spelling and with hyphens. Ids without a name, such as 36, are passed over.
    for (int32_t id = 1; id <= 40; ++id) {
        std::string name = CssPropertyName(id);
        if (name.empty()) continue;
        EXPECT_EQ(CssPropertyFromName(name), id) << name;
        std::replace(name.begin(), name.end(), '_', '-');
        EXPECT_EQ(CssPropertyFromName(name), id) << name;
    }
    EXPECT_EQ(CssPropertyName(31), "ninerect");
    EXPECT_EQ(CssPropertyName(36), "");

    const struct {
        const char* word;
        // Capitals are accepted word by word, not by folding case: "Hover" gives 2 like "hover",
        // while "HOVER" gives 0. A word without a state, such as "focus", also gives 0.
        int32_t state;
    } states[] = {{"hover", 2}, {"Hover", 2}, {"checked", 1}, {"HOVER", 0}, {"focus", 0}, {"active", 5}};
    for (const auto& c : states)
        EXPECT_EQ(CssStateFromName(c.word), c.state) << c.word;
}

TEST(SkinReaderTest, TwoSelectorsShareOneRuleListedUnderBoth) {
    const CssStyleSheet sheet = Parsed("a, b:hover { color: #f00; }");
    ASSERT_EQ(sheet.rules.size(), 1u);
    const CssRule& rule = sheet.rules[0];
    ASSERT_EQ(rule.selectors.size(), 2u);
    EXPECT_EQ(rule.selectors[0][0].typeName, "a");
    EXPECT_EQ(rule.selectors[1][0].typeName, "b");
    EXPECT_EQ(rule.selectors[1][0].state, kCssStateHover);
    ASSERT_EQ(rule.declarations.size(), 1u);
    EXPECT_EQ(rule.declarations[0].property, kCssColor);
    EXPECT_EQ(ValuesOf(sheet, rule.declarations[0]).at(0).color, 0xff0000ffu);
    // The rule is stored once and its index 0 is listed under both names. The key leaves the state
    // out, so b:hover is found under "b".
    EXPECT_EQ(RulesUnder(sheet, "a"), std::vector<int32_t>{0});
    EXPECT_EQ(RulesUnder(sheet, "b"), std::vector<int32_t>{0});
}

TEST(SkinReaderTest, NestedRulesFollowTheirParentInOrder) {
    const CssStyleSheet sheet = Parsed("button { &:hover { color: #00ff0080; } icon { width: 8px; } }");
    // Nested rules are stored flat: button is rule 0, its hover rule 1 and icon rule 2. A parent
    // keeps a lower index than its children, which matters because later rules win.
    ASSERT_EQ(sheet.rules.size(), 3u);
    EXPECT_EQ(sheet.rules[0].declarations.size(), 2u) << "one empty declaration per nested rule";
    const CssSelector& hover = sheet.rules[1].selectors.at(0);
    // "&" adds its state to the parent's own part, so the selector still has one part. A plain
    // nested name is appended instead, which gives button and icon two parts.
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_EQ(hover[0].state, kCssStateHover);
    // The written alpha comes last and the stored one first: #00ff0080 becomes 0x8000ff00.
    EXPECT_EQ(ValuesOf(sheet, sheet.rules[1].declarations.at(0)).at(0).color, 0x8000ff00u);
    const CssSelector& icon = sheet.rules[2].selectors.at(0);
    ASSERT_EQ(icon.size(), 2u);
    EXPECT_EQ(icon[1].typeName, "icon");
    EXPECT_EQ(ValuesOf(sheet, sheet.rules[2].declarations.at(0)).at(0).number, 8.0);
}

TEST(SkinReaderTest, ShorthandsExpandIntoTheirSides) {
    const CssStyleSheet border = Parsed("b { border: 1px dashed #f00; }");
    const CssRun<CssDeclaration> sides = border.rules.at(0).declarations;
    ASSERT_EQ(sides.size(), 4u);
    // The sides come out in this fixed order, not in the top, right, bottom, left order of CSS.
    // Code that picks a side by position depends on it.
    const int32_t order[] = {kCssBorderBottom, kCssBorderTop, kCssBorderRight, kCssBorderLeft};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sides[i].property, order[i]);
        const std::vector<CssValue> values = ValuesOf(border, sides[i]);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0].number, 1.0);
        EXPECT_EQ(values[1].type, CssValueType::Keyword);
        // "dashed" is no known word, so it becomes a keyword that holds the whole value text and
        // ends the list. That is why there are two values here and #f00 gets none of its own.
        EXPECT_EQ(values[1].text, "1px dashed #f00");
    }
    const CssStyleSheet padding = Parsed("* { padding: 2px; }");
    EXPECT_EQ(padding.rules.at(0).declarations.size(), 4u);
    EXPECT_EQ(RulesUnder(padding, "*"), std::vector<int32_t>{0});

    // The first value of a kind wins once declarations are merged.
    const CssStyleSheet background = Parsed("b { background: #fff url(x.png); }");
    // The parts are laid down from the last written value to the first. Here url(x.png) is written
    // second and stands at 0, while #fff is written first and stands at the end. Since a later
    // declaration replaces an earlier one of the same property, the first written colour wins.
    const CssRun<CssDeclaration> parts = background.rules.at(0).declarations;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].property, kCssBackgroundImage);
    EXPECT_EQ(parts[1].property, kCssBackgroundColor);
    EXPECT_EQ(parts[2].property, kCssBackgroundColor);
    EXPECT_EQ(ValuesOf(background, parts[2]).at(0).color, 0xffffffffu);
}

TEST(SkinReaderTest, ValuesAreTypedByTheirFirstCharacters) {
    const struct {
        const char* text;
        std::vector<CssValueType> types;
        // The expected text of the last value; an empty string means that the case doesn't check
        // it. A keyword after a number keeps the complete text, so 50% ends in "50%" and not in
        // "%". In the last case five hex digits make no colour, and the 7 is all that remains.
        std::string lastText;
    } cases[] = {
        {"1px solid #000", {CssValueType::Number, CssValueType::Solid, CssValueType::Color}, ""},
        {"linear-gradient(#fff, #0008)", {CssValueType::LinearGradient}, ""},
        {"bold", {CssValueType::Keyword}, "bold"},
        {"50%", {CssValueType::Number, CssValueType::Keyword}, "50%"},
        {"calc(100% - 4px)", {CssValueType::Calc}, "100% - 4px"},
        {"var(--accent)", {CssValueType::Var}, "--accent"},
        {"url(a/b.png) no-repeat", {CssValueType::Url, CssValueType::NoRepeat}, ""},
        {"#12345 7", {CssValueType::Number}, ""},
    };
    for (const auto& c : cases) {
        std::vector<CssValue> buffer;
        const CssValueRange range = ParseCssValue(c.text, buffer);
        std::vector<CssValueType> types;
        // Reads through the returned range and not the whole buffer, because a gradient's stops
        // lie in the same buffer and are not values of the list itself.
        for (uint32_t i = range.first; i < range.first + range.count; ++i)
            types.push_back(buffer.at(i).type);
        EXPECT_EQ(types, c.types) << c.text;
        if (!c.lastText.empty() && range.count > 0)
            EXPECT_EQ(buffer.at(range.first + range.count - 1).text, c.lastText) << c.text;
    }
    std::vector<CssValue> buffer;
    const CssValueRange gradient = ParseCssValue("linear-gradient(#fff, #0008)", buffer);
    ASSERT_EQ(gradient.count, 1u);
    // The gradient counts as one value whose items range points to its two stops. The range is
    // copied here, so it stays usable when the buffer grows in the last check. Four digits are
    // doubled one by one: #0008 gives alpha 88 over black, 0x88000000.
    const CssValueRange stops = buffer.at(gradient.first).items;
    ASSERT_EQ(stops.count, 2u);
    EXPECT_EQ(buffer.at(stops.first + 1).color, 0x88000000u);
    // The buffer still holds the gradient, so the new value is found through the returned range
    // and not at index 0. The parse runs before at() does, so growth of the buffer can't leave a
    // stale reference.
    EXPECT_EQ(buffer.at(ParseCssValue("url(a/b.png)", buffer).first).text, "a/b.png");
}

TEST(SkinReaderTest, CustomPropertiesKeepTheirNameAsFirstValue) {
    const CssStyleSheet sheet = Parsed("x { my-prop: #123456; font-family: Arial ; }");
    const CssDeclaration& custom = sheet.rules.at(0).declarations.at(0);
    // An unknown name shares one property id with the other custom ones, so the name has to travel
    // along as value 0 and the real values start at 1. Code that reads a custom property must skip
    // the first value.
    EXPECT_EQ(custom.property, kCssCustom);
    const std::vector<CssValue> values = ValuesOf(sheet, custom);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].text, "my-prop");
    EXPECT_EQ(values[1].color, 0xff563412u);
    EXPECT_EQ(ValuesOf(sheet, sheet.rules[0].declarations.at(1)).at(0).text, "Arial ")
        << "space before ';' stays";
}

TEST(SkinReaderTest, CommentsAreSkippedAndAnOpenCommentEndsReading) {
    const CssStyleSheet sheet = Parsed("a /* x */ { /* y */ width: 3px; } b { /* never closed");
    // Rule b exists because its brace was opened before the comment began. The comment then runs
    // to the end of the text, so b stays without declarations and needs no closing brace.
    ASSERT_EQ(sheet.rules.size(), 2u);
    EXPECT_EQ(ValuesOf(sheet, sheet.rules[0].declarations.at(0)).at(0).number, 3.0);
    EXPECT_TRUE(sheet.rules[1].declarations.empty());
}

// Characters that no state consumes used to leave the cursor still; each is
// now skipped and what follows is read as usual.
TEST(SkinReaderTest, StrayCharactersAreSkippedAndTheRestIsKept) {
    const char* texts[] = {"# > 'x' a { width: 1px; }", "a > b { width: 1px; }", "a { \"q\" width: 1px; }",
                           "a { width: 1px; } ~ +"};
    for (const char* text : texts) {
        const CssStyleSheet sheet = Parsed(text);
        // Searches all rules and declarations, because the stray text may leave extra ones behind.
        // The test settles that the width survives, not which rule holds it.
        bool found = false;
        for (const CssRule& rule : sheet.rules)
            for (const CssDeclaration& d : rule.declarations)
                found = found || (d.property == kCssWidth && ValuesOf(sheet, d).at(0).number == 1.0);
        EXPECT_TRUE(found) << text;
    }
}

TEST(SkinReaderTest, OrphanDeclarationsAndValuesAreDropped) {
    const CssStyleSheet loose = Parsed("{ width: 2px; } ; ; a { height: 3px; }");
    // A block without a selector and loose semicolons make no rule, so a is rule 0.
    ASSERT_EQ(loose.rules.size(), 1u);
    ASSERT_EQ(loose.rules[0].declarations.size(), 1u);
    EXPECT_EQ(loose.rules[0].declarations[0].property, kCssHeight);

    const CssStyleSheet nameless = Parsed("a { width: 2px; : 9px; }");
    ASSERT_EQ(nameless.rules.at(0).declarations.size(), 1u);
    // Width must still have its single value 2px. Were 9px added to the declaration before it, the
    // count would be 2.
    EXPECT_EQ(nameless.rules[0].declarations[0].values.count, 1u) << "the nameless value joins nothing";

    const CssStyleSheet glyph = Parsed("glyph { width: 2px; } list glyph { width: 3px; }");
    // A rule for a glyph alone is listed nowhere, since a glyph is styled through its widget. It
    // still takes up index 0, so "list glyph" is rule 1 and is found under "list".
    EXPECT_TRUE(glyph.RulesUnder("glyph").empty());
    EXPECT_EQ(RulesUnder(glyph, "list"), std::vector<int32_t>{1});
}

TEST(SkinReaderTest, ALongRunWithoutSeparatorsReadsInLinearTime) {
    std::string text = "a {";
    // With no colon or semicolon between them, the words become one empty declaration apiece.
    // Rescanning the rest of the text for each of them would take some ten thousand million steps.
    for (int i = 0; i < 100000; ++i)
        text += " w";
    const auto start = std::chrono::steady_clock::now();
    const CssStyleSheet sheet = Parsed(text);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(sheet.rules.at(0).declarations.size(), 100000u);
    // The limit is generous on purpose: it leaves room for a slow machine and still catches a cost
    // that grows with the square of the text. The steady clock keeps a change of the system time
    // out of the measurement.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

// Each nested rule starts with a copy of its parent's selector: beyond 32
// levels a nested rule is skipped, so that the copies stay linear in the text.
TEST(SkinReaderTest, DeeplyNestedRulesAreCutAtTheirLimitInLinearSpace) {
    const size_t depth = 250000;
    std::string text = "a { ";
    for (size_t i = 0; i < depth; ++i)
        text += "b{";
    // The skipped levels still need their closing braces counted. If they were not, c would end up
    // inside a and not stand as a rule at the top. Without the limit, the copied selectors would
    // add up to about 31 thousand million parts.
    text += std::string(depth, '}') + " } c { color: #123456; }";
    const auto start = std::chrono::steady_clock::now();
    const CssStyleSheet sheet = Parsed(text);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // a, b nested 32 deep, and c after them.
    ASSERT_EQ(sheet.rules.size(), 34u);
    // Rule 32 is the deepest one kept: a followed by 32 times b makes 33 parts.
    EXPECT_EQ(sheet.rules[32].selectors.at(0).size(), 33u);
    EXPECT_EQ(sheet.rules[33].selectors.at(0).at(0).typeName, "c");
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(SkinReaderTest, ALongBackgroundExpandsInLinearTime) {
    std::string text = "b { background: #111";
    for (int i = 0; i < 300000; ++i)
        text += " #fff";
    text += "; }";
    const auto start = std::chrono::steady_clock::now();
    const CssStyleSheet sheet = Parsed(text);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const CssRun<CssDeclaration> parts = sheet.rules.at(0).declarations;
    // One part for #111 and 300000 for the repeated #fff. Building this list by inserting at the
    // front would move all earlier parts again for each new one.
    ASSERT_EQ(parts.size(), 300001u);
    // The later values stand first.
    EXPECT_EQ(ValuesOf(sheet, parts[parts.size() - 1]).at(0).color, 0xff111111u);
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(SkinMatchTest, SelectorsMatchAlongThePathEndingAtTheWidget) {
    // The path runs from the root to the widget, and the selector is the second argument.
    // Ancestors may be left out of a selector, but its last part has to meet the widget itself:
    // "dialog" alone doesn't match a button inside a dialog.
    const CssPath path = {Part("skin0"), Part("basecontainer"), Part("dialog"), Part("button")};
    EXPECT_TRUE(SelectorMatchesPath(path, CssPath{Part("dialog"), Part("button")}));
    EXPECT_TRUE(SelectorMatchesPath(path, CssPath{Part("button")}));
    EXPECT_FALSE(SelectorMatchesPath(path, CssPath{Part("dialog")}));
    EXPECT_FALSE(SelectorMatchesPath(path, CssPath{Part("button", kCssStateHover)}));
    // The selector's b is used up by the first b on the path, and nothing is left to match the
    // widget at the end. There is no second try with a later b.
    EXPECT_FALSE(SelectorMatchesPath({Part("a"), Part("b"), Part("b")}, CssPath{Part("a"), Part("b")})) << "greedy";
    EXPECT_TRUE(SelectorMatchesPath({}, {}));
}

TEST(SkinFaceTest, DeclarationsSetTheirFaceFields) {
    const CssFace border = FaceOf("border-bottom: 2px solid #ff000080;");
    EXPECT_EQ(border.borderBottomWidth, 2.0f);
    // A border colour keeps its written alpha. Of the two colours below, the text colour drops it
    // and the background has it filled in as ff, so the same #123456 gives 0x00563412 and
    // 0xff563412.
    EXPECT_EQ(border.borderBottomColor, 0x800000ffu);
    const CssFace none = FaceOf("border-bottom: none;");
    EXPECT_EQ(none.borderBottomWidth, 0.0f);
    EXPECT_EQ(none.borderBottomColor, CssNoColor);

    const CssFace colours = FaceOf("color: #123456; background-color: #123456;");
    EXPECT_EQ(colours.color, 0x00563412u);
    EXPECT_EQ(colours.backgroundColor, 0xff563412u);
    EXPECT_TRUE(FaceOf("background-repeat: no-repeat;").backgroundRepeat);

    const CssFace two = FaceOf("ninerect: 4px 8px;");
    // Two values are repeated for the other two sides: 4 8 becomes 4 8 4 8. With three values
    // nothing is stored and the sides stay at 0.
    EXPECT_EQ(std::vector<float>(two.nineRect, two.nineRect + 4), (std::vector<float>{4, 8, 4, 8}));
    const CssFace three = FaceOf("ninerect: 1px 2px 3px;");
    EXPECT_EQ(std::vector<float>(three.nineRect, three.nineRect + 4), (std::vector<float>{0, 0, 0, 0}));
}

TEST(SkinFaceTest, DeclarationsWithTooFewValuesAreSkipped) {
    const CssFace face = FaceOf("shadow: 2px 3px; width: ; opacity: ; image-color: ;");
    // The expected numbers are those of a reset face: -1 marks a width or an image colour as
    // unset, and opacity starts at 1. A declaration without the values it needs must leave them
    // alone and read nothing past its range.
    EXPECT_EQ(face.shadowSoftness, 0.0f);
    EXPECT_EQ(face.width, -1);
    EXPECT_EQ(face.opacity, 1.0f);
    EXPECT_EQ(face.imageColor, -1);
    const CssFace gradient = FaceOf("background-image: linear-gradient(#fff);");
    // One stop gives nothing to blend towards, so none is stored.
    EXPECT_TRUE(gradient.gradientStops.empty());
}

TEST(SkinFaceTest, PlaceRectHonoursInsetsAndFixedSizes) {
    // This face is not reset, so the test also relies on the default member values meaning unset.
    // Insets and a height that nobody sets leave the area's own extent in place.
    CssFace face;
    face.right = 10;
    face.width = 50;
    // With a right inset and a fixed width the box is measured from the right edge: 200 - 10 - 50
    // = 140. The height stays that of the area, 100.
    const UiRect right = face.PlaceRect({0, 0, 200, 100});
    EXPECT_EQ(std::vector<float>({right.x, right.y, right.width, right.height}),
              (std::vector<float>{140, 0, 50, 100}));
    CssFace vertical;
    vertical.top = 5;
    vertical.bottom = 5;
    vertical.height = 20;
    EXPECT_EQ(vertical.PlaceRect({0, 0, 200, 100}).y, 80.0f);
}

TEST(SkinFormulaTest, ValueProgramsBrightenAndDarken) {
    ColorFormula program;
    // The value of e6 is 230, above 200, so it loses 30 and becomes c8. The value of 64 is 100 and
    // gains 30, which gives 82.
    ParseColorFormula("v>200?v-30:v+30", program);
    // Greys keep hue and saturation: red, green and blue follow the value.
    EXPECT_EQ(ApplyColorFormula(0xffe6e6e6u, program), 0xffc8c8c8u) << "230 goes to 200";
    EXPECT_EQ(ApplyColorFormula(0x80646464u, program), 0x80828282u) << "100 goes to 130, alpha kept";

    ColorFormula dark;
    // A condition with its action in brackets has no other branch. 32 is 50, below 100, and
    // becomes 90 or 5a; c8 is 200 and stays as it is.
    ParseColorFormula("v<100(v+40)", dark);
    EXPECT_EQ(ApplyColorFormula(0xff323232u, dark), 0xff5a5a5au);
    EXPECT_EQ(ApplyColorFormula(0xffc8c8c8u, dark), 0xffc8c8c8u);
}

TEST(SkinFormulaTest, ChannelsClampAndAMissingOperandCountsAsZero) {
    ColorFormula brighter;
    ParseColorFormula("v+40", brighter);
    // 255 + 40 is 295 and is held at 255. Cut to eight bits it would be 39, almost black. At the
    // other end 128 - 300 is held at 0.
    EXPECT_EQ(ApplyColorFormula(0xffffffffu, brighter), 0xffffffffu) << "white stays white, no wrap to dark";
    ColorFormula darker;
    ParseColorFormula("v-300", darker);
    EXPECT_EQ(ApplyColorFormula(0xff808080u, darker), 0xff000000u);
    ColorFormula trailing;
    ParseColorFormula("v+", trailing);
    EXPECT_EQ(ApplyColorFormula(0xff808080u, trailing), 0xff808080u);
    ColorFormula comparison;
    ParseColorFormula("v>", comparison);
    // A comparison without branches has nothing to carry out, so the colour comes back unchanged.
    EXPECT_EQ(ApplyColorFormula(0xff808080u, comparison), 0xff808080u);
}

class SkinLoadTest : public ::testing::Test {
protected:
    Skin skin;
    SkinFolder folder;

    // Runs while skin and folder still exist. Loading the empty skin replaces the current sheet,
    // so the rules of one test don't show up in the next.
    void TearDown() override {
        LoadEmptySkin(skin);
        skin.SetScale(1.0f);
    }
};

TEST_F(SkinLoadTest, ALaterRuleReplacesAValueInPlace) {
    LoadSkinText(skin, folder, "* { color: #fff; } label { color: #000; }");
    const CssStyleSheet& sheet = *CurrentStyleSheet();
    const std::vector<CssDeclaration>& found = CurrentStyleSheet()->Query(CssPathOfNames({"skin0", "label"}));
    // Both rules match a label, yet one declaration comes back: the later colour takes the place
    // of the earlier one and is not appended behind it.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(ValuesOf(sheet, found[0]).at(0).color, 0xff000000u);
}

TEST_F(SkinLoadTest, SizesAreScaledOnceAndOtherNumbersKeepTheirSize) {
    LoadSkinText(skin, folder, "button { width: 10px; border-radius: 4px; }", 1.5f);
    const CssStyleSheet& sheet = *CurrentStyleSheet();
    const std::vector<CssDeclaration>& found = CurrentStyleSheet()->Query(CssPathOfNames({"button"}));
    ASSERT_EQ(found.size(), 2u);
    // 10 * 1.5 = 15; a second scaling would give 22.5. The border radius is not among the scaled
    // properties and stays 4.
    EXPECT_EQ(ValuesOf(sheet, found[0]).at(0).number, 15.0);
    EXPECT_EQ(ValuesOf(sheet, found[1]).at(0).number, 4.0);
}

// Two paths with one 32-bit key used to share the first one's answer.
TEST_F(SkinLoadTest, PathsWithTheSameKeyGetTheirOwnAnswers) {
    // Makes sure that the two names really share a key. If the key function changed and they no
    // longer did, the checks below would pass without testing anything.
    ASSERT_EQ(CssPathKey(CssPathOfNames({"script"})), CssPathKey(CssPathOfNames({"csript"})));
    LoadSkinText(skin, folder, "script { width: 1px; } csript { width: 2px; }");
    CssStyleSheet& sheet = *CurrentStyleSheet();
    // The order counts: script is asked for first, so an answer remembered under the shared key
    // would already be there when csript is looked up.
    EXPECT_EQ(ValuesOf(sheet, sheet.Query(CssPathOfNames({"script"})).at(0)).at(0).number, 1.0);
    EXPECT_EQ(ValuesOf(sheet, sheet.Query(CssPathOfNames({"csript"})).at(0)).at(0).number, 2.0);
}

TEST_F(SkinLoadTest, TheScriptAndActionPartRulesFillTheColourTables) {
    LoadSkinText(skin, folder,
                 "* { background-color: #222; } script { caret: #f00; caret: #0f0; } "
                 "actionparts { items: #00f; }");
    EXPECT_EQ(skin.GetStyleColor("caret"), 0xff00ff00u) << "the later one wins";
    // Comes from the background-color of the "*" rule, not from the script rule. A name without an
    // entry gives 0.
    EXPECT_EQ(skin.GetStyleColor("background"), 0xff222222u);
    EXPECT_EQ(skin.GetStyleColor("unknown"), 0u);
    EXPECT_EQ(skin.GetActionPartColor("items"), 0xffff0000u);
    // A written colour comes back here without alpha, while a name found among the action parts
    // keeps its full alpha. The second argument is returned for text that is neither.
    EXPECT_EQ(skin.ParseColor("#f80", 7), 0x000088ffu);
    EXPECT_EQ(skin.ParseColor("orange", 7), 7u);
    EXPECT_EQ(skin.ParseColor("items", 7), 0xffff0000u);
}

TEST_F(SkinLoadTest, TheFormulaRecoloursEveryRuleButTheRootAndSkinButtons) {
    LoadSkinText(skin, folder,
                 "skin0 { color-formula-v: v>200?v-30:v+30; color: #e6e6e6; } "
                 "label { color: #e6e6e6; } skinButtonBig { color: #e6e6e6; }");
    const CssStyleSheet& sheet = *CurrentStyleSheet();
    // The colour is declaration 1 because the formula itself is declaration 0. It keeps e6, since
    // the root rule that carries the formula is left out; the label goes from 230 to 200.
    EXPECT_EQ(ValuesOf(sheet, sheet.rules.at(0).declarations.at(1)).at(0).color, 0xffe6e6e6u);
    EXPECT_EQ(ValuesOf(sheet, sheet.rules.at(1).declarations.at(0)).at(0).color, 0xffc8c8c8u);
    EXPECT_EQ(ValuesOf(sheet, sheet.rules.at(2).declarations.at(0)).at(0).color, 0xffe6e6e6u);
}

// Each side of a shorthand owns its values: the loader scales and recolours
// them in place, once per declaration.
TEST_F(SkinLoadTest, ShorthandSidesAreScaledAndRecolouredOnceEach) {
    LoadSkinText(skin, folder,
                 "skin0 { color-formula-v: v>200?v-30:v+30; } "
                 "b { padding: 2px; border: linear-gradient(#e6e6e6, #000); }",
                 1.5f);
    const CssStyleSheet& sheet = *CurrentStyleSheet();
    const CssRun<CssDeclaration> sides = sheet.rules.at(1).declarations;
    ASSERT_EQ(sides.size(), 8u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ValuesOf(sheet, sides[i]).at(0).number, 3.0) << i;
    for (size_t i = 4; i < 8; ++i) {
        const std::vector<CssValue> values = ValuesOf(sheet, sides[i]);
        ASSERT_EQ(values.size(), 1u);
        ASSERT_EQ(values[0].items.count, 2u);
        // The stops need their own copies as well. On a shared stop this formula would swing from
        // 230 to 200 and back, and after four passes it would stand at 230 again.
        EXPECT_EQ(sheet.Items(values[0])[0].color, 0xffc8c8c8u) << i;
    }
}

TEST_F(SkinLoadTest, PicturePathsBecomeFullPathsInTheFolder) {
    LoadSkinText(skin, folder, "b { background-image: url(pics/../a.png); }");
    const CssStyleSheet& sheet = *CurrentStyleSheet();
    // The loader rewrites the text in the sheet: "pics/.." cancels out and the skin's directory is
    // put in front.
    EXPECT_EQ(ValuesOf(sheet, sheet.rules.at(0).declarations.at(0)).at(0).text, folder.directory + "/a.png");
}

TEST_F(SkinLoadTest, AMissingFileGivesAnEmptySheet) {
    skin.directory = folder.directory + "/absent";
    // Loading must still put a new sheet in place when there is no file to read, so that the
    // current sheet can be queried without a check for null.
    LoadSkin(skin);
    EXPECT_TRUE(CurrentStyleSheet()->rules.empty());
    EXPECT_TRUE(CurrentStyleSheet()->Query(CssPathOfNames({"label"})).empty());
    // The directory already ends in a slash, and no second one is added.
    EXPECT_EQ(SkinFontPath("skins/dark/", "ui/my.ttf"), "skins/dark/ui/my.ttf");
}

} // namespace
