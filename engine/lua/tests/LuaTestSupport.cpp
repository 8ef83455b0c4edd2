/*
 * Binds an object to a Lua global; lua_setglobal pops the value.
 */
#include "LuaTestSupport.h"

#include "lua/ObjectUserdata.h"

void LuaTest::SetGlobal(const char* name, const TTesObjRef& object) {
    LuaPushObject(L, object);
    lua_setglobal(L, name);
}
