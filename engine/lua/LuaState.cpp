/*
 * Keeps the current Lua state and data root in two plain pointers, null at first; setting one
 * neither frees nor checks the old value.
 */
#include "lua/LuaState.h"

#include "data/store/TTessarline.h"

namespace {

lua_State* g_state = nullptr;
TTessarline* g_root = nullptr;

} // namespace

lua_State* EngineLuaState() {
    return g_state;
}
TTessarline* CurrentGameRoot() {
    return g_root;
}
bool RuntimeMode() {
    return TTessarline::GetLoadingFlag();
}
void SetEngineLuaState(lua_State* state) {
    g_state = state;
}
void BindCurrentGameRoot(TTessarline* root) {
    g_root = root;
}
