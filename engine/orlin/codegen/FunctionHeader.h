#pragma once

// Function headers and the calling convention of compiled script code: the
// hidden result pointer "stackret" first (string, struct and range results
// by value), then the receiver "thisArg", then the visible parameters.
// Registers count from 1 in that order.

#include "orlin/analysis/bpType.h"

#include <vector>

class CompileUnit;
class EmitContext;
class FunctionDef;
class FunctionNode;

// A script function, or with allocating set a constructor's allocating
// entry (named with "ccp", no receiver). signature: parameter types, the
// return type last; a member function's starts with its object's type.
void BeginMirFunction(CompileUnit& unit, FunctionDef* function, const std::vector<bpType>& signature,
                      EmitContext& context, bool allocating);
// A function literal: receiver only when it is a closure; no prototype.
void BeginMirFunction(CompileUnit& unit, FunctionNode* node, const std::vector<bpType>& signature,
                      EmitContext& context);
