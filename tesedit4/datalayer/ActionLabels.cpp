/*
 * Builds the display text of actions and action parts from translated templates. Action labels get
 * their placeholders replaced first and then run their Lua blocks; part labels are scanned from
 * left to right, which also lets them record coloured regions as positions in the finished text.
 * Both run blocks through BlockValue and RunLabelBlock on the engine's Lua state, where
 * TSavedGlobals lends the linked objects to the code and puts the old globals back. Braces are
 * taken out of inserted names and block results, because a brace left in the label would be read
 * as code.
 */
#include "datalayer/ActionLabels.h"

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "files/GameDataLoading.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ObjectReferences.h"
#include "lua/ObjectUserdata.h"
#include "platform/Log.h"

namespace {

bool g_codeRunning = false;
int32_t g_textLanguage = -1;

constexpr size_t kTextCut = 120;
constexpr size_t kStringCut = 75;

std::wstring Wide(const wxString& text) { return std::wstring(text.wc_str(), text.Len()); }
wxString Wx(const std::wstring& text) { return wxString(text.data(), text.size()); }
std::wstring WideUtf8(const std::string& text) { return Wide(wxString::FromStdString(text)); }

std::wstring Translated(const std::string& key) { return WideUtf8(tr(key)); }

// The node's "<name>_Name" translation, or the bare name's when that is empty
// or untranslated.
std::wstring LabelTemplate(const TDefinitionNode& node) {
    const std::string key = node.name + "_Name";
    const std::string named = tr(key);
    if (!named.empty() && named != key) return WideUtf8(named);
    return Translated(node.name);
}

std::wstring NameOf(const TTesObjRef& object) {
    std::wstring name = object.IsEmpty() ? std::wstring() : WideUtf8(object.GetName().c_str());
    ReplaceBraces(name, 0, name.size());
    return name;
}

void ReplaceAll(std::wstring& text, const std::wstring& key, const std::wstring& value) {
    for (size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// luaL_error does not return: it unwinds to the lua_pcall in RunLabelBlock, which then reports the
// block as failed.
int StopLongBlock(lua_State* state) { return luaL_error(state, "label code ran too long"); }
void CountHook(lua_State* state, lua_Debug*) { StopLongBlock(state); }

// Runs one block under the instruction limit with the data commands refused.
// True when it left a value: its last one as text (a string or number; any
// other value gives the empty text). The stack is as before either way.
bool RunLabelBlock(lua_State* L, const std::wstring& code, std::wstring& value) {
    value.clear();
    const int base = lua_gettop(L);
    const std::string bytes = Wx(code).ToUtf8();
    // The Lua state is the engine's, so a hook already set there is kept aside and put back after
    // the block, whether it ran or failed.
    lua_Hook oldHook = lua_gethook(L);
    const int oldMask = lua_gethookmask(L);
    const int oldCount = lua_gethookcount(L);
    g_codeRunning = true;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kLabelBlockInstructionLimit);
    // Mode "t" accepts source text and refuses precompiled chunks. Both calls leave an error value
    // on the stack when they fail, and LUA_MULTRET keeps all returned values, so after "return 1,
    // 2" the top of the stack is 2.
    const bool ran = luaL_loadbufferx(L, bytes.data(), bytes.size(), "label", "t") == LUA_OK &&
                     lua_pcall(L, 0, LUA_MULTRET, 0) == LUA_OK;
    lua_sethook(L, oldHook, oldMask, oldCount);
    g_codeRunning = false;
    if (!ran) {
        if (GetLogLevel() >= 0) {
            const char* message = lua_tostring(L, -1);
            Log(0, L"Failed to run string in Lua: %s", wxString::FromCStr(message ? message : "").wc_str());
        }
        lua_settop(L, base);
        return false;
    }
    // A block without a return leaves nothing and counts as failed, so BlockValue logs it too.
    if (lua_gettop(L) <= base) return false;
    const int type = lua_type(L, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        lua_pushvalue(L, -1);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        value = Wide(wxString::FromUtf8(text, length));
    }
    lua_settop(L, base);
    return true;
}

// The block's value, braces made harmless; the error names the label kind.
std::wstring BlockValue(lua_State* L, const std::wstring& code, const wchar_t* kind) {
    std::wstring value;
    if (!RunLabelBlock(L, code, value) && GetLogLevel() >= 0)
        Log(0, L"Invalid lua code {%s} for %s", Wx(code).wc_str(), kind);
    // The caller puts the result back into a label that is still being searched for '{', so a
    // brace in it would start another block. A failed block gives the empty text.
    ReplaceBraces(value, 0, value.size());
    return value;
}

// Saves the named globals on the stack and sets them to the objects.
class TSavedGlobals {
public:
    TSavedGlobals(lua_State* L, std::vector<const char*> names) : m_state(L), m_names(std::move(names)) {}
    ~TSavedGlobals() { Restore(); }
    bool Saved() const { return m_saved; }
    // The old values stay on the Lua stack until Restore, so code between the two must leave the
    // stack at the height it found, as RunLabelBlock does. A second Save before Restore would push
    // another set, hence the callers' Saved() checks. The list needs an object for each name, in
    // the same order.
    void Save(const std::vector<TTesObjRef>& objects) {
        for (const char* name : m_names) lua_getglobal(m_state, name);
        for (size_t i = 0; i < m_names.size(); ++i) {
            LuaPushObject(m_state, objects[i]);
            lua_setglobal(m_state, m_names[i]);
        }
        m_saved = true;
    }
    void Restore() {
        if (!m_saved) return;
        // The stack gives values back last first: with "command" and "fixture" saved in that
        // order, the old fixture is on top and is popped first.
        for (size_t i = m_names.size(); i-- > 0;) lua_setglobal(m_state, m_names[i]);
        m_saved = false;
    }

private:
    lua_State* m_state;
    std::vector<const char*> m_names;
    bool m_saved = false;
};

// The empty text of one link entry: the characters' or the scenes' own when
// the field's first rule targets that table.
std::wstring EmptyLinkText(const TTesObjRef& part, TDefinitionNode& link, int32_t field) {
    std::wstring text = Translated("EmptyLink");
    const int32_t control = link.GetInt("control", 0);
    if (!link.GetBool("use", false) || (control != 0 && control != 1)) return text;
    const ValidLink* rule = GetValidLinkRule(part, field);
    if (!rule || rule->targetFilters.empty()) return text;
    const int32_t table = rule->targetFilters.front().TargetTable();
    if (table == eCharacters) return Translated("EmptyCharacterLink");
    if (table == eScenes) return Translated("EmptySceneLink");
    return text;
}

TTesObjRef Link3Object(const TTesObjRef& part) {
    TTesObjRef object;
    // The third link is kept as a written reference in the part's string field, the one "%string"
    // shows; text that does not parse gives a fresh empty object.
    if (!ParseObjectReference(part.GetStringWx(xn::ActionPartString), object, false)) return TTesObjRef();
    return object;
}

// "<empty>", the text in the label language (cut), the first entry's text;
// false when the object has no entries and the placeholder stays.
bool TextOfLink(const TTesObjRef& link, std::wstring& out) {
    if (link.IsEmpty()) {
        out = L"<empty>";
        return true;
    }
    TRecordList records;
    if (link.GetRef().tableIndex != eTexts || link.GetRecordList(xn::TextTextLanguages, records) <= 0 ||
        records.empty())
        return false;
    for (const TTextRecord& record : records) {
        if (record.language != g_textLanguage) continue;
        out = WideUtf8(record.text.c_str());
        if (out.size() > kTextCut) out = out.substr(0, kTextCut) + L"...";
        return true;
    }
    out = WideUtf8(records.front().text.c_str());
    return true;
}

// What the placeholders of one part label draw on, gathered before the scan. The three pointers
// belong to the caller and may be null, which turns off the regions, the object list or the
// colours.
struct TPartScan {
    TTesObjRef part;
    TTesObjRef link1;
    TTesObjRef link2;
    bool show1 = true;
    bool show2 = true;
    std::wstring empty1;
    std::wstring empty2;
    std::vector<TLabelRegion>* regions = nullptr;
    std::vector<TTesObjRef>* objects = nullptr;
    const TSkinColourLookup* skin = nullptr;
};

// Regions and objects grow in step, one entry each; text regions add an empty object to keep it
// so. Without a region list no objects are recorded either. A 4-character name put in at 10 gives
// [10, 14).
void AddRegion(TPartScan& scan, size_t at, size_t length, const TTesObjRef& object, bool strings) {
    if (!scan.regions) return;
    TLabelRegion region;
    region.start = static_cast<int32_t>(at);
    region.end = static_cast<int32_t>(at + length);
    if (scan.skin && *scan.skin)
        region.colour = strings ? (*scan.skin)("strings") : GetTableColour(object.GetRef().tableIndex, *scan.skin);
    scan.regions->push_back(region);
    if (scan.objects) scan.objects->push_back(strings ? TTesObjRef() : object);
}

std::wstring LinkText(const TTesObjRef& object, bool show, const std::wstring& empty) {
    return object.IsEmpty() || !show ? empty : NameOf(object);
}

// The placeholder at the position: its text, and whether it is one; inside a
// code block only the integers count.
bool ReplacePlaceholder(TPartScan& scan, std::wstring& label, size_t at, bool inBlock, size_t& next) {
    struct TInt {
        const wchar_t* key;
        int32_t field;
    };
    static const TInt ints[] = {{L"%int1", xn::ActionPartInt}, {L"%int2", xn::ActionPartAltInt},
                                {L"%int3", xn::ActionPartAltInt2}};
    auto starts = [&](const wchar_t* key) { return label.compare(at, std::wcslen(key), key) == 0; };
    auto put = [&](const wchar_t* key, const std::wstring& value) {
        // Going on behind the value keeps placeholders inside a name or text from being expanded:
        // in "Wait %int1 ms" the key at 5 becomes "500" and the scan goes on at 8.
        label.replace(at, std::wcslen(key), value);
        next = at + value.size();
    };
    for (const TInt& entry : ints) {
        if (!starts(entry.key)) continue;
        put(entry.key, std::to_wstring(scan.part.GetInt(entry.field)));
        return true;
    }
    // Within a block the other placeholders stay as code text; the linked objects reach the block
    // as the globals link1, link2 and link3.
    if (inBlock) return false;
    if (starts(L"%link1") || starts(L"%link2") || starts(L"%link3")) {
        const wchar_t which = label[at + 5];
        TTesObjRef object = which == L'1' ? scan.link1 : which == L'2' ? scan.link2 : Link3Object(scan.part);
        const std::wstring value = which == L'2' ? LinkText(object, scan.show2, scan.empty2)
                                   : which == L'1' ? LinkText(object, scan.show1, scan.empty1)
                                                   : LinkText(object, true, scan.empty1);
        AddRegion(scan, at, value.size(), object.IsEmpty() ? TTesObjRef() : object, false);
        // All three link keys are six characters long, so "%link1" gives the right length to
        // replace for each.
        put(L"%link1", value);
        return true;
    }
    std::wstring value;
    const wchar_t* key = nullptr;
    if (starts(L"%path")) {
        key = L"%path";
        value = Wide(GetFileNamePart(scan.part.GetPathWx(xn::ActionPartPath)));
    } else if (starts(L"%string")) {
        key = L"%string";
        value = Wide(scan.part.GetStringWx(xn::ActionPartString));
        ReplaceAll(value, L"<br/>", L" ");
        if (value.size() > kStringCut) value = value.substr(0, kStringCut) + L"...";
    } else if (starts(L"%text")) {
        key = L"%text";
        if (!TextOfLink(scan.link1, value)) return false;
    } else {
        return false;
    }
    ReplaceBraces(value, 0, value.size());
    AddRegion(scan, at, value.size(), TTesObjRef(), true);
    put(key, value);
    return true;
}

} // namespace

void ReplaceBraces(std::wstring& text, size_t start, size_t length) {
    // One character replaces one, so the text's length and positions in it stay valid. A stretch
    // running past the end is cut off there: start 2 and length 10 on a 5-character text cover 2
    // to 4.
    const size_t end = std::min(text.size(), start + length);
    for (size_t i = start; i < end; ++i)
        if (text[i] == L'{' || text[i] == L'}') text[i] = L'_';
}

bool LabelCodeRunning() { return g_codeRunning; }
void SetLabelTextLanguage(int32_t languageId) { g_textLanguage = languageId; }

bool GetActionPartLabelTexts(const TTesObjRef& part, wxString& nameTemplate, wxString& emptyText1,
                             wxString& emptyText2, TDefinitionNode* definition) {
    const int32_t command = part.GetInt(xn::ActionPartCommand);
    if (command == 0) return true;
    if (!definition) definition = FindActionPartDefinition(command);
    if (!definition) return false;
    nameTemplate = Wx(LabelTemplate(*definition));
    TDefinitionNode* link1 = definition->FindChild("link1");
    TDefinitionNode* link2 = definition->FindChild("link2");
    if (!link1 || !link2) {
        if (GetLogLevel() >= 0)
            Log(0, L"Link tag '%s' for action part %d in actionParts.xml is invalid", link1 ? L"link2" : L"link1",
                command);
        return false;
    }
    emptyText1 = Wx(EmptyLinkText(part, *link1, xn::ActionPartLink));
    emptyText2 = Wx(EmptyLinkText(part, *link2, xn::ActionPartAltLink));
    return true;
}

wxString BuildActionLabel(const TTesObjRef& action, TDefinitionNode* structure) {
    if (!structure) structure = FindActionStructure(action);
    if (!structure) return wxString();
    TDefinitionNode* labels = structure->FindChild("labels");
    if (!labels) return wxString();
    const int32_t type = action.GetInt(xn::ActionExecutionType);
    TDefinitionNode* entry = labels->FindChildByAttribute("value", std::to_string(type).c_str());
    if (!entry) return wxString();
    std::wstring label = LabelTemplate(*entry);
    const TTesObjRef command = action.GetLink(xn::ActionCommand);
    const TTesObjRef fixture = action.GetLink(xn::ActionFixture);
    ReplaceAll(label, L"%command", NameOf(command));
    ReplaceAll(label, L"%fixture", NameOf(fixture));
    ReplaceAll(label, L"%type", std::to_wstring(type));
    lua_State* L = EngineLuaState();
    // Without a Lua state the blocks stay in the label as written; BuildActionPartLabel gives
    // empty text for them instead.
    if (!L) return Wx(label);
    TSavedGlobals globals(L, {"command", "fixture"});
    // The first '}' after the '{' ends a block, so its code cannot contain one itself. A '{' that
    // is not closed ends the loop and stays in the label. The search resumes at the same position,
    // now the start of the value.
    for (size_t open = label.find(L'{'); open != std::wstring::npos; open = label.find(L'{', open)) {
        const size_t close = label.find(L'}', open);
        if (close == std::wstring::npos) break;
        if (!globals.Saved()) globals.Save({command, fixture});
        const std::wstring value = BlockValue(L, label.substr(open + 1, close - open - 1), L"action label");
        label.replace(open, close - open + 1, value);
    }
    return Wx(label);
}

wxString BuildActionPartLabel(const TTesObjRef& part, bool showLink1, bool showLink2,
                              std::vector<TLabelRegion>* regions, std::vector<TTesObjRef>* regionObjects,
                              const TSkinColourLookup* skin) {
    wxString nameTemplate, empty1, empty2;
    // The result is not tested: an empty template ends the build below, while a definition lacking
    // a link tag has already supplied its template and still gets a label, with nothing shown for
    // empty links.
    GetActionPartLabelTexts(part, nameTemplate, empty1, empty2);
    std::wstring label = Wide(nameTemplate);
    if (label.empty()) return wxString();
    TPartScan scan{part, part.GetLink(xn::ActionPartLink), part.GetLink(xn::ActionPartAltLink), showLink1,
                   showLink2, Wide(empty1), Wide(empty2), regions, regionObjects, skin};
    lua_State* L = EngineLuaState();
    std::optional<TSavedGlobals> globals;
    if (L) globals.emplace(L, std::vector<const char*>{"link1", "link2", "link3", "action"});
    bool inBlock = false;
    // With link1 named Door and the first integer 2, "Set %link1 {return 1+%int1}" becomes "Set
    // Door {return 1+2}" with the region [4, 8), and then "Set Door 3". A replacement moves only
    // the text behind it, so regions recorded earlier keep their positions.
    for (size_t at = 0; at < label.size();) {
        const wchar_t c = label[at];
        size_t next = at + 1;
        if (c == L'%') {
            ReplacePlaceholder(scan, label, at, inBlock, next);
        } else if (c == L'{') {
            inBlock = true;
        } else if (c == L'}') {
            const size_t open = label.find(L'{');
            // A '}' with no '{' before it stops the scan, and the rest of the label keeps its
            // placeholders as they are.
            if (open == std::wstring::npos || open > at) {
                if (GetLogLevel() >= 0) Log(0, L"Missing '}' in label '%s'", Wx(label).wc_str());
                break;
            }
            inBlock = false;
            std::wstring value;
            if (globals) {
                if (!globals->Saved()) globals->Save({scan.link1, scan.link2, Link3Object(part), part.GetParent()});
                value = BlockValue(L, label.substr(open + 1, at - open - 1), L"action part label");
            }
            label.replace(open, at - open + 1, value);
            // The value itself is scanned next, now outside a block, so a block may return
            // "%link1" and have it replaced.
            next = open;
        }
        at = next;
    }
    return Wx(label);
}
