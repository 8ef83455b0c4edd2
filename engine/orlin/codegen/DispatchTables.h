#pragma once

// The run-time dispatch tables of a script class and the C-callable entries
// in their slots. Every class that is not a struct has a primary table (one
// slot per virtual function; slot 0 the destructor, slot 1 the deleting
// destructor, the same entry) and one table per implemented interface; an
// object's word 0 points at slot 0 of the primary table, its interface
// pointer at offset InterfaceObjectOffset points at slot 0 of that
// interface's table, and the word before each table holds the object
// locator. Calls through a table load the slot at the offsets below.
//
// A script function's slot holds its entry: generated code, or under the
// interpreter the closure that runs it; a native function's slot its
// address. An interface slot holds an entry of its own that moves the
// receiver back from the interface pointer to the object's start before the
// function runs, so every method sees the object it was written for.

#include <cstdint>
#include <vector>

class ClassDef;
class FunctionDef;
class IFunctionDef;
enum MIR_type_t : uint8_t;

// Byte offset of the function's slot from the primary table pointer; -1
// when the function has no slot (not virtual).
int32_t VirtualSlotOffset(const FunctionDef* function);
// Byte offset of the method's slot from its interface's table pointer.
int32_t InterfaceSlotOffset(const IFunctionDef* method);
// Byte offset inside an object of owner of the pointer to the table of the
// interface; -1 when owner does not implement it.
int32_t InterfaceObjectOffset(const ClassDef* owner, const ClassDef* implemented);
// Slot 0 of the primary table, and of the table of interface i (in the
// order of owner->interfaces); null when not built.
void** PrimaryDispatchTable(const ClassDef* owner);
void** InterfaceDispatchTable(const ClassDef* owner, size_t index);

// Fills the class's tables once its functions are linked: once per class,
// nothing for structs and templates. A function without code yet leaves its
// slot as it was; the call is repeated harmlessly after later links.
void BuildDispatchTables(ClassDef& owner);

// A C-callable entry for the function that subtracts adjustment from its
// receiver; the entry's argument and result types are the function's
// (a string, struct or range result: a leading "stackret" pointer and no
// result). Null when the function has no code.
void* MakeNativeEntry(FunctionDef* function, int32_t adjustment, ClassDef* owner);
// Frees the class's entries; its tables must not be called afterwards.
void FreeNativeEntries(const ClassDef* owner);

// What an entry made by MakeNativeEntry passes on, for its address.
struct TNativeEntryShape {
    std::vector<MIR_type_t> args;
    MIR_type_t result; // MIR_T_UNDEF: none
    int32_t adjustment;
    int32_t receiverIndex; // -1: no receiver
};
bool NativeEntryShape(const void* address, TNativeEntryShape& shape);
