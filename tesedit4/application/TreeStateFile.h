#pragma once

// Which nodes of the object trees are expanded: one set of object ids per
// table, kept by the trees and stored next to the project as the project's
// path with ".session" appended, in the form "table;count;id;...;" ended by
// "\r\n". The file is outside input: what cannot be read as that form reads
// as nothing.

#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

using TreeNodeSets = std::unordered_map<int32_t, std::unordered_set<int32_t>>;

// The editor's one map; empty before the first load.
TreeNodeSets& ExpandedTreeNodes();

wxString TreeStatePath(const wxString& projectPath);
std::string FormatTreeState(const TreeNodeSets& sets);
// Clears sets, then reads entries until no further number follows; a field
// without digits or outside the int range ends the reading. A count larger
// than the numbers that follow reads only those.
void ParseTreeState(const std::string& text, TreeNodeSets& sets);

// Writes the sets; with nothing to write and no file yet, none is made. A
// file that cannot be written is skipped (false).
bool WriteTreeStateFile(const wxString& projectPath, const TreeNodeSets& sets);
// Clears sets; a missing or empty file leaves them empty.
void ReadTreeStateFile(const wxString& projectPath, TreeNodeSets& sets);
