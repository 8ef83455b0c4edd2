// The once-per-class hand-over to the code generator: the run-time tables
// of a script class, then every function that has no code yet, in a fixed
// order, and the plain function literals checked in the class.

#include "orlin/analysis/ClassCodeEmitter.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"

namespace {

// Word 0 holds the object locator; objects point at word 1.
void** NewRuntimeTable(ClassDef& owner, size_t entries, size_t index) {
    auto table = std::make_unique<void*[]>(entries + 3);
    if (index < owner.objectLocators.size()) table[0] = owner.objectLocators[index];
    void** start = table.get() + 1;
    owner.runtimeTables.push_back(std::move(table));
    return start;
}

void EmitOnce(FunctionDef* function, ClassCodeEmitter& emitter) {
    if (function != nullptr && function->compiledCode == nullptr) emitter.EmitBody(*function);
}

} // namespace

void ClassDef::BuildRuntimeTables() {
    if (!runtimeTables.empty() || isStruct != 0) return;
    // A reference to an interface of an object finds the object's start
    // (for its count) through the locator in the word before the table.
    const bool described = !objectLocators.empty();
    BuildTypeRecord();
    void** own = NewRuntimeTable(*this, vtableFunctions.size(), 0);
    for (size_t i = 0; i < interfaceTables.size(); ++i) NewRuntimeTable(*this, interfaceTables[i].size(), i + 1);
    if (!described && typeDescriptor != nullptr) typeDescriptor->vtable = own;
}

void FieldDef::EmitAccessors(ClassCodeEmitter& emitter) {
    EmitOnce(getter, emitter);
    EmitOnce(setter, emitter);
}

void ClassDef::EmitFunctions(ClassCodeEmitter& emitter) {
    // An array class's table belongs to the run-time library, which makes it
    // with the first array.
    if (!typeParams.empty() || isNative != 0 || isArray != 0 || isEmitted != 0) return;
    isEmitted = 1;
    BuildRuntimeTables();
    if (constructors != nullptr)
        for (FunctionDef* constructor : constructors->functions)
            if (constructor != nullptr && constructor->nativeEntry == nullptr) EmitOnce(constructor, emitter);
    EmitOnce(destructor, emitter);
    EmitOnce(staticInitializer, emitter);
    EmitOnce(staticFinalizer, emitter);
    // A template method has code only as each of its instances.
    for (FunctionDef* method : methods)
        if (method != nullptr && method->nativeEntry == nullptr && method->typeParams.empty()) EmitOnce(method, emitter);
    for (FieldDef* property : fields)
        if (property != nullptr && property->nativeGetter == nullptr) property->EmitAccessors(emitter);
    for (size_t i = 0; i < functionLiterals.size(); ++i)
        if (functionLiterals[i] != nullptr && functionLiterals[i]->compiledCode == nullptr)
            emitter.EmitFunctionLiteral(*this, i);
}
