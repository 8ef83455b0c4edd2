// Script colours from a TextMate colour theme: a property list whose array
// holds one global settings item and one item per scope selector.

#include "files/XmlDocument.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// The colour of a scope item whose settings give no foreground.
constexpr uint32_t kScopeWithoutForeground = 0xCCCCCC;
constexpr float kScopeShare = 0.15f;

// The first child element, or the first named so; skips text nodes.
const TXmlNode* FirstElement(const TXmlNode* node, const char* name = nullptr) {
    // Accepting null lets calls be nested: a level missing from the file gives null at the end
    // instead of stopping the chain.
    if (node == nullptr) return nullptr;
    for (const TXmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && (name == nullptr || std::strcmp(child->name(), name) == 0))
            return child;
    return nullptr;
}

// Unlike FirstElement, this needs a node that is not null.
const TXmlNode* NextElement(const TXmlNode* node, const char* name = nullptr) {
    for (const TXmlNode* next = node->next_sibling(); next != nullptr; next = next->next_sibling())
        if (next->type() == rapidxml::node_element && (name == nullptr || std::strcmp(next->name(), name) == 0))
            return next;
    return nullptr;
}

std::string TextOf(const TXmlNode* node) {
    // Takes the length from the node, so it does not depend on a terminator after the value.
    return node != nullptr ? std::string(node->value(), node->value_size()) : std::string();
}

// The value element right after a key.
std::string ValueAfter(const TXmlNode* key) {
    // A key with nothing after it gives an empty string.
    return TextOf(NextElement(key));
}

void SetColors(Skin& skin, std::initializer_list<const char*> names, uint32_t color) {
    for (const char* name : names)
        skin.SetStyleColor(name, color);
}

void ReadGlobalItem(Skin& skin, const TXmlNode* item) {
    const TXmlNode* dict = FirstElement(item, "dict");
    if (dict == nullptr) return;
    // Keys and values are siblings in a dict, so stepping from key to key passes over the values
    // in between.
    for (const TXmlNode* key = FirstElement(dict, "key"); key != nullptr; key = NextElement(key, "key")) {
        const std::string name = TextOf(key);
        // Parsed for every key, whatever its value means; the result is used only for the three
        // names below.
        const uint32_t color = skin.ParseColor(ValueAfter(key), 0);
        if (name == "background") SetColors(skin, {"background", "autocompletebg"}, color);
        if (name == "caret") SetColors(skin, {"caret"}, color);
        // Gives the script colours a common base, which scope items later in the array then
        // replace. The order of items in the file therefore matters.
        if (name == "foreground")
            SetColors(skin,
                      {"foreground", "autocompletefg", "comment", "string", "keyword", "numeric", "unknown", "field",
                       "knownglobal", "operator", "upvalue", "error", "invisibles", "lineHighlight", "selection"},
                      color);
    }
}

// True when the scope is exactly the name or has the name directly before a comma. "keyword,
// storage" names keyword, while "keyword.operator" does not.
bool NamesScope(const std::string& scope, const char* name) {
    return scope == name || scope.find(std::string(name) + ",") != std::string::npos;
}

void ReadScopeItem(Skin& skin, const TXmlNode* item, const TXmlNode* firstKey) {
    // The scope is found by position, as the value of the item's second key; that key's own name
    // is not checked.
    const TXmlNode* secondKey = NextElement(firstKey, "key");
    const TXmlNode* dict = FirstElement(item, "dict");
    // An item without its scope or its settings says nothing.
    if (secondKey == nullptr || dict == nullptr) return;
    const std::string scope = ValueAfter(secondKey);
    uint32_t color = kScopeWithoutForeground;
    // If foreground occurs more than once, the last one counts.
    for (const TXmlNode* key = FirstElement(dict, "key"); key != nullptr; key = NextElement(key, "key"))
        if (TextOf(key) == "foreground") color = skin.ParseColor(ValueAfter(key), 0);
    const auto contains = [&](const char* part) { return scope.find(part) != std::string::npos; };
    // The tests are independent, so one item can set several colours: "constant.numeric, storage"
    // sets both numeric and knownglobal. "keyword.operator" alone sets operator and leaves keyword
    // as it was.
    if (NamesScope(scope, "comment")) SetColors(skin, {"comment"}, color);
    if (NamesScope(scope, "string")) SetColors(skin, {"string"}, color);
    if (NamesScope(scope, "keyword")) SetColors(skin, {"keyword"}, color);
    if (contains("constant.numeric")) SetColors(skin, {"numeric"}, color);
    if (scope == "variable") SetColors(skin, {"unknown", "field"}, color);
    if (contains("storage")) SetColors(skin, {"knownglobal"}, color);
    if (contains("keyword.operator")) SetColors(skin, {"operator"}, color);
    if (contains("variable.parameter")) SetColors(skin, {"upvalue"}, color);
    if (contains("sublimelinter.mark.error")) SetColors(skin, {"error"}, color);
}

} // namespace

void ScriptEditor::LoadStyle(const wxString& path) {
    Skin* skin = CurrentSkin();
    const std::string file = path.ToUtf8();
    // The parsed nodes refer to characters in this buffer, so it must stay alive and unchanged for
    // as long as doc is read.
    std::string bytes = ReadFileToString(file.c_str());
    if (skin == nullptr || bytes.empty()) return;
    TXmlDocument doc;
    TXmlParseError error;
    if (!ParseXmlText(doc, bytes.data(), error)) {
        Log(1, L"The colour theme %s could not be read: %s at byte %ld", path.wc_str(),
            wxString::FromStdString(error.description).wc_str(), error.position);
        return;
    }
    // Descends from the document to its root element, then to that element's first child, and
    // there to the array. If a level is missing, the loop has no items.
    const TXmlNode* array = FirstElement(FirstElement(FirstElement(&doc)), "array");
    for (const TXmlNode* item = FirstElement(array); item != nullptr; item = NextElement(item)) {
        const TXmlNode* firstKey = FirstElement(item, "key");
        // The first key tells the two kinds of item apart; an item with no key gives an empty kind
        // and is passed over.
        const std::string kind = TextOf(firstKey);
        if (kind == "settings") ReadGlobalItem(*skin, item);
        if (kind == "name") ReadScopeItem(*skin, item, firstKey);
    }
    // Mixed after all items are read, so that it uses the final background and foreground.
    skin->SetStyleColor("scope",
                        LerpColor(skin->GetStyleColor("background"), skin->GetStyleColor("foreground"), kScopeShare));
}
