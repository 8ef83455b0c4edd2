#include "ui/toolkit/CssStyle.h"

#include "platform/Log.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Ids 1-40 with their table names; 35 and 36 have none.
const char* const kPropertyNames[] = {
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

bool QualifiesForQuery(const CssRule& rule, const CssPath& path) {
    for (const CssSelector& selector : rule.selectors)
        if ((!selector.empty() && selector.front().typeName == "*") || SelectorMatchesPath(path, selector))
            return true;
    return false;
}

} // namespace

int32_t CssPropertyFromName(std::string_view name) {
    // Looked up by hash: the reader asks once per declaration.
    static const auto* const ids = [] {
        auto* map = new std::unordered_map<std::string_view, int32_t>;
        for (int32_t id = 1; id <= kLastProperty; ++id)
            if (id != kCssBorderBottomWidth && id != kCssCustom) map->emplace(kPropertyNames[id], id);
        return map;
    }();
    // The first two hyphens stand for underscores; longer names are unknown.
    char key[32];
    if (name.size() > sizeof key) return kCssEmpty;
    int hyphens = 0;
    for (size_t i = 0; i < name.size(); ++i)
        key[i] = name[i] == '-' && hyphens++ < 2 ? '_' : name[i];
    const auto found = ids->find(std::string_view(key, name.size()));
    return found != ids->end() ? found->second : kCssEmpty;
}

std::string CssPropertyName(int32_t id) {
    if (id < 1 || id > kLastProperty) return {};
    return kPropertyNames[id];
}

int32_t CssStateFromName(const std::string& word) {
    std::string key = word;
    if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key[0] = char(key[0] - 'a' + 'A');
    for (int32_t s = 0; s < 5; ++s)
        if (key == kStateNames[s]) return s + 1;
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
    m_rules.clear();
}

void CssRuleIndex::Build(const std::vector<CssRule>& rules) {
    struct Entry {
        uint64_t hash;
        std::string_view name;
        int32_t rule;
        bool operator<(const Entry& other) const {
            if (hash != other.hash) return hash < other.hash;
            if (name != other.name) return name < other.name;
            return rule < other.rule;
        }
    };
    std::vector<Entry> entries;
    size_t selectors = 0;
    for (const CssRule& rule : rules)
        selectors += rule.selectors.size();
    entries.reserve(selectors);
    for (size_t r = 0; r < rules.size(); ++r) {
        for (const CssSelector& selector : rules[r].selectors) {
            // A selector of "glyph" alone names no widget: nothing can reach it.
            if (selector.size() == 1 &&
                (selector.front().typeName == "glyph" || selector.front().typeName == "glyph2")) {
                if (GetLogLevel() >= 1)
                    Log(1, L"Skin rule %d: a selector of only \"glyph\" styles nothing", int(r));
                continue;
            }
            const std::string_view key = CssSelectorKey(selector);
            entries.push_back({std::hash<std::string_view>{}(key), key, int32_t(r)});
        }
    }
    std::sort(entries.begin(), entries.end());
    Clear();
    m_rules.reserve(entries.size());
    for (const Entry& entry : entries) {
        if (m_keys.empty() || m_keys.back().hash != entry.hash || m_keys.back().name != entry.name)
            m_keys.push_back({entry.hash, entry.name, uint32_t(m_rules.size()), 0});
        Key& key = m_keys.back();
        // A rule is listed once under a key, however many of its selectors lead there.
        if (key.count > 0 && m_rules.back() == entry.rule) continue;
        m_rules.push_back(entry.rule);
        ++key.count;
    }
}

std::span<const int32_t> CssRuleIndex::Under(std::string_view name) const {
    const uint64_t hash = std::hash<std::string_view>{}(name);
    const auto found = std::lower_bound(m_keys.begin(), m_keys.end(), std::pair(hash, name),
                                        [](const Key& key, const std::pair<uint64_t, std::string_view>& wanted) {
                                            return key.hash != wanted.first ? key.hash < wanted.first
                                                                            : key.name < wanted.second;
                                        });
    if (found == m_keys.end() || found->hash != hash || found->name != name) return {};
    return std::span<const int32_t>(m_rules).subspan(found->first, found->count);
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
