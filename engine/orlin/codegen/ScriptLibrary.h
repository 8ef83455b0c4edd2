#pragma once

// The built-in script library is Orlin source compiled into stored units when
// the program is built (engine/orlin/library). Reading one declares and
// checks its classes for the whole run; no code is made here: the batches
// that use them emit what they call.

#include <string_view>

// Reads a unit from its stored bytes as they are before packing (the build
// embeds them so); false, logged, for a unit that does not load or check.
bool LoadLibraryUnitBytes(std::string_view bytes, std::string_view unitName);
