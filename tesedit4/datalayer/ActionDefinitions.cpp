/*
 * Finds nodes in the editor's action tables and rearranges or writes such tables. Both lookups
 * return pointers into the shared tables, or null when the table or the match is missing, and the
 * label code builds on them. Sorting works on whatever node list it is handed and replaces the
 * part nodes in it, so pointers taken earlier to that list's parts no longer hold.
 */
#include "datalayer/ActionDefinitions.h"

#include <cstring>
#include <string>

#include "data/store/TTesObjRef.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

TDefinitionNode* FindActionStructure(const TTesObjRef& action) {
    TDefinitionNode* actions = FindDefinitionNode("Actions", ActionNodes(), false);
    if (!actions) {
        if (GetLogLevel() >= 0) Log(0, L"Could not find 'Actions' structure.");
        return nullptr;
    }
    for (TDefinitionNode& structure : actions->children) {
        TTesObjFilter filter;
        // A structure without a filter is tested with the empty filter text; when several filters
        // match, table order decides.
        filter.Parse(GetTessarline(), structure.GetString("filter", ""));
        if (filter.Matches(action)) return &structure;
    }
    if (GetLogLevel() >= 0) {
        const TObjectId& id = action.GetRef();
        const wxString text = wxString::Format(L"(%d,%d)", id.tableIndex, id.objectId);
        Log(0, L"Could not find action structure with matching filter for object '%s'.", text.wc_str());
    }
    return nullptr;
}

TDefinitionNode* FindActionPartDefinition(int32_t command) {
    TDefinitionNode* parts = FindDefinitionNode("ActionParts", ActionPartNodes(), false);
    if (!parts) {
        if (GetLogLevel() >= 0) Log(0, L"Could not find 'ActionParts' structure.");
        return nullptr;
    }
    TDefinitionNode* found = parts->FindChildByAttribute("id", std::to_string(command).c_str());
    if (!found && GetLogLevel() >= 0) Log(0, L"Could not find 'ActionPart' element with id %d.", command);
    return found;
}

void SortActionPartsByGroup(TDefinitionList& nodes) {
    TDefinitionNode* groups = FindDefinitionNode("Groups", nodes, false);
    TDefinitionNode* parts = FindDefinitionNode("ActionParts", nodes, false);
    if (!groups || !parts) return;
    TDefinitionList sorted;
    // Groups drive the outer loop and parts keep their order within one: groups A, B with parts p1
    // (B), p2 (A), p3 (B) give p2, p1, p3.
    for (const TDefinitionNode& group : groups->children)
        for (const TDefinitionNode& part : parts->children)
            if (group.name == part.GetString("group", "")) sorted.push_back(part);
    parts->children = std::move(sorted);
}

bool WriteActionPartsFile(const TDefinitionList& nodes, const TDefinitionList& structures, const wxString& path) {
    return WriteDefinitionFile(nodes, structures, NormalizePathCopy(path));
}
