#pragma once

// The parsed skin: rules of selectors and declarations read from a skin
// folder's "skin.css", the property and state vocabulary, and the matching
// of a selector against a widget's skin path. Colours are 0xAABBGGRR (red in
// the low byte). UI thread only.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

constexpr uint32_t kCssNoColor = 0xfefefefc;
constexpr int32_t kCssNoPosition = -90000;

enum CssState : int32_t {
    kCssStateNone = 0,
    kCssStateChecked = 1,
    kCssStateHover = 2,
    kCssStateDown = 3,
    kCssStateDisabled = 4,
    kCssStateActive = 5,
};

enum class CssValueType : int32_t {
    Number = 0,
    Color = 1,
    Solid = 2,
    LinearGradient = 3,
    Url = 4,
    NoRepeat = 5,
    RepeatX = 6,
    RepeatY = 7,
    Repeat = 8,
    None = 9,
    Transparent = 10,
    Keyword = 11,
    Calc = 12,
    Var = 13,
};

// Property ids; 35 only names the bottom-border-width transition, 36 is a
// custom property (its name is its first value).
enum CssProperty : int32_t {
    kCssEmpty = 0,
    kCssBackground = 1,
    kCssBackgroundImage = 2,
    kCssBackgroundRepeat = 3,
    kCssBackgroundColor = 4,
    kCssBorderTop = 5,
    kCssBorderLeft = 6,
    kCssBorderBottom = 7,
    kCssBorderRight = 8,
    kCssBorder = 9,
    kCssBorderRadius = 10,
    kCssRight = 11,
    kCssTop = 12,
    kCssLeft = 13,
    kCssBottom = 14,
    kCssPaddingLeft = 15,
    kCssPaddingRight = 16,
    kCssPaddingTop = 17,
    kCssPaddingBottom = 18,
    kCssPadding = 19,
    kCssMarginLeft = 20,
    kCssMarginRight = 21,
    kCssMarginTop = 22,
    kCssMarginBottom = 23,
    kCssMargin = 24,
    kCssWidth = 25,
    kCssHeight = 26,
    kCssColor = 27,
    kCssFontFamily = 28,
    kCssFontSize = 29,
    kCssOpacity = 30,
    kCssNineRect = 31,
    kCssLineHeight = 32,
    kCssTextBackgroundColor = 33,
    kCssMinHeight = 34,
    kCssBorderBottomWidth = 35,
    kCssCustom = 36,
    kCssImageColor = 37,
    kCssColorFormula = 38,
    kCssShadow = 39,
    kCssTextTransform = 40,
};

struct CssValue {
    CssValueType type = CssValueType::Number;
    double number = 0.0;
    uint32_t color = 0;
    std::string text;
    std::vector<CssValue> items; // the stops of a linear gradient
};

struct CssDeclaration {
    int32_t property = kCssEmpty;
    std::vector<CssValue> values;
};

struct CssSelectorPart {
    std::string className;
    std::string typeName;
    int32_t state = kCssStateNone;
};

using CssSelector = std::vector<CssSelectorPart>;
// The description of one widget, root first: the same shape as a selector.
using CssPath = std::vector<CssSelectorPart>;

struct CssRule {
    std::vector<CssSelector> selectors;
    std::vector<CssDeclaration> declarations;
};

class CssStyleSheet {
public:
    std::vector<CssRule> rules;
    // Key (a selector's last type name) -> ascending rule numbers.
    std::map<std::string, std::vector<int32_t>> index;

    // Appends the rules of a skin text and rebuilds the index. name says
    // where the text came from in warnings.
    void Parse(const char* text, const std::string& name = "skin.css");
    void Clear();
    // The merged declarations that apply to the path; valid until the sheet
    // is cleared or destroyed.
    const std::vector<CssDeclaration>& Query(const CssPath& path);
    // The rule numbers listed under a key; empty when there are none.
    const std::vector<int32_t>& RulesUnder(const std::string& key) const;

private:
    struct CachedQuery {
        CssPath path;
        std::vector<CssDeclaration> declarations;
    };
    // Answers keep their place while entries are added: a list per key.
    std::unordered_map<uint32_t, std::list<CachedQuery>> m_queryCache;

    void BuildIndex();
};

// Hyphenated or underscored names; 0 for an unknown one.
int32_t CssPropertyFromName(const std::string& name);
// The table name (underscores) of ids 1-34 and 37-40; empty otherwise.
std::string CssPropertyName(int32_t id);
// Only the first letter is case-insensitive; 0 for an unknown word.
int32_t CssStateFromName(const std::string& word);
// The values of one declaration's text.
std::vector<CssValue> ParseCssValue(const std::string& text);
// True when the selector's parts are found along the path in order, the last
// one at the path's end (greedy, states and class names compared).
bool SelectorMatchesPath(const CssPath& path, const CssSelector& selector);
// The 32-bit key of a path in the query cache.
uint32_t CssPathKey(const CssPath& path);
// The key a selector is indexed under: its last part, or the one before a
// trailing "glyph" or "glyph2".
const std::string& CssSelectorKey(const CssSelector& selector);
// Makes a path of plain parts from skin names.
CssPath CssPathOfNames(const std::vector<std::string>& names);
