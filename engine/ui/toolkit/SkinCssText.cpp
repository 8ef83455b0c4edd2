/*
 * Turns the rules that apply to one widget into readable text, working from the widget's skin
 * names to a path and from the path to the rules of the sheet. CssRulesToText asks the sheet for
 * candidate rules, PrintedSelector decides whether a candidate fits the path, and the remaining
 * helpers print its selector and declarations. Nothing here changes the sheet.
 */
#include "ui/toolkit/SkinCssText.h"

#include "ui/toolkit/Component.h"
#include "ui/toolkit/Skin.h"

#include <cstdio>

namespace {

// Indexed by CssSelectorPart::state, so the order has to follow the state constants, with
// kCssStateActive as the last entry.
const char* const kStateSuffixes[] = {"", ":checked", ":hover", ":down", ":disabled", ":active"};

std::string ValueText(const CssValue& value) {
    char buffer[64];
    switch (value.type) {
    case CssValueType::Number:
        std::snprintf(buffer, sizeof buffer, " %.0gpx", value.number);
        return buffer;
    case CssValueType::Color:
        // Pads to six hex digits: 0xff prints as #0000ff.
        std::snprintf(buffer, sizeof buffer, " #%06x", value.color);
        return buffer;
    case CssValueType::Solid:
        return " solid";
    case CssValueType::LinearGradient:
        return " linear-gradient()";
    case CssValueType::Url:
        return " url(" + std::string(value.text) + ")";
    case CssValueType::NoRepeat:
        return " no-repeat";
    case CssValueType::RepeatX:
        return " repeat-x";
    case CssValueType::RepeatY:
        return " repeat-y";
    case CssValueType::Repeat:
        return " repeat";
    case CssValueType::Transparent:
        return " transparent";
    case CssValueType::Keyword:
        return std::string(value.text);
    default:
        return {};
    }
}

std::string SelectorText(const CssSelector& selector) {
    std::string text;
    for (const CssSelectorPart& part : selector) {
        text += part.typeName;
        if (!part.className.empty()) text += "." + part.className;
        // A state outside the table adds no suffix instead of reading past its end.
        if (part.state >= 0 && part.state <= kCssStateActive) text += kStateSuffixes[part.state];
        text += " ";
    }
    return text;
}

// Gives the first selector that begins with "*" or matches the path, so a rule with several
// fitting selectors is listed once. The pointer leads into the rule and lasts no longer than the
// rule does.
const CssSelector* PrintedSelector(const CssRule& rule, const CssPath& path) {
    for (const CssSelector& selector : rule.selectors)
        if ((!selector.empty() && selector.front().typeName == "*") || SelectorMatchesPath(path, selector))
            return &selector;
    return nullptr;
}

} // namespace

std::string CssDeclarationToText(const CssStyleSheet& sheet, const CssDeclaration& declaration) {
    std::string text = CssPropertyName(declaration.property) + ":";
    for (const CssValue& value : sheet.Values(declaration))
        text += ValueText(value);
    return text + ";";
}

std::string CssRulesToText(const CssStyleSheet& sheet, const CssPath& path) {
    std::string text;
    if (path.empty()) return text;
    // Rules for a glyph are looked up under the part that holds it: a path ending in "button",
    // "glyph" uses "button". A path of just "glyph" uses its own name.
    const std::string& own = path.back().typeName == "glyph" && path.size() >= 2
                                 ? path[path.size() - 2].typeName
                                 : path.back().typeName;
    // The general rules under "*" come first, printed compactly; the widget's own follow with
    // indented declarations.
    for (int group = 0; group < 2; ++group) {
        for (int32_t r : sheet.RulesUnder(group == 0 ? "*" : own)) {
            const CssRule& rule = sheet.rules[size_t(r)];
            const CssSelector* selector = PrintedSelector(rule, path);
            if (selector == nullptr) continue;
            text += SelectorText(*selector) + (group == 0 ? "{\n" : "\n{\n");
            for (const CssDeclaration& declaration : rule.declarations)
                text += (group == 0 ? "" : "  ") + CssDeclarationToText(sheet, declaration) + "\n";
            text += "}\n";
        }
    }
    return text;
}

std::string SkinCssOfComponent(Component& component) {
    std::vector<std::string> names;
    component.CollectSkinPath(names);
    if (names.empty() || names.front() != "basecontainer") return {};
    // The temporary shared pointer lives until the call returns, which keeps the sheet alive while
    // it is printed.
    return CssRulesToText(*CurrentStyleSheet(), CssPathOfNames(names));
}
