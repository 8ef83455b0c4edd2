#pragma once

// A class, struct or interface, and the classes the system generates (array
// classes, function-type classes, closures, state machines). It owns its
// members; what resolution and layout fill in is borrowed or plain numbers,
// except the run-time type records and tables, which it owns.

#include "orlin/analysis/INode.h"
#include "orlin/analysis/RuntimeTypeRecords.h"
#include "orlin/analysis/SymbolMap.h"
#include "orlin/analysis/bpType.h"

#include <memory>

class ClassCodeEmitter;
class FieldDef;
class FunctionDef;
class FunctionNode;
class IFieldDef;
class IFunctionDef;
struct NewInitializer;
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
    // A value class's routines for values held elsewhere (in boxes): destroy
    // one, assign into one that holds a value, copy into raw bytes; null
    // where the bytes are the whole value.
    void (*valueRelease)(void* value) = nullptr;
    void (*valueAssign)(void* destination, const void* source) = nullptr;
    void (*valueClone)(void* destination, const void* source) = nullptr;
    bpType elementType;
    int32_t elementSize = 0;
    // The static variables at their offsets (staticSize bytes).
    std::unique_ptr<uint8_t[]> staticData;
    // Run-time type records, owned through the lists below.
    RTTypeDescriptor* typeDescriptor = nullptr;
    RTClassHierarchy* typeHierarchy = nullptr;
    std::vector<RTObjectLocator*> objectLocators; // the class's own first
    std::vector<std::unique_ptr<RTTypeDescriptor>> ownedDescriptors;
    std::vector<std::unique_ptr<RTClassHierarchy>> ownedHierarchies;
    std::vector<std::unique_ptr<RTObjectLocator>> ownedLocators;
    std::vector<std::unique_ptr<RTBaseClassRecord>> ownedBaseRecords;
    std::vector<std::unique_ptr<RTBaseClassRecord*[]>> ownedBaseArrays;
    std::vector<std::unique_ptr<RTBaseClassRecord**>> ownedBaseCells;
    // Run-time virtual tables of native classes: word 0 holds the object
    // locator, objects point at word 1.
    std::vector<std::unique_ptr<void*[]>> runtimeTables;

    // A class of the source; one without a first token is native.
    explicit ClassDef(const SourceSpan& span);
    // Engine classes, generated classes, the binary reader.
    ClassDef();
    ~ClassDef() override;
    // The classes alive in the process: the generated classes of a
    // compilation must go with it, and a lost one shows here.
    static size_t LiveCount();

    // Bytes of an instance: the base class without its interface pointers,
    // the object header of a root class, the instance variables, one
    // pointer per own interface when asked; a multiple of 8.
    int32_t InstanceSize(bool withInterfaces) const;
    // The candidate is the target, derives from it or implements it.
    static bool Inherits(const ClassDef* target, const ClassDef* candidate);
    // The interface is among the object class's own interfaces list (the
    // list holds the inherited ones too; no walk over the base classes).
    static bool ImplementsDirectly(const ClassDef* objectClass, const ClassDef* interfaceClass);
    void Visit(INode* parent, const VisitCallback& callback) override;

    // The body pass: checks the members, lays the object out, fills the
    // interface tables and the virtual table. Always true.
    bool Check(CompileContext& context) override;
    // The declaration pass: base class, interfaces, generated special
    // functions, signatures, member table and slots. Runs once.
    void CheckDeclaration(CompileContext& context);
    // Checks variable initial values and gives 'var' variables their type.
    void InferVarTypes(CompileContext& context);
    // Chooses the constructor for args and turns the named initial values
    // into assignments to the new object; messages at node.
    void CheckConstruction(CompileContext& context, std::vector<INode*>& args,
                           std::vector<NewInitializer>& initializers, INode* node);
    // The member table with everything inherited.
    void CollectMembers(CompileContext& context);
    void CollectMembersInto(SymbolMap<INode*>& table, CompileContext& context);
    // The member of any kind under the symbol (functions added to a template
    // after an instance was made are cloned into the instance on the way;
    // context may be null: then they are neither resolved nor checked).
    INode* FindMethod(int16_t symbol, CompileContext* context);
    // Enters a function of an extension into the member table; replaced is
    // the method whose entry it took over (same signature), or null. A
    // template extension skips the checks for equal types. False after a
    // refusal, reported at the function.
    bool EnterExtensionFunction(FunctionDef* function, CompileContext& context, bool templated, INode*& replaced);
    // The functions by virtual-table slot, the base's first.
    void BuildVtable(std::vector<FunctionDef*>& table);
    // The run-time type records (not for structs; once).
    void BuildTypeRecord();
    // The run-time tables of a script class that code generation emits: its
    // own and one per interface, each with the object locator in the word
    // before it (not for structs; once).
    void BuildRuntimeTables();
    // Once per checked class: the run-time tables of a script class and the
    // code of every function and plain function literal without code yet.
    // Templates and native classes get nothing.
    void EmitFunctions(ClassCodeEmitter& emitter);

private:
    // quiet: the members of a base class, whose own pass reported.
    void CollectMembersInto(SymbolMap<INode*>& table, CompileContext& context, bool quiet);
    void DeclareBase(CompileContext& context);
    void DeclareInterfaces(CompileContext& context);
    void DeclareVariables(CompileContext& context, bool& anyStatic);
    void DeclareSpecialFunctions(CompileContext& context, bool anyStatic);
    void DeclareInterfaceSlots(CompileContext& context);
    void GenerateDefaultConstructors(CompileContext& context);
    void GenerateStructFunctions(CompileContext& context);
    void NumberMethodSlots(CompileContext& context);
    void NumberPropertySlots();
    void BuildRuntimeDescriptors();
    void LayOut(CompileContext& context);
    void LayOutStatics(CompileContext& context);
    void CheckAbstractOverrides(CompileContext& context);
    void CheckOwnMethods(CompileContext& context);
    void FillInterfaceTables(CompileContext& context);
    RTObjectLocator* NewLocator(uint32_t offset, uint64_t index);
};

// What a later stage keeps per class outside the definition (the C-callable
// entries of its dispatch tables) is freed through this hook when the
// definition goes. One hook for the process; null: nothing to free.
using ClassReleaseHook = void (*)(const ClassDef* owner);
void SetClassReleaseHook(ClassReleaseHook hook);
