// The line that tells the player what a click would do ("Use key with
// door"), composed afresh each time it is drawn and handed to the game's
// "getActionText" function when one is registered.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSInterface.h"
#include "data/schema/TSObject.h"
#include "data/schema/TTessarlineGame.h"
#include "data/schema/TextLookup.h"
#include "game/entities/ObjectComponents.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "game/services/TGameState.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"

namespace {

// Characters and scene objects name themselves by their name text only.
wxString ObjectName(int32_t entity) {
    TTessarlineObject* data = entity == -1 ? nullptr : GetEntityDataObject(static_cast<uint32_t>(entity));
    if (data == nullptr) return wxString();
    const TTesObjRef object(data);
    switch (object.GetRef().tableIndex) {
    case eCharacters:
        return GetTextInCurrentLanguage(object.GetLink(xn::CharacterName));
    case eObjects:
        return GetTextInCurrentLanguage(object.GetLink(xn::ObjectName));
    default:
        return wxString();
    }
}

} // namespace

wxString ComposeActionText(const TTesObjRef& game, bool inMenu, const TObjectUnderCursor& state) {
    if (inMenu) return wxString();
    const TTesObjRef command = game.GetLink(xn::GameActiveCommand);
    wxString text = command.IsEmpty() ? wxString() : TSButton(command).GetActionText();
    if (!text.IsEmpty()) text += L" ";
    const TTesObjRef item = game.GetLink(xn::GameUsedItem);
    if (!item.IsEmpty()) {
        const wxString conjunction = command.IsEmpty() ? wxString() : TSButton(command).GetActionText2();
        if (!conjunction.IsEmpty()) text += TSObject(item).GetActionText() + L" " + conjunction + L" ";
    }
    text += ObjectName(state.saved != -1 ? state.saved : state.current);
    return text;
}

wxString GetActionTextHook(TObjectUnderCursor& state) {
    TGameState* gameState = GetGameState();
    if (gameState == nullptr || gameState->GetGame() == nullptr) return state.actionText = wxString();
    const THScene* scene = gameState->GetActiveScene();
    wxString text =
        ComposeActionText(gameState->GetGame()->GetGameObject(), scene != nullptr && scene->IsMenu(), state);
    if (!state.actionTextHook.empty()) {
        TScriptValue mouse, composed, result;
        mouse.SetPoint(gameState->GetMousePosition());
        composed.SetString(text);
        result.Reset(kScriptString);
        const TScriptValue* arguments[] = {&mouse, &composed};
        TScriptValue* results[] = {&result};
        SetScriptErrorContext(L"GetActionTextHook");
        // The name is copied: the function may register another one.
        const std::string hook = state.actionTextHook;
        if (CallLuaHook(hook.c_str(), arguments, results)) text = result.GetString();
    }
    return state.actionText = text;
}
