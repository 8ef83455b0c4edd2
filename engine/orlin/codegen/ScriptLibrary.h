#pragma once

// The built-in script library is Orlin source compiled into stored units when
// the program is built (engine/orlin/library). Reading one declares and
// checks its classes for the whole run; no code is made here: the batches
// that use them emit what they call.

#include <string_view>

// False, logged, for a unit that does not load or check.
bool LoadSerializedLibraryUnit(std::string_view storedText, std::string_view unitName);
