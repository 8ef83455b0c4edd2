#pragma once

// What the parts of the body emitter that live in files of their own
// (arrays, casts and boxes, foreach loops) use of the emitter: values and
// statements of the nodes they contain, the object locals and their
// references, loops for break and continue, and the run-time checks.
//
// Object values come borrowed (a local's register, an element: the holder
// keeps its reference) or owned (a temporary of the statement: released at
// the statement's end unless a holder takes it over).

#include "orlin/codegen/EmitContext.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class INode;
class IndexNode;
class NewNode;
class ForeachNode;
class AsNode;
class IsNode;
class ClassDef;

// Where an assignment writes: a local's register, or memory at an offset
// from a base register (a static block, an object, an array element).
struct Place {
    uint8_t kind = kTypeVoid;
    MIR_reg_t reg = 0;
    MIR_reg_t base = 0; // 0: the register
    int32_t offset = 0;
    bool weak = false;
    const bpType* type = nullptr; // what it holds, when known
};

class TBodyHost {
public:
    virtual ~TBodyHost() = default;
    virtual EmitContext& Context() = 0;
    virtual bool Value(INode* node, MIR_op_t& out) = 0;
    virtual bool ObjectValue(INode* node, MIR_op_t& out, bool& owned) = 0;
    virtual bool Statement(INode* node) = 0;
    virtual bool Refuse(INode* node, const char* what) = 0;
    // A register for a value of the kind (64-bit for references).
    virtual MIR_reg_t ValueRegister(uint8_t kind) = 0;
    // A register of an object local: null at the function's start,
    // released at every return.
    virtual MIR_reg_t ObjectLocal() = 0;
    // An owned object temporary of the current statement.
    virtual MIR_op_t ObjectTemporary() = 0;
    virtual void BindLocal(const INode* declaration, MIR_reg_t reg) = 0;
    // The declaration's variable lives in a register of this function.
    virtual bool IsRegisterLocal(const INode* declaration) const = 0;
    virtual void PushLoop(INode* node, MIR_label_t continueLabel, MIR_label_t breakLabel) = 0;
    virtual void PopLoop() = 0;
    virtual MIR_op_t Convert(MIR_op_t value, uint8_t from, uint8_t to) = 0;
    virtual void NullCheck(MIR_op_t object) = 0;
    // The value's reference for a holder: an owned temporary passes its
    // own on, any other value gains one.
    virtual void Hold(MIR_op_t object, bool owned) = 0;
    virtual void Release(MIR_op_t object) = 0;
    // A text local of the kind (kTypeString or kTypeWideText: an empty
    // text's place, freed at every return), a text of its own copied from
    // one, and the freeing of one.
    virtual MIR_reg_t StringLocal(uint8_t kind) = 0;
    virtual MIR_op_t CopyString(MIR_op_t text, uint8_t kind) = 0;
    virtual void FreeString(MIR_op_t text, uint8_t kind) = 0;
    // The register of the variable a declaration makes (a foreach's, a
    // cast's or test's name): an object (kTypeClass), a text or a struct
    // local, the one the loop around it made, else a new one.
    virtual MIR_reg_t VariableLocal(const INode* declaration, uint8_t kind, const ClassDef* layout) = 0;
    // A struct's default value (initial values of its members) built in the
    // zero bytes at base + offset.
    virtual bool ConstructStruct(const ClassDef* layout, MIR_reg_t base, int32_t offset) = 0;
    // The layout of a struct value the emitter holds by its bytes; null
    // for any other type.
    virtual const ClassDef* StructLayoutOf(const bpType* type) = 0;
};

inline MIR_op_t IntOp(EmitContext& c, int64_t value) { return MIR_new_int_op(c.ctx, value); }
inline MIR_op_t LabelOp(EmitContext& c, MIR_label_t label) { return MIR_new_label_op(c.ctx, label); }
inline void AppendInsn(EmitContext& c, MIR_insn_code_t code, std::initializer_list<MIR_op_t> ops) {
    c.Append(MIR_new_insn_arr(c.ctx, code, ops.size(), ops.begin()));
}

bool IsScalarKindOf(uint8_t kind);
bool IsReferenceKind(uint8_t kind);

// A wstring value as the emitter holds it: the checker types it as the
// native struct "wstring", the emitter as a text held by the address of its
// own characters, like a string, through the "wstring::" entries.
constexpr uint8_t kTypeWideText = 40;
bool IsWideType(const bpType* type);
// The kind the emitter holds a value by: a range like a struct of its 16
// plain bytes, a wstring as a wide text, others by their own kind.
uint8_t CodeKind(const bpType* type);

// ---- arrays (BodyEmitterArrays.cpp)

// The access is a built-in element, slice, Len or IntPtr of an array.
bool IsArrayAccess(const IndexNode* access);
// new T[](count): an owned temporary.
bool EmitNewArray(TBodyHost& host, NewNode* node, MIR_op_t& out);
// The element's place after the null and range checks.
bool ArrayElementPlace(TBodyHost& host, IndexNode* access, Place& place);
// Len, IntPtr, or a slice (an owned temporary: sets owned).
bool EmitArrayValue(TBodyHost& host, IndexNode* access, MIR_op_t& out, bool& owned);
// Stores into a reference place: the new value is held, the old one is
// released after the new one holds.
void StoreReference(TBodyHost& host, const Place& place, MIR_op_t value, bool owned);
// Loads what a place holds.
MIR_op_t LoadPlace(TBodyHost& host, const Place& place);

// ---- casts and boxes (BodyEmitterCasts.cpp)

// A class's object seen as an interface it implements: the pointer to the
// interface's table inside it (null stays null). Other values unchanged.
MIR_op_t InterfaceView(TBodyHost& host, MIR_op_t object, const bpType* from, const bpType* to);
// An as-cast whose result is an object (a box, a class view): sets owned.
bool EmitObjectCast(TBodyHost& host, AsNode* node, MIR_op_t& out, bool& owned);
// An as-cast to a value kind (unboxing).
bool EmitValueCast(TBodyHost& host, AsNode* node, MIR_op_t& out);
// A type test; with a binding the variable is declared as well.
bool EmitTypeTest(TBodyHost& host, IsNode* node, MIR_op_t& out);

// ---- member functions (BodyEmitterMembers.cpp)

class FunctionDef;

// The function a member denotes: itself, a property's getter, an overload
// set's chosen one.
FunctionDef* MemberFunction(INode* member);
// A call of a script method (receiver given) or static function (null)
// with plain arguments; a virtual method through its slot, a native by its
// address. An object result is an owned temporary.
bool CallMember(TBodyHost& host, INode* where, FunctionDef* target, const MIR_op_t* receiver,
                const std::vector<MIR_op_t>& args, MIR_op_t& result);
// The same for what a member denotes; a virtual property's getter through
// the property's slot.
bool CallMember(TBodyHost& host, INode* where, INode* member, const MIR_op_t* receiver,
                const std::vector<MIR_op_t>& args, MIR_op_t& result);

// ---- foreach (BodyEmitterForeach.cpp)

bool EmitForeach(TBodyHost& host, ForeachNode* node);
// The type of the element a foreach's variable takes; null where it takes
// numbers or characters, or the loop cannot be emitted.
const bpType* ForeachElementType(ForeachNode* node);
