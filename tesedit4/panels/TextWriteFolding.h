#pragma once

// Two whole-text writes in a row, each a setValue followed by the renames
// it causes, become one undo step: the newer write and renames take over
// the values and names from before the older ones, which leave the queue.
// Typed edits arrive as textUpdate commands and never fold.

#include <cstddef>

// renames: the setName commands after each setValue (1 or more). True when
// the queue ended in two matching writes and they were folded.
bool FoldRepeatedTextWrites(size_t renames);
