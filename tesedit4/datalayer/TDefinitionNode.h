// The editor's definition tables: trees of named nodes with typed attributes,
// read from its own XML files. Each file declares structure templates (nodes
// too) and data nodes that point at the template describing them. Names
// compare as exact byte strings and every lookup takes the first match.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TTesObjFilter;
class wxString;

class TDefinitionAttribute {
public:
    static constexpr int32_t kUnknown = 0;
    static constexpr int32_t kBool = 1;
    static constexpr int32_t kInt = 2;
    static constexpr int32_t kString = 3;
    static constexpr int32_t kFilter = 4;

    TDefinitionAttribute() = default;
    TDefinitionAttribute(std::string name, bool value);
    TDefinitionAttribute(std::string name, int32_t value);
    TDefinitionAttribute(std::string name, std::string value);
    // Takes the filter over.
    TDefinitionAttribute(std::string name, TTesObjFilter* filter);
    // A declaration of a template: name and kind, empty value slots.
    static TDefinitionAttribute Declared(std::string name, int32_t kind);

    TDefinitionAttribute(const TDefinitionAttribute& other);
    TDefinitionAttribute& operator=(const TDefinitionAttribute& other);
    TDefinitionAttribute(TDefinitionAttribute&&) noexcept;
    TDefinitionAttribute& operator=(TDefinitionAttribute&&) noexcept;
    ~TDefinitionAttribute();

    wxString ValueText() const;

    std::string name;
    int32_t kind = kUnknown;
    bool boolValue = false;
    int32_t intValue = 0;
    std::string stringValue;
    std::unique_ptr<TTesObjFilter> filter;
};

// "bool", "int", "string", "filter"; "UNKNOWN" for any other code.
const wxString& AttributeKindName(int32_t kind);

class TDefinitionNode {
public:
    TDefinitionNode() = default;
    // The structure is the first node of that name anywhere in the list's
    // trees; null when there is none.
    TDefinitionNode(const char* name, const char* structureName, std::vector<TDefinitionNode>& structures);

    TDefinitionAttribute* FindAttribute(const char* name);
    const TDefinitionAttribute* FindAttribute(const char* name) const;

    // An attribute of another kind logs "Unexpected attribute-type (%d)." and
    // gives the default; a missing one gives it silently.
    bool GetBool(const char* name, bool fallback) const;
    int32_t GetInt(const char* name, int32_t fallback) const;
    // The node's own text, valid until the attribute is set again.
    const char* GetString(const char* name, const char* fallback) const;
    TTesObjFilter* GetFilter(const char* name) const;

    // A missing attribute is appended; one of another kind keeps its kind and
    // value (a warning names it), and a given filter is still freed with it.
    void SetBool(const char* name, bool value);
    void SetInt(const char* name, int32_t value);
    void SetString(const char* name, const char* value);
    void SetFilter(const char* name, TTesObjFilter* filter);

    // Without both structure arguments a missing child gives null; with them
    // one is made and appended.
    TDefinitionNode* FindChild(const char* name, const char* structureName = nullptr,
                               std::vector<TDefinitionNode>* structures = nullptr);
    // The first child whose first attribute of that name has the value text;
    // null text reads as the empty text.
    TDefinitionNode* FindChildByAttribute(const char* attributeName, const char* text);
    // Appends to out (not emptied); returns its size afterwards.
    size_t FindChildren(const char* name, std::vector<TDefinitionNode*>& out);
    void RemoveChild(const char* name);

    std::string name;
    std::vector<TDefinitionAttribute> attributes;
    std::vector<TDefinitionNode> children;
    const TDefinitionNode* structure = nullptr;
};

using TDefinitionList = std::vector<TDefinitionNode>;

// Pre-order, depth first when recursive; null when no node has the name.
TDefinitionNode* FindDefinitionNode(const char* name, TDefinitionList& list, bool recursive);

// The six tables of the editor's three definition files.
TDefinitionList& StructureNodes();
TDefinitionList& StructureTemplates();
TDefinitionList& ActionNodes();
TDefinitionList& ActionTemplates();
TDefinitionList& ActionPartNodes();
TDefinitionList& ActionPartTemplates();
void ClearStructureNodes();

// A template tree to the info log, indented two spaces per level.
void LogStructureTemplate(const TDefinitionNode& node, int level);
