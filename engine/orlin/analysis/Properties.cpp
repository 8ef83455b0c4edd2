// Properties are reached through a getter and, unless read-only, a setter.
// An automatic property gets a hidden backing variable and generated
// accessors; written accessors get their names and signatures. Also the
// check of a construction: the constructor for the arguments, and named
// initial values turned into assignments to the new object.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <cstdio>

namespace {

int16_t Suffixed(int16_t name, const char* suffix) {
    return InternSymbol(std::string(SymbolName(name)) + suffix);
}

bpParam* Param(int16_t name, const bpType& type) {
    auto* param = new bpParam();
    param->name = name;
    param->type = type;
    return param;
}

// The backing variable read from "this", or from the class's name for a
// static property.
IndexNode* BackingAccess(const FieldDef& property, const ClassDef& owner, int16_t backing) {
    auto* object = new VarNode();
    object->name = property.isStatic != 0 ? owner.name : int16_t{kSymThis};
    object->noMemberLookup = 1;
    auto* member = new StringVarNode();
    member->name = backing;
    auto* access = new IndexNode();
    access->isMember = 1;
    access->object = object;
    access->index = member;
    return access;
}

FunctionDef* Accessor(FieldDef& property, ClassDef& owner, int16_t name, const bpType& returns) {
    auto* accessor = new FunctionDef(SourceSpan());
    accessor->name = name;
    accessor->returnType = returns;
    accessor->owner = &owner;
    accessor->isStatic = property.isStatic;
    if (property.isStatic == 0) {
        bpType receiver(kTypeClass);
        receiver.name = owner.name;
        accessor->params.push_back(Param(kSymThis, receiver));
    }
    return accessor;
}

// Unique per property declaration: numbered within the compilation, and
// named after the owner too, so a derived class of a later compilation that
// declares the property again does not get its base's variable name.
int16_t BackingName(const FieldDef& property, const ClassDef& owner, CompileContext& context) {
    char text[16];
    std::snprintf(text, sizeof text, "_%x", ++context.backingVariableNumber);
    return InternSymbol("_backing_" + std::string(SymbolName(property.name)) + "_" + SymbolName(owner.name) +
                        text);
}

bool GenerateAutoAccessors(FieldDef& property, ClassDef& owner, CompileContext& context) {
    const int16_t backing = BackingName(property, owner, context);
    if (backing < 0) {
        context.AddNamesExhausted(&property);
        return false;
    }
    auto* variable = new VariableDef();
    variable->name = backing;
    variable->type = new bpType(property.type);
    variable->isStatic = property.isStatic;
    variable->isGenerated = 1;
    variable->owner = &owner;
    owner.variables.push_back(variable);
    property.backing = variable;
    variable->type->Resolve(context, &property);
    if (property.init != nullptr) {
        variable->init = property.init;
        variable->span = property.init->span;
        property.init = nullptr;
    }
    delete property.getter;
    property.getter = Accessor(property, owner, Suffixed(property.name, "_get"), property.type);
    auto* read = new ReturnNode();
    read->value = BackingAccess(property, owner, backing);
    auto* getterBody = new BlockNode();
    getterBody->statements.push_back(read);
    property.getter->body = getterBody;
    if (property.isReadOnly != 0) return true;
    delete property.setter;
    property.setter = Accessor(property, owner, Suffixed(property.name, "_set"), VoidType);
    property.setter->params.push_back(Param(kSymNewValue, property.type));
    auto* write = new AssignNode();
    write->target = BackingAccess(property, owner, backing);
    auto* value = new VarNode();
    value->name = kSymNewValue;
    write->value = value;
    auto* setterBody = new BlockNode();
    setterBody->statements.push_back(write);
    property.setter->body = setterBody;
    return true;
}

void NameAccessor(FunctionDef* accessor, const FieldDef& property, ClassDef* owner, const char* suffix,
                  CompileContext& context) {
    if (accessor == nullptr) return;
    accessor->name = Suffixed(property.name, suffix);
    accessor->owner = owner;
    accessor->ResolveSignature(context);
}

} // namespace

void FieldDef::DeclareAccessors(CompileContext& context) {
    ClassDef* holder = context.classStack.empty() ? owner : context.classStack.back();
    if (nativeGetter == nullptr && nativeSetter == nullptr && holder != nullptr) {
        if (isAuto != 0 && !GenerateAutoAccessors(*this, *holder, context)) return;
        NameAccessor(getter, *this, holder, "_get", context);
        NameAccessor(setter, *this, holder, "_set", context);
    }
    type.Resolve(context, this);
}

bool FieldDef::Check(CompileContext& context) {
    if (nativeGetter != nullptr || nativeSetter != nullptr) return true;
    if (getter == nullptr) return false;
    isInstance = isStatic == 0 ? 1 : 0;
    getter->Check(context);
    if (setter != nullptr) setter->Check(context);
    if (init != nullptr) {
        context.AddError(init, "non auto-property cannot have a default value");
        init->Check(context);
    }
    return true;
}

void ClassDef::CheckConstruction(CompileContext& context, std::vector<INode*>& args,
                                 std::vector<NewInitializer>& initializers, INode* node) {
    if (isArray != 0) {
        if (!initializers.empty()) context.AddError(node, "array can't have values, use [ ... , ... ]");
        if (args.size() == 1 && args[0] != nullptr)
            context.ExpectType(&IntType, args[0]->GetType(), this, false);
        else
            context.AddError(node, "can only take size as argument");
        return;
    }
    if (constructors == nullptr) {
        context.AddError(node, "no constructor found");
        return;
    }
    if (constructors->FindConstructor(args) == nullptr) {
        context.AddError(node, "no overloaded constructor found\ngot " + ArgumentTypesText(args) +
                                   "\ncandidates are:\n" + CandidateTypesText(constructors->functions));
        return;
    }
    for (NewInitializer& initializer : initializers) {
        INode* member = FindMethod(initializer.name, &context);
        if (member == nullptr || member->tag != kTagVariableDef) {
            context.AddError(initializer.value, "can't resolve name");
            continue;
        }
        if (initializer.value == nullptr || initializer.value->tag == kTagAssignNode) continue;
        const SourceSpan valueSpan = initializer.value->span;
        auto* self = new LocalNode(valueSpan);
        self->type = new bpType(kTypeClass);
        self->type->name = name;
        auto* memberName = new StringVarNode(valueSpan);
        memberName->name = initializer.name;
        auto* target = new IndexNode(valueSpan);
        target->isMember = 1;
        target->object = self;
        target->index = memberName;
        auto* assign = new AssignNode(valueSpan);
        assign->target = target;
        assign->value = initializer.value;
        initializer.value = assign;
        context.PushExpectedType(member->GetType());
        assign->Check(context);
        context.PopExpectedType();
    }
}
