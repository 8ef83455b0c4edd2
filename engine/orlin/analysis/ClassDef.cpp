#include "orlin/analysis/ClassDef.h"

#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<size_t> liveClasses{0};

ClassReleaseHook& ReleaseHook() {
    static ClassReleaseHook hook = nullptr;
    return hook;
}

} // namespace

ClassDef::ClassDef(const SourceSpan& span)
    : INode(kTagClassDef, 0, span), isNative(span.firstToken == -1 ? 1 : 0) {
    ++liveClasses;
}

ClassDef::ClassDef() : INode(kTagClassDef, 0), isNative(1) { ++liveClasses; }

size_t ClassDef::LiveCount() { return liveClasses.load(); }

void SetClassReleaseHook(ClassReleaseHook hook) { ReleaseHook() = hook; }

ClassDef::~ClassDef() {
    --liveClasses;
    if (ReleaseHook() != nullptr) ReleaseHook()(this);
    for (OverloadNode* set : overloadSets) {
        if (set == nullptr) continue;
        set->functions.clear();
        delete set;
    }
    DeleteAll(interfaceMethods);
    DeleteAll(interfaceProperties);
    DeleteAll(fields);
    DeleteAll(variables);
    DeleteAll(methods);
    DeleteAll(duplicateSpecials);
    delete constructors;
    delete destructor;
    delete staticInitializer;
    delete staticFinalizer;
}

namespace {

int32_t VariableSize(const bpType& type) {
    switch (type.kind) {
    case kTypeBool:
    case kTypeByte:
        return 1;
    case kTypeInt:
    case kTypeChar:
    case kTypeFloat:
    case kTypeEnum:
        return 4;
    case kTypeStruct:
        return type.classDef != nullptr ? type.classDef->valueSize : 0;
    case kTypeRange:
        return 16;
    default:
        return type.kind <= kTypePending || type.kind == 15 || type.kind >= kTypePendingBlocks ? 0 : 8;
    }
}

} // namespace

int32_t ClassDef::InstanceSize(bool withInterfaces) const {
    int32_t size = 0;
    if (baseClass != nullptr) size = baseClass->InstanceSize(false);
    else size = isStruct != 0 ? 0 : 16;
    for (const VariableDef* variable : variables)
        if (variable != nullptr && variable->isStatic == 0 && variable->type != nullptr)
            size += VariableSize(*variable->type);
    if (withInterfaces) size += 8 * static_cast<int32_t>(interfaces.size());
    return (size + 7) / 8 * 8;
}

bool ClassDef::ImplementsDirectly(const ClassDef* objectClass, const ClassDef* interfaceClass) {
    return std::find(objectClass->interfaces.begin(), objectClass->interfaces.end(), interfaceClass) !=
           objectClass->interfaces.end();
}

bool ClassDef::Inherits(const ClassDef* target, const ClassDef* candidate) {
    for (; candidate != nullptr; candidate = candidate->baseClass) {
        if (candidate == target) return true;
        if (ImplementsDirectly(candidate, target)) return true;
        // An array class stands for any array whose element type has the
        // target as its class.
        if (candidate->isArray != 0 && target != nullptr && target->elementType.classDef == target) return true;
    }
    return false;
}
