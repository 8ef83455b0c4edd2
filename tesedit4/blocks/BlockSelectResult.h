#pragma once

// One chosen entry of the block palette and what the canvas makes of it:
// the block at the point where the palette was opened, filled from the
// entry, linked to the dragged pin when the palette came from a wire, and
// the dialog that completes a new declaration. Checker side: the entry
// names the checker's records.

#include "blocks/BlockDialogOpeners.h"
#include "blocks/BlockEditor.h"
#include "orlin/analysis/bpType.h"

#include <cstdint>
#include <string>
#include <vector>

class BlocksCanvas;
class ClassDef;
class FieldDef;
class FunctionDef;
class IFunctionDef;
class VariableDef;

struct BlockSelectResult {
    ClassDef* cls = nullptr;
    FunctionDef* func = nullptr;
    IFunctionDef* ifunc = nullptr;
    VariableDef* var = nullptr;
    FieldDef* field = nullptr;
    bool construct = false;
    int32_t kind = 0;
    // An "Override " or "Implement " entry: the function's name and type.
    std::string name;
    bpType returnType;
};

// The input of a new block that takes a dragged value of type wanted: with
// one entry 0, else the first entry before the last that equals it or is a
// base of its class (or, with anyFits, is "any"), else the last.
size_t ChooseInputIndex(const std::vector<bpType>& list, const bpType& wanted, bool anyFits);

// The palette opened by a click on empty canvas.
BlockEditor* PlaceChosenBlock(BlocksCanvas& canvas, BlockPoint at, const BlockSelectResult& result);
// The palette opened by a wire dropped on empty canvas: the active block's
// drag pin is joined to the new block.
BlockEditor* PlaceChosenBlockOnWire(BlocksCanvas& canvas, BlockPoint at, const BlockSelectResult& result);
