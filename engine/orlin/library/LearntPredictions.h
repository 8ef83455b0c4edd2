#pragma once

// The steps the parser's predictions learnt from the built-in library's and
// the demo's scripts while the program was built (PreparedPredictions.h),
// for the parses of the script tool, the player and the editor to start
// with instead of learning them again. Call it before the first parse.
void UseLearntPredictions();
