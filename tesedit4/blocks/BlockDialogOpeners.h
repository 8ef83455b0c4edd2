#pragma once

// The dialogs that complete or edit a block on the canvas, opened over the
// canvas's root (BlockDialogs.cpp). Free of the checker's headers, so that
// the canvas's own code can open them.

#include "blocks/BlockEditor.h"

#include <string>

class BlocksCanvas;

// By the block's kind: class, enum, function or event, variable or field,
// comment; nothing for the others. The class name is a function's owner.
void OpenDeclarationDialog(BlocksCanvas& canvas, BlockEditor& block, const std::string& className);
// The one-line prompt on a block's "func" (a state's or variable's name):
// written when confirmed and the block is still there.
void OpenNamePrompt(BlocksCanvas& canvas, BlockEditor& block);
// The Add Block palette over the canvas (BlockSelectOverlay.cpp): from empty
// canvas (pin -1) or from the active block's dragged pin; the chosen entry
// lands at the point.
void OpenBlockPalette(BlocksCanvas& canvas, BlockPoint at, int32_t pin);
