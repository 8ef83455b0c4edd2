/*
 * Hands methods parsed outside a class over to the class their "this" names, and adds a broadcast
 * where that class lists behaviours. AttachOutsideMethods finds an open owner, refuses a taken
 * name, has the broadcast written as source text and parsed, then pushes raw pointers into the
 * owner's method list, so ownership moves from the vector to the class. Each method is tested
 * against classes already grown by earlier ones, so the first of two equal names wins.
 */
#include "orlin/codegen/OutsideMethods.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A game class hides a built-in one of the same name, because its table is asked first.
ClassDef* ClassNamed(int16_t name) {
    if (ClassDef* const* found = GameClassTable().Find(name)) return *found;
    ClassDef* const* found = BuiltinClassTable().Find(name);
    return found ? *found : nullptr;
}

// The class of the method's "this"; null for a method without one or of a
// class whose code is made already.
ClassDef* OwnerOf(const FunctionDef& method) {
    if (method.params.empty() || method.params.front() == nullptr) return nullptr;
    const bpParam& self = *method.params.front();
    if (self.name != kSymThis || self.type.kind != kTypeClass) return nullptr;
    ClassDef* owner = ClassNamed(self.type.name);
    return owner && owner->isEmitted == 0 && owner->isNative == 0 ? owner : nullptr;
}

bool HasMember(ClassDef& owner, int16_t name) {
    if (owner.members.Find(name)) return true;
    // Methods attached below go into this list and not into members, so this scan is what finds a
    // duplicate from the same batch.
    for (const FunctionDef* method : owner.methods)
        if (method && method->name == name) return true;
    for (const FieldDef* field : owner.fields)
        if (field && field->name == name) return true;
    for (const VariableDef* variable : owner.variables)
        if (variable && variable->name == name) return true;
    return false;
}

// Whether the class or a base names the behaviour list GetBehaviours.
bool ListsBehaviours(const ClassDef& owner) {
    const int16_t list = InternSymbol("GetBehaviours");
    const ClassDef* at = &owner;
    // Follows the first base only, by name; the limit of 16 classes ends the walk if bases form a
    // cycle.
    for (int depth = 0; at && depth < 16; ++depth) {
        for (const FunctionDef* method : at->methods)
            if (method && method->name == list) return true;
        at = at->bases.empty() ? nullptr : ClassNamed(at->bases.front().name);
    }
    return false;
}

// The broadcast is written as source: every name it takes must be a name.
bool IsName(const char* text) {
    if (text == nullptr || *text == 0 || std::isdigit(static_cast<unsigned char>(*text))) return false;
    for (const char* at = text; *at; ++at)
        if (!std::isalnum(static_cast<unsigned char>(*at)) && *at != '_') return false;
    return true;
}

// Tests characters, not grammar: "Array<int>" passes, while a type text with a parenthesis fails
// and its method gets no broadcast.
bool IsTypeText(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("_<>[], ").find(c) == std::string_view::npos)
            return false;
    return true;
}

// static void Raise<name>(params) {
//     <class>.GetBehaviours([params] (<class> x) => x.<name>(params));
// }
FunctionDef* BroadcastFunction(const ClassDef& owner, const FunctionDef& method) {
    if (!IsName(SymbolName(owner.name)) || !IsName(SymbolName(method.name))) return nullptr;
    const std::string className = SymbolName(owner.name);
    const std::string name = SymbolName(method.name);
    std::string params, args;
    // Parameter 0 is "this", which the lambda's x replaces. For Hit(int damage, bool loud), params
    // becomes "int damage, bool loud" and args "damage, loud".
    for (size_t i = 1; i < method.params.size(); ++i) {
        const bpParam* param = method.params[i];
        if (param == nullptr || !IsName(SymbolName(param->name))) return nullptr;
        const std::string type = TypeToString(param->type);
        if (!IsTypeText(type)) return nullptr;
        params += (i > 1 ? ", " : "") + type + " " + SymbolName(param->name);
        args += (i > 1 ? ", " : "") + std::string(SymbolName(param->name));
    }
    const std::string captures = args.empty() ? "" : "[" + args + "] ";
    const std::string text = "class __Broadcast { static void Raise" + name + "(" + params + ") { " + className +
                             ".GetBehaviours(" + captures + "(" + className + " x) => x." + name + "(" + args +
                             ")); } }";
    CompileContext context;
    std::optional<CompileResult> unit = BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context);
    if (!unit || unit->classes.size() != 1 || unit->classes.front()->methods.size() != 1) return nullptr;
    FunctionDef* broadcast = unit->classes.front()->methods.front();
    // Emptied so that the parsed class no longer holds the function the caller now owns.
    unit->classes.front()->methods.clear();
    return broadcast;
}

} // namespace

void AttachOutsideMethods(std::vector<std::unique_ptr<FunctionDef>>& methods) {
    for (std::unique_ptr<FunctionDef>& method : methods) {
        ClassDef* owner = method ? OwnerOf(*method) : nullptr;
        // A method skipped here stays in its unique_ptr and is freed by the clear() at the end.
        if (!owner || HasMember(*owner, method->name)) continue;
        // Has to come before release() below, which leaves method null.
        FunctionDef* broadcast = ListsBehaviours(*owner) ? BroadcastFunction(*owner, *method) : nullptr;
        method->owner = owner;
        owner->methods.push_back(method.release());
        // An existing member with the Raise name is kept and the new broadcast deleted; the method
        // itself stays attached either way.
        if (!broadcast || HasMember(*owner, broadcast->name)) {
            delete broadcast;
            continue;
        }
        broadcast->owner = owner;
        owner->methods.push_back(broadcast);
    }
    methods.clear();
}
