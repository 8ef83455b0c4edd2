// The group marks of queued commands: a run from a command marked as a
// group's start to one marked as its end is undone and redone as one step.
#pragma once

#include <cstdint>

enum TCommandMark : int32_t { kMarkNone = 0, kMarkGroupStart = 1, kMarkGroupEnd = 2 };
