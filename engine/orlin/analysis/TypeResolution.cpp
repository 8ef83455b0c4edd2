// Type resolution: a written type (kind, name, arguments) becomes a type
// with its class or enum. Template classes are instantiated per distinct
// argument list, named by the full type text so that a second use finds the
// first instance.

#include "orlin/analysis/TypeResolution.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

#include <string>
#include <type_traits>

namespace {

// A template that keeps making deeper instances of itself (a member of
// A<T> typed A<A<T>>) would otherwise never end.
constexpr int32_t kMaxTemplateNesting = 32;
// A written type nests no deeper than this (a script's hardly passes ten
// levels; a stored unit's may reach hundreds): every level of an array or
// instance is named by the whole text of what it holds, so each level costs
// the text of those within it and interns a name the process keeps.
constexpr int32_t kMaxTypeDepth = 64;

// Walks the argument tree with a budget that drops by one per level, so the recursion itself stops
// just past the limit. With 64 levels, int wrapped in 64 arrays reaches the int with budget 0 and
// passes; a 65th array brings it to -1 and gives true.
bool DeeperThan(const bpType& type, int32_t levels) {
    if (levels < 0) return true;
    for (const bpType& arg : type.args)
        if (DeeperThan(arg, levels - 1)) return true;
    return false;
}

bool ResolveWritten(bpType& type, CompileContext& context, INode* node);

ClassDef* FindIn(const SymbolMap<ClassDef*>& table, int16_t name) {
    ClassDef* const* found = table.Find(name);
    return found != nullptr ? *found : nullptr;
}

EnumDef* FindEnum(const SymbolMap<EnumDef*>& table, int16_t name) {
    EnumDef* const* found = table.Find(name);
    return found != nullptr ? *found : nullptr;
}

ClassDef* KindClass(uint8_t kind) {
    return FindIn(KindClassTable(), kind);
}

bool CannotResolve(CompileContext& context, INode* node, const std::string& name) {
    context.AddError(node, FormatMessage("can't resolve %s", name));
    return false;
}

// A written kind may say no more than "a class name", so the class that was found decides the real
// one. The handle test comes second and wins when both flags are set.
void TakeClassFlags(bpType& type, const ClassDef& found) {
    if (found.isStruct != 0) type.kind = kTypeStruct;
    if (found.isHandle != 0) type.kind = kTypeIntPtr;
}

// The kind is read from the class flags after the declaration pass. The result is true even if
// that pass reported errors: success means that the name was found.
bool UseClass(bpType& type, ClassDef* found, CompileContext& context) {
    type.classDef = found;
    if (found->isDeclared == 0) found->CheckDeclaration(context);
    TakeClassFlags(type, *found);
    return true;
}

bool UseEnum(bpType& type, EnumDef* found) {
    type.kind = kTypeEnum;
    type.enumDef = found;
    type.classDef = KindClass(kTypeEnum);
    return true;
}

// Unit, then built-in, then game enums: a unit's enum hides one of the same name in the later
// tables.
EnumDef* LookUpEnum(const CompileContext& context, int16_t name) {
    if (EnumDef* found = FindEnum(context.enums, name)) return found;
    if (EnumDef* found = FindEnum(BuiltinEnumTable(), name)) return found;
    return FindEnum(GameEnumTable(), name);
}

bool ResolveArguments(std::vector<bpType>& args, CompileContext& context, INode* node) {
    for (bpType& arg : args)
        if (!ResolveWritten(arg, context, node)) return false;
    return true;
}

// The table a new instance of a built-in template goes to: the global one
// while the library or a built-in class is being compiled, so that it
// survives the unit.
SymbolMap<ClassDef*>& InstanceTable(CompileContext& context) {
    if (context.isLibraryUnit) return BuiltinClassTable();
    if (!context.classStack.empty()) {
        ClassDef* inner = context.classStack.back();
        // Compares the pointer and not just the name, so a unit class that shares its name with a
        // built-in one doesn't send its instances to the global table.
        if (FindIn(BuiltinClassTable(), inner->name) == inner) return BuiltinClassTable();
    }
    return context.classes;
}

// Makes the instance and brings it as far as the unit's passes have come: declared and inferred at
// once, with the body checked here only in phase 1. In an earlier phase the body waits for
// CheckRemaining.
bool Instantiate(bpType& type, ClassDef* templateClass, int16_t instanceName, SymbolMap<ClassDef*>& table,
                 CompileContext& context, INode* node) {
    if (context.templateDepth >= kMaxTemplateNesting) {
        context.AddError(node, "template nesting too deep");
        return false;
    }
    ClassDef* instance = InstantiateTemplate(templateClass, type.args);
    // Entered before the declaration pass, so that a member whose type names this same instance
    // finds it instead of making another one.
    table.FindOrInsert(instanceName) = instance;
    const int32_t phase = context.phase;
    ++context.templateDepth;
    // The declaration pass runs as phase 0 even when a body being checked asked for the instance;
    // otherwise an instance needed by one of its members would have its body checked before this
    // one is fully declared.
    context.phase = 0;
    instance->CheckDeclaration(context);
    instance->InferVarTypes(context);
    context.phase = phase;
    if (phase == 1) instance->Check(context);
    // Lowered after the body check, so instances made from the body count towards the nesting
    // limit too.
    --context.templateDepth;
    type.classDef = instance;
    if (instance->isStruct != 0) type.kind = kTypeStruct;
    return true;
}

bool CountsMatch(const bpType& type, const ClassDef& templateClass, CompileContext& context, INode* node) {
    if (type.args.size() == templateClass.typeParams.size()) return true;
    context.AddError(node, "template arguments count mismatch");
    return false;
}

bool ResolveTemplateUse(bpType& type, CompileContext& context, INode* node) {
    // The outer ref is left out of the name but those of the arguments stay: ref List<int> shares
    // the instance of List<int>, while List<ref string> and List<string> are two instances.
    const int16_t instanceName = InternSymbol(TypeToString(type, true));
    if (ClassDef* own = FindIn(context.classes, type.name)) {
        if (!CountsMatch(type, *own, context, node)) return false;
        if (ClassDef* found = FindIn(context.classes, instanceName)) return UseClass(type, found, context);
        return Instantiate(type, own, instanceName, context.classes, context, node);
    }
    if (ClassDef* found = FindIn(BuiltinClassTable(), instanceName)) return UseClass(type, found, context);
    ClassDef* builtin = FindIn(BuiltinClassTable(), type.name);
    if (builtin == nullptr) return CannotResolve(context, node, TypeToString(type, true));
    if (!CountsMatch(type, *builtin, context, node)) return false;
    // A built-in template may already have an instance in the unit's table, put there through
    // InstanceTable when the unit itself asked for it.
    if (ClassDef* found = FindIn(context.classes, instanceName)) return UseClass(type, found, context);
    return Instantiate(type, builtin, instanceName, InstanceTable(context), context, node);
}

// Classes are searched before enums, and the unit's classes before the built-in and game ones, so
// the first match hides later ones. UseClass or UseEnum then corrects the kind.
bool ResolveNamed(bpType& type, CompileContext& context, INode* node) {
    if (!type.args.empty()) return ResolveTemplateUse(type, context, node);
    if (ClassDef* found = FindIn(context.classes, type.name)) return UseClass(type, found, context);
    if (ClassDef* found = FindIn(BuiltinClassTable(), type.name)) return UseClass(type, found, context);
    if (ClassDef* found = FindIn(GameClassTable(), type.name)) return UseClass(type, found, context);
    if (EnumDef* found = LookUpEnum(context, type.name)) return UseEnum(type, found);
    if (type.name == 0 && type.kind == kTypeIntPtr) {
        type.classDef = KindClass(kTypeIntPtr);
        return true;
    }
    // The receiver of an extension of "Array": the class every array class
    // answers with.
    if (type.kind == kTypeClass && type.name == InternSymbol("Array")) {
        type.classDef = &ArrayClass();
        return true;
    }
    return CannotResolve(context, node, SymbolName(type.name));
}

bool ResolveArray(bpType& type, CompileContext& context, INode* node) {
    if (type.args.size() != 1) {
        context.AddError(node, "array requires one type");
        return false;
    }
    // The element comes first: ClassForType needs its class to choose the table, and its corrected
    // kind and class to work out the element size.
    if (!ResolveWritten(type.args[0], context, node)) return false;
    return UseClass(type, ClassForType(type.args[0], context), context);
}

bool ResolveClosure(bpType& type, CompileContext& context, INode* node) {
    if (!ResolveArguments(type.args, context, node)) return false;
    // The text is built after the arguments are resolved, so it reflects their final kinds, and
    // closures with the same parameter and return types share one class.
    const int16_t closureName = InternSymbol(TypeToString(type, true));
    if (ClassDef* found = FindIn(BuiltinClassTable(), closureName)) return UseClass(type, found, context);
    // The class lands in the built-in table, which outlives the unit, so it is kept for the run
    // and isn't among the classes CheckUnitClasses returns to be freed.
    ClassDef* closure = KeepForRun(new ClassDef());
    closure->name = closureName;
    closure->baseClass = FindIn(BuiltinClassTable(), kSymObject);
    closure->CheckDeclaration(context);
    BuiltinClassTable().FindOrInsert(closureName) = closure;
    closure->Check(context);
    type.classDef = closure;
    TakeClassFlags(type, *closure);
    return true;
}

bool ResolvePrimitive(bpType& type, CompileContext& context, INode* node) {
    if (!type.args.empty()) {
        context.AddError(node, "type cannot be templated");
        return false;
    }
    if (ClassDef* found = KindClass(type.kind)) {
        type.classDef = found;
        if (found->isDeclared == 0) found->CheckDeclaration(context);
    }
    return true;
}

bool ResolveWritten(bpType& type, CompileContext& context, INode* node) {
    switch (type.kind) {
    case kTypeVoid:
        return true;
    case kTypeClass:
    case kTypeStruct:
    case kTypeClassValue:
    case kTypeIntPtr:
        return ResolveNamed(type, context, node);
    case kTypeArray:
        return ResolveArray(type, context, node);
    case kTypeFuncPtr:
    case kTypeMemFuncPtr:
        if (!ResolveArguments(type.args, context, node)) return false;
        type.classDef = KindClass(kTypeIntPtr);
        return true;
    case kTypeFunc:
        return ResolveClosure(type, context, node);
    case kTypeEnum:
        if (EnumDef* found = LookUpEnum(context, type.name)) return UseEnum(type, found);
        // Name 0 means an enum in general, as in AnyEnumType, and takes the shared class without
        // an enumDef; a name that isn't found is an error.
        if (type.name != 0) return CannotResolve(context, node, SymbolName(type.name));
        type.classDef = KindClass(kTypeEnum);
        return true;
    default:
        return ResolvePrimitive(type, context, node);
    }
}

} // namespace

// The depth is measured once for the whole type, before a name is built for it; the inner levels
// then go through ResolveWritten and aren't measured again.
bool bpType::Resolve(CompileContext& context, INode* node) {
    if (DeeperThan(*this, kMaxTypeDepth)) {
        context.AddError(node,
                         "type nesting too deep: more than " + std::to_string(kMaxTypeDepth) + " levels");
        return false;
    }
    return ResolveWritten(*this, context, node);
}

ClassDef* InstantiateTemplate(ClassDef* templateClass, const std::vector<bpType>& arguments) {
    auto* instance = new ClassDef(templateClass->span);
    // The name built here must be the same text that ResolveTemplateUse looks up, so refs on the
    // arguments are kept in it.
    std::string name = SymbolName(templateClass->name);
    name += '<';
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) name += ',';
        name += TypeToString(arguments[i]);
    }
    name += '>';
    instance->name = InternSymbol(name);
    instance->isStruct = templateClass->isStruct;
    instance->isNative = templateClass->isNative;
    instance->isInterface = templateClass->isInterface;
    instance->templateOrigin = templateClass;
    instance->templateArgs = arguments;
    const std::vector<int16_t>& params = templateClass->typeParams;
    // Null members are copied as null, so positions in the instance's lists match the template's.
    // Clone's result is cast back to the member type of the list it goes into.
    auto cloneAll = [&](const auto& from, auto& to) {
        to.reserve(from.size());
        for (auto* member : from) {
            using Member = std::remove_pointer_t<std::decay_t<decltype(member)>>;
            to.push_back(member != nullptr ? static_cast<Member*>(member->Clone(params, arguments))
                                           : nullptr);
        }
    };
    cloneAll(templateClass->interfaceMethods, instance->interfaceMethods);
    cloneAll(templateClass->interfaceProperties, instance->interfaceProperties);
    cloneAll(templateClass->fields, instance->fields);
    cloneAll(templateClass->variables, instance->variables);
    cloneAll(templateClass->methods, instance->methods);
    if (templateClass->constructors != nullptr)
        instance->constructors =
            static_cast<OverloadNode*>(templateClass->constructors->Clone(params, arguments));
    if (templateClass->destructor != nullptr)
        instance->destructor = static_cast<FunctionDef*>(templateClass->destructor->Clone(params, arguments));
    // With T bound to int, a base Enumerable<T> becomes Enumerable<int>, still unresolved and left
    // to the declaration pass that the caller runs.
    for (const bpType& base : templateClass->bases)
        instance->bases.push_back(base.Substitute(params, arguments));
    return instance;
}

ClassDef* ClassForType(const bpType& element, CompileContext& context) {
    // The element's own ref is left out, so ref int and int elements lead to the same class,
    // int[].
    const int16_t arrayName = InternSymbol(TypeToString(element, true) + "[]");
    if (ClassDef* found = FindIn(BuiltinClassTable(), arrayName)) return found;
    if (ClassDef* found = FindIn(context.classes, arrayName)) return found;
    // An array of a class of the unit lives with the unit: a process-wide
    // array class would keep pointing at the element class after the unit
    // is freed.
    const bool unitElement = element.classDef != nullptr && !context.isLibraryUnit &&
                             FindIn(BuiltinClassTable(), element.classDef->name) != element.classDef &&
                             FindIn(KindClassTable(), element.kind) != element.classDef;
    const bool unitEnum = element.enumDef != nullptr && !context.isLibraryUnit &&
                          FindEnum(GameEnumTable(), element.name) != element.enumDef;
    ClassDef*& arrayClass =
        (unitElement || unitEnum ? context.classes : BuiltinClassTable()).FindOrInsert(arrayName);
    if (arrayClass != nullptr) return arrayClass;
    // A class in the unit's table is left unkept because CheckUnitClasses hands it to its caller
    // for freeing; one in the built-in table is kept for the run.
    arrayClass = unitElement || unitEnum ? new ClassDef() : KeepForRun(new ClassDef());
    arrayClass->name = arrayName;
    arrayClass->isArray = 1;
    arrayClass->bases.push_back(bpType::ClassNamed("Enumerable"));
    arrayClass->elementType = element;
    // Needs a resolved element, since a struct without its class gives 0. An int element gives 4
    // and a string 8.
    arrayClass->elementSize = element.ByteSize();
    return arrayClass;
}
