/*
 * Brings a game's scripts to life in a fixed order: the controller script, the plug-ins, the
 * stored Lua scripts, the compiled scripts, then the game's behaviours and the components of
 * interfaces and characters. Each plug-in is checked, claims its action part names and has their
 * ids put into one shared map before its code runs. The registration callbacks look names up in
 * that map, so they depend on the plug-in being loaded at that moment. A plug-in that fails a
 * check is logged and passed over, while compiled scripts that fail to load end the whole
 * sequence.
 */
#include "game/control/ScriptLoading.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTessarline.h"
#include "files/ComposedFileRegistry.h"
#include "files/GameFileHooks.h"
#include "files/TFile.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/control/TGameControl.h"
#include "game/entities/ComponentBehaviours.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THInterface.h"
#include "game/scripting/GameBehaviourAttachment.h"
#include "game/scripting/ScriptAudioSources.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "game/scripting/ScriptPlugins.h"
#include "lua/LuaApi.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "lua/ObjectReferences.h"
#include "orlin/codegen/GameScriptContainers.h"
#include "orlin/codegen/ScriptActionPartHooks.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/TDir.h"
#include "platform/TFileStream.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kFirstCustomPartId = 1000;
constexpr int32_t kLuaScriptType = 1;
// ActionParts must stay last: ReadInfo reads the keys in this order and hands on the value of the
// last one.
const wchar_t* const kRequiredKeys[] = {L"Name",    L"Description", L"Date",
                                        L"Version", L"Author",      L"ActionParts"};

// With an empty folder, the paths built from it, such as "/plugins/", would start at the root of
// the file system; "." keeps them in the working directory.
wxString FolderOfGame() {
    const wxString folder = GetGameFolder();
    return folder.IsEmpty() ? wxString(L".") : folder;
}

// Every "<br/>" of a stored script is a line break.
std::string LuaText(const std::string& stored) {
    static const std::string kBreak = "<br/>";
    std::string text = stored;
    // The search goes on one character further because the break has shrunk to a single newline.
    // In "a<br/>b" the break at 1 is replaced and the search resumes at 2, on the b.
    for (size_t at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at + 1))
        text.replace(at, kBreak.size(), "\n");
    return text;
}

// Empty parts are dropped, so "a,,b," gives a and b. Spaces are kept as part of a name.
std::vector<wxString> SplitPartNames(const wxString& list) {
    std::vector<wxString> names;
    wxString current;
    for (size_t i = 0; i < list.Len(); ++i) {
        if (list.GetChar(i) == L',') {
            if (!current.IsEmpty()) names.push_back(current);
            current = wxString();
        } else {
            current += list.GetChar(i);
        }
    }
    if (!current.IsEmpty()) names.push_back(current);
    return names;
}

std::string ReadContainerEntry(const wxString& name) {
    TFile file;
    if (!file.Open(name)) return std::string();
    const int64_t size = file.GetSize();
    if (size <= 0) return std::string();
    std::string bytes(static_cast<size_t>(size), '\0');
    // The buffer is cut to the bytes really read, and a negative count becomes zero. A missing,
    // empty or unreadable entry thus looks the same to the caller: an empty string.
    bytes.resize(static_cast<size_t>(std::max<int64_t>(0, file.Read(bytes.data(), size))));
    return bytes;
}

// The folder and the files the player reads of it resolve to places in the
// game's folder: a link out of it is not followed (logged).
bool StaysInGameFolder(const wxString& folder) {
    const wxString game = RealPath(FolderOfGame());
    const wxString real = RealPath(folder);
    bool inside = game.HasText() && real.HasText() && IsRealPathWithin(real, game);
    // The folder alone is not enough, since a file in it can itself be a link. A file without a
    // resolved path is skipped here, as a plug-in need not have all three.
    for (const wchar_t* name : {L"/config.ini", L"/plugin.or", L"/player.lua"}) {
        const wxString file = RealPath(folder + name);
        if (inside && file.HasText() && !IsRealPathWithin(file, game)) inside = false;
    }
    if (!inside && GetLogLevel() >= 0)
        Log(0, L"The plug-in folder %s leaves the project folder and is not loaded.", folder.wc_str());
    return inside;
}

// Either editor.lua or plugin.or will do beside the configuration; player.lua is not asked for.
bool IsValidPluginFolder(const wxString& folder) {
    return TDir::DirExists(folder) && FileExists(folder + L"/config.ini") &&
           (FileExists(folder + L"/editor.lua") || FileExists(folder + L"/plugin.or"));
}

// One plug-in, passed over with a logged error when anything is missing.
class TPluginLoader {
public:
    TPluginLoader(const std::vector<wxString>& customParts, std::vector<wxString>& claimed,
                  std::vector<ScriptPlugin*>& compiled)
        : m_customParts(customParts), m_claimed(claimed), m_compiled(compiled) {}

    void Load(const TTesObjRef& plugin) {
        if (!plugin.GetBool(xn::PluginActive)) return;
        const wxString dir = plugin.GetString(xn::PluginDirectory).ToWx();
        const bool composed = ComposedFilesActive();
        const wxString folder = FolderOfGame() + L"/plugins/" + dir;
        // In a composed game the directory names a container entry, so the folder checks don't
        // apply. Otherwise the name is tested first, and the file system is asked only about a
        // plain folder name.
        if (!composed && (!IsPluginFolderName(dir) || !IsValidPluginFolder(folder))) {
            if (GetLogLevel() >= 0) Log(0, L"plugin directory '%s' or files missing", dir.wc_str());
            return;
        }
        if (!composed && !StaysInGameFolder(folder)) return;
        // A composed game keeps the configuration in the container entry of that name.
        const std::string entry = composed ? ReadContainerEntry(dir) : std::string();
        const TConfigFile config = composed ? TConfigFile::ParseText(entry.data(), entry.size(), true)
                                            : TConfigFile(folder + L"/config.ini", true);
        wxString parts;
        if (!ReadInfo(config, parts)) {
            if (GetLogLevel() >= 0) Log(0, L"plugin info '%s' missing", dir.wc_str());
            return;
        }
        const std::vector<wxString> names = SplitPartNames(parts);
        // Claiming and setting the ids must come before any of the plug-in's code, because that
        // code registers its parts by looking the ids up.
        if (!Claim(names)) return;
        SetPartIds(names);
        const TTesObjRef component = plugin.GetLink(xn::PluginComponent);
        // A linked component marks an Orlin plug-in. It is done here whether or not it loaded, and
        // the Lua ways below are not tried for it.
        if (!component.IsEmpty()) {
            const std::string source = composed ? ReadContainerEntry(dir + L"/plugin.or")
                                                 : ReadFileToString((folder + L"/plugin.or").ToUtf8().c_str());
            if (ScriptPlugin* compiled = LoadOrlinPlugin(source, component, dir.ToUtf8()))
                m_compiled.push_back(compiled);
            return;
        }
        // Outside a composed game the script is run from its file; a composed one takes the text
        // stored in the plug-in's data object, with its line breaks restored.
        if (!composed) {
            RunLuaFile(folder + L"/player.lua");
            return;
        }
        const std::string text = LuaText(plugin.GetString(xn::PluginData).c_str());
        LoadLuaScript(text.c_str(), FormatIdPairUtf8(plugin.GetRef()).c_str());
    }

private:
    // Each key overwrites the value of the one before, so after the loop it holds the action
    // parts. The other keys only have to be there.
    static bool ReadInfo(const TConfigFile& config, wxString& parts) {
        wxString value;
        for (const wchar_t* key : kRequiredKeys)
            if (!config.GetString(key, value)) return false;
        parts = value;
        return true;
    }

    // The list of claimed names is shared by all plug-ins of one load, so the first to claim a
    // name keeps it. A name that appears twice in a plug-in's own list is refused too.
    bool Claim(const std::vector<wxString>& names) {
        for (const wxString& name : names) {
            if (std::find(m_claimed.begin(), m_claimed.end(), name) != m_claimed.end()) {
                if (GetLogLevel() >= 0) Log(0, L"tried to register a claimed action part");
                return false;
            }
            m_claimed.push_back(name);
        }
        return true;
    }

    // The map is emptied first, so a plug-in can't register parts under the names of the one
    // before. The id is 1000 plus the place in the game's list of custom parts, so the third entry
    // gets 1002; a name not in that list gets no id.
    void SetPartIds(const std::vector<wxString>& names) const {
        std::map<std::string, int32_t>& ids = PluginPartIds();
        ids.clear();
        for (const wxString& name : names) {
            const auto custom = std::find(m_customParts.begin(), m_customParts.end(), name);
            if (custom != m_customParts.end())
                ids[name.ToUtf8()] =
                    kFirstCustomPartId + static_cast<int32_t>(custom - m_customParts.begin());
        }
    }

    // The loader holds references only, so the three lists must outlive it.
    const std::vector<wxString>& m_customParts;
    std::vector<wxString>& m_claimed;
    std::vector<ScriptPlugin*>& m_compiled;
};

void RunControllerScript() {
    const wxString path = FolderOfGame() + L"/controller.lua";
    // The controller script is optional.
    if (!FileExists(path)) return;
    const std::string text = ReadFileToString(path.ToUtf8().c_str());
    LoadLuaScript(text.c_str(), "controller");
}

void LoadPlugins(const TTesObjRef& game, std::vector<ScriptPlugin*>& compiled) {
    TObjectVector plugins;
    game.GetLinks(xn::GamePlugins, 0, plugins);
    TStringList stored;
    game.GetStrings(xn::GameCustomActionParts, stored);
    std::vector<wxString> customParts;
    for (const TUtf8String& name : stored)
        customParts.push_back(name.ToWx());
    // Must be in place before the first plug-in loads, as its Lua code may call this function
    // while it runs.
    lua_register(EngineLuaState(), "registerActionPart", RegisterActionPartLua);
    std::vector<wxString> claimed;
    TPluginLoader loader(customParts, claimed, compiled);
    for (size_t i = 0; i < plugins.size(); ++i)
        loader.Load(plugins[i]);
}

void LoadGameLuaScripts(const TTesObjRef& game) {
    TObjectVector scripts;
    game.GetLinks(xn::GameScriptLinks, 0, scripts);
    for (const TTesObjRef& script : scripts) {
        // Scripts of other types are passed over.
        if (script.GetInt(xn::ScriptType) != kLuaScriptType) continue;
        const std::string text = LuaText(script.GetString(xn::ScriptScript).c_str());
        LoadLuaScript(text.c_str(), FormatIdPairUtf8(script.GetRef()).c_str());
    }
}

// The game's compiled scripts: the built-in library, then every block
// container of the game as one batch. False when the game cannot run them
// at all (their names do not fit the symbol table).
bool LoadCompiledScripts(TTessarlineGame& data) {
    TObjectVector containers;
    data.GetObjects(eBlockContainers, containers, false);
    // A game without block containers needs no library and counts as loaded.
    if (containers.empty()) {
        WithdrawScriptBehaviourClasses();
        return true;
    }
    LoadScriptLibrary();
    RegisterGameBehaviourAttachment();
    RegisterScriptAudioSources();
    // The library and both registrations come before the game's own scripts, and the behaviour
    // classes are published only once those have loaded.
    if (!LoadGameScripts(containers, std::string_view())) return false;
    PublishScriptBehaviourClasses();
    return true;
}

} // namespace

// The map is made on the first call and shared by the loader and both registration callbacks. It
// holds the ids of the plug-in whose parts were set last.
std::map<std::string, int32_t>& PluginPartIds() {
    static std::map<std::string, int32_t> ids;
    return ids;
}

// The name must be a single step below the plugins folder: "tools" passes, while "a/b", "a\b" and
// ".." do not.
bool IsPluginFolderName(const wxString& name) {
    if (name.IsEmpty() || name == wxString(L".") || name == wxString(L"..")) return false;
    for (size_t i = 0; i < name.Len(); ++i)
        if (name.GetChar(i) == L'/' || name.GetChar(i) == L'\\') return false;
    return true;
}

int RegisterActionPartLua(lua_State* L) {
    // Raises a Lua error when the first argument is neither a string nor a number, so nothing
    // after it runs in that case.
    const char* name = luaL_checkstring(L, 1);
    const auto found = PluginPartIds().find(name);
    if (found == PluginPartIds().end() || !lua_isfunction(L, 2)) {
        if (GetLogLevel() >= 0)
            Log(0, L"%s id not found or wrong arg typ", wxString::FromCStr(name).wc_str());
        return 0;
    }
    const int32_t id = found->second;
    // Only a real boolean true marks an if part; a 1 or a string in third place does not.
    const bool isIf = lua_isboolean(L, 3) && lua_toboolean(L, 3);
    // Extra arguments are dropped so that the function lies on top of the stack, where luaL_ref
    // takes it from.
    lua_settop(L, 2);
    // The registry replaces and releases an earlier reference of the id.
    RegisterLuaActionPart(id, luaL_ref(L, LUA_REGISTRYINDEX));
    if (isIf) RegisterIfActionPart(id);
    return 0;
}

// Player.RegisterActionPart of an Orlin plug-in: only the names the plug-in
// being loaded claims have an id.
void RegisterPluginPart(const std::string& name, ScriptFunction* function) {
    const auto found = PluginPartIds().find(name);
    if (found == PluginPartIds().end()) {
        if (GetLogLevel() >= 0) Log(0, L"%s id not found", wxString::FromStdString(name).wc_str());
        return;
    }
    RegisterScriptActionPart(found->second, function);
}

bool TGameControl::LoadScripts() {
    // Without a Lua state nothing is loaded, compiled scripts included, and that still counts as
    // success.
    if (!EngineLuaState()) return true;
    const TTesObjRef game = m_game->GetGameObject();
    // Set before the plug-ins load, because their code registers action parts through it.
    SetActionPartRegistry(&RegisterPluginPart);
    RunControllerScript();
    // The plug-ins of a game loaded before are not this game's.
    for (ScriptPlugin* plugin : m_plugins)
        plugin->Release();
    // LoadPlugins only appends, so the released pointers have to go first.
    m_plugins.clear();
    LoadPlugins(game, m_plugins);
    LoadGameLuaScripts(game);
    // On failure the behaviours are not woken, and the interfaces and characters load no
    // components.
    if (!LoadCompiledScripts(*m_game)) return false;
    WakeGameBehaviours(game);
    for (const std::unique_ptr<THInterface>& interface : m_interfaces)
        interface->LoadComponents();
    for (const std::unique_ptr<THCharacter>& character : m_characters)
        character->LoadComponents();
    return true;
}

// An Awake the class leaves out is not called (the adapter knows).
void TGameControl::WakeGameBehaviours(const TTesObjRef& game) {
    TObjectVector components;
    game.GetLinks(xn::GameBehaviours, 0, components);
    for (const TTesObjRef& component : components) {
        GameBehaviour* behaviour = MakeGameComponentBehaviour(game, component);
        if (behaviour == nullptr) continue;
        // Each behaviour is woken before the next one is made, and joins m_gameBehaviours only
        // afterwards. A component that yields no behaviour is skipped.
        behaviour->Awake();
        m_gameBehaviours.push_back(behaviour);
    }
}
