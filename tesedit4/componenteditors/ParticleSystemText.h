#pragma once

// The particle page's side of a container's settings text: the two default
// tables, the live system made from a text (the way the player reads it,
// so a stored text never runs as a script), the text stored back, and the
// emitter-type switch by text. The systems live in the Lua globals
// particle1, particle2, ... (one per page) and the last one handed to the
// global setSystem is what a page shows. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

struct lua_State;
class ParticleNode;
class TEditCommand;
class TTesObjRef;
class wxString;

// The system a page shows before any container is chosen: a point at
// 940, 540 spraying downwards (1.4 to 1.6 rad).
extern const char* const kParticleStartupDefault;
// What an empty container gets: the same spraying all round (0 to 3.14).
extern const char* const kParticleContainerDefault;

// Registers (again) the C function setSystem as a global of the state.
void RegisterSetSystem(lua_State* state);
// The system setSystem was last given; null before.
ParticleNode* LastSetSystem();
// The page numbers' counter: 1 for the first page built.
int32_t NextParticlePageNumber();

// Builds the system of the text and makes it the page's global
// particle<number> and the last set system. A text that is not one table
// of plain settings is refused (logged with the name) and changes nothing.
bool LoadParticleSystem(lua_State* state, int32_t number, const std::string& text, const wxString& name);
// A sub-system of a container: built the same way, owned by the caller.
std::unique_ptr<ParticleNode> BuildParticleSystem(lua_State* state, const std::string& text, const wxString& name);

// The system's own text with every backslash of a path turned into "/".
std::string ParticleSystemText(const ParticleNode& system);
// The undoable command that stores the system's text in the container.
TEditCommand ParticleStoreCommand(const ParticleNode& system, const TTesObjRef& container);
// The text with its first emitterType replaced by the type of the index
// (0 point, 1 line, 2 square, 3 box, 4 circle, 5 image; others empty).
std::string SwitchEmitterTypeText(const std::string& text, int32_t index);
