/*
 * Reports no selection for any canvas, whichever box is passed.
 */
#include "canvas/ToolSelection.h"

SelectionContext* ToolBoxSelection(IPaintBox*) {
    return nullptr;
}
