// The animation functions of `graphics`: the running animations that
// characters, active animations and animations name, queried, drawn,
// started and posed through the game; and the particle systems of scene
// objects, one userdata per system for as long as its entity lives.

#include "lua/LuaGraphicsFunctions.h"
#include "lua/LuaGraphicsHost.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectMethods.h"
#include "lua/ObjectUserdata.h"
#include "lua/ParticleBindings.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TSpriteHandle.h"

namespace {

// Stands in for an omitted colour argument of drawAnimation.
constexpr int32_t kWhite = 16777215;

// The current picture of the animation the object names; null when none
// runs or it has no picture.
TPictureIO* CurrentPicture(const TTesObjRef& object, TLuaAnimationView* view = nullptr) {
    // The lookup passes activeOnly as false, so characters, active animations and animations all
    // resolve. The view is copied out as soon as something runs, even if its picture is null; when
    // nothing runs, the caller's view keeps its old contents.
    TLuaAnimationView found;
    if (!GetLuaGraphicsHost().FindAnimation(object, false, found)) return nullptr;
    if (view) *view = found;
    return found.picture;
}

int GraphicsDrawAnimation(lua_State* L) {
    const TTesObjRef object = TakeObjectArg(L);
    // TakeObjectArg has already taken the object, so the arguments after it count from 1: alpha is
    // 1 and colour is 2, both optional.
    const auto alpha = static_cast<float>(luaL_optnumber(L, 1, 1));
    const int32_t colour = GraphicsOptIntArg(L, 2, kWhite);
    // A miss is logged and raises no Lua error, so the script goes on.
    if (!GetLuaGraphicsHost().DrawAnimation(object, alpha, colour) && GetLogLevel() >= 0)
        Log(0, L"graphics_drawAnimation: Animation %s not found", object.IdText().wc_str());
    return 0;
}

int GraphicsInstantiateAnimation(lua_State* L) {
    const TTesObjRef object = TakeObjectArg(L);
    // The number 1 alone selects reverse; 0, 2 or an omitted argument play forward, and the
    // boolean true raises Lua's argument error.
    const bool reverse = GraphicsOptIntArg(L, 1, 0) == 1;
    const auto size = static_cast<float>(luaL_optnumber(L, 2, 100));
    const TTesObjRef active = GetLuaGraphicsHost().InstantiateAnimation(object, reverse, size);
    // An empty object means that nothing was started; with no value returned, the script's
    // assignment reads nil.
    if (active.IsNull()) {
        if (GetLogLevel() >= 0) Log(0, L"Can't start animation %s", object.IdText().wc_str());
        return 0;
    }
    LuaPushObject(L, active);
    return 1;
}

int GraphicsGetSprite(lua_State* L) {
    const TPictureIO* picture = CurrentPicture(TakeObjectArg(L));
    if (!picture) return 0;
    PushLuaTable(L, *picture);
    return 1;
}

// Gives the picture's path as a string where getSprite gives a table; the function table lists it
// under two names.
int GraphicsGetCurrentSprite(lua_State* L) {
    const TPictureIO* picture = CurrentPicture(TakeObjectArg(L));
    if (!picture) return 0;
    lua_pushstring(L, picture->PathRef().c_str());
    return 1;
}

int GraphicsGetAnimationSize(lua_State* L) {
    TLuaAnimationView view;
    TPictureIO* picture = CurrentPicture(TakeObjectArg(L), &view);
    if (!picture) return 0;
    // A picture that is not skeletal is loaded before its size is read; a skeletal one is read as
    // it stands.
    if (!view.skeletal) picture->EnsureLoaded(false);
    PushLuaPointTable(L, wxPoint(picture->width, picture->height));
    return 1;
}

int GraphicsGetAnimationInnerSize(lua_State* L) {
    TRect inner;
    if (!AnimationInnerRect(TakeObjectArg(L), inner)) return 0;
    PushLuaRectTable(L, inner);
    return 1;
}

int GraphicsGetCurrentAnimation(lua_State* L) {
    LuaPushObject(L, GetLuaGraphicsHost().CurrentAnimationObject(TakeObjectArg(L)));
    return 1;
}

int GraphicsGetCharacterTextPosition(lua_State* L) {
    wxPoint position;
    if (!GetLuaGraphicsHost().CharacterTextPosition(TakeObjectArg(L), position)) return 0;
    PushLuaPointTable(L, position);
    return 1;
}

int GraphicsSetSpineTime(lua_State* L) {
    const TTesObjRef object = TakeObjectArg(L);
    const auto seconds = static_cast<float>(luaL_checknumber(L, 1));
    GetLuaGraphicsHost().SetSpineTime(object, seconds);
    return 0;
}

int GraphicsSetSpineSlot(lua_State* L) {
    const TTesObjRef object = TakeObjectArg(L);
    const std::string slot = luaL_checkstring(L, 1);
    const std::string attachment = luaL_checkstring(L, 2);
    GetLuaGraphicsHost().SetSpineSlot(object, slot, attachment);
    return 0;
}

// One userdata per entity's system, kept in the registry so that every call
// gives the same value; the entity owns the system, not the userdata.
int GraphicsGetParticles(lua_State* L) {
    // The first call for an entity creates the userdata, stores it with luaL_ref and hands the
    // reference to the host. Later calls find it marked as referenced and go straight to the
    // registry. An object without an entity or a system gives no value.
    const TTesObjRef object = TakeObjectArg(L);
    TLuaGraphicsHost& host = GetLuaGraphicsHost();
    TLuaSceneParticles particles = host.FindSceneParticles(object);
    if (!particles.found) return 0;
    if (!particles.referenced) {
        if (!particles.node) return 0;
        PushBorrowedParticleSystem(L, particles.node);
        particles.reference = luaL_ref(L, LUA_REGISTRYINDEX);
        host.KeepParticlesReference(object, particles.reference);
    }
    // luaL_ref returns -1 (LUA_REFNIL) for nil, so there is no userdata to fetch.
    if (particles.reference == -1) return 0;
    lua_rawgeti(L, LUA_REGISTRYINDEX, particles.reference);
    return 1;
}

} // namespace

bool AnimationInnerRect(const TTesObjRef& object, TRect& out) {
    const TPictureIO* picture = CurrentPicture(object);
    const TSpritePtr* sprite = picture ? &picture->SpriteHandleRef() : nullptr;
    // The picture, its sprite handle or its parts may each be missing; then out stays untouched.
    // Nothing is loaded on the way.
    if (!sprite || !*sprite || (*sprite)->parts.empty()) return false;
    const TSpritePartHandle& part = *(*sprite)->parts.front();
    // The part stores edges while TRect takes a size: srcX 10 and srcRight 74 give a width of 64.
    out = TRect(part.srcX, part.srcY, part.srcRight - part.srcX, part.srcBottom - part.srcY);
    return true;
}

// The extern declaration in LuaGraphicsFunctions.h gives this const array external linkage;
// without it the table would be private to this source.
const luaL_Reg kGraphicsAnimationFunctions[] = {
    {"drawAnimation", GraphicsDrawAnimation},
    {"instantiateAnimation", GraphicsInstantiateAnimation},
    {"getSprite", GraphicsGetSprite},
    {"getCurrentSprite", GraphicsGetCurrentSprite},
    {"getCurrentSpritePath", GraphicsGetCurrentSprite},
    {"getAnimationSize", GraphicsGetAnimationSize},
    {"getAnimationInnerSize", GraphicsGetAnimationInnerSize},
    {"getCurrentAnimation", GraphicsGetCurrentAnimation},
    {"getCharacterTextPosition", GraphicsGetCharacterTextPosition},
    {"setSpineTime", GraphicsSetSpineTime},
    {"setSpineSlot", GraphicsSetSpineSlot},
    {"getParticles", GraphicsGetParticles},
    {nullptr, nullptr},
};
