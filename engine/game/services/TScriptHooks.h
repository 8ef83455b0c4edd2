#pragma once

// What the game's scripts leave with the game control, for the parts below
// it that register and remove them: the Lua handlers by kind, and the script
// behaviours of the game, the shown scene and the running interfaces.

#include <cstdint>
#include <string>
#include <vector>

class GameBehaviour;
class InterfaceBehaviour;
class SceneBehaviour;
class TTesObjRef;

// The Lua functions a game registered, by kind.
struct TLuaHandlers {
    struct MouseHandler {
        std::string name;
        std::vector<int32_t> codes; // the mouse codes it wants
    };
    std::vector<std::string> mainLoop;
    std::vector<MouseHandler> mouse;
    std::vector<std::string> key;
    std::vector<std::string> engineEvent;
    std::vector<std::string> actionArea;

    void Clear() { *this = TLuaHandlers(); }
};

class TScriptHooks {
public:
    // Registered Lua handlers; each Remove takes out the first entry of that
    // name, keeping the order of the rest, and is true when one went. A name
    // is held once; a mouse handler registered again keeps its first codes.
    // A name the saved form could not hold (with ";", ":", "," or "|") or an
    // empty one is refused with a warning: false.
    virtual bool AddMainLoopHandler(const std::string& name) = 0;
    virtual bool AddMouseEventHandler(const std::string& name, const std::vector<int32_t>& codes) = 0;
    virtual bool AddKeyEventHandler(const std::string& name) = 0;
    virtual bool AddEngineEventHandler(const std::string& name) = 0;
    virtual bool AddActionAreaHandler(const std::string& name) = 0;
    virtual bool RemoveMainLoopHandler(const std::string& name) = 0;
    virtual bool RemoveMouseEventHandler(const std::string& name) = 0;
    virtual bool RemoveKeyEventHandler(const std::string& name) = 0;
    virtual bool RemoveEngineEventHandler(const std::string& name) = 0;
    virtual bool RemoveActionAreaHandler(const std::string& name) = 0;

    // Script behaviours.
    virtual std::vector<GameBehaviour*>& GetGameBehaviours() = 0;
    // Every occurrence goes, each releasing one reference.
    virtual void RemoveGameBehaviour(GameBehaviour* behaviour) = 0;
    // Only the shown scene and the running interfaces keep behaviours; each
    // occurrence is destroyed and released.
    virtual void RemoveSceneBehaviour(const TTesObjRef& scene, SceneBehaviour* behaviour) = 0;
    virtual void RemoveInterfaceBehaviour(const TTesObjRef& interface, InterfaceBehaviour* behaviour) = 0;

protected:
    ~TScriptHooks() = default;
};

// The running game control's; null when none runs.
TScriptHooks* GetScriptHooks();
