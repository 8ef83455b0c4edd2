#include "ui/toolkit/CssStyle.h"

#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Ids 1-40 with their table names; 35 and 36 have none.
constexpr std::string_view kPropertyNames[] = {
    "",
    "background",
    "background_image",
    "background_repeat",
    "background_color",
    "border_top",
    "border_left",
    "border_bottom",
    "border_right",
    "border",
    "border_radius",
    "right",
    "top",
    "left",
    "bottom",
    "padding_left",
    "padding_right",
    "padding_top",
    "padding_bottom",
    "padding",
    "margin_left",
    "margin_right",
    "margin_top",
    "margin_bottom",
    "margin",
    "width",
    "height",
    "color",
    "font_family",
    "font_size",
    "opacity",
    "ninerect",
    "line_height",
    "text_background_color",
    "min_height",
    "",
    "",
    "image_color",
    "color_formula_v",
    "shadow",
    "text_transform",
};
constexpr int32_t kLastProperty = 40;

const char* const kStateNames[] = {"Checked", "Hover", "Down", "Disabled", "Active"};

bool PartsAgree(const CssSelectorPart& path, const CssSelectorPart& selector) {
    return path.typeName == selector.typeName && (selector.state == 0 || selector.state == path.state) &&
           path.className == selector.className;
}

int32_t NameWeight(const std::string& name) {
    int32_t weight = int32_t(name.size());
    if (name.size() >= 3) weight += 256 * (int32_t(int8_t(name[0])) + int32_t(int8_t(name[1])));
    return weight;
}

uint32_t MixIn(uint32_t h, int32_t weight) {
    h = (h + uint32_t(weight)) * 1025u;
    return h ^ uint32_t(int32_t(h) >> 6);
}

// FNV-1a: keys are short words.
uint64_t KeyHash(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : name)
        hash = (hash ^ uint8_t(c)) * 0x100000001b3u;
    return hash;
}

bool QualifiesForQuery(const CssRule& rule, const CssPath& path) {
    for (const CssSelector& selector : rule.selectors)
        if ((!selector.empty() && selector.front().typeName == "*") || SelectorMatchesPath(path, selector))
            return true;
    return false;
}

// A perfect hash of the table names: length, first and last letter, no two
// names in one slot (a test reads every name back).
constexpr size_t kPropertySlots = 128;

// Equal bytes over a length both have, in overlapping words: property names
// are short, and a call to memcmp for each costs more than the comparison.
bool SameBytes(const char* a, const char* b, size_t n) {
    const auto word = [](const char* p, auto value) {
        std::memcpy(&value, p, sizeof value);
        return value;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word(a + i, uint64_t()) != word(b + i, uint64_t())) return false;
        return word(a + n - 8, uint64_t()) == word(b + n - 8, uint64_t());
    }
    if (n >= 4)
        return word(a, uint32_t()) == word(b, uint32_t()) &&
               word(a + n - 4, uint32_t()) == word(b + n - 4, uint32_t());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

size_t PropertySlot(std::string_view name) {
    return (name.size() * 6 + uint8_t(name.front()) + uint8_t(name.back()) * 19) % kPropertySlots;
}

} // namespace

int32_t CssPropertyFromName(std::string_view name) {
    // The reader asks once per declaration. No table name starts or ends
    // with a hyphen or an underscore, so the slot needs no rewriting.
    static const auto slots = [] {
        std::array<int8_t, kPropertySlots> table{};
        for (int32_t id = 1; id <= kLastProperty; ++id)
            if (id != kCssBorderBottomWidth && id != kCssCustom) table[PropertySlot(kPropertyNames[id])] = int8_t(id);
        return table;
    }();
    // Skins write the names with hyphens: those compare as a whole.
    static const auto hyphenated = [] {
        std::array<std::string, kLastProperty + 1> names;
        for (int32_t id = 1; id <= kLastProperty; ++id) {
            names[size_t(id)] = kPropertyNames[id];
            for (int hyphens = 0; char& c : names[size_t(id)])
                if (c == '_' && hyphens++ < 2) c = '-';
        }
        return names;
    }();
    if (name.empty()) return kCssEmpty;
    const int32_t id = slots[PropertySlot(name)];
    if (id == kCssEmpty) return kCssEmpty;
    const std::string_view known = kPropertyNames[id];
    if (known.size() != name.size()) return kCssEmpty;
    if (SameBytes(name.data(), hyphenated[size_t(id)].data(), name.size())) return id;
    // The first two hyphens stand for underscores; a third one matches none.
    int hyphens = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == known[i]) continue;
        if (name[i] != '-' || known[i] != '_' || hyphens++ == 2) return kCssEmpty;
    }
    return id;
}

std::string CssPropertyName(int32_t id) {
    if (id < 1 || id > kLastProperty) return {};
    return std::string(kPropertyNames[id]);
}

int32_t CssStateFromName(std::string_view word) {
    if (word.empty()) return kCssStateNone;
    const char first = word[0] >= 'a' && word[0] <= 'z' ? char(word[0] - 'a' + 'A') : word[0];
    for (int32_t s = 0; s < 5; ++s) {
        const std::string_view name = kStateNames[s];
        if (name.size() == word.size() && name[0] == first && name.substr(1) == word.substr(1)) return s + 1;
    }
    return kCssStateNone;
}

bool SelectorMatchesPath(const CssPath& path, const CssSelector& selector) {
    if (path.empty()) return selector.empty();
    if (selector.empty()) return false;
    size_t i = 0;
    for (size_t p = 0; p < path.size(); ++p) {
        if (p > 0 && i == selector.size()) return false;
        if (i < selector.size() && PartsAgree(path[p], selector[i])) ++i;
    }
    return i == selector.size();
}

uint32_t CssPathKey(const CssPath& path) {
    uint32_t h = uint32_t(path.size());
    for (const CssSelectorPart& part : path) {
        h = MixIn(h, NameWeight(part.className));
        h = MixIn(h, NameWeight(part.typeName));
        h += uint32_t(part.state);
    }
    h *= 9u;
    h ^= uint32_t(int32_t(h) >> 11);
    h *= 32769u;
    return h;
}

const std::string& CssSelectorKey(const CssSelector& selector) {
    static const std::string kNone;
    if (selector.empty()) return kNone;
    // A glyph belongs to the widget before it; "glyph2" too, or its rules
    // would be listed where no widget looks.
    const std::string& last = selector.back().typeName;
    if ((last == "glyph" || last == "glyph2") && selector.size() >= 2)
        return selector[selector.size() - 2].typeName;
    return selector.back().typeName;
}

CssPath CssPathOfNames(const std::vector<std::string>& names) {
    CssPath path(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        path[i].typeName = names[i];
    return path;
}

void CssStyleSheet::Clear() {
    rules.clear();
    index.Clear();
    values.clear();
    m_queryCache.clear();
    m_texts.clear();
    m_blocks.clear();
    m_generation = NextGeneration();
}

uint64_t CssStyleSheet::NextGeneration() {
    // Sheets may be read on a worker (a skin checked before it is shown).
    static std::atomic<uint64_t> last{0};
    return ++last;
}

std::span<const CssValue> CssStyleSheet::Values(const CssDeclaration& declaration) const {
    return std::span<const CssValue>(values).subspan(declaration.values.first, declaration.values.count);
}

std::span<CssValue> CssStyleSheet::Values(const CssDeclaration& declaration) {
    return std::span<CssValue>(values).subspan(declaration.values.first, declaration.values.count);
}

std::span<const CssValue> CssStyleSheet::Items(const CssValue& gradient) const {
    return std::span<const CssValue>(values).subspan(gradient.items.first, gradient.items.count);
}

std::span<CssValue> CssStyleSheet::Items(const CssValue& gradient) {
    return std::span<CssValue>(values).subspan(gradient.items.first, gradient.items.count);
}

CssValueRange CssStyleSheet::CopyValues(CssValueRange range) {
    // By number, not reference: the buffer may move as it grows.
    const CssValueRange copy{uint32_t(values.size()), range.count};
    for (uint32_t i = 0; i < range.count; ++i)
        values.push_back(values[range.first + i]);
    for (uint32_t i = 0; i < range.count; ++i) {
        const CssValueRange items = values[copy.first + i].items;
        if (items.count == 0) continue;
        const CssValueRange stops{uint32_t(values.size()), items.count};
        for (uint32_t s = 0; s < items.count; ++s)
            values.push_back(values[items.first + s]);
        values[copy.first + i].items = stops;
    }
    return copy;
}

std::string_view CssStyleSheet::KeepText(std::string text) {
    return m_texts.emplace_back(std::move(text));
}

void CssRuleIndex::Clear() {
    m_keys.clear();
    m_slots.clear();
    m_rules.clear();
}

void CssRuleIndex::Build(const std::vector<CssRule>& rules) {
    Clear();
    size_t selectors = 0;
    for (const CssRule& rule : rules)
        selectors += rule.selectors.size();
    size_t size = 16;
    while (size < 2 * selectors)
        size *= 2;
    const size_t mask = size - 1;
    m_slots.assign(size, 0);
    m_keys.reserve(selectors);
    // Kept from build to build for their memory: each key's last rule, and
    // each listing's key in rule order (the numbers under a key ascend).
    thread_local std::vector<int32_t> last;
    thread_local std::vector<std::pair<uint32_t, int32_t>> listed;
    last.clear();
    listed.clear();
    for (size_t r = 0; r < rules.size(); ++r) {
        for (const CssSelector& selector : rules[r].selectors) {
            // A selector of "glyph" alone names no widget: nothing can reach it.
            if (selector.size() == 1 &&
                (selector.front().typeName == "glyph" || selector.front().typeName == "glyph2")) {
                if (GetLogLevel() >= 1)
                    Log(1, L"Skin rule %d: a selector of only \"glyph\" styles nothing", int(r));
                continue;
            }
            const std::string_view name = CssSelectorKey(selector);
            size_t slot = KeyHash(name) & mask;
            while (m_slots[slot] != 0 && m_keys[m_slots[slot] - 1].name != name)
                slot = (slot + 1) & mask;
            if (m_slots[slot] == 0) {
                m_keys.push_back({name, 0, 0});
                last.push_back(-1);
                m_slots[slot] = uint32_t(m_keys.size());
            }
            const uint32_t k = m_slots[slot] - 1;
            // A rule is listed once under a key, however many of its selectors lead there.
            if (last[k] == int32_t(r)) continue;
            last[k] = int32_t(r);
            ++m_keys[k].count;
            listed.emplace_back(k, int32_t(r));
        }
    }
    uint32_t first = 0;
    for (Key& key : m_keys) {
        key.first = first;
        first += key.count;
        key.count = 0;
    }
    m_rules.resize(listed.size());
    for (const auto& [k, rule] : listed) {
        Key& key = m_keys[k];
        m_rules[key.first + key.count++] = rule;
    }
}

const CssRuleIndex::Key* CssRuleIndex::Find(std::string_view name) const {
    if (m_slots.empty()) return nullptr;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = KeyHash(name) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const Key& key = m_keys[m_slots[slot] - 1];
        if (key.name == name) return &key;
    }
    return nullptr;
}

std::span<const int32_t> CssRuleIndex::Under(std::string_view name) const {
    const Key* key = Find(name);
    if (key == nullptr) return {};
    return std::span<const int32_t>(m_rules).subspan(key->first, key->count);
}

const std::vector<CssDeclaration>& CssStyleSheet::Query(const CssPath& path) {
    std::list<CachedQuery>& bucket = m_queryCache[CssPathKey(path)];
    for (const CachedQuery& entry : bucket)
        if (entry.path.size() == path.size() &&
            std::equal(path.begin(), path.end(), entry.path.begin(), [](const auto& a, const auto& b) {
                return a.typeName == b.typeName && a.className == b.className && a.state == b.state;
            }))
            return entry.declarations;

    bucket.push_back(CachedQuery{path, {}});
    std::vector<CssDeclaration>& result = bucket.back().declarations;
    const std::string_view last = path.empty() ? std::string_view() : std::string_view(CssSelectorKey(path));
    const std::string_view star = "*";
    const int rounds = last == star ? 1 : 2;
    for (int round = 0; round < rounds; ++round) {
        for (int32_t r : RulesUnder(round == 0 ? star : last)) {
            const CssRule& rule = rules[size_t(r)];
            if (!QualifiesForQuery(rule, path)) continue;
            for (const CssDeclaration& declaration : rule.declarations) {
                if (declaration.property == kCssEmpty || declaration.property == kCssCustom) {
                    result.push_back(declaration);
                    continue;
                }
                auto same = std::find_if(result.begin(), result.end(), [&](const CssDeclaration& d) {
                    return d.property == declaration.property;
                });
                if (same != result.end())
                    same->values = declaration.values;
                else
                    result.push_back(declaration);
            }
        }
    }
    return result;
}
