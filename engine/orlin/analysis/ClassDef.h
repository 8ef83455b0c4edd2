#pragma once

// A class, struct or interface, and the classes the system generates (array
// classes, function-type classes, closures, state machines). It owns its
// members; what resolution and layout fill in is borrowed or plain numbers.
// The run-time tables and records of code generation join it with that code.

#include "orlin/analysis/INode.h"
#include "orlin/analysis/SymbolMap.h"
#include "orlin/analysis/bpType.h"

class FieldDef;
class FunctionDef;
class FunctionNode;
class IFieldDef;
class IFunctionDef;
class OverloadNode;
class VariableDef;

class ClassDef : public INode {
public:
    int16_t name = 0;
    uint8_t isSealed = 0;
    uint8_t isChecked = 0;
    uint8_t isDeclared = 0;
    uint8_t varsInferred = 0;
    uint8_t isEmitted = 0;
    // Engine code, not generated: engine classes and array classes.
    uint8_t isNative = 0;
    uint8_t isInterface = 0;
    // An interface whose table starts with the implementer's two destructor entries.
    uint8_t hasDestructorSlots = 0;
    uint8_t staticsInitialized = 0;
    ClassDef* templateOrigin = nullptr;
    std::vector<bpType> templateArgs;
    ClassDef* baseClass = nullptr; // borrowed
    int32_t virtualSlotCount = 0;
    int32_t objectSize = 0;
    int32_t staticSize = 0;
    std::vector<FunctionDef*> vtableFunctions;              // borrowed, by slot
    std::vector<int32_t> interfaceOffsets;                  // per implemented interface
    std::vector<std::vector<FunctionDef*>> interfaceTables; // borrowed
    std::vector<ClassDef*> interfaces;                      // resolved, inherited ones first
    std::vector<IFunctionDef*> interfaceMethods;
    std::vector<IFieldDef*> interfaceProperties;
    std::vector<FieldDef*> fields;       // properties
    std::vector<VariableDef*> variables; // data fields
    std::vector<FunctionDef*> methods;
    std::vector<FunctionDef*> extensionMethods; // borrowed, attached by extensions
    OverloadNode* constructors = nullptr;
    FunctionDef* destructor = nullptr;
    FunctionDef* staticInitializer = nullptr;
    FunctionDef* staticFinalizer = nullptr;
    // A second or later destructor or static initialiser of the source, in
    // order: kept (and owned) so that the class check can report it.
    std::vector<FunctionDef*> duplicateSpecials;
    std::vector<bpType> bases; // as written: base class and interfaces
    std::vector<int16_t> typeParams;
    std::vector<FunctionNode*> functionLiterals; // borrowed from the bodies
    SymbolMap<INode*> members;                   // borrowed
    // The sets of the member table; they share the methods' functions and
    // are emptied before they are deleted.
    std::vector<OverloadNode*> overloadSets;
    uint8_t isStruct = 0;
    // A native handle class: its types resolve to kind 21.
    uint8_t isHandle = 0;
    uint8_t isArray = 0;
    int32_t valueSize = 0;
    bpType elementType;
    int32_t elementSize = 0;

    // A class of the source; one without a first token is native.
    explicit ClassDef(const SourceSpan& span);
    // Engine classes, generated classes, the binary reader.
    ClassDef();
    ~ClassDef() override;

    // Bytes of an instance: the base class without its interface pointers,
    // the object header of a root class, the instance variables, one
    // pointer per own interface when asked; a multiple of 8.
    int32_t InstanceSize(bool withInterfaces) const;
    // The candidate is the target, derives from it or implements it.
    static bool Inherits(const ClassDef* target, const ClassDef* candidate);
};
