#pragma once

// The parsed skin: rules of selectors and declarations read from a skin
// folder's "skin.css", the property and state vocabulary, and the matching
// of a selector against a widget's skin path. Colours are 0xAABBGGRR (red in
// the low byte). UI thread only.
//
// Everything is stored flat: the sheet holds every value of every
// declaration in one buffer, and a declaration names its run of it; a rule
// views its selectors and declarations in blocks the sheet keeps, one per
// text read. Value texts view the sheet's own copy of the skin text (or texts
// the sheet keeps), so reading a skin allocates per buffer, not per rule.

#include <cstdint>
#include <deque>
#include <list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr uint32_t CssNoColor = 0xfefefefc;
constexpr int32_t CssNoPosition = -90000;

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

// A run of values in a value buffer: a declaration's values, or the stops
// of a gradient.
struct CssValueRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

struct CssValue {
    CssValueType type = CssValueType::Number;
    uint32_t color = 0;
    double number = 0.0;
    // Views text that the sheet keeps for as long as it lives.
    std::string_view text;
    CssValueRange items; // the stops of a linear gradient, in the same buffer
};

struct CssDeclaration {
    int32_t property = kCssEmpty;
    CssValueRange values; // in the sheet's value buffer
};

struct CssSelectorPart {
    std::string className;
    std::string typeName;
    int32_t state = kCssStateNone;
};

// A run of one of the sheet's blocks, read like a list.
template <class T>
class CssRun : public std::span<T> {
public:
    using std::span<T>::span;
    CssRun(std::span<T> run) : std::span<T>(run) {}
    T& at(size_t i) const {
        if (i >= this->size()) throw std::out_of_range("CssRun::at");
        return (*this)[i];
    }
};

using CssSelector = CssRun<const CssSelectorPart>;
// The description of one widget, root first: the parts of a selector.
using CssPath = std::vector<CssSelectorPart>;

// Views the block of the text it was read from: valid while the sheet lives,
// however many texts are read after it.
struct CssRule {
    CssRun<const CssSelector> selectors;
    CssRun<CssDeclaration> declarations;
};

// Key (a selector's last type name) -> ascending rule numbers, stored flat:
// one hashed key table and one list of numbers, whatever the number of keys,
// built in one pass over the selectors. The keys view the type names of the
// sheet's selectors, which stay put once read.
class CssRuleIndex {
public:
    void Build(const std::vector<CssRule>& rules);
    void Clear();
    // Empty when no rule is listed under the key.
    std::span<const int32_t> Under(std::string_view key) const;
    // Every listed number, key after key (keys in the order first met).
    const std::vector<int32_t>& AllRules() const { return m_rules; }

private:
    struct Key {
        std::string_view name;
        uint32_t first = 0, count = 0;
    };
    const Key* Find(std::string_view name) const;
    std::vector<Key> m_keys;
    // Open addressing into m_keys: a power of two in size, at most half
    // full; 0 is a free slot, any other n the key n - 1.
    std::vector<uint32_t> m_slots;
    std::vector<int32_t> m_rules;
};

class CssStyleSheet {
public:
    CssStyleSheet() = default;
    // Values view texts of this sheet: a copy would view the original's.
    CssStyleSheet(const CssStyleSheet&) = delete;
    CssStyleSheet& operator=(const CssStyleSheet&) = delete;
    CssStyleSheet(CssStyleSheet&&) = default;
    CssStyleSheet& operator=(CssStyleSheet&&) = default;

    std::vector<CssRule> rules;
    CssRuleIndex index;
    // Every value of the sheet; declarations and gradients name runs of it.
    std::vector<CssValue> values;

    // Appends the rules of a skin text and rebuilds the index. name says
    // where the text came from in warnings.
    void Parse(const char* text, const std::string& name = "skin.css");
    // The same, keeping the text itself rather than a copy.
    void Parse(std::string text, const std::string& name);
    void Clear();
    std::span<const CssValue> Values(const CssDeclaration& declaration) const;
    std::span<CssValue> Values(const CssDeclaration& declaration);
    std::span<const CssValue> Items(const CssValue& gradient) const;
    std::span<CssValue> Items(const CssValue& gradient);
    // Appends copies of a run (gradients with their own stops) and names them.
    CssValueRange CopyValues(CssValueRange range);
    // Keeps a text for as long as the sheet lives; values may view it.
    std::string_view KeepText(std::string text);
    // The merged declarations that apply to the path; valid until the sheet
    // is cleared or destroyed.
    const std::vector<CssDeclaration>& Query(const CssPath& path);
    // The rule numbers listed under a key; empty when there are none.
    std::span<const int32_t> RulesUnder(std::string_view key) const { return index.Under(key); }
    // A number no other sheet of the process has had, renewed by every
    // Parse and Clear: what was worked out from the rules holds while it
    // stays the same.
    uint64_t Generation() const { return m_generation; }

private:
    static uint64_t NextGeneration();

    struct CachedQuery {
        CssPath path;
        std::vector<CssDeclaration> declarations;
    };
    // Answers keep their place while entries are added: a list per key.
    std::unordered_map<uint32_t, std::list<CachedQuery>> m_queryCache;
    // The texts that values view; a deque, so that adding one moves none.
    std::deque<std::string> m_texts;
    // What the rules of one read view; later reads add blocks, moving none.
    struct Block {
        std::vector<CssSelectorPart> parts;
        std::vector<CssSelector> selectors;
        std::vector<CssDeclaration> declarations;
    };
    std::deque<Block> m_blocks;
    uint64_t m_generation = NextGeneration();
};

// Hyphenated or underscored names; 0 for an unknown one.
int32_t CssPropertyFromName(std::string_view name);
// The table name (underscores) of ids 1-34 and 37-40; empty otherwise.
std::string CssPropertyName(int32_t id);
// Only the first letter is case-insensitive; 0 for an unknown word.
int32_t CssStateFromName(std::string_view word);
// Appends the values of one declaration's text to the buffer, gradient stops
// after them, and names the run of the values; their texts view text.
CssValueRange ParseCssValue(std::string_view text, std::vector<CssValue>& buffer);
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
