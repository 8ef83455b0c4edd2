/*
 * Holds trees of named definition nodes whose attributes each have a kind and a value of that
 * kind, and the program-wide lists in which such trees are kept. Reading and writing share one
 * path: find the attribute by name, then compare its kind. A getter returns its fallback when the
 * attribute is missing or of another kind; a setter appends a missing attribute but does not
 * change the kind of an existing one. Names need not be unique, and the single lookups take the
 * first match.
 */
#include "datalayer/TDefinitionNode.h"

#include <cstring>
#include <utility>

#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// A null name matches nothing; the test also keeps null out of the std::string comparison, where
// it would be undefined.
bool SameName(const std::string& a, const char* b) { return b && a == b; }

// Clones the filter, so that two attributes never own the same one; no filter gives no filter.
std::unique_ptr<TTesObjFilter> CopyFilter(const std::unique_ptr<TTesObjFilter>& filter) {
    return filter ? std::make_unique<TTesObjFilter>(*filter) : nullptr;
}

// The attribute of the name with the getter's kind; logs a kind mismatch.
const TDefinitionAttribute* TypedAttribute(const TDefinitionNode& node, const char* name, int32_t kind) {
    const TDefinitionAttribute* attribute = node.FindAttribute(name);
    // A missing attribute is not logged, since the getter's fallback is the normal answer for it;
    // only a wrong kind is reported.
    if (!attribute) return nullptr;
    if (attribute->kind == kind) return attribute;
    if (GetLogLevel() >= 0) Log(0, L"Unexpected attribute-type (%d).", attribute->kind);
    return nullptr;
}

// The attribute a setter writes into: appended when missing, null (with the
// setter's warning) when it has another kind.
TDefinitionAttribute* SettableAttribute(TDefinitionNode& node, const char* name, int32_t kind,
                                        const wchar_t* warning) {
    TDefinitionAttribute* attribute = node.FindAttribute(name);
    if (!attribute) {
        // The new attribute already has its kind but no value of its own yet; the calling setter
        // writes that straight afterwards.
        node.attributes.push_back(TDefinitionAttribute::Declared(name, kind));
        return &node.attributes.back();
    }
    if (attribute->kind == kind) return attribute;
    if (GetLogLevel() > 0) Log(1, warning, wxString::FromCStr(name).wc_str());
    return nullptr;
}

// Searches depth first: each node is tested, then its whole subtree, then the next node in the
// list. If A contains B and another B follows A, a recursive search returns the one inside A, a
// flat search the one after it.
TDefinitionNode* FindInList(const char* name, TDefinitionList& list, bool recursive) {
    for (TDefinitionNode& node : list) {
        if (SameName(node.name, name)) return &node;
        if (!recursive) continue;
        if (TDefinitionNode* found = FindInList(name, node.children, true)) return found;
    }
    return nullptr;
}

} // namespace

TDefinitionAttribute::TDefinitionAttribute(std::string n, bool value) : name(std::move(n)), kind(kBool), boolValue(value) {}
TDefinitionAttribute::TDefinitionAttribute(std::string n, int32_t value) : name(std::move(n)), kind(kInt), intValue(value) {}
TDefinitionAttribute::TDefinitionAttribute(std::string n, std::string value)
    : name(std::move(n)), kind(kString), stringValue(std::move(value)) {}
// Takes ownership of the filter, as the unique_ptr member will delete it.
TDefinitionAttribute::TDefinitionAttribute(std::string n, TTesObjFilter* f) : name(std::move(n)), kind(kFilter), filter(f) {}

// Fixes the kind without giving a value, for the setters, which fill the value in as a second
// step.
TDefinitionAttribute TDefinitionAttribute::Declared(std::string name, int32_t kind) {
    TDefinitionAttribute attribute;
    attribute.name = std::move(name);
    attribute.kind = kind;
    return attribute;
}

// Written out because a unique_ptr cannot be copied: the filter has to be cloned, while the other
// members are copied plainly.
TDefinitionAttribute::TDefinitionAttribute(const TDefinitionAttribute& other)
    : name(other.name), kind(other.kind), boolValue(other.boolValue), intValue(other.intValue),
      stringValue(other.stringValue), filter(CopyFilter(other.filter)) {}

// The values of all kinds are copied, not just the current one, so nothing of the old attribute
// remains behind the new kind.
TDefinitionAttribute& TDefinitionAttribute::operator=(const TDefinitionAttribute& other) {
    if (this == &other) return *this;
    name = other.name;
    kind = other.kind;
    boolValue = other.boolValue;
    intValue = other.intValue;
    stringValue = other.stringValue;
    filter = CopyFilter(other.filter);
    return *this;
}

// Defaulted here, where TTesObjFilter is a complete type, because the unique_ptr needs that to
// delete the filter.
TDefinitionAttribute::TDefinitionAttribute(TDefinitionAttribute&&) noexcept = default;
TDefinitionAttribute& TDefinitionAttribute::operator=(TDefinitionAttribute&&) noexcept = default;
TDefinitionAttribute::~TDefinitionAttribute() = default;

// FindChildByAttribute compares against this text, so a change of format here changes which
// children it finds.
wxString TDefinitionAttribute::ValueText() const {
    switch (kind) {
    case kBool: return boolValue ? L"true" : L"false";
    case kInt: return wxString::FromStdString(std::to_string(intValue));
    case kString: return wxString::FromStdString(stringValue);
    case kFilter: return filter ? filter->PathText("") : wxString();
    default: return wxString();
    }
}

const wxString& AttributeKindName(int32_t kind) {
    static const wxString names[] = {L"UNKNOWN", L"bool", L"int", L"string", L"filter"};
    // The kind is the index into the names, and a kind outside 1 to 4 reads as UNKNOWN. The names
    // are static, so the returned reference stays valid.
    return kind >= 1 && kind <= 4 ? names[kind] : names[0];
}

// The structure is looked up once, through all levels of the list. A null or unknown name leaves
// it null, and a structure added to the list later is not picked up.
TDefinitionNode::TDefinitionNode(const char* n, const char* structureName, TDefinitionList& structures)
    : name(n ? n : ""), structure(FindDefinitionNode(structureName, structures, true)) {}

TDefinitionAttribute* TDefinitionNode::FindAttribute(const char* n) {
    for (TDefinitionAttribute& attribute : attributes)
        if (SameName(attribute.name, n)) return &attribute;
    return nullptr;
}

const TDefinitionAttribute* TDefinitionNode::FindAttribute(const char* n) const {
    // The cast lets both overloads share one search, which changes nothing in the node.
    return const_cast<TDefinitionNode*>(this)->FindAttribute(n);
}

bool TDefinitionNode::GetBool(const char* n, bool fallback) const {
    const TDefinitionAttribute* attribute = TypedAttribute(*this, n, TDefinitionAttribute::kBool);
    return attribute ? attribute->boolValue : fallback;
}

int32_t TDefinitionNode::GetInt(const char* n, int32_t fallback) const {
    const TDefinitionAttribute* attribute = TypedAttribute(*this, n, TDefinitionAttribute::kInt);
    return attribute ? attribute->intValue : fallback;
}

const char* TDefinitionNode::GetString(const char* n, const char* fallback) const {
    const TDefinitionAttribute* attribute = TypedAttribute(*this, n, TDefinitionAttribute::kString);
    // The pointer leads into the attribute's own string, so it is good only until that value is
    // changed or the attribute goes away. The fallback is returned as it was given, null included.
    return attribute ? attribute->stringValue.c_str() : fallback;
}

TTesObjFilter* TDefinitionNode::GetFilter(const char* n) const {
    const TDefinitionAttribute* attribute = TypedAttribute(*this, n, TDefinitionAttribute::kFilter);
    // The attribute keeps ownership, so the caller must not delete the result. Null can mean no
    // attribute, another kind, or a filter attribute that holds none.
    return attribute ? attribute->filter.get() : nullptr;
}

void TDefinitionNode::SetBool(const char* n, bool value) {
    TDefinitionAttribute* attribute =
        SettableAttribute(*this, n, TDefinitionAttribute::kBool, L"Existing attribute '%s' is not a boolean.");
    // Null means the attribute has another kind; the warning was handled in the lookup, and the
    // value is dropped.
    if (attribute) attribute->boolValue = value;
}

void TDefinitionNode::SetInt(const char* n, int32_t value) {
    TDefinitionAttribute* attribute =
        SettableAttribute(*this, n, TDefinitionAttribute::kInt, L"Existing attribute '%s' is not an integer.");
    if (attribute) attribute->intValue = value;
}

void TDefinitionNode::SetString(const char* n, const char* value) {
    TDefinitionAttribute* attribute =
        SettableAttribute(*this, n, TDefinitionAttribute::kString, L"Existing attribute '%s' is not a string.");
    // Null is stored as an empty string, because a std::string must not be assigned from a null
    // pointer.
    if (attribute) attribute->stringValue = value ? value : "";
}

void TDefinitionNode::SetFilter(const char* n, TTesObjFilter* filter) {
    // Owned from the first line on, so that the filter is freed or stored whichever way the method
    // is left.
    std::unique_ptr<TTesObjFilter> owned(filter);
    TDefinitionAttribute* attribute = FindAttribute(n);
    if (attribute && attribute->kind != TDefinitionAttribute::kFilter) {
        if (GetLogLevel() > 0) Log(1, L"Existing attribute '%s' is not an object-filter.", wxString::FromCStr(n).wc_str());
        // The caller handed the filter over: the attribute frees it, but its
        // kind and what is read from it stay as they were.
        attribute->filter = std::move(owned);
        return;
    }
    if (!attribute) {
        attributes.push_back(TDefinitionAttribute::Declared(n, TDefinitionAttribute::kFilter));
        attribute = &attributes.back();
    }
    // Frees the filter held before. Passing null empties the attribute but leaves it in the node
    // with its kind.
    attribute->filter = std::move(owned);
}

TDefinitionNode* TDefinitionNode::FindChild(const char* n, const char* structureName, TDefinitionList* structures) {
    for (TDefinitionNode& child : children)
        if (SameName(child.name, n)) return &child;
    // Without both a structure name and a list this is a pure lookup; with both, a missing child
    // is created.
    if (!structureName || !structures) return nullptr;
    // The child is added even when the structure name is not found; its structure is then null.
    children.emplace_back(n, structureName, *structures);
    return &children.back();
}

TDefinitionNode* TDefinitionNode::FindChildByAttribute(const char* attributeName, const char* text) {
    // Values are compared as text whatever their kind: "5" finds an int attribute holding 5,
    // "true" a bool one. Null counts as the empty text.
    const wxString wanted = wxString::FromCStr(text ? text : "");
    for (TDefinitionNode& child : children) {
        const TDefinitionAttribute* attribute = child.FindAttribute(attributeName);
        if (attribute && attribute->ValueText() == wanted) return &child;
    }
    return nullptr;
}

size_t TDefinitionNode::FindChildren(const char* n, std::vector<TDefinitionNode*>& out) {
    for (TDefinitionNode& child : children)
        if (SameName(child.name, n)) out.push_back(&child);
    // Matches are appended and out is not cleared, so the count includes what it held before: two
    // entries plus three matches give 5.
    return out.size();
}

void TDefinitionNode::RemoveChild(const char* n) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (!SameName(it->name, n)) continue;
        children.erase(it);
        // Only the first match goes. Leaving at once also avoids stepping an iterator that the
        // erase has made invalid.
        return;
    }
}

TDefinitionNode* FindDefinitionNode(const char* name, TDefinitionList& list, bool recursive) {
    return FindInList(name, list, recursive);
}

// Each list is a static inside its function, made at the first call, so code that runs during
// static initialisation can use it too.
#define TES_DEFINITION_LIST(Name)                                                                                \
    TDefinitionList& Name() {                                                                                    \
        static TDefinitionList list;                                                                             \
        return list;                                                                                             \
    }
TES_DEFINITION_LIST(StructureNodes)
TES_DEFINITION_LIST(StructureTemplates)
TES_DEFINITION_LIST(ActionNodes)
TES_DEFINITION_LIST(ActionTemplates)
TES_DEFINITION_LIST(ActionPartNodes)
TES_DEFINITION_LIST(ActionPartTemplates)
#undef TES_DEFINITION_LIST

void ClearStructureNodes() { StructureNodes().clear(); }

void LogStructureTemplate(const TDefinitionNode& node, int level) {
    if (GetLogLevel() < 2) return;
    // Two spaces per level; the level must not be negative, as the cast would turn it into a huge
    // length.
    const wxString indent = wxString::FromStdString(std::string(static_cast<size_t>(level) * 2, ' '));
    const wxString inner = indent + L"  ";
    Log(2, L"%s<structure name=\"%s\">", indent.wc_str(), wxString::FromStdString(node.name).wc_str());
    for (const TDefinitionAttribute& attribute : node.attributes)
        Log(2, L"%s<attribute name=\"%s\" type=\"%s\"/>", inner.wc_str(),
            wxString::FromStdString(attribute.name).wc_str(), AttributeKindName(attribute.kind).wc_str());
    // Children go two levels deeper because the attributes take the one between: a node at level 1
    // is indented by 2 spaces, its attributes by 4 and its children by 6.
    for (const TDefinitionNode& child : node.children) LogStructureTemplate(child, level + 2);
    Log(2, L"%s</structure>", indent.wc_str());
}
