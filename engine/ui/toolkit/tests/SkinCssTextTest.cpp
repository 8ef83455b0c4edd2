// The CSS-like listing of the rules that style a widget.

#include "SkinTestSupport.h"

#include "ui/toolkit/SkinCssText.h"

#include <gtest/gtest.h>

namespace {

// Builds declarations by hand and checks their printed text, then loads a small skin and checks
// what a widget lists. Declaration appends the values to the sheet and returns an offset and a
// count, taking the offset before the insert, so earlier ranges stay right as the shared vector
// grows.
CssDeclaration Declaration(CssStyleSheet& sheet, int32_t property, const std::vector<CssValue>& values) {
    const CssValueRange range{uint32_t(sheet.values.size()), uint32_t(values.size())};
    sheet.values.insert(sheet.values.end(), values.begin(), values.end());
    return CssDeclaration{property, range};
}

CssValue Number(double n) {
    CssValue v;
    v.number = n;
    return v;
}

CssValue Colour(uint32_t c) {
    CssValue v;
    v.type = CssValueType::Color;
    v.color = c;
    return v;
}

TEST(SkinCssTextTest, DeclarationsPrintInTheirFixedFormats) {
    CssStyleSheet sheet;
    auto text = [&](int32_t property, const std::vector<CssValue>& values) {
        return CssDeclarationToText(sheet, Declaration(sheet, property, values));
    };
    // One significant digit is kept, so 12 prints as 1e+01 while 5 stays 5.
    EXPECT_EQ(text(kCssWidth, {Number(12)}), "width: 1e+01px;");
    EXPECT_EQ(text(kCssWidth, {Number(5)}), "width: 5px;");
    EXPECT_EQ(text(kCssBackgroundColor, {Colour(0xff0000ff)}),
              "background_color: #ff0000ff;");
    // A custom property holds its name as the first value and its setting after that.
    CssValue name;
    name.type = CssValueType::Keyword;
    name.text = "--accent";
    EXPECT_EQ(text(kCssCustom, {name, Colour(0xff00ff00)}),
              ":--accent #ff00ff00;");
}

TEST(SkinCssTextTest, AWidgetListsTheStarRulesAndItsOwn) {
    Skin skin;
    SkinFolder folder;
    LoadSkinText(skin, folder, "* { color: #fff; } button { width: 5px; } button:hover { width: 6px; }");
    BaseContainer root;
    auto* button = new SkinnedProbe("button");
    root.AddChild(button);
    // The hover rule is not listed, and the star rule's declarations print without an indent.
    EXPECT_EQ(SkinCssOfComponent(*button), "* {\ncolor: #ffffffff;\n}\nbutton \n{\n  width: 5px;\n}\n");
    SkinnedProbe loose("button");
    EXPECT_EQ(SkinCssOfComponent(loose), "");
    LoadEmptySkin(skin);
}

} // namespace
