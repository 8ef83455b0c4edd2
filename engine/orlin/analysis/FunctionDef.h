#pragma once

// Functions and what belongs to them: parameters, the captured variables of
// function literals, and overload sets of same-named functions.

#include "orlin/analysis/INode.h"
#include "orlin/analysis/bpType.h"

class ClassDef;
struct StateMachine;

// A function parameter.
class bpParam : public INode {
public:
    bpType type;
    int16_t name = 0;

    explicit bpParam(const SourceSpan& span = SourceSpan()) : INode(kTagParam, 0, span) {}
    // Declares the parameter as slot index of the innermost scope.
    void Declare(CompileContext& context, int32_t index);
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

// A variable captured by a function literal; modifier 0 none, 1 "unowned",
// 2 "weak".
class bpCapture : public INode {
public:
    bpType type;
    int16_t name = 0;
    // Borrowed: the declaring node of the captured variable.
    INode* source = nullptr;
    // Written with more than its name (a qualifier or a trailing '!').
    uint8_t hasModifier = 0;
    int32_t sourceIndex = -1;
    int32_t captureIndex = -1;
    int32_t modifier = 0;

    explicit bpCapture(const SourceSpan& span = SourceSpan()) : INode(kTagCapture, 0, span) {}
    // Declares the captured value as a slot of the innermost scope.
    void Declare(CompileContext& context);
    // Finds the captured name's type in the open scopes (function
    // boundaries do not stop the search); index is the value's position
    // after the literal's parameters. Reported at node when not found.
    bool Resolve(CompileContext& context, const INode* node, int32_t index);
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

// A base-constructor call written after a constructor's parameter list.
struct SuperCall {
    int16_t name = 0;
    std::vector<INode*> args; // owned by the function
};

// Kinds of functionKind.
enum FunctionKind : int32_t {
    kFunctionNativeMethod = -2,
    kFunctionPlain = -1,
    kFunctionConstructor = 0,
    kFunctionDestructor = 1,
    kFunctionStaticInitializer = 2,
    kFunctionStaticFinalizer = 3,
    kFunctionStructCopy = 4,
};

// A function, method, constructor, destructor or static initialiser.
// virtualKind: 0 none, 1 "virtual", 2 "override", 3 "abstract".
class FunctionDef : public INode {
public:
    int16_t name = 0;
    std::vector<bpParam*> params;
    std::vector<SuperCall> subconstructors;
    std::vector<int16_t> typeParams;
    int32_t slot = -1;
    // Owned: the implicit "this" the check makes for constructors.
    INode* thisDecl = nullptr;
    int32_t functionKind = kFunctionPlain;
    void* nativeEntry = nullptr;
    uint8_t virtualKind = 0;
    uint8_t isStatic = 0;
    uint8_t isChecking = 0;
    // The body yields or calls an engine function that suspends it (set
    // while the body is checked).
    uint8_t isCoroutine = 0;
    int32_t tableIndex = -1;
    INode* body = nullptr;
    // Owned: the body as written, kept when the coroutine rewrite replaces it.
    INode* originalBody = nullptr;
    bpType returnType;
    // Kind 16 (free function) or 17 (method): parameter types, then the
    // return type; filled by signature resolution.
    bpType type;
    ClassDef* owner = nullptr; // borrowed
    void* compiledCode = nullptr;
    // Borrowed: the closure class of the method used as a function value.
    ClassDef* methodValueClass = nullptr;
    // The record of the coroutine rewrite; owned when hasStateMachine is
    // set (the coroutine), shared by the generated stepping method.
    StateMachine* stateMachine = nullptr;
    uint8_t hasStateMachine = 0;

    // The binary reader's form: virtualKind 1 until it reads the real one.
    FunctionDef();
    // A function declared in source.
    explicit FunctionDef(const SourceSpan& span);
    // A special function the checker makes for a class.
    FunctionDef(ClassDef* owner, int32_t kind);
    // A native free function.
    FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType);
    // A native method; its entry is bound later.
    FunctionDef(int16_t name, const bpType& returnType);
    // Native functions with parameters, known by type only: the parameter
    // types, then the return type, make up the args of type; returnType
    // stays empty. nativeEntry 1 to 1999 names an inline operation of code
    // generation, any other value is the routine called.
    FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, bpType parameter);
    FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, uint8_t parameterKind);
    FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, bpType first, bpType second);
    FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, bpType first, bpType second,
                bpType third);
    FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, bpType first, bpType second,
                bpType third, bpType fourth, bpType fifth);
    ~FunctionDef() override;
    bpType* GetType() override { return &type; }

    // A returned value of type value against the declared return type (a
    // coroutine's element type while its body is the source form); a
    // return type still to be inferred takes it.
    void ExpectReturn(const bpType& value, CompileContext& context, const INode* node);
    // Resolves the parameter and return types and builds type (kind 16, or
    // 17 with the receiver first).
    void ResolveSignature(CompileContext& context);
    // Whether code generation emits the function inline instead of a call.
    bool IsInlineOperation() const;
    bool Check(CompileContext& context) override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;

private:
    // The state-machine class (and an Enumerable coroutine's enumerable
    // class), the cut body and the stepping method's dispatch; false, with
    // the error reported, when the classes could not be named.
    bool BuildStateMachine(CompileContext& context);
    void BuildEnumerableClass(CompileContext& context, int16_t name);
};

// A set of same-named functions. Sets made by the front end and a class's
// constructor set own their functions; the sets of a class's member table
// share them with the class's methods and are emptied before deletion.
class OverloadNode : public INode {
public:
    int16_t name = 0;
    std::vector<FunctionDef*> functions;
    // Set by the checker: the overload chosen for the current call.
    FunctionDef* selected = nullptr;
    bpType type;

    OverloadNode() : INode(kTagOverloadNode, 0) {}
    // Adds a function at the front, unless it is in the set already.
    void Add(FunctionDef* function);
    explicit OverloadNode(FunctionDef* function) : INode(kTagOverloadNode, 0), functions{function} {}
    ~OverloadNode() override { DeleteAll(functions); }
    bpType* GetType() override { return &type; }
    // Chooses by the innermost argument list of the enclosing call.
    bool Check(CompileContext& context) override;
    // The first function whose parameters (the receiver included) have the
    // arguments' types; an integer literal also fits a float.
    FunctionDef* FindExact(const std::vector<INode*>& args) const;
    // As FindExact, but a class receiver fits any class and a parameter
    // takes what converts to it; then the first template method whose
    // function-value parameters fit the literals given for them.
    FunctionDef* FindCompatible(const std::vector<INode*>& args) const;
    // The constructor for the arguments (the receiver is not among them).
    FunctionDef* FindConstructor(const std::vector<INode*>& args) const;
    // The first function whose type equals the given function type, the
    // function's on the expected side; what the blocks ask for by signature.
    FunctionDef* FindBySignature(const bpType& signature) const;
    // The first function with the same signature as wanted, the receiver
    // ignored: the one an override or an implementation replaces.
    FunctionDef* FindSameSignature(const bpType& wanted) const;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};
