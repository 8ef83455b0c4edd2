// The Lua C API, for the binding's own sources only: public headers of this
// library name lua_State by a forward declaration. Debian's C++ build of Lua
// exports the C names, so the declarations stay extern "C" while an error
// raised by luaL_error unwinds through C++ frames as an exception.
#pragma once

#include <lua.hpp>
