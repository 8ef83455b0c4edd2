#pragma once

// The choices of an enum-typed input edited in place: the entries of the
// input's enum, and for the engine's field enum only the fields a tween of
// that value type may drive on the table of the object fed to the block.

#include "blocks/BlockEditor.h"

#include <cstdint>
#include <string>
#include <vector>

struct BlockChoice {
    std::string text;
    int32_t value = 0;
};

// The choices in enum order; selected is the position of the stored value
// (-1 when it is not among them).
std::vector<BlockChoice> EnumChoices(const BlocksEditor& records, BlockEditor& block, int32_t pin, int32_t& selected);
