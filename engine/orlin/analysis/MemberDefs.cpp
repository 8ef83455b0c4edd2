/*
 * Destructors free the parts that a member declaration owns, and the constructors taking a name
 * and type build members without a source span; a property without a native setter becomes
 * read-only.
 */
#include "orlin/analysis/MemberDefs.h"

#include "orlin/analysis/FunctionDef.h"

VariableDef::~VariableDef() {
    delete type;
    delete init;
}

FieldDef::FieldDef(int16_t name, const bpType& type, void* nativeGetter, void* nativeSetter, uint8_t isInstance)
    : INode(kTagFieldDef, 0), isInstance(isInstance), type(type), name(name), nativeGetter(nativeGetter),
      nativeSetter(nativeSetter), isReadOnly(nativeSetter == nullptr ? 1 : 0) {}

FieldDef::~FieldDef() {
    // The backing variable and the owner are borrowed, so neither is deleted here.
    delete getter;
    delete setter;
    delete init;
}

IFunctionDef::IFunctionDef(int16_t name, const bpType& returnType)
    : INode(kTagIFunctionDef, 0), name(name), returnType(returnType), type(kTypeMemFuncPtr) {}

IFunctionDef::~IFunctionDef() {
    DeleteAll(params);
}
