/*
 * Turns settings text into particle systems held by Lua, and systems back into text.
 * LoadParticleSystem builds a node, wraps it in a userdata, passes it through the Lua global
 * setSystem and, on success, keeps it in the page's numbered global. The pointer setSystem records
 * is one variable shared by all pages, so a caller reads LastSetSystem straight after its own
 * load. RegisterSetSystem must have run on the state first, or the load fails. In the other
 * direction, ParticleSystemText writes the text that ParticleStoreCommand wraps in an edit
 * command.
 */
#include "componenteditors/ParticleSystemText.h"

#include "animation/particles/ParticleNode.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "lua/EngineUserdata.h"
#include "lua/ParticleBindings.h"
#include "platform/wxString.h"

#include <lua.hpp>

const char* const kParticleStartupDefault =
    "{\n"
    "\tcreationRate = 100,\n"
    "\tmaximum = 70000,\n"
    "\ttransferMode = \"blend\",\n"
    "\timages = {},\n"
    "\timageChoice = \"rnd\", -- rnd or time in ms \n"
    "\temitter = {\n"
    "\t\temitterType = \"point\",\n"
    "\t\tcenter = {940, 540},\n"
    "\t\tlength = 1000,\n"
    "\t\tangle = 0.0,\n"
    "\t\temissionDirection = {0, 1.4, 0, 1.6}, -- min, pos, val, max pos val 0 = right, 1.4 = down \n"
    "\t\tvisibility = {0, 0.6, 0, 0.9}, -- min max \n"
    "\t\tvelocity = {0, 0.2, 0, 3},\n"
    "\t\tlife = {0, 5, 0, 6},\n"
    "\t\tsize = {0, 10, 0, 30},\n"
    "\t\tweight = {0, 0, 0, 0},\n"
    "\t\tspin = {0, 0, 0, 0},\n"
    "\t\trotation = {0, 0, 0, 6.28},\n"
    "\t\tangularVelocity = {0, 0.0, 0, 0.0},\n"
    "\t\tmotionRandomness = {0, 0, 0, 0},\n"
    "\t\tvelocityOverLife = {0, 1},\n"
    "\t\tangularVelocityOverLife = {0, 1},\n"
    "\t\tmotionRandomnessOverLife = {0, 1},\n"
    "\t\tsizeOverLife = {0, 1},\n"
    "\t\tspinOverLife = {0, 1},\n"
    "\t\tweightOverLife = {0, 1},\n"
    "\t\tnumberOfEmitted = {0, 5},\n"
    "\t\tvisibilityOverLife = {0, 0, 0.1, 1, 0.9, 1, 1, 0},\n"
    "\t\tcolorOverLife = {0, 0xffffff}\n"
    "\t}\n"
    "}";

const char* const kParticleContainerDefault =
    "{creationRate=100,maximum=70000,transferMode=\"blend\",images={},imageChoice=\"rnd\","
    "emitter={emitterType=\"point\",center={940,540},length=1000,angle=0.0,emissionDirection={0,0,0,3.14},"
    "visibility={0,0.6,0,0.9},velocity={0,0.2,0,3},life={0,5,0,6},size={0,10,0,30},weight={0,0,0,0},"
    "spin={0,0,0,0},rotation={0,0,0,6.28},angularVelocity={0,0.0,0,0.0},motionRandomness={0,0,0,0},"
    "velocityOverLife={0,1},angularVelocityOverLife={0,1},motionRandomnessOverLife={0,1},sizeOverLife={0,1},"
    "spinOverLife={0,1},weightOverLife={0,1},numberOfEmitted={0,5},visibilityOverLife={0,0,0.1,1,0.9,1,1,0},"
    "colorOverLife={0,0xffffff}}}";

namespace {

// Not an owner: the node belongs to its userdata, so this pointer is good only while Lua still
// references that userdata.
ParticleNode* lastSetSystem = nullptr;
int32_t pageCounter = 0;

// Matches only the form without spaces; in the start-up table, which writes emitterType = "point",
// it finds nothing.
constexpr const char* kEmitterTypeKey = "emitterType=\"";
constexpr const char* kEmitterTypeNames[] = {"point", "line", "square", "box", "circle", "image"};

// Anything but a particle system raises Lua's argument error.
int SetSystem(lua_State* state) {
    lastSetSystem = CheckParticleArg(state, 1);
    return 0;
}

std::string GlobalName(int32_t number) { return "particle" + std::to_string(number); }

} // namespace

void RegisterSetSystem(lua_State* state) {
    lua_pushcclosure(state, SetSystem, 0);
    lua_setglobal(state, "setSystem");
}

ParticleNode* LastSetSystem() { return lastSetSystem; }

int32_t NextParticlePageNumber() { return ++pageCounter; }

std::unique_ptr<ParticleNode> BuildParticleSystem(lua_State* state, const std::string& text, const wxString& name) {
    if (state == nullptr) return nullptr;
    return ParticleSystemFromSettings(state, text, name);
}

bool LoadParticleSystem(lua_State* state, int32_t number, const std::string& text, const wxString& name) {
    std::unique_ptr<ParticleNode> system = BuildParticleSystem(state, text, name);
    if (!system) return false;
    const int top = lua_gettop(state);
    // The userdata owns the system; the page's global takes it only once
    // setSystem accepted it, so a failed call leaves the shown system alone.
    *NewEngineUserdata<ParticleNode>(state, kParticleUserdata, 1) = system.get();
    // Released only after the userdata holds the pointer, so the node has an owner at every step.
    // From here on a refused system is left to the garbage collector.
    ParticleNode* made = system.release();
    lua_getglobal(state, "setSystem");
    // Copies the userdata as the argument; the original stays below the function and is what
    // lua_setglobal stores after the call.
    lua_pushvalue(state, -2);
    // A script may have replaced the global setSystem with a function that succeeds without
    // recording anything, hence the pointer comparison beside LUA_OK.
    const bool set = lua_pcall(state, 1, 0, 0) == LUA_OK && lastSetSystem == made;
    if (set) lua_setglobal(state, GlobalName(number).c_str());
    // Drops what a failure leaves: the userdata and, if the call raised an error, its message.
    // After success the stack is already at this height.
    lua_settop(state, top);
    return set;
}

std::string ParticleSystemText(const ParticleNode& system) {
    std::string written;
    system.ToLuaTable(written);
    // The writer escapes a path's backslash as two; the pair becomes one
    // slash. Its other escapes (quotes, control characters) stay, so the
    // text still reads back as the same strings.
    std::string text;
    text.reserve(written.size());
    for (size_t at = 0; at < written.size(); ++at) {
        // A lone backslash at the very end has no partner and is copied as it is.
        if (written[at] != '\\' || at + 1 >= written.size()) {
            text += written[at];
        } else if (written[at + 1] == '\\') {
            text += '/';
            ++at;
        } else {
            text += written[at];
            text += written[++at];
        }
    }
    return text;
}

TEditCommand ParticleStoreCommand(const ParticleNode& system, const TTesObjRef& container) {
    return TEditCommand::SetValue(container, xn::ParticleContainerSettings,
                                  TCommandValue::Text(wxString::FromStdString(ParticleSystemText(system))));
}

// With index 4, {emitterType="point"} has its key at 1 and its value from 14 up to the quote at
// 19, and becomes {emitterType="circle"}. A text without the key or the closing quote comes back
// unchanged.
std::string SwitchEmitterTypeText(const std::string& text, int32_t index) {
    const size_t key = text.find(kEmitterTypeKey);
    if (key == std::string::npos) return text;
    const size_t start = key + std::char_traits<char>::length(kEmitterTypeKey);
    const size_t end = text.find('"', start);
    if (end == std::string::npos) return text;
    const bool known = index >= 0 && index < int32_t(std::size(kEmitterTypeNames));
    std::string out = text;
    out.replace(start, end - start, known ? kEmitterTypeNames[index] : "");
    return out;
}
