#pragma once

// The record of one coroutine's rewrite into a state-machine class: the
// states cut from its body (each one case of the stepping method's switch),
// the declarations and parameters whose values moved into fields, and the
// generated classes. The coroutine's function owns it; the stepping method
// shares it.

#include "orlin/analysis/INode.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class BlockNode;
class ClassDef;
class FunctionDef;
struct CompileContext;
class bpParam;

struct StateMachine {
    // A cut loop, if, switch or foreach: the stepping method dispatches in
    // an endless loop so that a jump to another state re-dispatches.
    bool needsDispatchLoop = false;
    // The declarations whose variables became fields, in order (also those
    // the rewrite made for foreach loop variables). Owned: they left their
    // blocks, and their initial values moved into assignments.
    std::vector<INode*> hoistedDecls;
    // The field each hoisted declaration lives in ("__x", a second "x"
    // "__x_1", ...).
    std::unordered_map<const INode*, int16_t> fieldNames;
    int32_t current = -1;
    // Borrowed once the dispatch switch holds them.
    std::vector<BlockNode*> states;
    std::vector<bpParam*> stateParams; // borrowed from the function
    ClassDef* smClass = nullptr;
    ClassDef* enumerableClass = nullptr;
    // Borrowed: the coroutine as written, which owns the record; a trace of
    // the stepping method names it, its script and its lines.
    FunctionDef* coroutine = nullptr;

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine();
};

// The name of the compilation's next generated class ("orStateMachine%x",
// "orStateMachineI%x"); -1 when the symbol table is full.
int16_t NextStateMachineClassName(CompileContext& context, bool enumerable);
