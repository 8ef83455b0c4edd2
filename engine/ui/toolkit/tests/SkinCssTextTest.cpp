// The CSS-like listing of the rules that style a widget.

#include "SkinTestSupport.h"

#include "ui/toolkit/SkinCssText.h"

#include <gtest/gtest.h>

namespace {

CssDeclaration Declaration(int32_t property, std::vector<CssValue> values) {
    return CssDeclaration{property, std::move(values)};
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
    EXPECT_EQ(CssDeclarationToText(Declaration(kCssWidth, {Number(12)})), "width: 1e+01px;");
    EXPECT_EQ(CssDeclarationToText(Declaration(kCssWidth, {Number(5)})), "width: 5px;");
    EXPECT_EQ(CssDeclarationToText(Declaration(kCssBackgroundColor, {Colour(0xff0000ff)})),
              "background_color: #ff0000ff;");
    CssValue name;
    name.type = CssValueType::Keyword;
    name.text = "--accent";
    EXPECT_EQ(CssDeclarationToText(Declaration(kCssCustom, {name, Colour(0xff00ff00)})),
              ":--accent #ff00ff00;");
}

TEST(SkinCssTextTest, AWidgetListsTheStarRulesAndItsOwn) {
    Skin skin;
    SkinFolder folder;
    LoadSkinText(skin, folder, "* { color: #fff; } button { width: 5px; } button:hover { width: 6px; }");
    BaseContainer root;
    auto* button = new SkinnedProbe("button");
    root.AddChild(button);
    EXPECT_EQ(SkinCssOfComponent(*button), "* {\ncolor: #ffffffff;\n}\nbutton \n{\n  width: 5px;\n}\n");
    SkinnedProbe loose("button");
    EXPECT_EQ(SkinCssOfComponent(loose), "");
    LoadEmptySkin(skin);
}

} // namespace
