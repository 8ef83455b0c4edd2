#pragma once

// Code of checked function bodies: functions, methods, constructors with
// their allocating entries, destructors, static initialisers and plain
// function literals over scalars, strings, objects, arrays and function
// values (locals, members, statics, temporaries, branches, loops, switches,
// calls of every target, property accessors, the inline operators).
// Objects and strings are held with counts and texts of their own: each
// statement releases the temporaries it made, every return the function's
// variables. A script failure abandons the frames between it and its guard
// without releasing what they hold (generated frames hold no C++ objects to
// unwind): the leak is bounded by those frames' values.
// A construct outside that set is refused with a log line naming it, and
// the function is left unfinished, so its unit must not be linked.

#include <cstdint>
#include <functional>

class ClassDef;
class CompileUnit;
class FunctionDef;
class FunctionNode;

// The source line of a token index of the function's parse; 0 when unknown.
using TokenLineFunction = std::function<int32_t(int32_t token)>;

// False for a function outside the set above (its code is left to a later
// stage of the generator); nothing is logged.
bool TakesFunctionBody(const FunctionDef* function);

// Emits the whole function into the current module and adds it to the unit.
bool EmitFunctionBody(CompileUnit& unit, FunctionDef* function, const TokenLineFunction& lineOf);

// A plain function literal (one a closure's "Call" hands its values to),
// under its code name.
bool EmitFunctionLiteralBody(CompileUnit& unit, FunctionNode* literal, const TokenLineFunction& lineOf);

// The class's static initialiser: the initial values of its static
// variables, then its static block. True with nothing to emit (no statics);
// the caller runs it before the class is used.
bool EmitStaticInitializer(CompileUnit& unit, ClassDef* owner, const TokenLineFunction& lineOf);

// A new object of a class without constructor code: zeroed, its header
// words (primary table, count 1) and its interface pointers written.
void* NewPlainScriptObject(ClassDef* owner);

// The class's static finaliser: the objects and texts of its static
// variables released. True with nothing to emit; the caller runs it when
// the class is done with.
bool EmitStaticFinalizer(CompileUnit& unit, ClassDef* owner);

// The entry that integer division and remainder call on a zero divisor.
[[noreturn]] void DivisionByZeroFail();
