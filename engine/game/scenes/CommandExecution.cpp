/*
 * Turns a mouse event on an entity into a started action, a comment, a gift, a pick-up or a walk.
 * The event kind, the active command and the item in hand form a context; from it a list of
 * requested execution types is built and matched against the object's actions. When the character
 * must first walk or turn, command, item and kind are stored in the game's data object and
 * replayed through the destination command functions. Hover changes take the same path without
 * command or item. Apart from the functions that test for it, the code needs a game state with a
 * game and an active scene.
 */
#include "game/scenes/CommandExecution.h"

#include "data/schema/CommandExecutionValues.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSInterface.h"
#include "data/schema/TTessarlineGame.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/HoverNotices.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "game/services/TActionStarts.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "lua/geometry/PolygonGeometry.h"

#include <algorithm>

namespace {

// The execution types that turn the character toward the object first.
bool IsAlignExecutionType(int32_t type) {
    switch (type) {
// The type table expands to one case per execution type that returns its align column, so a new
// type in the table is covered here without an edit.
#define TES_ALIGN_CASE(name, value, constant, immediate, align)                                              \
    case kExec##name:                                                                                        \
        return align;
        TES_EXECUTION_TYPES(TES_ALIGN_CASE)
#undef TES_ALIGN_CASE
    default:
        return false;
    }
}

// Dereferences the game state and its game without a test, so a caller that can run without a game
// has to check GetGameState() first, as DropUsedItemIf does.
TTesObjRef GameObject() {
    return GetGameState()->GetGame()->GetGameObject();
}

bool IsMenuShown() {
    return GetGameState()->GetActiveScene()->IsMenu();
}

TTesObjRef DataObjectOf(int32_t entity) {
    if (entity < 0) return TTesObjRef();
    return TTesObjRef::FromObject(GetEntityDataObject(static_cast<uint32_t>(entity)));
}

// The registry holds a pointer to the character as the component, hence the double indirection; an
// entity that is no character gives null.
TGCharacter* CharacterOfEntity(int32_t entity) {
    if (entity < 0) return nullptr;
    TGCharacter** character = TEntityRegistry::Get().Find<TGCharacter*>(static_cast<uint32_t>(entity));
    return character != nullptr ? *character : nullptr;
}

// An object's actions, in ordering-number order.
void ActionsOf(const TTesObjRef& object, TObjectVector& actions) {
    switch (object.GetRef().tableIndex) {
    case eButtons:
        object.GetLinks(xn::ButtonActions, 1, actions);
        return;
    case eCharacters:
        object.GetLinks(xn::CharacterActions, 1, actions);
        return;
    case eObjects:
        object.GetLinks(xn::ObjectActions, 1, actions);
        return;
    default:
        // Clearing matters when the caller passes a used vector, which would otherwise keep
        // another object's actions.
        actions.clear();
        return;
    }
}

// Two empty references are not the same object here. An action without a fixture therefore does
// not fit an empty hand by accident; SameLink is the variant in which two empty links agree.
bool SameObject(const TTesObjRef& a, const TTesObjRef& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.GetRef() == b.GetRef();
}

// Two link values name the same object, or both none.
bool SameLink(const TTesObjRef& a, const TTesObjRef& b) {
    return a.IsEmpty() ? b.IsEmpty() : SameObject(a, b);
}

// A command button fits itself; a command-group button every command of its
// group.
bool CommandFits(const TTesObjRef& actionCommand, const TTesObjRef& command) {
    if (TSButton(actionCommand).IsType3Or6() && SameObject(actionCommand, command)) return true;
    // Without an active command there is nothing to look for in a group, so the group is not read.
    if (command.IsEmpty()) return false;
    TObjectVector group;
    actionCommand.GetLinkedObjects(xn::ButtonGroup, group);
    return std::any_of(group.begin(), group.end(),
                       [&command](const TTesObjRef& member) { return SameObject(member, command); });
}

// Whether the action fits the requested type; anyObject notes a fit through
// the any-object fixture where that counts.
bool Fits(int32_t requested, const TTesObjRef& action, const TCommandContext& context, bool& anyObject) {
    const int32_t type = action.GetInt(xn::ActionExecutionType);
    const TTesObjRef fixture = action.GetLink(xn::ActionFixture);
    const bool isAny = fixture.IsAnyObject();
    // The any-object fixture is kept apart from a missing one: it satisfies requests that need an
    // item, but not those that demand an action without a fixture.
    const bool noFixture = fixture.IsEmpty() && !isAny;
    // With an empty hand SameObject fails, so just the any-object fixture fits.
    const bool itemFits = isAny || SameObject(fixture, context.item);
    // Evaluated on demand, after the cheap type comparison has passed, because it may have to read
    // a whole command group.
    auto commandFits = [&] { return CommandFits(action.GetLink(xn::ActionCommand), context.command); };
    switch (requested) {
    case kExecFixtureDropped:
    case kExecFixtureDroppedIm:
        return type == requested && itemFits;
    case kExecFixtureDroppedBoth:
    case kExecFixtureDroppedImBoth:
    case kExecFixtureDroppedOther:
    case kExecFixtureDroppedImOther:
        if (type != requested || !itemFits) return false;
        // The flag is set and never cleared here, so it also survives an action that
        // MatchAndRunActions then passes over. ResetCommandAfter reads it to keep the command.
        anyObject = anyObject || isAny;
        return true;
    case kExecActionCommandBoth:
    case kExecActionCommandImBoth:
    case kExecActionCommandOther:
    case kExecActionCommandImOther:
        if (type != requested || !commandFits() || !itemFits) return false;
        anyObject = anyObject || isAny;
        return true;
    // This request and the three below are not compared with the action's type directly. The
    // action carries kExecActionCommand or its immediate form, and the request adds whether a
    // fixture must be absent or must fit the item.
    case kExecCommandWithoutItem:
        return type == kExecActionCommand && noFixture && commandFits();
    case kExecCommandWithItem:
        return type == kExecActionCommand && commandFits() && itemFits;
    case kExecCommandMouseClickIm:
        return type == kExecActionCommandIm && noFixture && commandFits();
    case kExecCombinedCommandMouseClickIm:
        return type == kExecActionCommandIm && commandFits() && itemFits;
    default:
        return type == requested;
    }
}

// An entity without a walk position yields (0, 0), which is indistinguishable from a real position
// there; IsCharacterAtObject looks the component up itself for that reason and treats its absence
// separately.
wxPoint WalkPositionOf(int32_t entity) {
    const EWalkPosition* walk =
        entity < 0 ? nullptr : TEntityRegistry::Get().Find<EWalkPosition>(static_cast<uint32_t>(entity));
    return walk != nullptr ? wxPoint(walk->x, walk->y) : wxPoint(0, 0);
}

// Stops the walk and then faces the walk position: a character at (100, 200) with the walk
// position at (150, 200) gets the direction of the vector (50, 0).
void AlignCharacter(int32_t entity, TGCharacter& character) {
    character.StopWalking();
    TTesObjRef data = character.GetDataObject();
    const wxPoint from = data.GetPoint(xn::CharacterPosition);
    const wxPoint to = WalkPositionOf(entity);
    data.SetInt(xn::CharacterDirection, VectorToDirection(float(to.x - from.x), float(to.y - from.y)),
                kSetChanged);
}

// The requested types of the item fallback: the "Both" and "Other" types
// of the item's own actions.
std::vector<int32_t> ItemFallbackTypes(const std::vector<int32_t>& types) {
    // Each request that depends on the item becomes its "Other" and "Both" forms. A left click
    // with a picked item asks for five types, of which FixtureDropped and FixtureDroppedIm are
    // translated into four; the click itself and the "Both" types add nothing. A click without an
    // item gives an empty list, and the fallback is then skipped.
    std::vector<int32_t> translated;
    for (int32_t type : types) {
        switch (type) {
        case kExecFixtureDropped:
            translated.insert(translated.end(), {kExecFixtureDroppedOther, kExecFixtureDroppedBoth});
            break;
        case kExecFixtureDroppedIm:
            translated.insert(translated.end(), {kExecFixtureDroppedImOther, kExecFixtureDroppedImBoth});
            break;
        case kExecCommandWithItem:
            translated.insert(translated.end(), {kExecActionCommandOther, kExecActionCommandBoth});
            break;
        case kExecCombinedCommandMouseClickIm:
            translated.insert(translated.end(), {kExecActionCommandImOther, kExecActionCommandImBoth});
            break;
        default:
            break;
        }
    }
    return translated;
}

// The command's interface goes back to its standard command.
void ResetActiveCommand(const TTesObjRef& command) {
    // The interface that holds the button is its parent; a command without one leaves everything
    // as it is.
    TTesObjRef interface = command.GetParent();
    if (interface.IsEmpty()) return;
    interface.SetLink(xn::InterfaceActiveCommand, interface.GetLink(xn::InterfaceStandardCommand), true);
}

// Covers the item that was chosen for a command but is not carried at the cursor. A picked item is
// left to ResetUsedItem, which also clears the cursor.
void DropUnpickedItem(const TCommandContext& context) {
    if (!context.item.IsEmpty() && !context.picked) GameObject().ClearLink(xn::GameUsedItem, true);
}

// The preparation of a clicked object by its table.
struct TPreparation {
    // Treats the object as reached, so a fitting action starts without a walk. The same value is
    // passed on as noAlign, which keeps the character from being turned.
    bool atObjectForced = false;
    // Skips the attempt to turn the character before the actions run.
    bool noWalk = false;
    // Allows the actions of the item in hand to be tried when the object's own actions give no
    // result.
    bool itemFallback = true;
    // Leaves out FollowUp, and with it comments, walks and the reset of the command.
    bool skipAfter = false;
    bool isItemObject = false;
    bool done = false; // the execution ends with the preparation
};

// Right, middle and wheel events are not among these, so they neither scroll an interface, choose
// a command nor pick up an item.
bool IsPressKind(int32_t kind) {
    return kind == kKindLeftClick || kind == kKindDoubleClick || kind == kKindHold;
}

bool IsHoverKind(int32_t kind) {
    return kind == kKindCursorEnters || kind == kKindCursorLeaves;
}

void ScrollInterfaceItems(const TTesObjRef& interface, int32_t direction) {
    // The copy refers to the same data object and is there because the setter needs a reference
    // that is not const. With a step of 2 and direction -1, position 4 becomes 2.
    TTesObjRef target = interface;
    const int32_t step = interface.GetInt(xn::InterfaceScrollStepSize);
    target.SetInt(xn::InterfaceItemsScrollPosition,
                  interface.GetInt(xn::InterfaceItemsScrollPosition) + direction * step, kSetChanged);
}

TPreparation PrepareButton(const TTesObjRef& button, int32_t kind) {
    TPreparation preparation;
    TTesObjRef interface = button.GetParent();
    const int32_t role = button.GetInt(xn::ButtonType);
    switch (role) {
    case kButtonRoleScrollUp:
    case kButtonRoleScrollDown:
        if (IsPressKind(kind)) ScrollInterfaceItems(interface, role == kButtonRoleScrollUp ? -1 : 1);
        // A click of whatever kind ends here, whether it scrolled or not, while entering and
        // leaving go on to the button's own hover actions.
        preparation.done = !IsHoverKind(kind);
        preparation.itemFallback = false;
        preparation.skipAfter = true;
        break;
    case kButtonRoleCommand:
        // The context was filled before this point and still names the previous command.
        // ExecuteCommandOnEntity saves the active command after the preparation, so this change
        // does not count as one made by an action.
        if (IsPressKind(kind)) interface.SetLink(xn::InterfaceActiveCommand, button, true);
        break;
    case kButtonRolePlaceholder:
    case kButtonRoleActionArea:
        // These buttons behave as already reached, and nothing follows when no action fits them.
        preparation.atObjectForced = preparation.noWalk = preparation.skipAfter = true;
        preparation.itemFallback = false;
        break;
    default:
        break;
    }
    return preparation;
}

// An item on the scene is also shown in the interfaces' item slots, whose
// actions run first.
TPreparation PrepareItemObject(int32_t entity, const TCommandContext& context) {
    for (const std::unique_ptr<THInterface>& interface : GetRunningInstances()->GetInterfaces()) {
        const int32_t slot = interface->GetSlotOfItem(entity);
        if (slot == -1) continue;
        // Runs the full execution on the slot before the item's own actions. The loop is left
        // right afterwards, so a single slot is served and the interface list is not read further
        // once actions have run.
        ExecuteCommandOnEntity(slot, context);
        break;
    }
    TPreparation preparation;
    preparation.isItemObject = preparation.atObjectForced = preparation.noWalk = true;
    return preparation;
}

// The turn toward the object comes first; when the character now turns,
// the execution waits for the turn's end. True when it was deferred.
bool DeferForTurn(int32_t entity, const TTesObjRef& object, const TObjectVector& actions,
                  const std::vector<int32_t>& types, const TCommandContext& context) {
    TGCharacter& character = *context.character;
    // A dry run with atObject set finds out whether an action would start at all; nothing is
    // started and the caller's match stays untouched. Without such an action the character need
    // not turn.
    TCommandMatch test;
    test.atObject = true;
    MatchAndRunActions(entity, actions, types, context, test, false, true);
    if (!test.started) return false;
    // In this setting MatchAndRunActions does the aligning for immediate types, so the execution
    // is not put off.
    if (test.immediate && GameObject().GetBool(xn::GameAlignCharacterOnImExecution)) return false;
    TurnCharacterToObject(object, character);
    // If the character already faces the right way no turn begins, and the caller goes on to run
    // the actions at once.
    if (character.GetState() != kStateTurning) return false;
    // The end of the turn runs the stored command (SetDestinationCommand).
    character.KeepDestination();
    TTesObjRef data = character.GetDataObject();
    const bool isCharacter = object.GetRef().tableIndex == eCharacters;
    data.SetLink(isCharacter ? xn::CharacterActionCharacter : xn::CharacterDestinationObject, object, true);
    // The new direction or position data can leave the character out of reach, so a destination is
    // stored as well. An action position of (-1, -1) stands for none, and the other character's
    // own position is used instead.
    if (isCharacter && !IsCharacterAtObject(entity, &character)) {
        wxPoint destination = object.GetPoint(xn::CharacterActionDestPosition);
        if (destination == wxPoint(-1, -1)) destination = object.GetPoint(xn::CharacterPosition);
        data.SetPoint(xn::CharacterDestination, destination, kSetChanged);
    }
    SetDestinationCommand(context.kind);
    return true;
}

// The character gives the item in hand to the clicked character; true when
// it did.
bool GiveItemInHand(const TTesObjRef& object, const TCommandContext& context, const TCommandMatch& match) {
    // Either the command is a give command or a picked item was dropped on the character; the
    // second case works with another command active.
    const bool giving =
        context.command.GetInt(xn::ButtonCommandType) == kCommandTypeGive || match.itemDropped;
    if (!giving || context.item.IsEmpty() || context.character == nullptr) return false;
    if (object.GetRef().tableIndex != eCharacters || SameObject(object, context.character->GetDataObject()))
        return false;
    // A receiver without interfaces takes nothing. The hand is emptied below only after GiveItem
    // has returned 1, so a refused gift stays with the giver.
    if (object.GetListCount(xn::CharacterInterfaces) == 0) return false;
    if (context.character->GiveItem(object, context.item) != 1) return false;
    GameObject().ClearLink(xn::GameUsedItem, true);
    return true;
}

// Nothing started: a comment, a gift, or the walk to the object.
void CommentOrWalk(int32_t entity, const TTesObjRef& object, const TCommandContext& context,
                   const TCommandMatch& match) {
    // A comment is requested only at the object, so this branch excludes a walk. It ends here even
    // if neither a gift nor a comment is possible.
    if (match.comment) {
        if (GiveItemInHand(object, context, match)) return;
        if (context.character != nullptr) context.character->SayComment(context.command);
        return;
    }
    // No walk follows when the game setting or an immediate action has cleared sendCharacter, when
    // the object is already reached, or when the current character is not on the active scene.
    if (!match.sendCharacter || match.atObject || context.character == nullptr) return;
    if (object.GetRef().tableIndex == eCharacters) {
        if (TGCharacter* other = CharacterOfEntity(entity))
            context.character->WalkToCharacter(*other, context.kind);
        return;
    }
    TTesObjRef data = context.character->GetDataObject();
    // The object is kept as the character's destination and the command is stored with the
    // original event kind, so that ExecuteDestinationCommand can repeat the click later.
    data.SetLink(xn::CharacterDestinationObject, object, true);
    SetDestinationCommand(context.kind);
}

void ResetCommandAfter(const TCommandContext& context, const TCommandMatch& match) {
    // An action that chose another command itself has the last word, and resetting would undo its
    // choice.
    if (match.commandChanged) return;
    const int32_t behaviour = GameObject().GetInt(xn::GameCommandBehaviour);
    bool reset = false;
    if (match.started) {
        // Immediate actions clear sendCharacter in MatchAndRunActions, so they leave both the
        // command and the item in hand alone.
        if (!match.sendCharacter) return;
        reset = behaviour == kStdCommandAlways || behaviour == kStdCommandOnSuccess;
    } else {
        if (!match.comment) return;
        // After a mere comment the command is reset only under kStdCommandAlways, and not when an
        // any-object action was a fit. kStdCommandOnSuccess keeps it.
        reset = !match.anyObject && behaviour == kStdCommandAlways;
    }
    // Runs before the reset decision is applied: after a comment under kStdCommandOnSuccess the
    // unpicked item goes although the command stays.
    DropUnpickedItem(context);
    if (!reset) return;
    ResetActiveCommand(context.command);
    ResetUsedItem(true);
}

// Picks the clicked item up; true when the execution ends with it.
bool PickUpItem(const TTesObjRef& object, const TCommandContext& context) {
    // An item already in hand is not replaced, and only pressing kinds pick up.
    if (!context.item.IsEmpty() || !IsPressKind(context.kind)) return false;
    TTesObjRef game = GameObject();
    bool picked = false;
    // Dragging sets the picked flag and needs both the game's and the command's consent. Otherwise
    // a combined or give command takes the item as its first part, unpicked, and a later click
    // supplies the other object.
    if (game.GetBool(xn::GameDraggableItems) && context.command.GetBool(xn::ButtonDraggable)) {
        picked = true;
    } else {
        const int32_t type = context.command.GetInt(xn::ButtonCommandType);
        if (type != kCommandTypeCombined && type != kCommandTypeGive) return false;
    }
    game.SetLink(xn::GameUsedItem, object, true);
    game.SetBool(xn::GameUsedItemPicked, picked, kSetChanged);
    return true;
}

void FollowUp(int32_t entity, const TTesObjRef& object, const TPreparation& preparation,
              const TCommandContext& context, const TCommandMatch& match) {
    if (preparation.skipAfter || IsMenuShown()) return;
    // The pick-up is tried before the comment, so taking an item in hand is not accompanied by a
    // remark and does not reset the command that needs it.
    if (preparation.isItemObject && !match.started && PickUpItem(object, context)) return;
    if (object.GetRef().tableIndex == eButtons) return;
    if (!match.started) CommentOrWalk(entity, object, context, match);
    ResetCommandAfter(context, match);
}

TCommandContext CurrentContext(int32_t kind) {
    TGameState& state = *GetGameState();
    TRunningInstances& instances = *GetRunningInstances();
    TTesObjRef game = state.GetGame()->GetGameObject();
    TCommandContext context;
    context.item = game.GetLink(xn::GameUsedItem);
    context.picked = game.GetBool(xn::GameUsedItemPicked);
    context.kind = kind;
    context.command = game.GetLink(xn::GameActiveCommand);
    TGCharacter* character = instances.GetCurrentCharacter();
    // A current character on another scene is left out of the context. The event then still
    // reaches the object's actions, but nobody turns, walks or comments.
    if (character != nullptr && SameObject(character->GetDataObject().GetLink(xn::CharacterScene),
                                           state.GetActiveScene()->GetDataObject()))
        context.character = character;
    return context;
}

} // namespace

// Answers from the immediate column of the same type table that IsAlignExecutionType reads; values
// outside the table are not immediate.
bool IsImmediateExecutionType(int32_t type) {
    switch (type) {
#define TES_IMMEDIATE_CASE(name, value, constant, immediate, align)                                          \
    case kExec##name:                                                                                        \
        return immediate;
        TES_EXECUTION_TYPES(TES_IMMEDIATE_CASE)
#undef TES_IMMEDIATE_CASE
    default:
        return false;
    }
}

// Fills the types an event asks for and the parts of match that depend on the event. It leaves
// anyObject and commandChanged alone, so a second call for the same click does not lose a noted
// any-object fit.
void BuildRequestedExecutionTypes(int32_t entity, const TCommandContext& context, std::vector<int32_t>& types,
                                  TCommandMatch& match, bool forceAtObject) {
    types.clear();
    match.comment = match.itemDropped = match.sendCharacter = false;
    match.atObject =
        forceAtObject || (context.character != nullptr && IsCharacterAtObject(entity, context.character));
    const bool menu = IsMenuShown();
    const TTesObjRef game = GameObject();
    // Adds a type that may require a walk. Menus do not get it, and sendCharacter then stays
    // false, so their clicks match just the immediate form.
    auto outside = [&](int32_t type, int32_t behaviourField) {
        if (menu) return;
        types.push_back(type);
        match.sendCharacter = game.GetInt(behaviourField) != kClickDoNotSendCharacter;
    };
    switch (context.kind) {
    case kKindLeftClick:
        types.push_back(kExecLeftMouseClickIm);
        if (menu) break;
        match.sendCharacter = game.GetInt(xn::GameLeftClickBehaviour) != kClickDoNotSendCharacter;
        // Away from the object a click without an action leads to a walk, and the remark has to
        // wait until the command is repeated on arrival.
        match.comment = match.atObject;
        // The state of the hand selects the group: empty asks for command actions without a
        // fixture, a picked item for drops, and an unpicked one for commands combined with the
        // item.
        if (context.item.IsEmpty()) {
            types.insert(types.end(), {kExecCommandWithoutItem, kExecCommandMouseClickIm});
        } else if (context.picked) {
            match.itemDropped = true;
            types.insert(types.end(), {kExecFixtureDropped, kExecFixtureDroppedBoth, kExecFixtureDroppedIm,
                                       kExecFixtureDroppedImBoth});
        } else {
            types.insert(types.end(), {kExecCommandWithItem, kExecActionCommandBoth,
                                       kExecCombinedCommandMouseClickIm, kExecActionCommandImBoth});
        }
        break;
    case kKindRightClick:
        outside(kExecRightMouseClick, xn::GameRightClickBehaviour);
        types.push_back(kExecRightMouseClickIm);
        break;
    case kKindDoubleClick:
        outside(kExecLeftMouseDblClick, xn::GameLeftClickBehaviour);
        types.push_back(kExecLeftMouseDblClickIm);
        break;
    case kKindHold:
        outside(kExecLeftMouseHold, xn::GameLeftHoldBehaviour);
        types.push_back(kExecLeftMouseHoldIm);
        break;
    // Hover kinds leave sendCharacter and comment false, so passing over an object cannot set the
    // character in motion.
    case kKindCursorEnters:
        types.push_back(kExecMouseEntersArea);
        break;
    case kKindCursorLeaves:
        types.push_back(kExecMouseLeavesArea);
        break;
    case kKindMiddleClick:
        outside(kExecMiddleMouseClick, xn::GameMiddleClickBehaviour);
        types.push_back(kExecMiddleMouseClickIm);
        break;
    case kKindWheelUp:
        types.push_back(kExecMouseWheelUp);
        break;
    case kKindWheelDown:
        types.push_back(kExecMouseWheelDown);
        break;
    default:
        break;
    }
    if (menu) match.comment = false;
    // With the standard command and an empty hand a plain click draws no comment unless the game
    // asks for it.
    const bool standardCommand = TSButton(context.command).LinkMatches();
    if (!game.GetBool(xn::GameCommentWithStandardCommand) && standardCommand && context.item.IsEmpty())
        match.comment = false;
}

// Finds the first usable action and starts it unless testOnly is set. The action list is the outer
// loop, so the actions' order decides and not the order of types. sendCharacter and anyObject
// carry over from earlier passes, which lets the item fallback add to what the object's own
// actions found.
void MatchAndRunActions(int32_t entity, const TObjectVector& actions, const std::vector<int32_t>& types,
                        const TCommandContext& context, TCommandMatch& match, bool noAlign, bool testOnly) {
    match.started = match.walkNeeded = match.immediate = false;
    int32_t requested = -1;
    TTesObjRef chosen;
    for (const TTesObjRef& action : actions) {
        if (action.IsEmpty()) continue;
        const auto fit = std::find_if(types.begin(), types.end(), [&](int32_t type) {
            return Fits(type, action, context, match.anyObject);
        });
        if (fit == types.end()) continue;
        match.type = action.GetInt(xn::ActionExecutionType);
        requested = *fit;
        if (match.atObject) {
            match.started = true;
        } else if (IsImmediateExecutionType(requested)) {
            match.started = true;
            // The action runs from where the character stands, so FollowUp must not send it
            // afterwards.
            match.sendCharacter = false;
        } else if (!action.GetLink(xn::ActionFixture).IsAnyObject()) {
            // The fit is kept but not started. This flag merely holds back the click and item
            // fallbacks in ExecuteCommandOnEntity; whether the character walks depends on
            // sendCharacter.
            match.walkNeeded = true;
        } else {
            // Holding a key away from a door, an any-object action listed first is passed over and
            // the key's own action behind it is chosen.
            continue; // a walk for an any-object fit waits for a better one
        }
        chosen = action;
        break;
    }
    // A test ends before the character is aligned or an action started, and it is the one case in
    // which immediate is filled.
    if (testOnly) {
        match.immediate = requested != -1 && IsImmediateExecutionType(requested);
        return;
    }
    // The turn is made before the start, so the action begins with the character already facing
    // the object.
    if (context.character != nullptr && !noAlign && requested != -1 && IsAlignExecutionType(requested) &&
        GameObject().GetBool(xn::GameAlignCharacterOnImExecution))
        AlignCharacter(entity, *context.character);
    if (match.started)
        if (TActionStarts* starts = GetActionStarts()) starts->StartAction(chosen, false);
}

// Runs one event on one entity: preparation by table, a possible turn, the object's actions, the
// two fallbacks and the follow-up. It calls itself through PrepareItemObject for an item's slot.
// An entity without a data object is ignored.
void ExecuteCommandOnEntity(int32_t entity, const TCommandContext& context) {
    const TTesObjRef object = DataObjectOf(entity);
    if (object.IsEmpty()) return;
    TPreparation preparation;
    if (object.GetRef().tableIndex == eButtons)
        preparation = PrepareButton(object, context.kind);
    else if (object.GetRef().tableIndex == eObjects && object.GetBool(xn::ObjectIsItem))
        preparation = PrepareItemObject(entity, context);
    if (preparation.done) return;
    std::vector<int32_t> types;
    TCommandMatch match;
    BuildRequestedExecutionTypes(entity, context, types, match, preparation.atObjectForced);
    TObjectVector actions;
    ActionsOf(object, actions);
    // The turn is considered only for a character already at the object; a distant one goes
    // through the walk and comes back here with the stored command.
    if (!IsHoverKind(context.kind) && !preparation.noWalk && context.character != nullptr &&
        IsCharacterAtObject(entity, context.character) &&
        DeferForTurn(entity, object, actions, types, context))
        return;
    TTesObjRef game = GameObject();
    // Read after the preparation and before any action, so the later comparison shows what the
    // actions changed and not what a command button did.
    const TTesObjRef savedCommand = game.GetLink(xn::GameActiveCommand);
    MatchAndRunActions(entity, actions, types, context, match, preparation.atObjectForced, false);
    TCommandContext used = context;
    if (!match.started && !match.walkNeeded &&
        (context.kind == kKindDoubleClick || context.kind == kKindHold)) {
        // A double click or hold without its own action is a click.
        used.kind = kKindLeftClick;
        // The types and the event flags are rebuilt for a left click, since the double click or
        // hold requested other types and may follow another click setting.
        BuildRequestedExecutionTypes(entity, used, types, match, preparation.atObjectForced);
        MatchAndRunActions(entity, actions, types, used, match, preparation.atObjectForced, false);
    }
    // Lets the item answer for the object. With a key used on a door that has no fitting action,
    // the key's actions are searched with the door in the place of the item, so an action of the
    // key whose fixture is the door is found.
    if (!match.started && !match.walkNeeded && !context.item.IsEmpty() && preparation.itemFallback) {
        const std::vector<int32_t> translated = ItemFallbackTypes(types);
        if (!translated.empty()) {
            TCommandContext reversed = used;
            reversed.item = object;
            TObjectVector itemActions;
            context.item.GetLinks(xn::ObjectActions, 1, itemActions);
            MatchAndRunActions(entity, itemActions, translated, reversed, match, preparation.atObjectForced,
                               false);
        }
    }
    match.commandChanged = !SameLink(game.GetLink(xn::GameActiveCommand), savedCommand);
    // The follow-up gets the original context, so a walk after a double click stores the double
    // click, and on arrival its own action is tried first again.
    FollowUp(entity, object, preparation, context, match);
}

void ExecuteCommandOnCurrentObject(int32_t kind) {
    const int32_t current = GetGameState()->GetObjectUnderCursor().current;
    if (current != -1) ExecuteCommandOnEntity(current, CurrentContext(kind));
}

// The character comes from the present state, but item, picked flag and command are replaced by
// the stored ones, because the player may have chosen others during the walk.
void ExecuteDestinationCommand(int32_t entity) {
    if (entity == -1) return;
    TTesObjRef game = GameObject();
    TCommandContext context = CurrentContext(game.GetInt(xn::GameDestinationEvent));
    context.item = game.GetLink(xn::GameDestinationItem);
    context.picked = game.GetBool(xn::GameDestinationItemPicked);
    context.command = game.GetLink(xn::GameDestinationCommand);
    ExecuteCommandOnEntity(entity, context);
}

// Accepts only the current character, and only while it is on the active scene; for others the
// stored command stays unused.
void ExecuteDestinationCommandOn(const TTesObjRef& character, const TTesObjRef& object) {
    TRunningInstances& instances = *GetRunningInstances();
    TGCharacter* current = instances.GetCurrentCharacter();
    if (current == nullptr || !SameObject(current->GetDataObject(), character)) return;
    if (!SameObject(character.GetLink(xn::CharacterScene), GetGameState()->GetActiveScene()->GetDataObject()))
        return;
    ExecuteDestinationCommand(instances.GetEntityOfObject(object));
}

// Characters are compared by reach, other entities by exact position: one pixel off the walk
// position is not there. An entity without a walk position counts as reached, so its actions need
// no walk.
bool IsCharacterAtObject(int32_t entity, TGCharacter* character) {
    if (character == nullptr || entity < 0) return false;
    if (TGCharacter* other = CharacterOfEntity(entity))
        return character->IsInReachOf(other->GetDataObject(), false);
    const EWalkPosition* walk = TEntityRegistry::Get().Find<EWalkPosition>(static_cast<uint32_t>(entity));
    if (walk == nullptr) return true;
    return character->GetDataObject().GetPoint(xn::CharacterPosition) == wxPoint(walk->x, walk->y);
}

// A scene object dictates a fixed direction, with -1 meaning that the character keeps its own. For
// another character -1 means facing it: from (100, 50) to (100, 90) the vector is (0, 40). A
// character is not turned toward itself.
void TurnCharacterToObject(const TTesObjRef& object, TGCharacter& character) {
    TTesObjRef data = character.GetDataObject();
    if (object.GetRef().tableIndex == eObjects) {
        const int32_t direction = object.GetInt(xn::ObjectDirection);
        if (direction != -1) data.SetInt(xn::CharacterDirection, direction, kSetChanged);
        return;
    }
    if (object.GetRef().tableIndex != eCharacters || SameObject(object, data)) return;
    int32_t direction = object.GetInt(xn::CharacterActionDestDirection);
    if (direction == -1) {
        const wxPoint from = data.GetPoint(xn::CharacterPosition);
        const wxPoint to = object.GetPoint(xn::CharacterPosition);
        direction = VectorToDirection(float(to.x - from.x), float(to.y - from.y));
    }
    data.SetInt(xn::CharacterDirection, direction, kSetChanged);
}

// Copies command, item, picked flag and event kind as one set, which ExecuteDestinationCommand
// reads back. There is one such set per game, so a newer walk or turn replaces the older one.
void SetDestinationCommand(int32_t kind) {
    TTesObjRef game = GameObject();
    game.SetLink(xn::GameDestinationCommand, game.GetLink(xn::GameActiveCommand), true);
    game.SetLink(xn::GameDestinationItem, game.GetLink(xn::GameUsedItem), true);
    game.SetBool(xn::GameDestinationItemPicked, game.GetBool(xn::GameUsedItemPicked), kSetQuiet);
    game.SetInt(xn::GameDestinationEvent, kind, kSetQuiet);
}

void ResetUsedItem(bool onlyWhenPicked) {
    TTesObjRef game = GameObject();
    // Read before the link is cleared, because the rest of the function still depends on whether
    // the item was at the cursor.
    const bool picked = game.GetBool(xn::GameUsedItemPicked);
    if (onlyWhenPicked && !picked) return;
    game.ClearLink(xn::GameUsedItem, true);
    if (!picked) return;
    GetGameState()->ClearItemCursor();
    game.SetBool(xn::GameUsedItemPicked, false, kSetChanged);
}

void DropUsedItemIf(const TTesObjRef& item) {
    // The game state is tested before GameObject() is called, which needs it.
    if (item.IsEmpty() || GetGameState() == nullptr || GameObject().GetLink(xn::GameUsedItem) != item) return;
    ResetUsedItem(false);
}

namespace {

// Entering and leaving know neither the command nor the item in hand.
TCommandContext HoverContext(int32_t kind) {
    TCommandContext context = CurrentContext(kind);
    context.item = context.command = TTesObjRef();
    context.picked = false;
    return context;
}

// Mirrors the entity under the cursor into the game's data; -1, or an entity without data, clears
// the link.
void FollowCurrentObject(int32_t entity) {
    TTesObjRef game = GameObject();
    const TTesObjRef object = DataObjectOf(entity);
    if (object.IsEmpty())
        game.ClearLink(xn::GameCurrentObject, true);
    else
        game.SetLink(xn::GameCurrentObject, object, true);
}

} // namespace

// Leaves the old entity before entering the new one, and changes state.current only after both
// have run, so leave and enter actions still find the old entity as the current one. The same
// entity again does nothing, which keeps hover actions from repeating on each call.
void SetObjectUnderCursor(TObjectUnderCursor& state, int32_t entity) {
    if (entity == state.current) return;
    if (GetGameState() == nullptr) {
        state.current = entity;
        return;
    }
    TCommandContext context = HoverContext(kKindCursorLeaves);
    // Leave actions need a data object, whereas the notice below is sent regardless.
    if (!GetObjectUnderCursorData(state).IsEmpty()) ExecuteCommandOnEntity(state.current, context);
    NotifyHover(1, state.current);
    if (entity != -1) {
        context.kind = kKindCursorEnters;
        ExecuteCommandOnEntity(entity, context);
        NotifyHover(0, entity);
    }
    state.current = entity;
    FollowCurrentObject(entity);
}

// Makes the saved entity current and clicks it. The old entity gets its leave actions if it
// differs, but the saved one gets no enter actions; with nothing saved, the click finds -1 and
// does nothing.
void ExecuteOnSavedObject(TObjectUnderCursor& state) {
    if (GetGameState() == nullptr) return;
    if (!IsNoObjectUnderCursor(state) && state.current != state.saved)
        ExecuteCommandOnEntity(state.current, HoverContext(kKindCursorLeaves));
    // The current entity changes before the link, so that the link's
    // reaction finds it current and runs no enter or leave actions again.
    state.current = state.saved;
    FollowCurrentObject(state.current);
    ExecuteCommandOnCurrentObject(kKindLeftClick);
}

bool IsNoObjectUnderCursor(const TObjectUnderCursor& state) {
    return GetObjectUnderCursorData(state).IsEmpty();
}

// True for a walkable scene object that is not an item, while the standard command is active and
// no picked item is at the cursor. With another command or an item, the click is meant for the
// object.
bool IsWalkableClick(const TObjectUnderCursor& state) {
    const TTesObjRef object = GetObjectUnderCursorData(state);
    if (object.IsEmpty() || object.GetRef().tableIndex != eObjects) return false;
    if (!object.GetBool(xn::ObjectIsWalkable) || object.GetBool(xn::ObjectIsItem)) return false;
    const TTesObjRef game = GameObject();
    return TSButton(game.GetLink(xn::GameActiveCommand)).LinkMatches() &&
           !game.GetBool(xn::GameUsedItemPicked);
}

void InstallCharacterCommandHooks() {
    SetDestinationCommandHook([](TGCharacter& character, const TTesObjRef& object, int64_t entity) {
        // With a known entity the command runs directly. Otherwise the entity is looked up from
        // the object, after the check that the character is the current one on the active scene.
        if (entity >= 0)
            ExecuteDestinationCommand(static_cast<int32_t>(entity));
        else
            ExecuteDestinationCommandOn(character.GetDataObject(), object);
    });
}
