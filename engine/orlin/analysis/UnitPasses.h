#pragma once

// The fixed order in which a unit's classes are checked, so that every
// class knows its base, interfaces, members and signatures before any body
// is checked: the declaration pass of every class, the inference of 'var'
// variables, then (phase 1) the body pass of every class and extension, and
// last the classes the checks made meanwhile (template instances, closure
// classes) that are not checked yet.

#include "orlin/analysis/ClassDef.h"

#include <memory>
#include <vector>

struct CompileContext;
struct CompileResult;

// Enters the unit's classes and enums in the context and runs the passes.
// Returns the classes made on the way that belong to this unit (template
// instances and array classes of its own classes, held by the context's
// table): the caller frees them with the unit, after the context.
std::vector<std::unique_ptr<ClassDef>> CheckUnitClasses(CompileResult& unit, CompileContext& context);
