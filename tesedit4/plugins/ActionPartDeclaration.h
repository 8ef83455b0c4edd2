#pragma once

// An action part a plug-in declares: the slots its editor offers (two
// links, the integer block, three integers, a path, a text), the valid-link
// filters of its links and text, and whether it opens a conditional block.
// Written into the editor's action-part definitions and valid links, where
// the next plug-in update takes it out again.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct lua_State;
struct or_ActionPartConfig;

struct TDeclaredLink {
    std::string text;
    bool use = false;
    int32_t control = 0;
};

struct TDeclaredIntegers {
    int32_t use = 0;
    bool useInt3 = false;
    std::string pointLabel;
    int32_t pointDialog = 0;
};

struct TDeclaredInteger {
    std::string text;
    int32_t control = 0;
    int32_t min = 0;
    int32_t max = 0;
    int32_t val = 0;
    std::vector<std::string> options;
};

struct TDeclaredPath {
    std::string text;
    bool use = false;
    int32_t filter = 0;
};

struct TDeclaredString {
    std::string text;
    int32_t use = 0;
    std::vector<std::string> options;
};

struct ActionPartDeclaration {
    bool isif = false;
    std::string group;
    TDeclaredLink links[2];
    TDeclaredIntegers integers;
    TDeclaredInteger integer[3];
    TDeclaredPath path;
    TDeclaredString string;
    // The filters of ActionPartLink, ActionPartAltLink and ActionPartString;
    // a rule is written for a list that is present.
    std::vector<std::string> filters[3];
    bool hasFilters[3] = {false, false, false};
};

// Fills the declaration from the table at index (flat keys such as
// "link1.text" or nested tables such as link1 = {text = ...}); unknown keys
// and values of other types are skipped.
void ReadLuaDeclaration(lua_State* state, int index, ActionPartDeclaration& out);
// The group as a Lua declaration gives it: kept when the "Groups" record
// has no groups or names it, otherwise "custom".
std::string DeclaredGroup(const std::string& group);
// The part node with its eight sub-records, placed at the end of the first
// run of its group in "ActionParts" (at the end when the group has none),
// and its valid-link rules. Without an "ActionParts" record nothing is
// written.
void WriteDeclaredActionPart(const std::string& name, int32_t id, const std::string& group,
                             const ActionPartDeclaration& declaration, bool append);

// The command ids of the parts written since the set was last emptied (at
// the start of every plug-in update).
std::set<int32_t>& PluginDeclaredPartIds();

// "\\eActionParts(VActionPartCommand=<id>)": the owner path of the rules
// written for a declared part.
std::string DeclaredOwnerPath(int32_t id);

// registerActionPart(name, declaration) of the plug-ins' Lua state.
int RegisterEditorActionPartLua(lua_State* state);
// Editor.RegisterActionPart of compiled plug-ins: group "custom", appended,
// rules only for the lists the object holds.
void RegisterScriptActionPart(const std::string& name, const or_ActionPartConfig* config);
