// The definition-file format of the editor's structure, action and action-part
// tables: structure templates under the root "Structures", then data elements
// named after them. The reader fills a node list and a structure list; the
// writers give the text back (tab-indented, CR LF line ends).
#pragma once

#include <vector>

#include "datalayer/TDefinitionNode.h"
#include "files/XmlDocument.h"

class TXMLWriter;

// Empties both lists, then reads the file. On a failure after the root was
// accepted what was read stays in the lists.
bool LoadDefinitionFile(TDefinitionList& nodes, TDefinitionList& structures, const char* path);
// The same over text in memory (the fuzz target's way in); the text is
// parsed in place.
bool LoadDefinitionText(TDefinitionList& nodes, TDefinitionList& structures, char* text);
bool ReadStructureTemplate(TDefinitionNode& node, TXmlNode* element);
bool ReadDefinitionNode(TDefinitionNode& node, const TDefinitionNode& structure, TXmlNode* element);

void WriteStructureTemplates(const TDefinitionList& structures, TXMLWriter& writer);
// A node without a structure has no element name: it is left out, with a
// warning, and so are its children.
void WriteDefinitionNodes(const TDefinitionList& nodes, TXMLWriter& writer);
// Declaration, root, templates, nodes; true when the file was written whole.
bool WriteDefinitionFile(const TDefinitionList& nodes, const TDefinitionList& structures, const wxString& path);

// Empties out, then appends every child element of that exact name in order.
size_t CollectXmlChildren(TXmlNode* element, const char* name, std::vector<TXmlNode*>& out);
