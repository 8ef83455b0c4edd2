#pragma once

// A text form of a function's code as the generator or the interpreter gets
// it, and of the machine code made from it, for reading what a script
// compiles to: set TES_ORLIN_DUMP to a part of the functions' names ("*"
// for all) and each batch that holds such a function writes them on
// standard error, as does the interpreter when it prepares one.

#include "orlin/ir/Mir.h"

#include <string>

// Whether TES_ORLIN_DUMP names the function.
bool MirDumpWanted(const MIR_func* func);
// One line an instruction, registers by name and labels by number.
std::string MirDumpText(const MIR_func* func);
