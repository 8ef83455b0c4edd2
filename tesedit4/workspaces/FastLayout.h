#pragma once

// The compact page description ("180:items,?properties,action}}") turned
// into the dock manager's layout JSON in one left-to-right pass. Pure text
// work: no windows, no log, no state kept between calls.

#include <string>

// The layout JSON of `description`. With `proportional` a column's leaves
// share its height by weight instead of standing at a fixed size. Closers
// beyond the root's are ignored; ids are JSON-escaped.
std::string FastLayout(const char* description, bool proportional);
