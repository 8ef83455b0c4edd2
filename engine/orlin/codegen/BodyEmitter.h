#pragma once

// Code of checked function bodies: the statements and expressions of static
// functions over ints, floats, doubles, longs and bools (locals, branches,
// loops, calls of script functions and the inline operators of those kinds),
// and objects of classes with only such fields and no constructor code:
// created with new, held in locals, their fields read and written.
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

// The entry that integer division and remainder call on a zero divisor.
[[noreturn]] void DivisionByZeroFail();
