// The selection of the tool box a canvas belongs to, for tools that select
// the object they edit; null when the canvas is no tool box.
#pragma once

class IPaintBox;
class SelectionContext;

SelectionContext* ToolBoxSelection(IPaintBox* box);
