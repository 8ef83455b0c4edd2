// Lookups in the action and action-part definition tables, the ordering of
// action-part definitions by their group, and the save of actionParts.xml.
#pragma once

#include <cstdint>

#include "datalayer/TDefinitionNode.h"

class TTesObjRef;
class wxString;

// The first child of "Actions" whose filter matches the action object.
TDefinitionNode* FindActionStructure(const TTesObjRef& action);
// The child of "ActionParts" whose id is the command number.
TDefinitionNode* FindActionPartDefinition(int32_t command);
// Regroups "ActionParts" in the order of the groups under "Groups"; a
// definition of no listed group is dropped.
void SortActionPartsByGroup(TDefinitionList& nodes);
bool WriteActionPartsFile(const TDefinitionList& nodes, const TDefinitionList& structures, const wxString& path);
