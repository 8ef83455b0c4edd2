// The settings reader comes first: it reads RapidJSON, whose functions it
// exempts from one sanitizer check, before any standard header.
#include "game/entities/ComponentSettings.h"
#include "game/scripting/ScriptPlugins.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/SourceCompilation.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// The name is taken as UTF-8 and widened in a temporary that lives until Log has returned. A
// negative log level returns before that conversion.
void LogPlugin(const std::string& name, const wchar_t* what) {
    if (GetLogLevel() < 0) return;
    Log(0, L"plugin '%s' %s", wxString::FromUtf8(name.data(), name.size()).wc_str(), what);
}

// The plug-in object, its constructor's parameters from the settings.
void* MakePlugin(ClassDef& owner, const TTesObjRef& component) {
    // Declared at function level because MakeScriptObject gets its address; it has to live until
    // that call returns.
    rapidjson::Document settings;
    // The emptiness test comes first, so the settings of an empty component are not parsed; the
    // constructor is then served with null settings and no linked objects.
    const bool hasSettings = !component.IsEmpty() && ParseComponentSettings(component, settings);
    TScriptArgumentSource source;
    source.className = ScriptClassName(owner);
    TObjectVector links;
    if (!component.IsEmpty()) component.GetLinks(xn::ComponentLinks, 0, links);
    for (const TTesObjRef& link : links) source.objects.push_back(link.Get());
    // A plug-in's constructor has no leading arguments, unlike a scene behaviour's, which starts
    // with the data object and the id.
    return MakeScriptObject(owner, {}, hasSettings ? &settings : nullptr, source);
}

} // namespace

// Runs in a fixed order: library, parse, compile, class look-up, construction, Load. Each step
// needs the one before, and a failure at any of them returns null.
ScriptPlugin* LoadOrlinPlugin(const std::string& source, const TTesObjRef& component, const std::string& name) {
    LoadScriptLibrary();
    ParsedScript parsed = ParseScriptSource(source);
    // An empty parse result ends the test before the compiler is called.
    if (parsed.Empty() || !CompileParsedUnit(parsed, source)) {
        LogPlugin(name, L"does not compile; it is not loaded");
        return nullptr;
    }
    // Asks about the batch compiled last, so no other compilation may come between
    // CompileParsedUnit and this line.
    ClassDef* owner = LastCompiledClassDerivedFrom("EditorPlugin");
    if (owner == nullptr) {
        LogPlugin(name, L"has no class derived from EditorPlugin; it is not loaded");
        return nullptr;
    }
    void* script = MakePlugin(*owner, component);
    if (script == nullptr) return nullptr;
    ScriptPlugin* plugin = PluginAdapter(script);
    // The adapter holds the plug-in now.
    ScriptObjectRelease(script);
    // On success the adapter's reference passes to the caller, who has to release it.
    if (LoadPlugin(*plugin)) return plugin;
    LogPlugin(name, L"refused to load");
    // The refused plug-in's one reference is dropped here, since the caller gets null and could
    // not release it.
    plugin->Release();
    return nullptr;
}
