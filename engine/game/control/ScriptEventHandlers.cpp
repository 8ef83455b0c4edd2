// The Lua handlers a game registers by name, the action-area call, and the
// registry's saved form in the game object around savegames.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/EventHandlerForm.h"
#include "game/control/TGameControl.h"
#include "game/objects/RunningAnimations.h"
#include "game/scenes/THText.h"
#include "game/services/BehaviourCalls.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"

#include <algorithm>

namespace {

// The saved form separates with these characters, so a name holding one
// would come back as other names or none.
bool Storable(const std::string& name, const char* kind) {
    // An empty name is refused as well. The kind serves only the log message.
    if (IsStorableHandlerName(name)) return true;
    if (GetLogLevel() >= 1)
        Log(1, L"Event handler not registered for \"%s\": the name \"%s\" is empty or holds one of ; : , |",
            wxString::FromCStr(kind).wc_str(), wxString::FromStdString(name).wc_str());
    return false;
}

// False means the name can't be stored. A name already in the list is not added again but still
// counts as registered, so a script may repeat the call.
bool AddName(std::vector<std::string>& list, const std::string& name, const char* kind) {
    if (!Storable(name, kind)) return false;
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    return true;
}

// A name read from a savegame is outside data: it is called as a global, so it
// stays only when it names a function of the game's scripts.
bool GameHandler(const std::string& name) {
    // An empty name stands for no handler, so it passes without a log line.
    if (name.empty() || IsGameScriptFunction(name.c_str())) return true;
    if (GetLogLevel() >= 1)
        Log(1, L"The saved event handler \"%s\" is dropped: it names no function of the game's scripts",
            wxString::FromStdString(name).wc_str());
    return false;
}

// Only what the savegame changed is checked: the names the game registered
// itself since stay as they are.
void KeepGameHandlers(std::vector<std::string>& names, const std::vector<std::string>& before) {
    // The comparison covers the whole list. If {a, b} comes back as {a, b}, nothing is checked; if
    // it comes back as {a, c}, both a and c must name script functions.
    if (names != before) std::erase_if(names, [](const std::string& name) { return !GameHandler(name); });
}

void KeepGameHandlers(TLuaHandlers& handlers, const TLuaHandlers& before) {
    KeepGameHandlers(handlers.mainLoop, before.mainLoop);
    KeepGameHandlers(handlers.key, before.key);
    KeepGameHandlers(handlers.engineEvent, before.engineEvent);
    KeepGameHandlers(handlers.actionArea, before.actionArea);
    // Only names are compared, as only they are called as globals; a difference in the codes alone
    // starts no check.
    const auto sameName = [](const TLuaHandlers::MouseHandler& a, const TLuaHandlers::MouseHandler& b) {
        return a.name == b.name;
    };
    if (!std::equal(handlers.mouse.begin(), handlers.mouse.end(), before.mouse.begin(), before.mouse.end(), sameName))
        std::erase_if(handlers.mouse,
                      [](const TLuaHandlers::MouseHandler& entry) { return !GameHandler(entry.name); });
}

// A dropped single name becomes empty, which leaves that event without a handler.
void KeepGameHandler(std::string& name, const std::string& before) {
    if (name != before && !GameHandler(name)) name.clear();
}

} // namespace

bool TGameControl::AddMainLoopHandler(const std::string& name) {
    return AddName(m_luaHandlers.mainLoop, name, "mainLoop");
}

bool TGameControl::AddMouseEventHandler(const std::string& name, const std::vector<int32_t>& codes) {
    if (!Storable(name, "mouseEvent")) return false;
    const bool known =
        std::any_of(m_luaHandlers.mouse.begin(), m_luaHandlers.mouse.end(),
                    [&name](const TLuaHandlers::MouseHandler& entry) { return entry.name == name; });
    // The first registration wins: repeating a name with other codes keeps the earlier codes, and
    // the call still returns true.
    if (!known) m_luaHandlers.mouse.push_back({name, codes});
    return true;
}

bool TGameControl::AddKeyEventHandler(const std::string& name) {
    return AddName(m_luaHandlers.key, name, "keyEvent");
}

bool TGameControl::AddEngineEventHandler(const std::string& name) {
    return AddName(m_luaHandlers.engineEvent, name, "engineEvent");
}

bool TGameControl::AddActionAreaHandler(const std::string& name) {
    return AddName(m_luaHandlers.actionArea, name, "actionArea");
}

void TGameControl::ActionAreaEvent(bool entered, const TTesObjRef& area, const TTesObjRef& character) {
    // Leaves early, so no script values are built when nobody listens.
    if (m_luaHandlers.actionArea.empty()) return;
    TScriptValue change, areaValue, characterValue;
    change.SetString(wxString(entered ? L"ENTER" : L"LEAVE"));
    areaValue.SetObject(area);
    characterValue.SetObject(character);
    // Handlers get the change ("ENTER" or "LEAVE"), the area and the character, in this order. The
    // array points at the locals above, so it serves only calls made before this method returns.
    const TScriptValue* arguments[] = {&change, &areaValue, &characterValue};
    CallEachName(m_luaHandlers.actionArea, [&arguments](const std::string& name) {
        SetScriptErrorContext(L"ActionAreaEvent");
        CallLuaHook(name.c_str(), arguments, {});
        return false;
    });
}

void TGameControl::WriteEventHandlers() {
    // These four names are kept outside m_luaHandlers, so they are gathered here to go into the
    // same string as the lists and the object tweens.
    const TSingleHandlerNames names{GetAnimationStartedHandler(), GetAnimationStoppedHandler(),
                                    GetTextStartedHandlerName(), GetTextStoppedHandlerName()};
    const std::string form = WriteEventHandlerForm(m_luaHandlers, names, m_tweens.objectTweens);
    m_game->GetGameObject().SetStringWx(xn::GameRegisteredEventHandlers, wxString::FromStdString(form),
                                        kSetQuiet);
}

void TGameControl::ReadEventHandlers() {
    // Starting from the current names means that an entry the form leaves alone compares equal
    // below and stays.
    TSingleHandlerNames names{GetAnimationStartedHandler(), GetAnimationStoppedHandler(),
                              GetTextStartedHandlerName(), GetTextStoppedHandlerName()};
    const std::string form = m_game->GetGameObject().GetStringWx(xn::GameRegisteredEventHandlers).ToUtf8();
    const TSingleHandlerNames namesBefore = names;
    // The copy must be taken before the read, which writes into m_luaHandlers directly;
    // KeepGameHandlers needs the earlier state to see what changed.
    const TLuaHandlers handlersBefore = m_luaHandlers;
    std::vector<ObjectTween> tweens;
    // Tweens are read into a separate list, and the running ones are replaced only when the read
    // succeeds. After a failed read they go on as before.
    if (ReadEventHandlerForm(form, m_luaHandlers, names, tweens, m_game.get())) {
        m_tweens.objectTweens.clear();
        for (const ObjectTween& tween : tweens)
            m_tweens.AddObjectTween(tween);
    }
    // Runs after a failed read too, since m_luaHandlers was open to changes during it.
    KeepGameHandlers(m_luaHandlers, handlersBefore);
    KeepGameHandler(names.animationStarted, namesBefore.animationStarted);
    KeepGameHandler(names.animationStopped, namesBefore.animationStopped);
    KeepGameHandler(names.textStarted, namesBefore.textStarted);
    KeepGameHandler(names.textStopped, namesBefore.textStopped);
    // The setters come after the checks, so a name that was turned down arrives here as an empty
    // string and is never in force in between.
    SetAnimationStartedHandler(names.animationStarted);
    SetAnimationStoppedHandler(names.animationStopped);
    SetTextStartedHandlerName(names.textStarted);
    SetTextStoppedHandlerName(names.textStopped);
}
