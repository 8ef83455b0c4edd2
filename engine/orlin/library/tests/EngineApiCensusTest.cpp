// A census of the engine API scripts see: every member declared has a body
// (a native, an inline operation, code written in Orlin, or an abstract or
// interface slot a script fills); every record of the binding tables became
// a declaration; and every class and member of the reference list
// (engine-api/names.txt) is declared. What stays out today is named below
// with the reason, and an entry there that has since been built fails too,
// so the list only shrinks. The census runs with the script world in each
// mode, as the game's scripts do.

#include "EngineApiGaps.h"
#include "LibraryModeTest.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourBindings.h"
#include "orlin/codegen/EngineBindings.h"
#include "orlin/codegen/EngineClassBindings.h"
#include "orlin/codegen/NativeBindings.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/PhysicsClassBindings.h"
#include "orlin/library/LibraryUnits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The declared classes by script name: the kind classes under their
// keyword, the others under their own name.
std::map<std::string, const ClassDef*> DeclaredClasses() {
    RegisterEngineBindings();
    EXPECT_TRUE(LoadScriptLibrary());
    std::map<std::string, const ClassDef*> classes;
    BuiltinClassTable().ForEach([&](int16_t key, ClassDef* made) {
        if (made) classes[SymbolName(key)] = made;
    });
    const struct {
        const char* keyword;
        uint8_t kind;
    } kKinds[] = {{"int", kTypeInt},     {"long", kTypeLong},  {"float", kTypeFloat},   {"double", kTypeDouble},
                  {"bool", kTypeBool},   {"char", kTypeChar},  {"string", kTypeString}, {"range", kTypeRange},
                  {"enum", kTypeEnum},   {"byte", kTypeByte},  {"IntPtr", kTypeIntPtr}, {"any", kTypeAny}};
    for (const auto& kind : kKinds)
        if (ClassDef* const* made = KindClassTable().Find(kind.kind); made && *made) classes[kind.keyword] = *made;
    return classes;
}

bool Named(int16_t symbol, std::string_view name) { return symbol != 0 && SymbolName(symbol) == name; }

// Whether the class, or a base it names, declares a member of that kind
// and name ("method" takes the constructors for "Init").
bool Declares(const std::map<std::string, const ClassDef*>& classes, const ClassDef& owner, std::string_view kind,
              std::string_view name, int depth = 0) {
    if (kind == "method") {
        for (const FunctionDef* method : owner.methods)
            if (Named(method->name, name)) return true;
        for (const IFunctionDef* method : owner.interfaceMethods)
            if (Named(method->name, name)) return true;
        if (name == "Init" && owner.constructors && !owner.constructors->functions.empty()) return true;
    }
    // A property scripts may write: its setter is a native or written in
    // Orlin.
    if (kind == "setter") {
        for (const FieldDef* field : owner.fields)
            if (Named(field->name, name) && !field->isReadOnly && (field->nativeSetter || field->setter)) return true;
    }
    if (kind == "property" || kind == "field") {
        for (const FieldDef* field : owner.fields)
            if (Named(field->name, name)) return true;
        for (const VariableDef* variable : owner.variables)
            if (Named(variable->name, name)) return true;
        for (const IFieldDef* field : owner.interfaceProperties)
            if (Named(field->name, name)) return true;
    }
    if (depth > 8) return false;
    for (const bpType& base : owner.bases) {
        const auto found = base.name != 0 ? classes.find(SymbolName(base.name)) : classes.end();
        if (found != classes.end() && found->second != &owner &&
            Declares(classes, *found->second, kind, name, depth + 1))
            return true;
    }
    return false;
}

// A declared member's hole: the not-built native's name, or the member
// with "(no body)"; empty when something stands behind it.
std::string Hole(const char* owner, const char* member, const void* entry) {
    if (const char* message = NotBuiltNativeName(entry)) {
        std::string text = message;
        const size_t suffix = text.rfind(" is not built yet");
        return suffix == std::string::npos ? text : text.substr(0, suffix);
    }
    return entry ? std::string() : std::string(owner) + "::" + member + " (no body)";
}

std::string FunctionHole(const char* owner, const FunctionDef& function) {
    // Written in Orlin, abstract, a hook a derived script class fills, or
    // what the compiler makes itself: a struct's copy, the default
    // constructor of a class that writes none (a native class's constructors
    // come from its records, which always carry an entry).
    if (!function.nativeEntry && (function.body || function.virtualKind != 0 || function.compiledCode ||
                                  function.functionKind == kFunctionStructCopy ||
                                  function.functionKind == kFunctionConstructor))
        return {};
    return Hole(owner, function.name ? SymbolName(function.name) : "~", function.nativeEntry);
}

// Every hole of the declared API, each once.
std::set<std::string> DeclaredHoles() {
    std::set<std::string> holes;
    auto note = [&](std::string hole) {
        if (!hole.empty()) holes.insert(std::move(hole));
    };
    for (const auto& [name, owner] : DeclaredClasses()) {
        for (const FunctionDef* method : owner->methods) note(FunctionHole(name.c_str(), *method));
        if (owner->constructors)
            for (const FunctionDef* constructor : owner->constructors->functions)
                note(FunctionHole(name.c_str(), *constructor));
        for (const FieldDef* field : owner->fields) {
            // A script's own property, or an abstract one an enumerator fills.
            if (field->fromSource || field->getter || field->isVirtual) continue;
            note(Hole(name.c_str(), SymbolName(field->name), field->nativeGetter));
            // A property scripts may write has its setter's body too.
            if (field->nativeSetter || !field->isReadOnly)
                note(Hole(name.c_str(), (std::string(SymbolName(field->name)) + "=").c_str(), field->nativeSetter));
        }
    }
    return holes;
}

std::set<std::string> Listed(const TApiGap* gaps, size_t count) {
    std::set<std::string> listed;
    for (size_t i = 0; i < count; ++i) listed.insert(gaps[i].entry);
    return listed;
}

// Every difference between what is found and what is listed, as one
// message a line.
std::string Differences(const std::set<std::string>& found, const std::set<std::string>& listed) {
    std::string out;
    for (const std::string& entry : found)
        if (!listed.count(entry)) out += "  not listed as out today: " + entry + "\n";
    for (const std::string& entry : listed)
        if (!found.count(entry)) out += "  listed as out but there now (take it off the list): " + entry + "\n";
    return out;
}

class EngineApiCensus : public LibraryModeTest {};

TEST_P(EngineApiCensus, EveryDeclaredMemberHasABodyOrIsListedAsNotBuilt) {
    const std::set<std::string> holes = DeclaredHoles();
    const std::string differences = Differences(holes, Listed(kNotBuiltGaps.data(), kNotBuiltGaps.size()));
    EXPECT_TRUE(differences.empty()) << differences;
}

// The records of every binding table, with the class they belong to.
std::vector<const NativeClassInfo*> TableClasses() {
    std::vector<const NativeClassInfo*> entries;
    for (const std::span<const NativeClassInfo> group :
         {NativeClassTable(), EngineClassEntries(), PhysicsClassEntries(), BehaviourClassEntries()})
        for (const NativeClassInfo& entry : group)
            entries.push_back(&entry);
    return entries;
}

TEST_P(EngineApiCensus, EveryBindingRecordIsDeclaredOrListedAsUndeclared) {
    const std::map<std::string, const ClassDef*> classes = DeclaredClasses();
    std::set<std::string> undeclared;
    for (const NativeClassInfo* entry : TableClasses()) {
        const auto owner = classes.find(entry->name);
        if (owner == classes.end()) {
            undeclared.insert(std::string("class ") + entry->name);
            continue;
        }
        auto check = [&](const char* kind, const char* name) {
            if (!Declares(classes, *owner->second, kind, name))
                undeclared.insert(std::string(kind) + " " + entry->name + "::" + name);
        };
        for (const NativeMethodInfo* m = entry->methods; m && m->name; ++m)
            check("method", m->name);
        for (const NativePropertyInfo* p = entry->properties; p && p->name; ++p)
            check("property", p->name);
        for (const NativeFieldInfo* f = entry->fields; f && f->name; ++f)
            check("field", f->name);
    }
    const std::string differences = Differences(undeclared, Listed(kUndeclaredGaps, std::size(kUndeclaredGaps)));
    EXPECT_TRUE(differences.empty()) << differences;
}

// Every native function a record names is behind some declaration: an
// overload whose record no declaration took would be a native scripts
// cannot reach, though its name is declared.
TEST_P(EngineApiCensus, EveryRecordedNativeIsDeclaredOrListedAsUnreached) {
    std::set<uint64_t> declared;
    auto note = [&](const FunctionDef* function) { declared.insert(reinterpret_cast<uint64_t>(function->nativeEntry)); };
    for (const auto& [name, owner] : DeclaredClasses()) {
        for (const FunctionDef* method : owner->methods) note(method);
        if (owner->constructors)
            for (const FunctionDef* constructor : owner->constructors->functions) note(constructor);
    }
    std::set<std::string> unreached;
    for (const NativeClassInfo* entry : TableClasses())
        for (const NativeMethodInfo* m = entry->methods; m && m->name; ++m)
            if (m->entry >= 2000 && !declared.count(m->entry))
                unreached.insert(std::string("native ") + entry->name + "::" + m->name);
    const std::string differences = Differences(unreached, Listed(kUnreachedGaps, std::size(kUnreachedGaps)));
    EXPECT_TRUE(differences.empty()) << differences;
}

struct TNameEntry {
    std::string kind;
    std::string owner;
    std::string member;
};

std::vector<TNameEntry> ReferenceNames() {
    std::ifstream file(std::string(TES_SOURCE_DIR) + "/engine/orlin/library/tests/engine-api/names.txt");
    std::vector<TNameEntry> names;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        TNameEntry entry;
        words >> entry.kind >> entry.owner >> entry.member;
        names.push_back(entry);
    }
    return names;
}

TEST_P(EngineApiCensus, EveryReferenceNameIsDeclaredOrListedAsMissing) {
    const std::vector<TNameEntry> names = ReferenceNames();
    ASSERT_GT(names.size(), 900u) << "the reference list is missing or cut short";
    const std::map<std::string, const ClassDef*> classes = DeclaredClasses();
    std::set<std::string> missing;
    for (const TNameEntry& name : names) {
        const auto owner = classes.find(name.owner);
        if (owner == classes.end()) {
            missing.insert("class " + name.owner);
            continue;
        }
        if (name.kind != "class" && !Declares(classes, *owner->second, name.kind, name.member))
            missing.insert(name.kind + " " + name.owner + "::" + name.member);
    }
    const std::string differences = Differences(missing, Listed(kMissingGaps, std::size(kMissingGaps)));
    EXPECT_TRUE(differences.empty()) << differences;
}

INSTANTIATE_TEST_SUITE_P(Modes, EngineApiCensus, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == 0 ? std::string("MachineCode") : std::string("Interpreted");
                         });

} // namespace
