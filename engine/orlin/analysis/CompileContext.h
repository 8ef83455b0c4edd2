#pragma once

// The record one compilation unit (a script, a stored library unit, a
// snippet of the console or the blocks editor) is checked in: the messages,
// the two parallel scope stacks, the unit's class and enum tables, and the
// stacks that tell a check where it stands. It owns none of the nodes,
// classes and type descriptors it points to, and lives exactly as long as
// the compilation. Every push on one of its stacks is popped by the check
// that pushed it, on every path.

#include "orlin/analysis/SymbolMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One message. level: 1 for an error of the checks, 0 for a syntax error of
// the parse and for a warning. The token indexes are positions in the token
// list of the parse (-1 when unknown); a message is turned into a line and a
// column through that list only when it is printed.
struct CompileErrorRecord {
    std::string message; // UTF-8
    int32_t level = 0;
    int32_t firstToken = -1;
    int32_t lastToken = -1;
};

class bpType;
class ClassDef;
class EnumDef;
class INode;

// A typed slot of a scope: a parameter, a captured value or a foreach loop
// variable (owner is then the loop).
struct SlotEntry {
    const bpType* type = nullptr; // points into the declaring node
    INode* owner = nullptr;
    int32_t index = 0;
};

struct CompileContext {
    // Notes how many names the symbol table has refused so far.
    CompileContext();

    // 0 while the declarations are processed, 1 while bodies are checked.
    int32_t phase = 0;
    // The argument lists of the calls whose callee is being checked.
    std::vector<std::vector<INode*>> callArguments;
    std::vector<ClassDef*> classStack;
    // Every message in the order reported; never shortened during a compile,
    // but for one the full symbol table stopped, which keeps its one message
    // (CheckUnitClasses).
    std::vector<CompileErrorRecord> errors;
    SymbolMap<ClassDef*> classes;
    SymbolMap<EnumDef*> enums;
    // Parallel stacks, one entry per open scope.
    std::vector<std::unique_ptr<SymbolMap<INode*>>> localScopes;
    std::vector<std::unique_ptr<SymbolMap<SlotEntry>>> slotScopes;
    std::vector<bool> scopeKinds; // true: the scope opens a function body
    // The top of expectedTypes, or null.
    const bpType* expectedType = nullptr;
    std::vector<const bpType*> expectedTypes;
    bool markRefArguments = false;
    // Built-in library units and the engine-API registration: template
    // instances go to the global class table.
    bool isLibraryUnit = false;
    // The functions, loops and switches that return, break and continue
    // refer to, innermost last.
    std::vector<INode*> controlStack;
    // How many template instances are being declared inside each other; a
    // template that keeps instantiating deeper instances of itself stops at
    // a fixed depth instead of recursing without end.
    int32_t templateDepth = 0;
    // The numbers of the last generated class (state machines, closures)
    // and of the last backing variable of an automatic property. Each
    // compilation numbers its own from 1: the language services check the
    // same script on every edit, and a process-wide count would intern new
    // names each time until the symbol table is full.
    uint32_t generatedClassNumber = 0;
    uint32_t backingVariableNumber = 0;
    // The symbol table's refusals before the compilation began (a batch that
    // reads stored units first sets the count before its reading): one since
    // leaves a tree or a generated class without a name, and ends the check.
    uint64_t refusalsAtStart = 0;
    // The message of the full table has been reported.
    bool namesExhausted = false;

    // Appends a level-1 message at the node's tokens (-1 and -1 without a
    // node: a message that belongs to no token is not shown at the first).
    void AddError(const INode* node, std::string message);
    // The same at level 0.
    void AddWarning(const INode* node, std::string message);
    // The error of a name the full symbol table refused, once per
    // compilation: the table's own message, with the first name it refused.
    void AddNamesExhausted(const INode* node);
    // The table refused a name since the compilation began.
    bool NamesRanOut() const;

    // Logs each level-1 message as "<unknown>: message" when the log level is
    // above 1. Syntax errors and warnings are left out: the parse logged its
    // own errors with their source line already.
    void ReportErrors() const;

    void PushScope(bool functionScope);
    void PopScope();
    // "%s already defined" when the innermost scope binds the symbol to
    // another node; the first binding stays.
    void DeclareLocal(INode* declNode, int16_t symbol);
    // "%s already defined" when the innermost slot table holds the symbol.
    void DeclareSlot(INode* declNode, const bpType* type, int32_t index, int16_t symbol);
    // Silent when the symbol is taken.
    void DeclareForeachSlot(const bpType* type, INode* owner, int16_t symbol);
    void RemoveSlot(int16_t symbol);

    void PushExpectedType(const bpType* type);
    void PopExpectedType();

    // The implicit-conversion rule: may a value of type actual stand where
    // expected is required? Unless silent, a refusal has been reported.
    bool ExpectType(const bpType* expected, const bpType* actual, const INode* node, bool silent);
    // A returned value (VoidType for a bare return) against the function
    // the return belongs to.
    void CheckReturn(const INode* node, const bpType& type);
    // The arguments (a method's receiver first) against a function type's
    // parameters; unless quiet, a refusal has been reported at node or at
    // the argument.
    bool CheckCallArguments(const bpType* function, const std::vector<INode*>& args, const INode* node, bool quiet);
    // The loop or switch a break leaves, the loop a continue restarts; null
    // after an error.
    INode* BreakTarget(const INode* node);
    INode* ContinueTarget(const INode* node);
};

// A message with one "%s" replaced by text.
std::string FormatMessage(const char* format, const std::string& text);
std::string FormatMessage(const char* format, const std::string& first, const std::string& second);
