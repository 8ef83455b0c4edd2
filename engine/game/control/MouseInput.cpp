// Mouse input of the running game: one mouse code at a time goes to the
// game's behaviours, the Lua mouse handlers, the Lua text panes, the click
// path and the hover, then to the behaviours of the scene, of the interface
// and of the entity under the cursor. The click path ends at the first of:
// the hidden cursor's text skip, the dialog, a clicked text, the
// interaction lock, the game-wide click actions, a walk to the point, and
// the command executed on the object under the cursor.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/RunningActions.h"
#include "game/control/EngineEvents.h"
#include "game/control/MouseCodes.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/RegistryWalk.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TObject.h"
#include "game/scenes/CommandExecution.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "game/services/BehaviourCalls.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "lua/TextScrollPane.h"
#include "orlin/codegen/ScriptObjects.h"

namespace {

// EventType values of the records.
enum : int32_t {
    kMouseOver = 0,
    kMouseOut = 1,
    kMouseMoveEvent = 2,
    kMouseDown = 3,
    kMouseUp = 4,
    kMouseDouble = 5,
    kWheelUp = 6,
    kWheelDown = 7,
    kTouchDown = 14,
    kTouchUp = 15,
    kTouchMove = 16,
    kMultiGesture = 17,
    kDollarGesture = 18,
};

struct TTranslation {
    int32_t type;
    int32_t button;
};

// The game's behaviours see the codes as they always have, which is not
// quite what the scene's and entities' behaviours see.
TTranslation ForGameBehaviours(int32_t code) {
    // Indexed by code - 1, so the rows must follow the order of TMouseCode. kMouseRightUp (9)
    // takes row 8 and arrives as kMouseDown with button 1; kMouseHoldRelease (5) takes row 4 and
    // arrives as kMouseUp.
    static constexpr TTranslation kTable[] = {
        {kMouseMoveEvent, 0}, {kMouseDouble, 0}, {kMouseDown, 0}, {kMouseUp, 0},   {kMouseUp, 0},
        {kMouseOut, 0},       {kMouseOut, 0},    {kMouseOut, 0},  {kMouseDown, 1}, {kMouseOut, 0},
        {kMouseUp, 1},        {kWheelUp, 0},     {kWheelDown, 0}};
    // Keeps the index inside the table: kMouseNone would otherwise read row -1.
    if (code < kMouseMove || code > kMouseWheelDown) return {kMouseOut, 0};
    return kTable[code - kMouseMove];
}

TTranslation ForEntityBehaviours(int32_t code) {
    // Also indexed by code - 1, but with 18 rows, five more than the game's table. Here
    // kMouseRightUp is kMouseUp with button 1, and kMouseHoldRelease is a mere move. A new row
    // must also raise the limit in the check below.
    static constexpr TTranslation kTable[] = {
        {kMouseMoveEvent, 0}, {kMouseDouble, 0}, {kMouseDown, 0}, {kMouseUp, 0},      {kMouseMoveEvent, 0},
        {kMouseMoveEvent, 0}, {kMouseDouble, 1}, {kMouseDown, 1}, {kMouseUp, 1},      {kMouseDown, 2},
        {kMouseUp, 2},        {kWheelUp, 0},     {kWheelDown, 0}, {kMultiGesture, 0}, {kDollarGesture, 0},
        {kTouchDown, 0},      {kTouchUp, 0},     {kTouchMove, 0}};
    if (code < kMouseMove || code > 18) return {kMouseMoveEvent, 0};
    return kTable[code - kMouseMove];
}

MouseEvent MakeRecord(TTranslation translation, const wxPoint& position) {
    MouseEvent event;
    event.type = translation.type;
    event.x = position.x;
    event.y = position.y;
    event.button = translation.button;
    return event;
}

// The codes HandleClick acts on. Presses are absent because clicks count on release; kMouseHold
// has its own path through StartHoldingAction.
bool IsClickCode(int32_t code) {
    switch (code) {
    case kMouseDoubleClick:
    case kMouseClick:
    case kMouseHoldRelease:
    case kMouseRightUp:
    case kMouseMiddleUp:
    case kMouseWheelUp:
    case kMouseWheelDown:
        return true;
    default:
        return false;
    }
}

// The first active text on the scene, from the last of the active list,
// that takes the click.
bool ClickSceneText(const wxPoint& position) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    bool taken = false;
    WalkPoolBackwards<EActive>(registry, [&](uint32_t entity, EActive&) {
        // The walk isn't stopped by a hit; the remaining entities are passed over here, so one
        // click reaches at most one text that takes it.
        if (taken) return;
        const RText* drawn = registry.Find<RText>(entity);
        if (drawn != nullptr && drawn->text != nullptr) taken = drawn->text->TextClickHandler(position);
    });
    return taken;
}

} // namespace

// Game behaviours and Lua handlers see each code first, even during a video. Everything after them
// depends on the state they leave behind, so the order of these steps matters.
void TGameControl::MouseMoveHandler(int32_t code, const wxPoint& position) {
    if (!m_gameBehaviours.empty()) {
        const MouseEvent event = MakeRecord(ForGameBehaviours(code), position);
        CallEachBehaviour(m_gameBehaviours,
                          [&event](GameBehaviour& behaviour) { behaviour.MouseEvent(event); });
    }
    TScriptValue codeValue, positionValue;
    codeValue.SetInt(code);
    positionValue.SetPoint(position);
    const TScriptValue* arguments[] = {&codeValue, &positionValue};
    CallEachHandler(
        m_luaHandlers.mouse,
        [](const TLuaHandlers::MouseHandler& entry) -> const std::string& { return entry.name; },
        [&](const TLuaHandlers::MouseHandler& entry) {
            // A handler is called just for the codes it was registered with.
            if (std::find(entry.codes.begin(), entry.codes.end(), code) == entry.codes.end()) return false;
            SetScriptErrorContext(L"MouseMoveHandler");
            CallLuaHook(entry.name.c_str(), arguments, {});
            return false;
        });
    // During a video the stored mouse position and the hover stay as they were.
    if (m_videoPlaying) return;
    m_mousePosition = position;
    // A pane that takes the code ends the handling: neither the click path nor the scene's,
    // interface's and entity's behaviours see it. Moves aren't offered to the panes here. The
    // index is tested again inside the loop because the list may shrink while a pane handles the
    // code.
    if (code != kMouseMove) {
        // Topmost pane first.
        for (size_t i = m_textPanes.size(); i-- > 0;)
            if (i < m_textPanes.size() && m_textPanes[i]->HandleMouse(code, position)) return;
        // Left, right and middle presses match neither branch and go straight on to the
        // behaviours.
        if (IsClickCode(code))
            HandleClick(position, code);
        else if (code == kMouseHold)
            StartHoldingAction(position);
    } else {
        UpdateHover(position);
    }
    // Comes last, so on a move the event goes to the entity the fresh hover has found, not to the
    // one the cursor just left.
    DispatchBehaviourMouseEvent(code);
}

void TGameControl::DispatchBehaviourMouseEvent(int32_t code) {
    const MouseEvent event = MakeRecord(ForEntityBehaviours(code), m_mousePosition);
    // Copied before any behaviour runs: if a scene or interface behaviour changes the hover, this
    // event still goes to the entity it was meant for. The components are looked up by id just
    // before use instead of being held across those calls.
    const int32_t entity = m_objectUnderCursor.current;
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (TGScene** scene = registry.Find<TGScene*>(GetActiveScene()->GetEntity()))
        CallEachBehaviour((*scene)->GetBehaviours(),
                          [&event](SceneBehaviour& behaviour) { behaviour.MouseEvent(event); });
    if (THInterface* interface = InterfaceUnderCursor())
        CallEachBehaviour(interface->GetBehaviours(),
                          [&event](InterfaceBehaviour& behaviour) { behaviour.MouseEvent(event); });
    // A negative id means no entity; the cast below would turn it into a huge positive one.
    if (entity < 0) return;
    const uint32_t id = static_cast<uint32_t>(entity);
    if (TObject** object = registry.Find<TObject*>(id))
        CallEachBehaviour((*object)->GetBehaviours(),
                          [&event](ObjectBehaviour& behaviour) { behaviour.MouseEvent(event); });
    if (TGCharacter** character = registry.Find<TGCharacter*>(id))
        CallEachBehaviour((*character)->GetBehaviours(),
                          [&event](CharacterBehaviour& behaviour) { behaviour.MouseEvent(event); });
}

// Each early return takes the click away from everything below it, so the order of the tests is
// the order of priority.
void TGameControl::HandleClick(const wxPoint& position, int32_t code) {
    const bool leftClick = code == kMouseDoubleClick || code == kMouseClick;
    if (!m_cursorControl->shown) {
        if (leftClick) SkipText();
        return;
    }
    // An open dialog swallows every click code; right, middle and hold releases have no effect in
    // it.
    if (m_dialogDisplay->IsShown()) {
        if (leftClick)
            m_dialogDisplay->Click();
        else if (code == kMouseWheelUp || code == kMouseWheelDown)
            m_dialogDisplay->Scroll(code);
        return;
    }
    // Texts are asked before the interaction lock, so they can take a click while the character's
    // animation blocks the rest.
    if (m_speechText && m_speechText->TextClickHandler(position)) return;
    if (ClickSceneText(position)) return;
    if (IsInteractionLocked()) return;
    const TTesObjRef game = m_game->GetGameObject();
    // Starts the action linked in the given field of the game object; an empty link means none is
    // set.
    auto start = [&game](int32_t field) {
        const TTesObjRef action = game.GetLink(field);
        if (!action.IsEmpty()) StartAction(action);
    };
    // The field that tells whether this kind of click walks. Each case that reaches the end of the
    // switch sets it; the wheel returns before it is read.
    int32_t behaviourField = -1;
    switch (code) {
    case kMouseDoubleClick:
        // The first release of the pair has normally come through as kMouseClick already, so a
        // double click starts the single-click action and then this one.
        start(xn::GameLeftDblClickAction);
        behaviourField = xn::GameLeftClickBehaviour;
        break;
    case kMouseClick:
        start(xn::GameLeftClickAction);
        behaviourField = xn::GameLeftClickBehaviour;
        break;
    case kMouseHoldRelease:
        start(xn::GameLeftHoldAction);
        behaviourField = xn::GameLeftHoldBehaviour;
        break;
    case kMouseRightUp:
        // A right click puts the item in hand away instead of its action.
        if (m_cursorControl->HasItemCursor())
            ResetUsedItem(false);
        else
            start(xn::GameRightClickAction);
        // Right, middle and wheel codes run their command here, whatever lies under the cursor.
        // The end of the method leaves out right and middle so that the command doesn't run twice.
        ExecuteCommandOnCurrentObject(ExecutionTypeForMouseCode(code));
        behaviourField = xn::GameRightClickBehaviour;
        break;
    case kMouseMiddleUp:
        start(xn::GameMiddleClickAction);
        ExecuteCommandOnCurrentObject(ExecutionTypeForMouseCode(code));
        behaviourField = xn::GameMiddleClickBehaviour;
        break;
    default: // the wheel never walks
        start(code == kMouseWheelUp ? xn::GameMouseWheelUpAction : xn::GameMouseWheelDownAction);
        ExecuteCommandOnCurrentObject(ExecutionTypeForMouseCode(code));
        return;
    }
    // 1 is the value that makes a click walk; any other leaves this walk out.
    const bool walk = game.GetInt(behaviourField) == 1;
    THScene* scene = GetActiveScene();
    if (scene->IsMenu()) scene->PickSavegameSlotAt(position);
    if (walk && IsNoObjectUnderCursor(m_objectUnderCursor) && m_hoveredObjects.empty() && !pauseEngineUpdate)
        WalkCurrentCharacterTo(position);
    // A hovered object turns the click into a command. For the left codes (double click, click,
    // hold release) it runs here. A paused engine update holds back the walks but not the
    // commands.
    if (!m_hoveredObjects.empty() || !IsWalkableClick(m_objectUnderCursor)) {
        if (code != kMouseRightUp && code != kMouseMiddleUp)
            ExecuteCommandOnCurrentObject(ExecutionTypeForMouseCode(code));
    } else if (!pauseEngineUpdate) {
        WalkCurrentCharacterTo(position);
    }
}

// Runs while the button is still down, once per press because kMouseHold comes once. The release
// later starts GameLeftHoldAction through HandleClick. Neither the dialog nor the interaction lock
// is consulted here.
void TGameControl::StartHoldingAction(const wxPoint&) {
    if (!m_cursorControl->shown) return;
    const TTesObjRef action = m_game->GetGameObject().GetLink(xn::GameLeftHoldingAction);
    if (!action.IsEmpty()) StartAction(action);
}

// Interaction waits while the current character plays a character
// animation (lock 1) or any animation of its own (lock 2).
bool TGameControl::IsInteractionLocked() const {
    const int32_t lock = m_game->GetGameObject().GetInt(xn::GameDisableInteractionDuringAnim);
    if (m_currentCharacter == nullptr) return false;
    const int32_t state = m_currentCharacter->GetDataObject().GetInt(xn::CharacterAnimState);
    constexpr int32_t kCharacterAnim = 4, kRandomAnim = 5;
    // With state 5 (kRandomAnim), lock 2 blocks the click and lock 1 lets it through; state 4 is
    // blocked by both. Any other lock value blocks nothing.
    return (lock == 2 && (state == kCharacterAnim || state == kRandomAnim)) ||
           (lock == 1 && state == kCharacterAnim);
}

// Sets the destination and leaves the walking to others. A character that is on no scene, or not
// on the active one, stays put, because the point is converted with the active scene's coordinates
// and would mean nothing elsewhere.
void TGameControl::WalkCurrentCharacterTo(const wxPoint& position) {
    if (m_currentCharacter == nullptr) return;
    THScene* scene = GetActiveScene();
    TTesObjRef character = m_currentCharacter->GetDataObject();
    const TTesObjRef onScene = character.GetLink(xn::CharacterScene);
    if (onScene.IsEmpty() || onScene != scene->GetDataObject()) return;
    character.SetPoint(xn::CharacterDestination, scene->ScreenToScene(position), kSetAlways);
}

// Moves the speech text on by one part and drops it after the last. It is reached from left clicks
// made while the cursor is hidden.
void TGameControl::SkipText() {
    TTesObjRef game = m_game->GetGameObject();
    if (!m_speechText || !m_speechText->IsActive()) return;
    // A cursor the game hides keeps its texts unless it allows skipping.
    if (game.GetBool(xn::GameHideCursor) && !game.GetBool(xn::GameAlwaysAllowSkipText)) return;
    // A negative delay is raised to 0 first; cast to unsigned it would become huge and block every
    // skip. With a delay of 500, a click 480 ms after the last skip is ignored. MainLoop advances
    // the timer.
    if (m_textSkipTimer < static_cast<uint32_t>(std::max(0, game.GetInt(xn::GameMinDelayBetweenTextSkips))))
        return;
    // Finishing a transition uses up the click but doesn't reset the timer, so the next click may
    // go to the next part without waiting again.
    if (game.GetBool(xn::GameSkipTextTransitionFirst) && m_speechText->SkipTransitions()) {
        QueueEngineEvent("TextTransitionSkipped", "");
        return;
    }
    m_textSkipTimer = 0;
    m_speechText->NextPart();
    // Still active means another part is showing. Otherwise the text is over, and both the game
    // object's link and the pointer have to go, so that neither keeps naming a finished text.
    if (m_speechText->IsActive()) return;
    game.ClearLink(xn::GameCurrentText, true);
    m_speechText.reset();
}
