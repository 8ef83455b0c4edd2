#pragma once

// A test's way from script source to blocks: the parsed tree of a source
// laid out as the blocks an author would draw for it, in a block game's
// first container. It knows the node shapes that blocks can express and
// refuses any other, naming it.

#include "BlockGame.h"

#include <string>

struct CompileResult;

namespace blocktest {

// False, with the node it could not lay out in why.
bool TranslateToBlocks(const CompileResult& unit, BlockGame& game, std::string& why);

} // namespace blocktest
