/*
 * Lets Lua scripts build, change, update and draw particle systems. A description table is walked
 * key by key, and each value goes by its Lua type to a setter that finds the matching member in
 * name tables; assignments to an existing system take the same path through SetParticleProperty. A
 * new system is warmed up after its description is read, then handed to a userdata that owns it.
 * Systems pushed as borrowed carry a mark that keeps collection from deleting them.
 */
#include "lua/ParticleBindings.h"
#include "lua/TespathPrefix.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

#include "animation/particles/ParticleNode.h"
#include "data/store/TTesObjRef.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaTableShapes.h"
#include "lua/ScriptHooks.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "render/backend/TShader.h"

namespace {

// Each warm-up step simulates this much.
constexpr uint64_t kWarmupStepMs = 16;
constexpr float kIdentityTransform[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Ties a script name to a member of the node, so a new integer setting needs just a row in the
// table below.
struct TNodeIntSetting {
    const char* name;
    int32_t ParticleNode::*member;
    int32_t limit; // 0: none
};

const TNodeIntSetting kNodeInts[] = {
    {"shader", &ParticleNode::shaderIndex, 0},
    {"creationRate", &ParticleNode::creationRate, 0},
    {"maximum", &ParticleNode::maximum, kMaxParticleCount},
    {"warmup", &ParticleNode::warmup, kMaxParticleWarmup},
};

// The same idea for emitter members of one type T; the table a name stands in decides how its
// value is read.
template <class T> struct TEmitterSetting {
    const char* name;
    T Emitter::*member;
};

const TEmitterSetting<float> kEmitterFloats[] = {
    {"length", &Emitter::length},     {"angle", &Emitter::angle},
    {"radius", &Emitter::radius},     {"innerRadius", &Emitter::innerRadius},
    {"sizeX", &Emitter::sizeX},       {"sizeY", &Emitter::sizeY},
    {"duration", &Emitter::duration}, {"directionToRotationOffset", &Emitter::directionToRotationOffset},
};

const TEmitterSetting<MinMaxCurve> kEmitterRanges[] = {
    {"emissionDirection", &Emitter::emissionDirection},
    {"visibility", &Emitter::visibility},
    {"velocity", &Emitter::velocity},
    {"weight", &Emitter::weight},
    {"life", &Emitter::life},
    {"size", &Emitter::size},
    {"rotation", &Emitter::rotation},
    {"angularVelocity", &Emitter::angularVelocity},
    {"motionRandomness", &Emitter::motionRandomness},
    {"spin", &Emitter::spin},
};

const TEmitterSetting<FloatCurve> kEmitterCurves[] = {
    {"velocityOverLife", &Emitter::velocityOverLife},
    {"angularVelocityOverLife", &Emitter::angularVelocityOverLife},
    {"motionRandomnessOverLife", &Emitter::motionRandomnessOverLife},
    {"sizeOverLife", &Emitter::sizeOverLife},
    {"spinOverLife", &Emitter::spinOverLife},
    {"weightOverLife", &Emitter::weightOverLife},
    {"numberOfEmitted", &Emitter::numberOfEmitted},
    {"visibilityOverLife", &Emitter::visibilityOverLife},
};

// The array size is deduced, so a table can grow without a count to maintain. Names match exactly,
// including case; null means that the name is not in this table.
template <class Setting, size_t N>
const Setting* FindSetting(const Setting (&settings)[N], const std::string& name) {
    for (const Setting& setting : settings)
        if (name == setting.name) return &setting;
    return nullptr;
}

wxString WideName(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

void LogNoField(const std::string& name) {
    if (GetLogLevel() >= 0) Log(0, L"no field %s in particle system", WideName(name).wc_str());
}

// The numbers of the table at the index, up to the first value that is none.
TFloatList ReadNumbers(lua_State* L, int index) {
    TFloatList list;
    ReadLuaFloatList(L, list, index);
    return list;
}

// A value equal to the limit is accepted; one above it is logged and the member keeps its old
// value. A limit of 0 skips the test.
void SetNodeInt(lua_State* L, ParticleNode& node, const TNodeIntSetting& setting, int index) {
    // A number without an exact integer value reads as 0.
    const lua_Integer value = lua_tointegerx(L, index, nullptr);
    // Checked before the value is cut to 32 bits, which could make a huge
    // negative number a huge positive one.
    if (setting.limit > 0 && (value > setting.limit || value < std::numeric_limits<int32_t>::min())) {
        if (GetLogLevel() >= 0)
            Log(0, L"Particle system: %s %lld refused, the limit is %d",
                wxString::FromCStr(setting.name).wc_str(), static_cast<long long>(value), setting.limit);
        return;
    }
    node.*setting.member = static_cast<int32_t>(value);
}

void SetNumberProperty(lua_State* L, ParticleNode& node, const std::string& name, int index) {
    // A number sets the interval between frames and turns random choice off, while a string for
    // the same key turns it on, so the later assignment wins.
    if (name == "imageChoice") {
        node.frameInterval = lua_tonumber(L, index);
        node.randomImage = false;
        return;
    }
    // Node settings come before the emitter test because they work on a system that has no emitter
    // yet.
    if (const TNodeIntSetting* setting = FindSetting(kNodeInts, name)) {
        SetNodeInt(L, node, *setting, index);
        return;
    }
    const auto* setting = FindSetting(kEmitterFloats, name);
    // "loops" is the one integer among the emitter's numbers and so is not in the float table. A
    // missing emitter and an unknown name give the same log line.
    if (!node.emitter || (!setting && name != "loops")) {
        LogNoField(name);
        return;
    }
    if (setting)
        node.emitter.get()->*setting->member = static_cast<float>(lua_tonumber(L, index));
    else
        node.emitter->loops = TruncateToInt32(lua_tonumber(L, index));
}

void SetStringProperty(lua_State* L, ParticleNode& node, const std::string& name, int index) {
    if (name == "imageChoice") {
        // The text itself is not looked at: any string selects random images.
        node.randomImage = true;
        return;
    }
    if (name == "transferMode") {
        const char* text = lua_tostring(L, index);
        // Any text other than "add" turns additive drawing off. The text cannot be null, as this
        // function is reached only for a Lua string.
        node.additive = std::strcmp(text, "add") == 0;
        return;
    }
    LogNoField(name);
}

// The name is checked before the emitter, so a misspelt key is logged even on a system without
// one.
void SetTableProperty(lua_State* L, ParticleNode& node, const std::string& name, int index) {
    const auto* range = FindSetting(kEmitterRanges, name);
    const auto* curve = FindSetting(kEmitterCurves, name);
    const bool known = range || curve || name == "center" || name == "colorOverLife";
    if (!known) {
        LogNoField(name);
        return;
    }
    // Emitter tables without an emitter are dropped without a word.
    if (!node.emitter) return;
    Emitter& emitter = *node.emitter;
    TFloatList numbers = ReadNumbers(L, index);
    if (range) {
        (emitter.*range->member).SetFromList(numbers);
    } else if (curve) {
        (emitter.*curve->member).SetFromList(numbers);
    } else if (name == "colorOverLife") {
        emitter.colorOverLife.SetFromList(numbers);
    } else if (numbers.size() == 2) {
        emitter.centerX = numbers[0];
        emitter.centerY = numbers[1];
    } else {
        LogNoField(name);
    }
}

// The key below the value on top of the stack as text; false for a key that
// is neither a string nor a number (converted on a copy, so lua_next stays
// on track).
bool KeyText(lua_State* L, std::string& out) {
    const int type = lua_type(L, -2);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
    lua_pushvalue(L, -2);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    out.assign(text, length);
    lua_pop(L, 1);
    return true;
}

// Null and unknown names give null, which ReadEmitter takes as a reason to log and to keep the
// emitter the node has.
std::unique_ptr<Emitter> MakeEmitter(const char* type) {
    if (!type) return nullptr;
    const std::string name = type;
    if (name == "point") return std::make_unique<PointEmitter>();
    if (name == "line") return std::make_unique<LineEmitter>();
    if (name == "box") return std::make_unique<BoxEmitter>();
    if (name == "circle") return std::make_unique<CircleEmitter>();
    if (name == "square") return std::make_unique<SquareEmitter>();
    if (name == "basic") return std::make_unique<Emitter>();
    if (name == "image") return std::make_unique<ImageEmitter>();
    return nullptr;
}

// "alpha" samples the picture's opaque pixels; any other type (or none)
// also takes their colours.
void LoadEmitterImage(lua_State* L, ImageEmitter& emitter, int table) {
    // lua_getfield pushes a value even when the key is missing (nil), so the pop below is needed
    // in either case.
    const bool byAlpha =
        lua_getfield(L, table, "imageType") == LUA_TSTRING && std::strcmp(lua_tostring(L, -1), "alpha") == 0;
    lua_pop(L, 1);
    std::string path;
    // The path is copied before the pop, since the Lua string's pointer is guaranteed only while
    // the value is on the stack. Without a string here, LoadImage is called with an empty path.
    if (lua_getfield(L, table, "image") == LUA_TSTRING) path = WithoutTespath(lua_tostring(L, -1));
    lua_pop(L, 1);
    emitter.LoadImage(path, byAlpha ? kImageEmitterAlpha : kImageEmitterColor);
}

// The type is read before the loop because lua_next visits keys in no fixed order and the other
// settings need the emitter to be in place. With an unknown type they apply to the emitter the
// node already had, if any.
void ReadEmitter(lua_State* L, ParticleNode& node, int table) {
    lua_getfield(L, table, "emitterType");
    const char* type = lua_tostring(L, -1);
    std::unique_ptr<Emitter> emitter = MakeEmitter(type);
    if (emitter) {
        node.emitter = std::move(emitter);
        node.emitter->normalizedTime = 0;
        node.emitter->emitCarry = 0;
    } else if (GetLogLevel() >= 0) {
        Log(0, L"no emittertype %s", wxString::FromCStr(type ? type : "").wc_str());
    }
    // type points into the value popped here, so it must not be used after this line.
    lua_pop(L, 1);
    // The cast gives null for a node without an emitter as well as for emitters of another kind.
    if (auto* image = dynamic_cast<ImageEmitter*>(node.emitter.get())) LoadEmitterImage(L, *image, table);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // The three keys left out below were consumed above; passed on, they would be logged as
        // unknown fields.
        std::string name;
        if (KeyText(L, name) && name != "emitterType" && name != "image" && name != "imageType")
            SetParticleProperty(L, node, name, lua_gettop(L));
        lua_pop(L, 1);
    }
}

// At this level numbers and strings are settings, and tables count only under "images" and
// "emitter". Any other value, a boolean included, is skipped without a log line.
void ReadDescription(lua_State* L, ParticleNode& node, int description) {
    lua_pushnil(L);
    while (lua_next(L, description) != 0) {
        std::string name;
        // The value's index is taken as an absolute one, so it stays right while the readers below
        // push their own values.
        const int value = lua_gettop(L);
        if (KeyText(L, name)) {
            const int type = lua_type(L, value);
            if (type == LUA_TNUMBER || type == LUA_TSTRING)
                SetParticleProperty(L, node, name, value);
            else if (type == LUA_TTABLE && name == "images")
                ReadParticleImages(L, node, description, value);
            else if (type == LUA_TTABLE && name == "emitter")
                ReadEmitter(L, node, value);
        }
        lua_pop(L, 1);
    }
}

void WarmUp(ParticleNode& node) {
    for (int32_t i = 0; i < node.warmup; ++i) {
        // Early after start the clock may be below one step, and the unsigned subtraction would
        // wrap. At 5 ms, now becomes 16 and lastTick 0, so the step is still 16 ms long. A warmup
        // of 10 simulates 160 ms.
        const uint64_t now = std::max<uint64_t>(GetTicksMs(), kWarmupStepMs);
        node.lastTick = now - kWarmupStepMs;
        node.UpdateAt(now);
    }
}

int ParticleNew(lua_State* L) {
    // Written for particleSystem:new{...}, where index 1 is the particleSystem table and index 2
    // the description. Called with a dot and a single table, index 2 is missing and the system
    // keeps its defaults.
    std::unique_ptr<ParticleNode> node = NewParticleSystem(L, lua_istable(L, 1) ? 2 : 0);
    // The user value is left unset here, which ParticleCollect reads as owned; release then hands
    // the node to the userdata.
    ParticleNode** block = NewEngineUserdata<ParticleNode>(L, kParticleUserdata, 1);
    *block = node.release();
    return 1;
}

int ParticleUpdate(lua_State* L) {
    if (ParticleNode* node = CheckParticleArg(L, 1)) node->Update();
    return 0;
}

int ParticleDraw(lua_State* L) {
    ParticleNode* node = CheckParticleArg(L, 1);
    const auto alpha = static_cast<float>(luaL_optnumber(L, 2, 1));
    if (node) node->Render(kIdentityTransform, TTesObjRef(), alpha);
    return 0;
}

// The update leaves nothing on the stack, so the draw still finds the system at 1 and the optional
// alpha at 2.
int ParticleUpdateDraw(lua_State* L) {
    ParticleUpdate(L);
    return ParticleDraw(L);
}

int ParticleNewIndex(lua_State* L) {
    ParticleNode* node = CheckParticleArg(L, 1);
    size_t length = 0;
    const char* name = luaL_checklstring(L, 2, &length);
    if (node) SetParticleProperty(L, *node, std::string(name, length), 3);
    return 0;
}

// The user value marks a borrowed system.
int ParticleCollect(lua_State* L) {
    ParticleNode** block = CheckEngineUserdata<ParticleNode>(L, 1, kParticleUserdata);
    // An owned system has nil as its user value, so both tests are needed before the block counts
    // as borrowed.
    const bool borrowed = lua_getiuservalue(L, 1, 1) == LUA_TBOOLEAN && lua_toboolean(L, -1);
    // Clearing the block afterwards makes a second collection harmless, because deleting null does
    // nothing.
    if (!borrowed) delete *block; // its destructor destroys children, emitter and texture
    *block = nullptr;
    return 0;
}

// Declared ahead because the table below names this function and the function searches the table.
int ParticleIndex(lua_State* L);

const luaL_Reg kParticleFunctions[] = {
    {"new", ParticleNew},       {"draw", ParticleDraw},
    {"update", ParticleUpdate}, {"updateDraw", ParticleUpdateDraw},
    {"__index", ParticleIndex}, {"__newindex", ParticleNewIndex},
    {"__gc", ParticleCollect},
};

// Answers function names only: a setting can be assigned but reads back as nil. The receiver is
// not checked, which lets the particleSystem table use this handler too.
int ParticleIndex(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const char* key = lua_tostring(L, 2);
    for (const luaL_Reg& function : kParticleFunctions) {
        if (std::strcmp(key, function.name) != 0) continue;
        lua_pushcfunction(L, function.func);
        return 1;
    }
    return 0;
}

// The shader's script callback, with the object that owns the system.
void CallShaderCallback(TShader& shader, const TTesObjRef& owner) {
    if (!shader.IsValid() || shader.GetCallbackName().empty()) return;
    SetScriptErrorContext(L"ShaderCallback");
    CallLuaHookWithObject(shader.GetCallbackName().c_str(), owner);
}

} // namespace

// The userdata does not keep the node alive, so its owner must make sure that no script uses the
// userdata after the node is gone.
void PushBorrowedParticleSystem(lua_State* L, ParticleNode* node) {
    *NewEngineUserdata<ParticleNode>(L, kParticleUserdata, 1) = node;
    lua_pushboolean(L, 1);
    // This pops the mark and leaves the userdata on top as the result.
    lua_setiuservalue(L, -2, 1);
}

// A description of 0, or an index that holds no table, leaves the node with its defaults. The
// warm-up comes last because it needs the settings, its own step count among them.
std::unique_ptr<ParticleNode> NewParticleSystem(lua_State* L, int description) {
    auto node = std::make_unique<ParticleNode>();
    if (description != 0 && lua_istable(L, description))
        ReadDescription(L, *node, lua_absindex(L, description));
    WarmUp(*node);
    return node;
}

void RegisterParticleType(lua_State* L) {
    SetParticleShaderCallback(CallShaderCallback);
    luaL_newmetatable(L, kParticleMetatable);
    for (const luaL_Reg& function : kParticleFunctions) {
        lua_pushcfunction(L, function.func);
        lua_setfield(L, -2, function.name);
    }
    // The global is an empty table with the particle metatable, so particleSystem.new is found
    // through "__index" in the same way as a method of a system.
    lua_newtable(L);
    lua_pushvalue(L, -2);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "particleSystem");
    lua_pop(L, 1);
}

// The pointer is null once the userdata has been collected, so callers test it before use.
ParticleNode* CheckParticleArg(lua_State* L, int index) {
    return *CheckEngineUserdata<ParticleNode>(L, index, kParticleUserdata);
}

// The Lua type alone picks the setter, with no conversion between types: length = 5 reaches the
// emitter, but length = "5" goes to the string setter and is logged as an unknown field.
void SetParticleProperty(lua_State* L, ParticleNode& node, const std::string& name, int index) {
    // An absolute index stays valid while the table readers push values.
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
        if (name != "directionToRotation" || !node.emitter) {
            LogNoField(name);
            return;
        }
        node.emitter->directionToRotation = lua_toboolean(L, index) != 0;
        return;
    case LUA_TNUMBER:
        SetNumberProperty(L, node, name, index);
        return;
    case LUA_TSTRING:
        SetStringProperty(L, node, name, index);
        return;
    case LUA_TTABLE:
        SetTableProperty(L, node, name, index);
        return;
    default:
        return; // nil, functions and userdata are ignored
    }
}
