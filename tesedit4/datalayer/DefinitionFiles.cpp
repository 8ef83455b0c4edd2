/*
 * Reads definition XML into two lists of TDefinitionNode, and writes such lists out again. Loading
 * takes the templates first, then asks each template for the data elements that bear its name, so
 * a data element may stand before its template in the text. Both the readers and the writers
 * recurse through nested templates and nodes. Each node that is read keeps a raw pointer to its
 * template, so the structure list must outlive the nodes and its elements must stay where they
 * are. A reader stops at the first missing attribute it needs, and its false travels up through
 * all levels.
 */
#include "datalayer/DefinitionFiles.h"

#include <cstring>
#include <memory>
#include <string>

#include "data/store/FieldValue.h"
#include "datalayer/DefinitionDocuments.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "files/TXMLWriter.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// The length is compared along with the bytes, so a name that merely begins like the wanted one
// does not match: "Structures" has 10 characters and is not "Structure" with 9.
bool NameIs(const TXmlNode* node, const char* name) {
    const size_t length = std::strlen(name);
    return node->name_size() == length && std::memcmp(node->name(), name, length) == 0;
}

// Null when the element has no such attribute; the true asks for a case-sensitive match.
TXmlAttribute* FindXmlAttribute(TXmlNode* element, const char* name) {
    return element->first_attribute(name, std::strlen(name), true);
}

// The result is false whether or not a line is logged, so a reader can report and give up in one
// return statement.
bool ReportMissing(const wchar_t* attribute) {
    if (GetLogLevel() >= 0) Log(0, L"Attribute '%s' not found.", attribute);
    return false;
}

// Lets the template reader skip an empty element such as <Attribute/>, where one with a type but
// no name is an error.
bool IsBare(const TXmlNode* element) {
    return !element->first_attribute() && !element->first_node() && element->value_size() == 0;
}

// Compares with the names WriteStructure puts out, so both directions share one spelling. A text
// that matches none is no error here: the template still loads, and the warning comes when a data
// element gives that attribute a value.
int32_t KindOfTypeText(const char* text) {
    for (int32_t kind = 1; kind <= 4; ++kind)
        if (AttributeKindName(kind) == wxString::FromCStr(text)) return kind;
    return TDefinitionAttribute::kUnknown;
}

// Only the lower-case "true" sets a flag. Our own files write that form, so
// any other spelling was typed by hand and is named instead of lost quietly.
bool ReadBoolValue(const TDefinitionAttribute& declared, const char* text) {
    if (std::strcmp(text, "true") == 0) return true;
    if (std::strcmp(text, "false") != 0 && GetLogLevel() > 0)
        Log(1, L"Bool attribute '%s' holds '%s', which reads as false (only \"true\" is true).",
            wxString::FromStdString(declared.name).wc_str(), wxString::FromCStr(text).wc_str());
    return false;
}

// Appends one typed value to the node. A declared attribute of unknown kind adds nothing, so it is
// also absent when the node is written again.
void ReadDeclaredValue(TDefinitionNode& node, const TDefinitionAttribute& declared, const char* text) {
    switch (declared.kind) {
    case TDefinitionAttribute::kBool: node.attributes.emplace_back(declared.name, ReadBoolValue(declared, text)); break;
    case TDefinitionAttribute::kInt: node.attributes.emplace_back(declared.name, ParseDecimal(text)); break;
    case TDefinitionAttribute::kString: node.attributes.emplace_back(declared.name, std::string(text)); break;
    case TDefinitionAttribute::kFilter: {
        auto filter = std::make_unique<TTesObjFilter>();
        // A text that does not parse keeps what was parsed; the parser logs.
        filter->Parse(GetTessarline(), text);
        // The unique_ptr holds the filter during the parse; release() then hands the pointer to
        // the new attribute, and nothing here deletes it.
        node.attributes.emplace_back(declared.name, filter.release());
        break;
    }
    default:
        if (GetLogLevel() > 0) Log(1, L"Unknown attribute-type in structure-template.");
    }
}

bool ReadDefinitionDocument(TDefinitionList& nodes, TDefinitionList& structures, TXmlDocument& document) {
    TXmlNode* root = document.first_node();
    if (!root || !NameIs(root, "Structures")) {
        if (GetLogLevel() >= 0) Log(0, L"Invalid root-element. Expected <Structures>.");
        return false;
    }
    // The 9 is the length of "Structure". This pass must be finished before the next one starts,
    // because the nodes store addresses of entries in structures, and a list that still grew could
    // move them.
    for (TXmlNode* child = root->first_node("Structure", 9, true); child;
         child = child->next_sibling("Structure", 9, true)) {
        structures.emplace_back();
        if (!ReadStructureTemplate(structures.back(), child)) return false;
    }
    // The nodes come out grouped by template, not in document order: with templates A and B, the
    // elements A1, B1, A2 are stored as A1, A2, B1. An element whose name fits no template is
    // passed over without a message.
    for (const TDefinitionNode& structure : structures) {
        const char* name = structure.name.c_str();
        for (TXmlNode* child = root->first_node(name, structure.name.size(), true); child;
             child = child->next_sibling(name, structure.name.size(), true)) {
            nodes.emplace_back();
            if (!ReadDefinitionNode(nodes.back(), structure, child)) return false;
        }
    }
    return true;
}

void WriteStructure(const TDefinitionNode& structure, TXMLWriter& writer) {
    writer.OpenTagByName("Structure");
    writer.WriteQuotedAttribute("name", wxString::FromStdString(structure.name));
    // EndLine(true) is paired with the CloseElement below, while the Attribute elements end with
    // EndLine(false) and get no closing call.
    writer.EndLine(true);
    for (const TDefinitionAttribute& attribute : structure.attributes) {
        writer.OpenTagByName("Attribute");
        writer.WriteQuotedAttribute("name", wxString::FromStdString(attribute.name));
        writer.WriteQuotedAttribute("type", AttributeKindName(attribute.kind));
        writer.EndLine(false);
    }
    WriteStructureTemplates(structure.children, writer);
    writer.CloseElement("Structure");
}

void WriteNode(const TDefinitionNode& node, TXMLWriter& writer) {
    if (!node.structure) {
        if (GetLogLevel() > 0)
            Log(1, L"Definition '%s' has no structure-template and is not written.",
                wxString::FromStdString(node.name).wc_str());
        return;
    }
    // The element is named after the template, and the node's own name goes into the "name"
    // attribute. The pointer stays good until CloseElement because nothing in between changes the
    // template.
    const char* element = node.structure->name.c_str();
    writer.OpenTagByName(element);
    writer.WriteQuotedAttribute("name", wxString::FromStdString(node.name));
    for (const TDefinitionAttribute& attribute : node.attributes)
        writer.WriteQuotedAttribute(attribute.name.c_str(), attribute.ValueText());
    writer.EndLine(true);
    WriteDefinitionNodes(node.children, writer);
    writer.CloseElement(element);
}

} // namespace

bool LoadDefinitionFile(TDefinitionList& nodes, TDefinitionList& structures, const char* path) {
    // The nodes go first because they point into structures; the other order would leave them for
    // a moment with pointers to templates that are gone.
    nodes.clear();
    structures.clear();
    if (GetLogLevel() > 1) Log(2, L"Loading '%s'...", wxString::FromCStr(path).wc_str());
    // The document only has to live through the read, since names and string values are copied out
    // of it. A null document means the load failed, and the reader is then not called.
    const std::unique_ptr<TXmlFileDocument> document = LoadEditorXml(path, L"Failed to parse document.");
    return document && ReadDefinitionDocument(nodes, structures, *document);
}

bool LoadDefinitionText(TDefinitionList& nodes, TDefinitionList& structures, char* text) {
    nodes.clear();
    structures.clear();
    TXmlDocument document;
    return ParseEditorXml(document, text, L"Failed to parse document.") &&
           ReadDefinitionDocument(nodes, structures, document);
}

// Fills the node from one Structure element and calls itself for nested ones. Child elements with
// other names are ignored, but a missing name or type ends the whole load.
bool ReadStructureTemplate(TDefinitionNode& node, TXmlNode* element) {
    TXmlAttribute* name = FindXmlAttribute(element, "name");
    if (!name) return ReportMissing(L"name");
    node.name = name->value();
    for (TXmlNode* child = element->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element || IsBare(child)) continue;
        if (NameIs(child, "Attribute")) {
            TXmlAttribute* attributeName = FindXmlAttribute(child, "name");
            if (!attributeName) return ReportMissing(L"name");
            TXmlAttribute* type = FindXmlAttribute(child, "type");
            if (!type) return ReportMissing(L"type");
            // The order of declaration is kept, and it later decides the order in which a data
            // element's values are stored and written.
            node.attributes.push_back(TDefinitionAttribute::Declared(attributeName->value(), KindOfTypeText(type->value())));
        } else if (NameIs(child, "Structure")) {
            // The child is made in place and then filled. The recursive call appends only to that
            // child's own lists, so the reference from back() stays valid.
            node.children.emplace_back();
            if (!ReadStructureTemplate(node.children.back(), child)) return false;
        }
    }
    return true;
}

bool ReadDefinitionNode(TDefinitionNode& node, const TDefinitionNode& structure, TXmlNode* element) {
    TXmlAttribute* name = FindXmlAttribute(element, "name");
    if (!name) return ReportMissing(L"name");
    node.name = name->value();
    node.structure = &structure;
    // The template leads, not the element: an attribute that was not declared is ignored, and a
    // declared one that is absent simply leaves no entry in the node.
    for (const TDefinitionAttribute& declared : structure.attributes) {
        TXmlAttribute* value = element->first_attribute(declared.name.c_str(), declared.name.size(), true);
        if (value) ReadDeclaredValue(node, declared, value->value());
    }
    // Children are matched against the templates nested in this one only, so an element named
    // after a top-level template is not picked up here unless that name is nested too.
    for (const TDefinitionNode& nested : structure.children) {
        const char* nestedName = nested.name.c_str();
        for (TXmlNode* child = element->first_node(nestedName, nested.name.size(), true); child;
             child = child->next_sibling(nestedName, nested.name.size(), true)) {
            node.children.emplace_back();
            if (!ReadDefinitionNode(node.children.back(), nested, child)) return false;
        }
    }
    return true;
}

void WriteStructureTemplates(const TDefinitionList& structures, TXMLWriter& writer) {
    for (const TDefinitionNode& structure : structures) WriteStructure(structure, writer);
}

void WriteDefinitionNodes(const TDefinitionList& nodes, TXMLWriter& writer) {
    for (const TDefinitionNode& node : nodes) WriteNode(node, writer);
}

bool WriteDefinitionFile(const TDefinitionList& nodes, const TDefinitionList& structures, const wxString& path) {
    TXMLFileWriter writer(path);
    writer.OpenTagByName("Structures");
    writer.EndLine(true);
    WriteStructureTemplates(structures, writer);
    WriteDefinitionNodes(nodes, writer);
    writer.CloseElement("Structures");
    // The calls above are not checked one by one; success is judged once, by what Close returns.
    return writer.Close();
}

size_t CollectXmlChildren(TXmlNode* element, const char* name, std::vector<TXmlNode*>& out) {
    out.clear();
    // A null name is compared as an empty one, which keeps strlen in NameIs off a null pointer.
    // The collected pointers belong to the document and are good only while it lives.
    const char* wanted = name ? name : "";
    for (TXmlNode* child = element->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && NameIs(child, wanted)) out.push_back(child);
    return out.size();
}
