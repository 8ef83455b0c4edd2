// Particle systems made and run by scripts: the global particleSystem makes
// one from a description table (the format particle objects are stored in),
// and each system is a userdata ("Tessarline.TParticles") that scripts
// update, draw and change by assigning its properties. Unknown properties are
// logged and skipped; the sizes a script may ask for are bounded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lua/EngineUserdata.h"

struct lua_State;
class ParticleNode;
class wxString;

inline constexpr const char* kParticleMetatable = "Tessarline.TParticles";
inline constexpr TUserdataType kParticleUserdata{kParticleMetatable};
// The most warm-up steps (16 ms each) and particles a script may ask for.
inline constexpr int32_t kMaxParticleWarmup = 1000;
inline constexpr int32_t kMaxParticleCount = 100000;

// The metatable and the global particleSystem; once per state. Also makes
// particle systems run their shader's script callback.
void RegisterParticleType(lua_State* state);
// A system made from the description table at the index (none for 0) and
// warmed up, as particleSystem:new makes it.
std::unique_ptr<ParticleNode> NewParticleSystem(lua_State* state, int description);
// A system from a settings text (a particle container's): one table of
// plain values, read without running anything, with values of the types
// their settings take. Null, logged with the system's name, otherwise.
std::unique_ptr<ParticleNode> ParticleSystemFromSettings(lua_State* state, const std::string& text,
                                                         const wxString& system);
// Applies the Lua value at the index to the property of that name.
void SetParticleProperty(lua_State* state, ParticleNode& node, const std::string& name, int index);
// The description's "images" (the string array at the index) as the node's
// picture or atlas, then the description's "imageCenter" as the pivots of
// the images.
void ReadParticleImages(lua_State* state, ParticleNode& node, int description, int images);
// Pushes a userdata for a system that another owner keeps (a scene
// object's entity): collecting the userdata leaves the system alone.
void PushBorrowedParticleSystem(lua_State* state, ParticleNode* node);
// The node of the particle userdata at the index (Lua's argument error for
// any other value); null once collected.
ParticleNode* CheckParticleArg(lua_State* state, int index);
