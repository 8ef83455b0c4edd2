#pragma once

// The members of classes and interfaces other than functions: data fields
// (VariableDef), properties with accessors (FieldDef), and the methods and
// properties of interfaces.

#include "orlin/analysis/INode.h"
#include "orlin/analysis/bpType.h"

class ClassCodeEmitter;
class ClassDef;
class FunctionDef;
class bpParam;

// A data field of a class or struct; modifier 0 none, 1 "unowned", 2 "weak".
class VariableDef : public INode {
public:
    ClassDef* owner = nullptr; // borrowed
    // Owned; null until the type of a 'var' field is inferred.
    bpType* type = nullptr;
    int16_t name = 0;
    INode* init = nullptr;
    uint8_t isStatic = 0;
    // Declared "outlet": a parameter of the generated default constructor.
    uint8_t isOutlet = 0;
    // Byte offset in the instance or the static block, -1 until laid out.
    int32_t offset = -1;
    void* address = nullptr;
    // The backing field of an automatic property; never stored.
    uint8_t isGenerated = 0;
    int32_t modifier = 0;

    explicit VariableDef(const SourceSpan& span = SourceSpan()) : INode(kTagVariableDef, 0, span) {}
    ~VariableDef() override;
    bpType* GetType() override { return type; }
    bool Check(CompileContext& context) override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// A property: a getter and a setter function, or native accessor routines.
class FieldDef : public INode {
public:
    ClassDef* owner = nullptr; // borrowed
    uint8_t isInstance = 0;
    // 1 for a property declared in script source, 0 for one the engine declares.
    uint8_t fromSource = 0;
    bpType type;
    int16_t name = 0;
    FunctionDef* getter = nullptr;
    FunctionDef* setter = nullptr;
    INode* init = nullptr;
    // Borrowed: an automatic property's backing variable, which holds the
    // initial value once the accessors are generated.
    VariableDef* backing = nullptr;
    // Non-null: a native property, which the check passes by.
    void* nativeGetter = nullptr;
    void* nativeSetter = nullptr;
    uint8_t isVirtual = 0;
    uint8_t isOverride = 0;
    uint8_t isStatic = 0;
    // An automatic property: a backing field and generated accessors.
    uint8_t isAuto = 0;
    // No setter is generated.
    uint8_t isReadOnly = 0;
    int32_t tableIndex = -1;
    // The getter's method-table slot; the setter takes the next.
    int32_t slot = -1;

    explicit FieldDef(const SourceSpan& span = SourceSpan()) : INode(kTagFieldDef, 0, span) {}
    // A native property; read-only without a native setter.
    FieldDef(int16_t name, const bpType& type, void* nativeGetter, void* nativeSetter, uint8_t isInstance);
    ~FieldDef() override;
    bpType* GetType() override { return &type; }
    // The declaration pass, with the owner class on the class stack: the
    // accessors get their names and signatures; an automatic property gets
    // its backing variable and generated accessors.
    void DeclareAccessors(CompileContext& context);
    // Checks the accessors; false only for a property without getter.
    bool Check(CompileContext& context) override;
    // Hands the getter and the setter that have no code yet to the code
    // generator.
    void EmitAccessors(ClassCodeEmitter& emitter);
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// A method of an interface.
class IFunctionDef : public INode {
public:
    int16_t name = 0;
    std::vector<bpParam*> params;
    bpType returnType;
    // Kind 17: the parameter types, then the return type.
    bpType type;
    int32_t slot = -1;

    explicit IFunctionDef(const SourceSpan& span = SourceSpan()) : INode(kTagIFunctionDef, 0, span) {}
    IFunctionDef(int16_t name, const bpType& returnType);
    ~IFunctionDef() override;
    // Builds type from the resolved parameter types (void ones left out)
    // and the return type; errors at this method.
    void ResolveType(CompileContext& context);
    bpType* GetType() override { return &type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// A property of an interface.
class IFieldDef : public INode {
public:
    int16_t name = 0;
    bpType type;
    uint8_t isReadOnly = 0;
    int32_t slot = -1;

    explicit IFieldDef(const SourceSpan& span = SourceSpan()) : INode(kTagIFieldDef, 0, span) {}
    bpType* GetType() override { return &type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};
