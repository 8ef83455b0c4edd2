/*
 * Sends each function to the generator routine for its kind and keeps two lists of what was not
 * emitted: m_refused for those the generator gave up on, m_leftOut for those it was not asked to
 * emit. CompileClass links the unit only if the first list is empty.
 */
#include "orlin/codegen/CompileUnitClassEmitter.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/ScriptFailure.h"

void CompileUnitClassEmitter::EmitBody(FunctionDef& function) {
    ClassDef* owner = function.owner;
    // A function without an owner can be neither initialiser nor finaliser, so only the tests for
    // a plain body apply to it.
    const bool initializer = owner != nullptr && owner->staticInitializer == &function;
    if (owner != nullptr && owner->staticFinalizer == &function) {
        if (!EmitStaticFinalizer(m_unit, owner)) m_refused.push_back(QualifiedFunctionName(&function));
        return;
    }
    if (!initializer && !TakesFunctionBody(&function) && !(function.isStatic && function.body)) {
        m_leftOut.push_back(&function);
        return;
    }
    const bool done =
        initializer ? EmitStaticInitializer(m_unit, owner, m_lineOf) : EmitFunctionBody(m_unit, &function, m_lineOf);
    if (!done) m_refused.push_back(QualifiedFunctionName(&function));
}

void CompileUnitClassEmitter::EmitFunctionLiteral(ClassDef& owner, size_t index) {
    FunctionNode* literal = owner.functionLiterals[index];
    if (!EmitFunctionLiteralBody(m_unit, literal, m_lineOf)) m_refused.push_back(LambdaCodeName(literal));
}
