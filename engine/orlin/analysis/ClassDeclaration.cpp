// The declaration pass of a class: by its end the class knows its base
// class, its interfaces, its generated special functions, the resolved
// signatures of all its functions, its member table and its virtual slots,
// so that function bodies can be checked in any order afterwards.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>

namespace {

constexpr int16_t kSymAssignName = 32;
constexpr int16_t kSymCloneName = 33;

bool Contains(const std::vector<ClassDef*>& classes, const ClassDef* wanted) {
    return std::find(classes.begin(), classes.end(), wanted) != classes.end();
}

ClassDef* BuiltinClass(int16_t symbol) {
    ClassDef* const* found = BuiltinClassTable().Find(symbol);
    return found != nullptr ? *found : nullptr;
}

bpType OwnClassType(const ClassDef& owner) {
    bpType type(kTypeClass);
    type.name = owner.name;
    return type;
}

bpParam* NewParam(int16_t name, const bpType& type) {
    auto* param = new bpParam();
    param->name = name;
    param->type = type;
    return param;
}

VarNode* NameNode(int16_t name) {
    auto* node = new VarNode();
    node->name = name;
    return node;
}

// owner.member, as an access the checker resolves later.
IndexNode* MemberOf(int16_t owner, int16_t member) {
    auto* access = new IndexNode();
    access->isMember = 1;
    access->object = NameNode(owner);
    auto* name = new StringVarNode();
    name->name = member;
    access->index = name;
    return access;
}

bool ReachesClass(const ClassDef* from, const ClassDef* wanted) {
    for (const ClassDef* at = from; at != nullptr; at = at->baseClass)
        if (at == wanted) return true;
    return false;
}

bool HasMethodNamed(const ClassDef& owner, int16_t name) {
    return std::any_of(owner.methods.begin(), owner.methods.end(),
                       [&](const FunctionDef* method) { return method != nullptr && method->name == name; });
}

} // namespace

void ClassDef::CheckDeclaration(CompileContext& context) {
    if (isDeclared != 0) return;
    isDeclared = 1;
    if (!typeParams.empty()) return;
    context.classStack.push_back(this);
    DeclareBase(context);
    DeclareInterfaces(context);
    if (baseClass != nullptr) {
        baseClass->CheckDeclaration(context);
        virtualSlotCount = baseClass->virtualSlotCount;
    } else {
        virtualSlotCount = 2;
    }
    for (FieldDef* field : fields) {
        if (field == nullptr) continue;
        field->owner = this;
        field->DeclareAccessors(context);
    }
    bool anyStatic = false;
    DeclareVariables(context, anyStatic);
    DeclareSpecialFunctions(context, anyStatic);
    if (isInterface != 0) DeclareInterfaceSlots(context);
    for (FunctionDef* method : methods) {
        if (method == nullptr) continue;
        method->owner = this;
        method->ResolveSignature(context);
    }
    if (constructors != nullptr)
        for (FunctionDef* constructor : constructors->functions)
            if (constructor != nullptr) constructor->ResolveSignature(context);
    if (destructor != nullptr) {
        destructor->owner = this;
        destructor->ResolveSignature(context);
    }
    GenerateDefaultConstructors(context);
    GenerateStructFunctions(context);
    CollectMembers(context);
    NumberMethodSlots(context);
    NumberPropertySlots();
    BuildRuntimeDescriptors();
    context.classStack.pop_back();
}

void ClassDef::DeclareBase(CompileContext& context) {
    for (bpType& base : bases) {
        if (!base.Resolve(context, this) || base.classDef == nullptr || base.classDef->isInterface != 0) continue;
        ClassDef* found = base.classDef;
        // A class whose base chain leads back here would make every walk up
        // the chain (layout, Inherits) endless.
        if (found != this && ReachesClass(found, this)) {
            context.AddError(this, FormatMessage("cyclic base class %s", SymbolName(found->name)));
            continue;
        }
        if (baseClass != nullptr) context.AddError(this, "class already has a baseclass");
        if (found->isSealed != 0) context.AddError(this, "superclass is sealed");
        baseClass = found;
    }
    if (baseClass == this) {
        baseClass = nullptr;
        context.AddError(this, "class can't be derived from itself");
    }
    if (baseClass != nullptr) return;
    // The roots themselves have no base.
    ClassDef* root = isNative == 0 && isStruct == 0 ? BuiltinClass(kSymObject)
                     : isHandle != 0                ? BuiltinClass(kSymPobject)
                                                    : nullptr;
    if (root != this) baseClass = root;
}

void ClassDef::DeclareInterfaces(CompileContext& context) {
    for (const bpType& base : bases) {
        ClassDef* found = base.classDef;
        if (found == nullptr || found->isInterface == 0) continue;
        if (baseClass != nullptr && Contains(baseClass->interfaces, found)) continue;
        if (Contains(interfaces, found))
            context.AddError(this, std::string("class already contains interface ") + SymbolName(found->name));
        interfaces.push_back(found);
    }
}

void ClassDef::DeclareVariables(CompileContext& context, bool& anyStatic) {
    for (VariableDef* variable : variables) {
        if (variable == nullptr) continue;
        variable->owner = this;
        if (isStruct != 0 && variable->isStatic != 0) context.AddError(this, "struct cannot have static vars");
        if (variable->type != nullptr) variable->type->Resolve(context, this);
        if (variable->isStatic != 0) anyStatic = true;
    }
}

void ClassDef::DeclareSpecialFunctions(CompileContext& context, bool anyStatic) {
    if (isNative == 0) {
        if (constructors == nullptr) constructors = new OverloadNode();
        if (destructor == nullptr && name != 0) destructor = new FunctionDef(this, kFunctionDestructor);
    }
    if (constructors != nullptr)
        for (FunctionDef* constructor : constructors->functions)
            if (constructor != nullptr) constructor->owner = this;
    if (anyStatic) {
        if (staticInitializer == nullptr) staticInitializer = new FunctionDef(this, kFunctionStaticInitializer);
        if (staticFinalizer == nullptr) staticFinalizer = new FunctionDef(this, kFunctionStaticFinalizer);
    }
    for (FunctionDef* special : {staticInitializer, staticFinalizer}) {
        if (special == nullptr) continue;
        special->owner = this;
        special->ResolveSignature(context);
    }
}

void ClassDef::DeclareInterfaceSlots(CompileContext& context) {
    int32_t slot = hasDestructorSlots != 0 ? 2 : 0;
    for (IFunctionDef* method : interfaceMethods) {
        if (method == nullptr) continue;
        method->ResolveType(context);
        method->slot = slot++;
    }
    for (IFieldDef* property : interfaceProperties) {
        if (property == nullptr) continue;
        property->type.Resolve(context, property);
        property->slot = slot++;
    }
}

void ClassDef::GenerateDefaultConstructors(CompileContext& context) {
    if (isNative != 0 || constructors == nullptr || !constructors->functions.empty() || name == 0) return;
    const bool baseHasOne = baseClass != nullptr && baseClass->constructors != nullptr &&
                            !baseClass->constructors->functions.empty() &&
                            baseClass->constructors->functions.front() != nullptr;
    if (baseHasOne) {
        // Passes the parameters of the base's first constructor on.
        auto* constructor = new FunctionDef(this, kFunctionConstructor);
        SuperCall baseCall{baseClass->name, {}};
        for (const bpParam* param : baseClass->constructors->functions.front()->params) {
            if (param == nullptr || param->name == kSymThis) continue;
            constructor->params.push_back(NewParam(param->name, param->type));
            baseCall.args.push_back(NameNode(param->name));
        }
        constructor->subconstructors.push_back(std::move(baseCall));
        for (const VariableDef* variable : variables) {
            if (variable == nullptr || variable->isOutlet == 0 || variable->type == nullptr) continue;
            constructor->params.push_back(NewParam(variable->name, *variable->type));
            constructor->subconstructors.push_back({variable->name, {NameNode(variable->name)}});
        }
        constructors->Add(constructor);
        constructor->ResolveSignature(context);
        return;
    }
    auto* empty = new FunctionDef(this, kFunctionConstructor);
    constructors->Add(empty);
    empty->ResolveSignature(context);
    if (isStruct == 0 || variables.empty()) return;
    // A struct can also be made from the values of its variables.
    auto* memberwise = new FunctionDef(this, kFunctionConstructor);
    for (const VariableDef* variable : variables) {
        if (variable == nullptr) continue;
        if (variable->type != nullptr) memberwise->params.push_back(NewParam(variable->name, *variable->type));
        memberwise->subconstructors.push_back({variable->name, {NameNode(variable->name)}});
    }
    constructors->Add(memberwise);
    memberwise->ResolveSignature(context);
}

void ClassDef::GenerateStructFunctions(CompileContext& context) {
    if (isStruct == 0 || HasMethodNamed(*this, kSymAssignName)) return;
    const int16_t a = InternSymbol("a");
    const int16_t b = InternSymbol("b");
    bpType byReference = OwnClassType(*this);
    byReference.isRef = 1;
    auto* assign = new FunctionDef(this, kFunctionPlain);
    assign->name = kSymAssignName;
    assign->params = {NewParam(a, byReference), NewParam(b, OwnClassType(*this))};
    auto* body = new BlockNode();
    for (const VariableDef* variable : variables) {
        if (variable == nullptr) continue;
        auto* copy = new AssignNode();
        copy->target = MemberOf(a, variable->name);
        copy->value = MemberOf(b, variable->name);
        body->statements.push_back(copy);
    }
    assign->body = body;
    methods.push_back(assign);
    assign->ResolveSignature(context);
    // Code generation supplies the body of the copy routine.
    auto* clone = new FunctionDef(this, kFunctionStructCopy);
    clone->name = kSymCloneName;
    clone->params = {NewParam(a, byReference), NewParam(b, OwnClassType(*this))};
    methods.push_back(clone);
    clone->ResolveSignature(context);
}

void ClassDef::NumberMethodSlots(CompileContext& context) {
    for (FunctionDef* method : methods) {
        if (method == nullptr) continue;
        method->owner = this;
        if (baseClass != nullptr && method->virtualKind == 2) {
            INode* entry = baseClass->FindMethod(method->name, &context);
            const FunctionDef* base = nullptr;
            if (entry != nullptr && entry->tag == kTagOverloadNode) {
                for (const FunctionDef* candidate : static_cast<OverloadNode*>(entry)->functions)
                    if (candidate != nullptr && candidate->type.SameSignature(method->type)) base = candidate;
            } else if (entry != nullptr && entry->tag == kTagFunctionDef) {
                base = static_cast<FunctionDef*>(entry);
            }
            if (base != nullptr && base->virtualKind != 0) {
                bpType overriding = method->type;
                if (!overriding.args.empty() && !base->type.args.empty()) overriding.args[0] = base->type.args[0];
                context.ExpectType(&base->type, &overriding, method, false);
                method->slot = base->slot;
            }
        }
        if (method->virtualKind == 1 || method->virtualKind == 3) method->slot = virtualSlotCount++;
    }
}

void ClassDef::NumberPropertySlots() {
    for (FieldDef* property : fields) {
        if (property == nullptr) continue;
        if (baseClass != nullptr && property->isOverride != 0) {
            INode* entry = baseClass->members.Find(property->name) != nullptr ? *baseClass->members.Find(property->name)
                                                                               : nullptr;
            if (entry != nullptr && entry->tag == kTagFieldDef && static_cast<FieldDef*>(entry)->isVirtual != 0)
                property->slot = static_cast<FieldDef*>(entry)->slot;
        }
        if (property->isVirtual != 0) {
            property->slot = virtualSlotCount;
            virtualSlotCount += 2;
        }
    }
}

void ClassDef::InferVarTypes(CompileContext& context) {
    if (!typeParams.empty() || varsInferred != 0) return;
    varsInferred = 1;
    context.classStack.push_back(this);
    context.controlStack.push_back(this);
    context.PushScope(true);
    const bpType self = OwnClassType(*this);
    if (!variables.empty() && isNative == 0) context.DeclareSlot(this, &self, 0, kSymThis);
    for (VariableDef* variable : variables) {
        if (variable == nullptr) continue;
        // The declaration pass resolved the written types (and reported
        // what failed) already.
        if (variable->type != nullptr && isDeclared == 0) variable->type->Resolve(context, this);
        context.PushExpectedType(variable->type);
        const bool valueChecked = variable->init == nullptr || variable->init->Check(context);
        context.PopExpectedType();
        if (!valueChecked || variable->type != nullptr) continue;
        if (variable->init == nullptr) {
            context.AddError(this, "var needs a value");
            continue;
        }
        const bpType* valueType = variable->init->GetType();
        if (valueType == nullptr || valueType->kind == kTypeVoid || valueType->kind == kTypeClassValue) {
            context.AddError(this, "type can't be inferred");
            continue;
        }
        variable->type = new bpType(*valueType);
        variable->type->Resolve(context, this);
    }
    context.PopScope();
    context.controlStack.pop_back();
    context.classStack.pop_back();
}
