#include "ui/toolkit/CssStyle.h"

#include "platform/Log.h"

#include <algorithm>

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

int32_t CssPropertyFromName(const std::string& name) {
    // Looked up by hash: the reader asks once per declaration.
    static const auto* const ids = [] {
        auto* map = new std::unordered_map<std::string, int32_t>;
        for (int32_t id = 1; id <= kLastProperty; ++id)
            if (id != kCssBorderBottomWidth && id != kCssCustom) map->emplace(kPropertyNames[id], id);
        return map;
    }();
    std::string key = name;
    for (int replaced = 0; replaced < 2; ++replaced) {
        const size_t hyphen = key.find('-');
        if (hyphen == std::string::npos) break;
        key[hyphen] = '_';
    }
    const auto found = ids->find(key);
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
    index.clear();
    m_queryCache.clear();
}

const std::vector<int32_t>& CssStyleSheet::RulesUnder(const std::string& key) const {
    static const std::vector<int32_t> kNone;
    const auto found = index.find(key);
    return found != index.end() ? found->second : kNone;
}

void CssStyleSheet::BuildIndex() {
    index.clear();
    for (size_t r = 0; r < rules.size(); ++r) {
        for (const CssSelector& selector : rules[r].selectors) {
            // A selector of "glyph" alone names no widget: nothing can reach it.
            if (selector.size() == 1 &&
                (selector.front().typeName == "glyph" || selector.front().typeName == "glyph2")) {
                if (GetLogLevel() >= 1)
                    Log(1, L"Skin rule %d: a selector of only \"glyph\" styles nothing", int(r));
                continue;
            }
            std::vector<int32_t>& list = index[CssSelectorKey(selector)];
            if (list.empty() || list.back() != int32_t(r)) list.push_back(int32_t(r));
        }
    }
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
    const std::string none;
    const std::string& last = path.empty() ? none : CssSelectorKey(path);
    const std::string star = "*";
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
