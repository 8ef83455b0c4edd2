// The settings reader comes first: it reads RapidJSON, whose functions it
// exempts from one sanitizer check, before any standard header.
#include "plugins/PluginLoader.h"
#include "game/entities/ComponentSettings.h"

#include "game/control/ScriptLoading.h"

#include <memory>
#include <set>
#include <vector>

#include "commands/CreateObjectWith.h"
#include "componenteditors/ScriptClassQueries.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/ActionPartRows.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "lua/CommandSystem.h"
#include "lua/LuaApi.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "plugins/ActionPartDeclaration.h"
#include "plugins/CustomActionPartIds.h"
#include "plugins/PluginConfig.h"
#include "plugins/PluginRunGuard.h"
#include "plugins/PluginScripts.h"
#include "plugins/PluginServices.h"
#include "window/TCallbackLink.h"

namespace {

struct LoadedPlugin {
    std::unique_ptr<TCallbackLink> watch;
    int64_t compiledTime = 0;
    wxString folder;
    bool inUse = true;
    // The unit's classes; the compiled batch they belong to lives for the run.
    std::vector<ClassDef*> classes;
    ScriptPlugin* instance = nullptr;
};

const int32_t kRuleFields[3] = {xn::ActionPartLink, xn::ActionPartAltLink, xn::ActionPartString};

std::vector<std::unique_ptr<LoadedPlugin>>& Loaded() {
    static std::vector<std::unique_ptr<LoadedPlugin>> loaded;
    return loaded;
}

// Records dropped while a watch link's callback may still be running; freed
// by the next update that no watch link started.
std::vector<std::unique_ptr<LoadedPlugin>>& Dropped() {
    static std::vector<std::unique_ptr<LoadedPlugin>> dropped;
    return dropped;
}

wxString& ProjectPath() {
    static wxString path;
    return path;
}

// Whether the author lets the open project's plug-ins run.
bool g_trusted = false;

constexpr const char* kNotTrusted = "not run: the project is not trusted";

bool g_updating = false;
bool g_fromWatch = false;

void LogLevel2(const wchar_t* format, const wxString& folder) {
    if (GetLogLevel() > 1) Log(2, format, folder.wc_str());
}

TDefinitionNode* ActionPartsNode() {
    return FindDefinitionNode("ActionParts", ActionPartNodes(), false);
}

struct TTablesCopy {
    bool hasParts = false;
    TDefinitionNode parts;
    TTesObjFilterPairArray rules[3];
};

TTablesCopy CopyTables() {
    TTablesCopy copy;
    if (TDefinitionNode* parts = ActionPartsNode()) {
        copy.hasParts = true;
        copy.parts = *parts;
    }
    for (int n = 0; n < 3; ++n)
        copy.rules[n] = GetValidLinks(eActionParts, kRuleFields[n]);
    return copy;
}

void PutTables(const TTablesCopy& copy) {
    if (TDefinitionNode* parts = ActionPartsNode(); parts != nullptr && copy.hasParts) *parts = copy.parts;
    for (int n = 0; n < 3; ++n)
        GetValidLinks(eActionParts, kRuleFields[n]) = copy.rules[n];
}

// The owner path of a declared part's rules: one step on the action parts
// with the one condition ActionPartCommand = its id.
bool IsDeclaredOwner(const TTesObjFilter& owner, const std::set<int32_t>& ids) {
    if (owner.table != eActionParts || owner.Next() != nullptr || owner.conditions.size() != 1) return false;
    const TObjFilterCondition& c = owner.conditions.front();
    return c.kind == TObjFilterCondition::kField && c.fieldId == xn::ActionPartCommand &&
           c.op == TObjFilterCondition::kEqual && ids.count(c.intValue) != 0;
}

// Takes the parts and rules the plug-ins wrote out of the editor's tables;
// everything else, the administration's unsaved edits too, stays.
void StripPluginDeclarations() {
    const std::set<int32_t>& ids = PluginDeclaredPartIds();
    if (ids.empty()) return;
    if (TDefinitionNode* parts = ActionPartsNode())
        std::erase_if(parts->children,
                      [&ids](const TDefinitionNode& part) { return ids.count(part.GetInt("id", 0)) != 0; });
    for (int32_t field : kRuleFields)
        std::erase_if(GetValidLinks(eActionParts, field),
                      [&ids](const ValidLink& rule) { return IsDeclaredOwner(rule.ownerFilter, ids); });
}

LoadedPlugin* FindRecord(const wxString& folder) {
    for (const auto& record : Loaded())
        if (record->folder == folder) return record.get();
    return nullptr;
}

class TPluginRun {
public:
    TPluginRun(const TTesObjRef& game, const wxString& directory)
        : m_claims(game), m_directory(directory), m_resolved(ResolvePluginDirectory(directory)) {}

    // False when the plug-in failed.
    bool Process(TTesObjRef plugin) {
        std::string& error = PluginLoadErrors()[plugin.GetRef().objectId];
        error.clear();
        if (!plugin.GetBool(xn::PluginActive)) return true;
        const wxString name = plugin.GetStringWx(xn::PluginDirectory);
        const wxString folder = m_directory + L"/" + name;
        TEditorLuaText editorLua;
        const TPluginFolderFiles files =
            IsPluginFolderName(name) ? LookAtPluginFolder(m_resolved, name, editorLua) : TPluginFolderFiles();
        if (!files.PassesFileCheck()) {
            error = "directory is missing / files missing";
            return false;
        }
        if (files.tooLarge) {
            error = "too large";
            return false;
        }
        const TPluginConfigKeys& config = CachedPluginConfig(folder, files);
        if (!config.complete) {
            error = "config.ini is missing/incomplete";
            return false;
        }
        m_switchOff = true;
        if (RunScripts(plugin, name, folder, files, editorLua, config, error)) return true;
        // A direct write, no command: the loader switches a failed plug-in
        // off, which is no edit of the author's to undo.
        if (m_switchOff) plugin.SetBool(xn::PluginActive, false, kSetChanged);
        return false;
    }

private:
    bool RunScripts(TTesObjRef& plugin, const wxString& name, const wxString& folder,
                    const TPluginFolderFiles& files, TEditorLuaText& editorLua,
                    const TPluginConfigKeys& config, std::string& error) {
        const std::vector<wxString>& names = config.actionPartNames;
        if (!m_claims.Claim(names)) {
            error = "tried to register a claimed action part";
            return false;
        }
        m_claims.Enter(names);
        bool ok = !files.editorLua || RunEditorLua(name, folder, editorLua, error);
        m_luaFailed = !ok;
        if (!files.pluginOr) return ok;
        if (!LoadCompiled(plugin, name, folder, files, config.mainClass.ToUtf8(), error)) ok = false;
        return ok;
    }

    static bool RunEditorLua(const wxString& name, const wxString& folder, TEditorLuaText& editorLua,
                             std::string& error) {
        const wxString path = folder + L"/editor.lua";
        lua_State* state = EngineLuaState();
        const std::string utf8 = path.ToUtf8();
        int status = LoadReadLuaFile(state, utf8, editorLua.read, editorLua.text);
        std::string ended;
        if (status == LUA_OK) {
            TPluginRunGuard guard(std::string(name.ToUtf8()));
            status = lua_pcall(state, 0, 0, 0);
            if (status != LUA_OK) ended = guard.Failure();
        }
        if (status == LUA_OK) return true;
        // An error raised with a value that is not a text still names a cause.
        const char* message = lua_tostring(state, -1);
        error = !ended.empty() ? ended : message != nullptr ? message : "editor.lua raised an error";
        if (GetLogLevel() >= 0)
            Log(0, L"Failed to load and run file '%s' in Lua: %s", path.wc_str(),
                wxString::FromStdString(error).wc_str());
        lua_pop(state, 1);
        return false;
    }

    bool LoadCompiled(TTesObjRef& plugin, const wxString& name, const wxString& folder,
                      const TPluginFolderFiles& files, const std::string& mainClass, std::string& error) {
        LogLevel2(L"Loading %s plugin", folder);
        const int64_t time = files.pluginOrTime;
        LoadedPlugin* record = FindRecord(name);
        bool parseErrors = false;
        if (record == nullptr || record->compiledTime < time)
            record = Compile(name, folder, files.pluginOrPath, time, mainClass, parseErrors);
        ClassDef* owner = record != nullptr ? FindPluginClass(record->classes, mainClass) : nullptr;
        if (owner == nullptr) {
            error = parseErrors ? "compile failed with errors" : "main class not found";
            return false;
        }
        return Execute(plugin, *record, *owner, folder, error);
    }

    static LoadedPlugin* Compile(const wxString& name, const wxString& folder, const wxString& path,
                                 int64_t time, const std::string& mainClass, bool& parseErrors) {
        std::string source;
        ReadRegularFile(path, source, kPluginFileLimit);
        LogLevel2(L"Compiling %s plugin", folder);
        TPluginCompile compiled = CompilePluginSource(source, mainClass);
        parseErrors = compiled.parseErrors;
        if (compiled.classes.empty()) return nullptr;
        auto record = std::make_unique<LoadedPlugin>();
        record->watch = std::make_unique<TCallbackLink>();
        record->watch->callback = [](Event*) {
            g_fromWatch = true;
            PluginsUpdate(false);
            g_fromWatch = false;
        };
        record->compiledTime = time;
        record->folder = name;
        record->classes = std::move(compiled.classes);
        Loaded().push_back(std::move(record));
        return Loaded().back().get();
    }

    // Made by command with its first values, so one undo takes the whole
    // component back and the store is never written behind the queue.
    static TTesObjRef MakeComponent(const TTesObjRef& plugin, const ClassDef& owner) {
        const std::string settings = std::string("{'sh':'") + PluginClassName(owner) + "'}";
        return CreateObjectWith(
            eComponents, plugin, xn::PluginComponent,
            {{xn::ComponentType, TCommandValue::Int(8)},
             {xn::ComponentData, TCommandValue::Text(wxString::FromStdString(settings))}});
    }

    bool Execute(TTesObjRef& plugin, LoadedPlugin& record, ClassDef& owner, const wxString& folder,
                 std::string& error) {
        LogLevel2(L"Executing %s plugin", folder);
        TTesObjRef component = plugin.GetLink(xn::PluginComponent);
        if (component.IsEmpty()) component = MakeComponent(plugin, owner);
        if (record.watch->link != nullptr) record.watch->link->SetObject(component, -1);
        // Settings are a few keys: their values start in a buffer here, not
        // in a fresh 64 KiB heap chunk per plug-in and update.
        char valueBuffer[1024];
        rapidjson::MemoryPoolAllocator<> values(valueBuffer, sizeof valueBuffer);
        rapidjson::Document settings(&values);
        if (!component.IsEmpty() && !ParseComponentSettings(component, settings)) {
            // Said and counted as a failure, but the settings are the
            // user's to mend: the plug-in stays switched on.
            error = "component settings do not parse";
            m_switchOff = m_luaFailed;
            return false;
        }
        TObjectVector links;
        if (!component.IsEmpty()) component.GetLinks(xn::ComponentLinks, 0, links);
        std::vector<void*> objects;
        for (const TTesObjRef& link : links)
            objects.push_back(link.Get());
        ScriptPlugin* instance =
            MakePluginInstance(owner, component.IsEmpty() ? nullptr : &settings, objects);
        record.inUse = true;
        if (instance == nullptr) {
            error = "component settings load failed";
            return false;
        }
        const bool loaded = LoadPluginInstance(*instance);
        LogLevel2(L"Loaded %s plugin", folder);
        if (!loaded) {
            error = "or Load() failed";
            ReleasePluginInstance(instance);
            return false;
        }
        record.instance = instance;
        return true;
    }

    TCustomActionPartClaims m_claims;
    wxString m_directory;
    // The plug-ins folder and its project resolved once for the run.
    TResolvedPluginDirectory m_resolved;
    // Whether the running plug-in's failure switches it off, and whether
    // its editor.lua failed (which switches it off in any case).
    bool m_switchOff = true;
    bool m_luaFailed = false;
};

// The classes the component panels find a plug-in's settings class among.
void PublishPluginClasses() {
    std::vector<ClassDef*> classes;
    for (const auto& record : Loaded())
        classes.insert(classes.end(), record->classes.begin(), record->classes.end());
    SetPluginClasses(classes);
}

// An untrusted project's plug-in: nothing of it is read or run, and the
// project is left as it is.
void MarkNotRun(const TTesObjRef& plugin) {
    std::string& error = PluginLoadErrors()[plugin.GetRef().objectId];
    error.clear();
    if (!plugin.GetBool(xn::PluginActive)) return;
    error = kNotTrusted;
    if (GetLogLevel() >= 0)
        Log(0, L"The plug-in %s is %s", plugin.GetStringWx(xn::PluginDirectory).wc_str(),
            wxString::FromCStr(kNotTrusted).wc_str());
}

void DropUnusedRecords() {
    auto& loaded = Loaded();
    for (auto it = loaded.begin(); it != loaded.end();) {
        if ((*it)->inUse) {
            ++it;
            continue;
        }
        Dropped().push_back(std::move(*it));
        it = loaded.erase(it);
    }
}

} // namespace

std::map<int32_t, std::string>& PluginLoadErrors() {
    static std::map<int32_t, std::string> errors;
    return errors;
}

std::string FailedPluginLines() {
    TTessarline* root = GetTessarline();
    if (root == nullptr) return std::string();
    TObjectVector plugins;
    root->GetGameObject().GetLinks(xn::GamePlugins, 1, plugins);
    std::string lines;
    for (const TTesObjRef& plugin : plugins) {
        if (plugin.IsEmpty()) continue;
        const auto found = PluginLoadErrors().find(plugin.GetRef().objectId);
        if (found == PluginLoadErrors().end() || found->second.empty() || found->second == kNotTrusted)
            continue;
        lines += (lines.empty() ? "" : "\n") + std::string(plugin.GetStringWx(xn::PluginDirectory).ToUtf8()) +
                 ": " + found->second;
    }
    return lines;
}

void SetPluginProjectPath(const wxString& path, bool trusted) {
    ProjectPath() = path;
    g_trusted = trusted;
}

bool PluginProjectTrusted() {
    return g_trusted;
}

size_t LoadedPluginCount() {
    return Loaded().size();
}

void ForgetPluginDeclarations() {
    PluginDeclaredPartIds().clear();
    ForgetPluginTranslations();
}

void WithoutPluginDeclarations(const std::function<void()>& write) {
    const TTablesCopy live = CopyTables();
    StripPluginDeclarations();
    write();
    PutTables(live);
}

void UnloadPlugins(bool full) {
    for (const auto& record : Loaded()) {
        ReleasePluginInstance(record->instance);
        record->instance = nullptr;
        record->inUse = false;
    }
    if (!full) return;
    for (auto& record : Loaded())
        Dropped().push_back(std::move(record));
    Loaded().clear();
    SetPluginClasses({});
    if (!g_fromWatch) Dropped().clear();
}

bool PluginsUpdate(bool full) {
    // A plug-in's own scripts or settings writes must not start another
    // update inside this one.
    if (g_updating) return true;
    g_updating = true;
    if (!g_fromWatch) Dropped().clear();
    UnloadPlugins(full);
    CustomConditionCommands().clear();
    // What the plug-ins added last time goes; this update adds it again.
    StripPluginDeclarations();
    PluginDeclaredPartIds().clear();
    TakeBackPluginTranslations();
    TTessarline* root = GetTessarline();
    bool ok = true;
    if (root != nullptr) {
        TTesObjRef game = root->GetGameObject();
        TObjectVector plugins;
        game.GetLinks(xn::GamePlugins, 1, plugins);
        lua_State* state = EngineLuaState();
        lua_register(state, "registerActionPart", RegisterEditorActionPartLua);
        lua_register(state, "translation", TranslationLua);
        TPluginRun run(game, PluginDirectoryOf(ProjectPath()));
        for (const TTesObjRef& plugin : plugins) {
            if (plugin.IsEmpty()) continue;
            if (!g_trusted)
                MarkNotRun(plugin);
            else if (!run.Process(plugin))
                ok = false;
        }
    }
    DropUnusedRecords();
    PublishPluginClasses();
    g_updating = false;
    return ok;
}
