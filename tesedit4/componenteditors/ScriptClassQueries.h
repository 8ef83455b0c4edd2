#pragma once

// What the component editors ask of the game's compiled script classes, in
// the editors' own terms: the language's type records share names with the
// object store's, so only ScriptClassQueries.cpp sees them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ClassDef;
class EnumDef;

struct ScriptClassEntry {
    std::string name;
    ClassDef* owner = nullptr; // not owned
};

struct ScriptParameter {
    std::string name;
    int32_t paramType = 0; // 0: a type that gets no row
    EnumDef* enumDef = nullptr; // not owned
};

// The classes of the editor's plug-ins, which the plug-ins give on every
// update (none: they are unloaded); a behaviour class that the game's
// scripts lack is looked up among them by its name.
void SetPluginClasses(const std::vector<ClassDef*>& classes);

// The game classes whose direct base class has the name, in table order.
std::vector<ScriptClassEntry> DirectSubclasses(const std::string& baseClass);
// The first constructor's parameters after the leading ones, each with the
// parameter type it maps to, of the game's class of the name or else the
// plug-ins'; false when no class of the name or no constructor.
bool ConstructorParameters(const std::string& className, size_t leading, std::vector<ScriptParameter>& out);
const char* ScriptClassNameOf(const ClassDef* owner);
// The enumeration's members in declaration order; none for null.
std::vector<std::pair<std::string, int64_t>> EnumMembers(const EnumDef* enumDef);
