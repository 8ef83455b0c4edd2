/*
 * Turns a plug-in's source text into a loaded object in four steps: compile the unit, find its
 * main class, make an instance from the stored settings, load it. An instance made here is given
 * back through ReleasePluginInstance.
 */
#include "plugins/PluginScripts.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/codegen/SourceCompilation.h"
#include "orlin/library/LibraryUnits.h"

TPluginCompile CompilePluginSource(const std::string& source, const std::string& mainClass) {
    LoadScriptLibrary();
    CompileContext parseRecord;
    ParsedScript parsed = ParseScriptSource(source, &parseRecord);
    TPluginCompile result;
    // Set before the early returns, so the caller learns of parse errors even when classes stays
    // empty.
    result.parseErrors = !parseRecord.errors.empty();
    if (FindPluginClass(parsed.unit.classes, mainClass) == nullptr) return result;
    if (!CompileParsedUnit(parsed, source)) return result;
    result.classes = LastCompiledGameClasses();
    return result;
}

ClassDef* FindPluginClass(const std::vector<ClassDef*>& classes, const std::string& name) {
    ClassDef* found = nullptr;
    // The loop runs to the end on purpose: a later class of the same name replaces an earlier one.
    for (ClassDef* owner : classes)
        if (owner != nullptr && name == ScriptClassName(*owner)) found = owner;
    return found;
}

const char* PluginClassName(const ClassDef& owner) { return ScriptClassName(owner); }

ScriptPlugin* MakePluginInstance(ClassDef& owner, const rapidjson::Value* settings,
                                 const std::vector<void*>& linkedObjects) {
    TScriptArgumentSource source;
    source.className = ScriptClassName(owner);
    source.objects = linkedObjects;
    void* script = MakeScriptObject(owner, {}, settings, source);
    // Without a script object there is nothing to adapt or to release.
    if (script == nullptr) return nullptr;
    ScriptPlugin* plugin = PluginAdapter(script);
    // The adapter holds the script object now.
    ScriptObjectRelease(script);
    return plugin;
}

bool LoadPluginInstance(ScriptPlugin& plugin) { return LoadPlugin(plugin); }

// Null is accepted, so the result of a failed MakePluginInstance can be passed on as it is.
void ReleasePluginInstance(ScriptPlugin* plugin) {
    if (plugin != nullptr) plugin->Release();
}
