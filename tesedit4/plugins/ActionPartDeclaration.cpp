/*
 * Turns a plug-in's description of an action part into an "actionpart" definition node and the
 * valid-link rules for its links and text. Lua tables and script config objects are first brought
 * into the same ActionPartDeclaration, then both take the same path through
 * WriteDeclaredActionPart, which also records the command id in a shared set. The name must
 * already have an id in PluginActionPartIds when a part is registered: an unknown name raises an
 * error in Lua and is only logged for a script. The two ways also differ in group, position and in
 * which rules they write.
 */
#include "plugins/ActionPartDeclaration.h"

#include <cstring>
#include <functional>
#include <map>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/ActionPartRows.h"
#include "datalayer/EditorData.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "lua/LuaApi.h"
#include "orlin/runtime/ActionPartConfigNatives.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/ScriptArray.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "plugins/CustomActionPartIds.h"

namespace {

// One entry of the key table: stores the Lua value at index into its member.
using TKeyReader = std::function<void(lua_State*, int, ActionPartDeclaration&)>;

// Accepts strings and numbers; another type gives an empty text. The length is passed along so
// that a string with embedded zero bytes is copied whole. lua_tolstring changes a number into a
// string in its stack slot, which is harmless for a value but not for a key during a traversal.
std::string LuaText(lua_State* state, int index) {
    size_t length = 0;
    const char* text = lua_type(state, index) == LUA_TNUMBER || lua_type(state, index) == LUA_TSTRING
                           ? lua_tolstring(state, index, &length)
                           : nullptr;
    return text != nullptr ? std::string(text, length) : std::string();
}

// Follows Lua's own conversion, so the string "7" gives 7, while a table or other value that does
// not convert gives 0.
int32_t LuaInteger(lua_State* state, int index) {
    int isNumber = 0;
    const lua_Integer value = lua_tointegerx(state, index, &isNumber);
    return isNumber != 0 ? static_cast<int32_t>(value) : 0;
}

// Adds to the list without clearing it, and leaves it alone if the value is not a table. An
// element that is no text still takes its place: {"a", 5, {}} adds "a", "5" and an empty text.
void AppendLuaList(lua_State* state, int index, std::vector<std::string>& list) {
    if (!lua_istable(state, index)) return;
    const lua_Unsigned length = lua_rawlen(state, index);
    for (lua_Unsigned i = 1; i <= length; ++i) {
        lua_rawgeti(state, index, static_cast<lua_Integer>(i));
        list.push_back(LuaText(state, -1));
        // Popping each element keeps the stack level, so a negative index still names the same
        // table in the next round.
        lua_pop(state, 1);
    }
}

// Bool, Int, Text and List each wrap an accessor that returns a reference to one member, and the
// reader they return converts the Lua value and stores it there. Truth is Lua's: the number 0 and
// an empty string count as true, and only false and nil as false.
template <class M> TKeyReader Bool(M member) {
    return [member](lua_State* s, int i, ActionPartDeclaration& d) { member(d) = lua_toboolean(s, i) != 0; };
}
template <class M> TKeyReader Int(M member) {
    return [member](lua_State* s, int i, ActionPartDeclaration& d) { member(d) = LuaInteger(s, i); };
}
template <class M> TKeyReader Text(M member) {
    return [member](lua_State* s, int i, ActionPartDeclaration& d) { member(d) = LuaText(s, i); };
}
template <class M> TKeyReader List(M member) {
    return [member](lua_State* s, int i, ActionPartDeclaration& d) { AppendLuaList(s, i, member(d)); };
}

// The slot n counts from 0 but the keys count from 1, so n = 0 gives "integer1.text". The lambdas
// hold n by value because the table outlives this call.
void AddIntegerKeys(std::map<std::string, TKeyReader>& keys, int n) {
    const std::string prefix = "integer" + std::to_string(n + 1) + ".";
    keys[prefix + "text"] = Text([n](ActionPartDeclaration& d) -> std::string& { return d.integer[n].text; });
    keys[prefix + "control"] = Int([n](ActionPartDeclaration& d) -> int32_t& { return d.integer[n].control; });
    keys[prefix + "min"] = Int([n](ActionPartDeclaration& d) -> int32_t& { return d.integer[n].min; });
    keys[prefix + "max"] = Int([n](ActionPartDeclaration& d) -> int32_t& { return d.integer[n].max; });
    keys[prefix + "val"] = Int([n](ActionPartDeclaration& d) -> int32_t& { return d.integer[n].val; });
    keys[prefix + "options"] =
        List([n](ActionPartDeclaration& d) -> std::vector<std::string>& { return d.integer[n].options; });
}

void AddLinkKeys(std::map<std::string, TKeyReader>& keys, int n) {
    const std::string prefix = "link" + std::to_string(n + 1);
    keys[prefix + ".text"] = Text([n](ActionPartDeclaration& d) -> std::string& { return d.links[n].text; });
    keys[prefix + ".use"] = Bool([n](ActionPartDeclaration& d) -> bool& { return d.links[n].use; });
    keys[prefix + ".control"] = Int([n](ActionPartDeclaration& d) -> int32_t& { return d.links[n].control; });
    // This key has no dot: the filters of the first link are "link1filter". A filter entry inside
    // a nested link1 table would form "link1.filter", which is not in the table.
    keys[prefix + "filter"] = List([n](ActionPartDeclaration& d) -> std::vector<std::string>& { return d.filters[n]; });
}

const std::map<std::string, TKeyReader>& DeclarationKeys() {
    using D = ActionPartDeclaration;
    // Built on the first call and shared from then on. The lookup is exact, so the lower-case
    // spelling of these keys is what a declaration has to use.
    static const std::map<std::string, TKeyReader> keys = [] {
        std::map<std::string, TKeyReader> k;
        k["isif"] = Bool([](D& d) -> bool& { return d.isif; });
        k["group"] = Text([](D& d) -> std::string& { return d.group; });
        AddLinkKeys(k, 0);
        AddLinkKeys(k, 1);
        k["integers.use"] = Int([](D& d) -> int32_t& { return d.integers.use; });
        k["integers.useint3"] = Bool([](D& d) -> bool& { return d.integers.useInt3; });
        k["integers.pointlabel"] = Text([](D& d) -> std::string& { return d.integers.pointLabel; });
        k["integers.pointdialog"] = Int([](D& d) -> int32_t& { return d.integers.pointDialog; });
        for (int n = 0; n < 3; ++n)
            AddIntegerKeys(k, n);
        k["path.text"] = Text([](D& d) -> std::string& { return d.path.text; });
        k["path.use"] = Bool([](D& d) -> bool& { return d.path.use; });
        k["path.filter"] = Int([](D& d) -> int32_t& { return d.path.filter; });
        k["string.text"] = Text([](D& d) -> std::string& { return d.string.text; });
        k["string.use"] = Int([](D& d) -> int32_t& { return d.string.use; });
        // Index 2 is the text's filter list, after the two links; WriteRules relies on the same
        // order.
        k["stringfilter"] = List([](D& d) -> std::vector<std::string>& { return d.filters[2]; });
        return k;
    }();
    return keys;
}

// Only string keys name a slot: lua_tolstring would turn a number key into
// a string in place and break the traversal.
bool ReadDeclarationKey(lua_State* state, const std::string& key, int valueIndex, ActionPartDeclaration& out) {
    // False means only that the key is unknown, which lets ReadLuaDeclaration try the value as a
    // nested table. A known key with a value of the wrong type still returns true, so it is not
    // searched further.
    const auto found = DeclarationKeys().find(key);
    if (found == DeclarationKeys().end()) return false;
    found->second(state, valueIndex, out);
    return true;
}

// Goes one level deep and joins the names with a dot, so link1 = {text = "Door"} is read as
// "link1.text". The table index must be absolute, because the key and value pushed here would
// shift a relative one.
void ReadNestedDeclarationKey(lua_State* state, const std::string& outer, int tableIndex, ActionPartDeclaration& out) {
    lua_pushnil(state);
    while (lua_next(state, tableIndex) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING)
            ReadDeclarationKey(state, outer + "." + lua_tostring(state, -2), lua_gettop(state), out);
        // Removes the value and leaves the key, which lua_next needs to find the next entry.
        lua_pop(state, 1);
    }
}

TDefinitionNode NewNode(const char* name, const char* type) {
    return TDefinitionNode(name, type, ActionPartTemplates());
}

TDefinitionNode LinkNode(const char* name, const TDeclaredLink& link) {
    TDefinitionNode node = NewNode(name, "link");
    node.SetString("label", link.text.c_str());
    node.SetBool("use", link.use);
    node.SetInt("control", link.control);
    return node;
}

// The option text becomes the name of a child node, and the order of the children is the order of
// the list.
void AddOptions(TDefinitionNode& node, const std::vector<std::string>& options) {
    for (const std::string& option : options)
        node.children.push_back(NewNode(option.c_str(), "listitem"));
}

TDefinitionNode IntegerNode(const char* name, const TDeclaredInteger& integer) {
    TDefinitionNode node = NewNode(name, "integer");
    node.SetString("label", integer.text.c_str());
    node.SetInt("control", integer.control);
    node.SetInt("min", integer.min);
    node.SetInt("max", integer.max);
    node.SetInt("init", integer.val);
    AddOptions(node, integer.options);
    return node;
}

// All eight sub-records are written even if the plug-in declared none of them; their use fields
// then carry the defaults. The group is a parameter of its own, since the callers may replace the
// one in the declaration.
TDefinitionNode PartNode(const std::string& name, int32_t id, const std::string& group,
                         const ActionPartDeclaration& d) {
    TDefinitionNode part = NewNode(name.c_str(), "actionpart");
    part.SetInt("id", id);
    part.SetString("group", group.c_str());
    part.children.push_back(LinkNode("link1", d.links[0]));
    part.children.push_back(LinkNode("link2", d.links[1]));
    TDefinitionNode integers = NewNode("integers", "integers");
    integers.SetInt("use", d.integers.use);
    integers.SetBool("useint3", d.integers.useInt3);
    integers.SetString("pointlabel", d.integers.pointLabel.c_str());
    integers.SetInt("pointdialog", d.integers.pointDialog);
    part.children.push_back(std::move(integers));
    part.children.push_back(IntegerNode("integer1", d.integer[0]));
    part.children.push_back(IntegerNode("integer2", d.integer[1]));
    part.children.push_back(IntegerNode("integer3", d.integer[2]));
    TDefinitionNode path = NewNode("path", "path");
    path.SetBool("use", d.path.use);
    path.SetString("label", d.path.text.c_str());
    path.SetInt("filter", d.path.filter);
    part.children.push_back(std::move(path));
    TDefinitionNode text = NewNode("string", "string");
    text.SetString("label", d.string.text.c_str());
    text.SetInt("use", d.string.use);
    AddOptions(text, d.string.options);
    part.children.push_back(std::move(text));
    return part;
}

// After the first part of the group, before the first later part of
// another group; at the end otherwise.
void PlaceInFirstRun(TDefinitionList& parts, TDefinitionNode node, const std::string& group) {
    // With the groups a, b, b, c, b and a new part of group b, the first loop stops at the first b
    // and the second at c, so the part goes in before c and the last b is not considered.
    auto at = parts.begin();
    while (at != parts.end() && group != at->GetString("group", "")) ++at;
    while (at != parts.end() && group == at->GetString("group", "")) ++at;
    parts.insert(at, std::move(node));
}

void WriteRules(int32_t id, const ActionPartDeclaration& d) {
    // Position n here has to match position n in filters and hasFilters: link, alternative link,
    // text.
    static const int32_t fields[3] = {xn::ActionPartLink, xn::ActionPartAltLink, xn::ActionPartString};
    TTessarline* root = GetTessarline();
    for (int n = 0; n < 3; ++n) {
        // A missing list writes no rule, whereas a list that is present but empty writes a rule
        // without target filters.
        if (!d.hasFilters[n]) continue;
        ValidLink rule;
        // The owner filter ties the rule to parts with this command id, so other action parts
        // using the same field are not matched by it.
        rule.ownerFilter.Parse(root, DeclaredOwnerPath(id));
        for (const std::string& text : d.filters[n]) {
            rule.targetFilters.emplace_back();
            rule.targetFilters.back().Parse(root, text);
        }
        ValidLinkVectorPushBack(GetValidLinks(eActionParts, fields[n]), rule);
    }
}

// The pointer leads into the shared map and is null for an unknown name. It holds only until that
// entry is removed, for instance when Enter clears the map, so use it at once.
const int32_t* FindDeclaredId(const std::string& name) {
    const auto found = PluginActionPartIds().find(name);
    return found != PluginActionPartIds().end() ? &found->second : nullptr;
}

// A null array gives an empty list, so a caller that must tell the two apart has to test the
// pointer itself, as ScriptDeclaration does.
std::vector<std::string> ScriptList(const void* array) {
    std::vector<std::string> texts;
    if (array == nullptr) return texts;
    const uint8_t* elements = ArrayElements(const_cast<void*>(array));
    for (uint64_t i = 0; i < ArrayLength(array); ++i) {
        const std::string* text = nullptr;
        // The elements are pointers to strings stored in raw bytes; memcpy takes out the pointer,
        // not the text, without treating the byte buffer as an array of pointers.
        std::memcpy(&text, elements + i * sizeof text, sizeof text);
        texts.push_back(ScriptText(text));
    }
    return texts;
}

void CopyScriptLink(const ScriptConfigLink& from, TDeclaredLink& to) {
    to = {ScriptText(from.text), from.use, from.control};
}

// The braces fill the struct by position. Reordering control, min, max and val in the
// declaration's type would still compile and put the numbers in the wrong fields.
void CopyScriptInteger(const ScriptConfigInteger& from, TDeclaredInteger& to) {
    to = {ScriptText(from.text), from.control, from.min, from.max, from.val, ScriptList(from.options)};
}

// Leaves isif and group at their defaults, as the config is not asked for them here; the caller
// supplies the group.
ActionPartDeclaration ScriptDeclaration(const or_ActionPartConfig& c) {
    ActionPartDeclaration d;
    CopyScriptLink(c.link1, d.links[0]);
    CopyScriptLink(c.link2, d.links[1]);
    d.integers = {c.integers.use, c.integers.useInt3, ScriptText(c.integers.pointLabel), c.integers.pointDialog};
    CopyScriptInteger(c.integer1, d.integer[0]);
    CopyScriptInteger(c.integer2, d.integer[1]);
    CopyScriptInteger(c.integer3, d.integer[2]);
    d.path = {ScriptText(c.path.text), c.path.use, c.path.filter};
    d.string = {ScriptText(c.string.text), c.string.use, ScriptList(c.string.options)};
    const void* lists[3] = {c.link1Filter, c.altLinkFilter, c.stringFilter};
    for (int n = 0; n < 3; ++n) {
        // Presence is taken from the pointer before the list is copied, because afterwards a null
        // list and an empty one look the same.
        d.hasFilters[n] = lists[n] != nullptr;
        d.filters[n] = ScriptList(lists[n]);
    }
    return d;
}

} // namespace

void ReadLuaDeclaration(lua_State* state, int index, ActionPartDeclaration& out) {
    if (!lua_istable(state, index)) return;
    // The traversal pushes a key and a value, so a relative index would no longer point at the
    // table.
    index = lua_absindex(state, index);
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING) {
            const std::string key = lua_tostring(state, -2);
            const int value = lua_gettop(state);
            // The whole key is tried first, so the table under "link1filter" is read as a list.
            // Only a table under an unknown key, such as "link1", is opened as a nested one.
            if (!ReadDeclarationKey(state, key, value, out) && lua_istable(state, value))
                ReadNestedDeclarationKey(state, key, value, out);
        }
        lua_pop(state, 1);
    }
}

std::string DeclaredGroup(const std::string& group) {
    TDefinitionNode* groups = FindDefinitionNode("Groups", ActionPartNodes(), false);
    if (groups == nullptr || groups->children.empty()) return group;
    // If the known groups are move and sound, a part declared for sound stays there and one
    // declared for magic goes to custom.
    for (const TDefinitionNode& known : groups->children)
        if (known.name == group) return group;
    return "custom";
}

std::string DeclaredOwnerPath(int32_t id) { return "\\eActionParts(VActionPartCommand=" + std::to_string(id) + ")"; }

std::set<int32_t>& PluginDeclaredPartIds() {
    static std::set<int32_t> ids;
    return ids;
}

void WriteDeclaredActionPart(const std::string& name, int32_t id, const std::string& group,
                             const ActionPartDeclaration& declaration, bool append) {
    TDefinitionNode* parts = FindDefinitionNode("ActionParts", ActionPartNodes(), false);
    if (parts == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"action part %s: the definitions have no ActionParts", wxString::FromStdString(name).wc_str());
        return;
    }
    // The id is recorded only after the "ActionParts" record has been found, so a part that could
    // not be written leaves neither an id nor rules behind.
    PluginDeclaredPartIds().insert(id);
    TDefinitionNode node = PartNode(name, id, group, declaration);
    if (append)
        parts->children.push_back(std::move(node));
    else
        PlaceInFirstRun(parts->children, std::move(node), group);
    WriteRules(id, declaration);
}

// The first argument must be a string or number, otherwise luaL_checkstring raises an error.
// luaL_error does not return either, so nothing is written for a name without an id.
int RegisterEditorActionPartLua(lua_State* state) {
    const std::string name = luaL_checkstring(state, 1);
    const int32_t* id = FindDeclaredId(name);
    if (id == nullptr) return luaL_error(state, "id not registered");
    ActionPartDeclaration declaration;
    ReadLuaDeclaration(state, 2, declaration);
    // Lua declarations get a rule for each of the three fields, even where no filter was given;
    // script parts get one only for the lists they hold.
    for (bool& present : declaration.hasFilters)
        present = true;
    WriteDeclaredActionPart(name, *id, DeclaredGroup(declaration.group), declaration, false);
    // A part that opens a conditional block is also entered among the condition commands, which
    // the script registration below does not do.
    if (declaration.isif) CustomConditionCommands().insert(*id);
    return 0;
}

void RegisterScriptActionPart(const std::string& name, const or_ActionPartConfig* config) {
    const int32_t* id = FindDeclaredId(name);
    if (id == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"action part %s not registered", wxString::FromStdString(name).wc_str());
        return;
    }
    // A null config still registers the part, with every slot at its default and without rules.
    const ActionPartDeclaration declaration = config != nullptr ? ScriptDeclaration(*config) : ActionPartDeclaration();
    WriteDeclaredActionPart(name, *id, "custom", declaration, true);
}
