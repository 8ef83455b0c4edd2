// Member tables: one lookup tells what a name means on an object of a
// class, inherited members included. Same-named functions of different
// parameters share an overload set; a function of the same signature as an
// inherited one replaces it. Also the override, abstract and interface
// rules that the class check enforces.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

#include <algorithm>
#include <string_view>

// Compares function types but skips the first argument, the receiver class, so that a method
// matches its override in a derived class. With arguments (Base, int, void) against (Derived, int,
// void) the loop starts at index 1, finds int and void equal and returns true; (Derived, float,
// void) fails at index 1.
bool bpType::SameSignature(const bpType& other) const {
    // For these kinds the arguments play no part: kind and name decide. Testing other alone is
    // enough, since the result also demands equal kinds.
    if (other.kind == kTypeClass || other.kind == kTypeStruct || other.kind == kTypeIntPtr)
        return kind == other.kind && name == other.name;
    // The empty test has to come before args[0] is read below.
    if (kind != other.kind || args.empty() || args.size() != other.args.size()) return false;
    // Unless both sides start with a class there is no receiver to skip, and the types count as
    // different even if all their arguments agree.
    if (args[0].kind != kTypeClass || other.args[0].kind != kTypeClass) return false;
    for (size_t i = 1; i < args.size(); ++i)
        if (!args[i].Equals(other.args[i])) return false;
    return true;
}

// Puts the newest function in front. As a base is collected before the class derived from it, the
// derived functions stand ahead of the inherited ones. The duplicate test compares pointers, not
// types, so adding the same function twice has no effect.
void OverloadNode::Add(FunctionDef* function) {
    if (std::find(functions.begin(), functions.end(), function) != functions.end()) return;
    functions.insert(functions.begin(), function);
}

namespace {

// Refused means that the table entry was left as it was; FindMethod turns it into a null result.
enum class Insertion { Entered, Refused };

// Limits the return type rule to two function types of the same kind, so that a plain function and
// a member function are not set against each other by parameters alone.
bool SameFunctionKind(const bpType& a, const bpType& b) {
    return a.kind == b.kind && (a.kind == kTypeFuncPtr || a.kind == kTypeMemFuncPtr);
}

// Enters function under its name by the rule that methods, extension
// functions and lazily cloned functions share; a refusal is reported at the
// function unless quiet.
Insertion InsertFunction(ClassDef& owner, SymbolMap<INode*>& table, FunctionDef* function, CompileContext* context,
                         bool quiet) {
    // entry refers to the slot inside the table, so assigning to it changes what the name means. A
    // name not seen before reads as null and is taken at once.
    INode*& entry = table.FindOrInsert(function->name);
    auto refuse = [&](const char* format) {
        if (!quiet && context != nullptr) context->AddError(function, FormatMessage(format, SymbolName(function->name)));
        return Insertion::Refused;
    };
    if (entry == nullptr) {
        entry = function;
        return Insertion::Entered;
    }
    if (entry->tag == kTagOverloadNode) {
        static_cast<OverloadNode*>(entry)->Add(function);
        return Insertion::Entered;
    }
    if (entry->tag != kTagFunctionDef) return refuse("Name %s is already taken");
    auto* existing = static_cast<FunctionDef*>(entry);
    // Both refusals come before the replacement rule below, which would otherwise let a duplicate
    // silently take the place of the existing function.
    if (existing->type.Equals(function->type)) return refuse("%s already exists with these parameters");
    if (SameFunctionKind(existing->type, function->type) && existing->type.SameParameters(function->type))
        return refuse("%s cannot be only different by return type");
    // Kind 3 is abstract and kind 2 is override: that pair replaces the entry without a look at
    // the parameters. Otherwise the signature must match apart from the receiver, as for
    // Base.f(int) and Derived.f(int).
    if ((existing->virtualKind == 3 && function->virtualKind == 2) || existing->type.SameSignature(function->type)) {
        entry = function;
        return Insertion::Entered;
    }
    auto* set = new OverloadNode();
    set->name = function->name;
    set->Add(existing);
    set->Add(function);
    // The set is recorded with owner, the class whose function caused the overload. While a base
    // fills the table of a derived class, owner is therefore the base, although the entry lies in
    // the derived table.
    owner.overloadSets.push_back(set);
    entry = set;
    return Insertion::Entered;
}

// The member of an overload set or the function itself that has the same
// signature as wanted.
FunctionDef* MatchingFunction(INode* entry, const bpType& wanted) {
    // Null also stands for a member that is not a function, so callers need not test the tag
    // first.
    if (entry == nullptr) return nullptr;
    if (entry->tag == kTagOverloadNode) return static_cast<OverloadNode*>(entry)->FindSameSignature(wanted);
    if (entry->tag != kTagFunctionDef) return nullptr;
    auto* function = static_cast<FunctionDef*>(entry);
    return function->type.SameSignature(wanted) ? function : nullptr;
}

// The later variable takes the name even after a conflict was reported, so lookups go on with the
// variable. When quiet, it replaces the entry without a word.
void EnterVariable(SymbolMap<INode*>& table, VariableDef* variable, CompileContext& context, bool quiet) {
    INode*& entry = table.FindOrInsert(variable->name);
    if (entry != nullptr && !quiet)
        context.AddError(variable, FormatMessage("Name %s is already taken", SymbolName(variable->name)));
    entry = variable;
}

// Reports one error at most, in the order of name clash, different type, base not virtual,
// override missing. It reads the old entry, so it has to run before EnterProperty overwrites it.
void ReportPropertyConflict(const INode* entry, FieldDef* property, CompileContext& context) {
    const std::string name = SymbolName(property->name);
    if (entry == nullptr) return;
    if (entry->tag != kTagFieldDef) {
        context.AddError(property, FormatMessage("Name %s is already taken", name));
        return;
    }
    const auto* inherited = static_cast<const FieldDef*>(entry);
    if (!inherited->type.Equals(property->type))
        context.AddError(property, FormatMessage("Can't override field %s, different types", name));
    else if (inherited->isVirtual == 0)
        context.AddError(property, FormatMessage("Can't override field %s, is not virtual", name));
    else if (property->isOverride == 0)
        context.AddError(property, FormatMessage("Field %s must have override specifier", name));
}

void EnterProperty(SymbolMap<INode*>& table, FieldDef* property, CompileContext& context, bool quiet) {
    INode*& entry = table.FindOrInsert(property->name);
    if (!quiet) ReportPropertyConflict(entry, property, context);
    entry = property;
}

// Resolves the clone's signature with owner on top of the class stack, and checks the body only in
// phase 1 or once the template itself is checked. Push and pop must stay paired, or later code
// would resolve names in the wrong class. Without a context the clone stays unresolved.
void CheckClone(ClassDef& owner, FunctionDef* clone, ClassDef* templateClass, CompileContext* context) {
    if (context == nullptr) return;
    context->classStack.push_back(&owner);
    clone->ResolveSignature(*context);
    if (context->phase == 1 || templateClass->isChecked != 0) clone->Check(*context);
    context->classStack.pop_back();
}

// A function of the template's table, cloned into the instance.
FunctionDef* CloneFromTemplate(ClassDef& instance, int16_t symbol) {
    ClassDef* templateClass = instance.templateOrigin;
    INode* const* found = templateClass->members.Find(symbol);
    // Only a single function can be cloned here; an overload set, a variable or a property in the
    // template's table gives null.
    if (found == nullptr || *found == nullptr || (*found)->tag != kTagFunctionDef) return nullptr;
    auto* clone = static_cast<FunctionDef*>((*found)->Clone(templateClass->typeParams, instance.templateArgs));
    clone->owner = &instance;
    // The clone joins the instance's methods, so this vector can grow during a mere lookup. It is
    // not yet in the members table: the caller resolves it first and then inserts it.
    instance.methods.push_back(clone);
    return clone;
}

} // namespace

// Follows InsertFunction, but works on the class's own table and tells the caller through replaced
// which function lost its entry. In every other outcome, refusals included, replaced is null.
bool ClassDef::EnterExtensionFunction(FunctionDef* function, CompileContext& context, bool templated,
                                      INode*& replaced) {
    replaced = nullptr;
    INode*& entry = members.FindOrInsert(function->name);
    auto refuse = [&](const char* format) {
        context.AddError(function, FormatMessage(format, SymbolName(function->name)));
        return false;
    };
    if (entry == nullptr) {
        entry = function;
        extensionMethods.push_back(function);
        return true;
    }
    if (entry->tag == kTagOverloadNode) {
        static_cast<OverloadNode*>(entry)->Add(function);
        return true;
    }
    if (entry->tag != kTagFunctionDef) return refuse("Name %s is already taken");
    auto* existing = static_cast<FunctionDef*>(entry);
    // A templated function skips both refusals, so one of equal type gets as far as the signature
    // test and can replace the existing function there.
    if (!templated && existing->type.Equals(function->type)) return refuse("%s already exists with these parameters");
    if (!templated && SameFunctionKind(existing->type, function->type) && existing->type.SameParameters(function->type))
        return refuse("%s cannot be only different by return type");
    if (existing->type.SameSignature(function->type)) {
        replaced = existing;
        entry = function;
        return true;
    }
    auto* set = new OverloadNode();
    set->name = function->name;
    set->Add(existing);
    set->Add(function);
    overloadSets.push_back(set);
    entry = set;
    return true;
}

void ClassDef::CollectMembers(CompileContext& context) {
    CollectMembersInto(members, context);
}

void ClassDef::CollectMembersInto(SymbolMap<INode*>& table, CompileContext& context) {
    CollectMembersInto(table, context, false);
}

// Fills table from the root of the hierarchy downwards, so that the own members of a class meet
// the inherited entries and replace or overload them. With A as base of B, the entries of A are in
// place before the methods of B are inserted.
void ClassDef::CollectMembersInto(SymbolMap<INode*>& table, CompileContext& context, bool quiet) {
    // The base's own pass reported the conflicts among its members already.
    if (baseClass != nullptr) baseClass->CollectMembersInto(table, context, true);
    for (FunctionDef* method : methods)
        if (method != nullptr) InsertFunction(*this, table, method, &context, quiet);
    // An extension function gives way to whatever already holds its name, inherited members
    // included; it neither overloads nor replaces here.
    for (FunctionDef* function : extensionMethods)
        if (function != nullptr && table.Find(function->name) == nullptr) table.FindOrInsert(function->name) = function;
    // Variables and properties come after the methods, so a clash with a method is reported at the
    // variable or property.
    for (VariableDef* variable : variables)
        if (variable != nullptr) EnterVariable(table, variable, context, quiet);
    for (FieldDef* property : fields)
        if (property != nullptr) EnterProperty(table, property, context, quiet);
    // Interface members simply take over the entry, with no conflict check.
    for (IFunctionDef* method : interfaceMethods)
        if (method != nullptr) table.FindOrInsert(method->name) = method;
    for (IFieldDef* property : interfaceProperties)
        if (property != nullptr) table.FindOrInsert(property->name) = property;
}

// Looks in the class's own table first, then clones from a template, then falls back on the shared
// array class. Results from a template are entered in members, so the next lookup of the same name
// ends at the first line.
INode* ClassDef::FindMethod(int16_t symbol, CompileContext* context) {
    if (INode* const* own = members.Find(symbol)) return *own;
    // An instance of a template ends its search here: if the template has no single function of
    // that name, the result is null.
    if (templateOrigin != nullptr) {
        FunctionDef* clone = CloneFromTemplate(*this, symbol);
        if (clone == nullptr) return nullptr;
        CheckClone(*this, clone, templateOrigin, context);
        return InsertFunction(*this, members, clone, context, true) == Insertion::Entered ? clone : nullptr;
    }
    // The base is a template instance whose functions are cloned on demand, so one may be absent
    // from this class's table although the template has it. It is taken from the base or cloned
    // into it, then entered here as well.
    if (baseClass != nullptr && baseClass->templateOrigin != nullptr) {
        INode* const* inTemplate = baseClass->templateOrigin->members.Find(symbol);
        if (inTemplate != nullptr && *inTemplate != nullptr && (*inTemplate)->tag == kTagFunctionDef) {
            FunctionDef* function = nullptr;
            if (INode* const* baseEntry = baseClass->members.Find(symbol)) {
                if (*baseEntry == nullptr || (*baseEntry)->tag != kTagFunctionDef) return nullptr;
                function = static_cast<FunctionDef*>(*baseEntry);
            } else {
                function = CloneFromTemplate(*baseClass, symbol);
                CheckClone(*this, function, baseClass->templateOrigin, context);
                if (InsertFunction(*baseClass, baseClass->members, function, context, true) != Insertion::Entered)
                    return nullptr;
            }
            return InsertFunction(*this, members, function, context, true) == Insertion::Entered ? function : nullptr;
        }
    }
    const char* text = SymbolName(name);
    const std::string_view own(text);
    // Only a name with something before the brackets is an array: "int[]" passes, "[]" alone does
    // not. The array class itself is left out, as its lookup would otherwise call itself without
    // end.
    if (own.size() <= 2 || own.substr(own.size() - 2) != "[]" || this == &ArrayClass()) return nullptr;
    if (INode* shared = ArrayClass().FindMethod(symbol, context)) return shared;
    // An array is a counted object: it is assigned and compared (with null
    // too) as any object.
    ClassDef* const* objects = BuiltinClassTable().Find(kSymObject);
    // The comparison with this keeps the object class from searching itself again.
    return objects != nullptr && *objects != this ? (*objects)->FindMethod(symbol, context) : nullptr;
}

// Goes through the methods that the direct base declares itself. FindMethod may clone a template
// function to find the implementation, so the context is handed on.
void ClassDef::CheckAbstractOverrides(CompileContext& context) {
    if (baseClass == nullptr) return;
    for (FunctionDef* abstract : baseClass->methods) {
        if (abstract == nullptr || abstract->virtualKind != 3) continue;
        INode* entry = FindMethod(abstract->name, &context);
        bool implemented = false;
        if (entry != nullptr && entry->tag == kTagOverloadNode) {
            implemented = MatchingFunction(entry, abstract->type) != nullptr;
        } else {
            FunctionDef* match = MatchingFunction(entry, abstract->type);
            // The table also holds inherited functions, so the lookup may come back with the
            // abstract function itself, which is no implementation.
            implemented = match != nullptr && match != abstract;
            // Engine classes answer for their abstract members themselves.
            if (isNative != 0) implemented = true;
        }
        if (!implemented)
            context.AddError(this, FormatMessage("needs to override %s from %s", SymbolName(abstract->name),
                                                 SymbolName(baseClass->name)));
    }
}

void ClassDef::CheckOwnMethods(CompileContext& context) {
    // Counted by index, with the size read anew each time, because a lookup that clones a template
    // function can append to methods and would invalidate an iterator.
    for (size_t i = 0; i < methods.size(); ++i) {
        FunctionDef* method = methods[i];
        if (method == nullptr) continue;
        method->owner = this;
        method->Check(context);
        if (baseClass == nullptr) continue;
        INode* entry = baseClass->FindMethod(method->name, &context);
        if (entry != nullptr && entry->tag != kTagFunctionDef && entry->tag != kTagOverloadNode) continue;
        const FunctionDef* base = MatchingFunction(entry, method->type);
        const bool overrides = method->virtualKind == 2;
        // Without a virtual or abstract match in the base the method stands on its own, and only
        // an explicit override is an error.
        if (base == nullptr || (base->virtualKind != 1 && base->virtualKind != 3)) {
            if (overrides) context.AddError(method, "no function found to override");
            continue;
        }
        if (method->virtualKind == 1)
            context.AddError(method, "cannot be virtual, superclass already has a virtual function");
        else if (overrides) method->slot = base->slot;
        else context.AddError(method, "override is missing");
    }
}

// Finds the class's function for each interface method, inherited ones included, and stores it at
// the slot of that method. The tables run parallel to interfaces: interfaceTables[i] belongs to
// interfaces[i].
void ClassDef::FillInterfaceTables(CompileContext& context) {
    for (size_t i = 0; i < interfaces.size(); ++i) {
        ClassDef* implemented = interfaces[i];
        if (implemented == nullptr) continue;
        for (const IFunctionDef* method : implemented->interfaceMethods) {
            if (method == nullptr) continue;
            FunctionDef* match = MatchingFunction(FindMethod(method->name, &context), method->type);
            if (match == nullptr) {
                context.AddError(this, FormatMessage("needs to override %s from %s", SymbolName(method->name),
                                                     SymbolName(implemented->name)));
                continue;
            }
            // A table not yet laid out, or a slot still at -1, is passed over without an error.
            // The sign is tested before the cast, which would turn -1 into a huge index.
            if (i < interfaceTables.size() && method->slot >= 0 &&
                static_cast<size_t>(method->slot) < interfaceTables[i].size())
                interfaceTables[i][method->slot] = match;
        }
    }
}
