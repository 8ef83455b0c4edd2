/*
 * Sets up function nodes for the binary reader, the parser, the checker and native routines, and
 * releases the parts a node owns; the borrowed owner and closure class are left alone.
 */
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StateMachine.h"

FunctionDef::FunctionDef() : INode(kTagFunctionDef, 0), virtualKind(1) {}

FunctionDef::FunctionDef(const SourceSpan& span) : INode(kTagFunctionDef, 0, span) {}

FunctionDef::FunctionDef(ClassDef* owner, int32_t kind) : INode(kTagFunctionDef, 0), functionKind(kind), owner(owner) {}

FunctionDef::FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType)
    : INode(kTagFunctionDef, 0), name(name), nativeEntry(nativeEntry), returnType(returnType),
      type(kTypeFuncPtr, returnType) {}

FunctionDef::FunctionDef(int16_t name, const bpType& returnType)
    : INode(kTagFunctionDef, 0), name(name), functionKind(kFunctionNativeMethod), virtualKind(1),
      returnType(returnType), type(kTypeMemFuncPtr, returnType) {}

FunctionDef::~FunctionDef() {
    DeleteAll(params);
    for (SuperCall& call : subconstructors) DeleteAll(call.args);
    delete thisDecl;
    delete body;
    delete originalBody;
    // The stepping method points to the same record, so deleting it without the flag would free it
    // twice.
    if (hasStateMachine != 0) delete stateMachine;
}
