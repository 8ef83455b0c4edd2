#pragma once

// The compiled side of a plug-in, kept apart from the object store's
// headers (the language's type records share enumerator names with them):
// its plugin.or compiled, its main class made with its settings and loaded.

#include <string>
#include <vector>

#include "platform/RapidJson.h"

class ClassDef;
class ScriptPlugin;

struct TPluginCompile {
    // The unit's classes; empty when it did not compile or has no class of
    // the main class's name.
    std::vector<ClassDef*> classes;
    bool parseErrors = false;
};

TPluginCompile CompilePluginSource(const std::string& source, const std::string& mainClass);
// The last class of that name.
ClassDef* FindPluginClass(const std::vector<ClassDef*>& classes, const std::string& name);
const char* PluginClassName(const ClassDef& owner);
// The instance made by the class's first constructor, its parameters from
// the settings (null: every one missing) and the component's linked
// objects (the store's objects, in stored order); null
// when the class has no constructor or it failed.
ScriptPlugin* MakePluginInstance(ClassDef& owner, const rapidjson::Value* settings,
                                 const std::vector<void*>& linkedObjects);
// Load under the script guard; false also after a script failure.
bool LoadPluginInstance(ScriptPlugin& plugin);
void ReleasePluginInstance(ScriptPlugin* plugin);
