#pragma once

// The cursor's command executed on what was clicked: among the clicked
// object's actions the first whose execution type, command and fixture fit
// the event starts at once when it may run without walking or when the
// character already stands at the object; otherwise the character is sent
// there and the stored command runs when it arrives. Around that sit the
// item in hand (picking up, using, giving, dropping), comments when nothing
// fits, and the reset of the active command. Main thread only.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <vector>

class TGCharacter;
struct TObjectUnderCursor;

// kind: a TCommandEventKind (data/schema/CommandExecutionValues.h).
struct TCommandContext {
    TTesObjRef item; // the item in hand, or the clicked object in the item fallback
    bool picked = false;
    int32_t kind = 0;
    TTesObjRef command;
    TGCharacter* character = nullptr; // the current character on the active scene
};

struct TCommandMatch {
    int32_t type = -1;
    bool started = false;
    bool walkNeeded = false;
    bool atObject = false;
    bool comment = false;
    bool commandChanged = false;
    bool itemDropped = false;
    bool anyObject = false;
    bool sendCharacter = false;
    bool immediate = false; // test runs only
};

// Lets a character's arrival, or the end of its turn, run the command that
// waited for it.
void InstallCharacterCommandHooks();

// The requested types that run without walking.
bool IsImmediateExecutionType(int32_t type);
// The execution types the event of the context requests of the entity.
void BuildRequestedExecutionTypes(int32_t entity, const TCommandContext& context, std::vector<int32_t>& types,
                                  TCommandMatch& match, bool forceAtObject);
// Finds the first action of the list that fits and, unless testOnly,
// starts it when it may start.
void MatchAndRunActions(int32_t entity, const TObjectVector& actions, const std::vector<int32_t>& types,
                        const TCommandContext& context, TCommandMatch& match, bool noAlign, bool testOnly);

void ExecuteCommandOnEntity(int32_t entity, const TCommandContext& context);
// The cursor's command on the entity under the cursor.
void ExecuteCommandOnCurrentObject(int32_t kind);
// The stored destination command, once the character arrived or turned.
void ExecuteDestinationCommand(int32_t entity);
void ExecuteDestinationCommandOn(const TTesObjRef& character, const TTesObjRef& object);

// Without EWalkPosition an object counts as reached; a character through
// its reach.
bool IsCharacterAtObject(int32_t entity, TGCharacter* character);
void TurnCharacterToObject(const TTesObjRef& object, TGCharacter& character);
// Stores the active command, the item in hand and the event kind for the
// character's arrival.
void SetDestinationCommand(int32_t kind);
// Drops the item in hand; with onlyWhenPicked only one held as the cursor.
void ResetUsedItem(bool onlyWhenPicked);
// Drops the item in hand when it is that item (an item taken away).
void DropUsedItemIf(const TTesObjRef& item);

// Makes the entity (-1 none) the one under the cursor: the old one's leave
// actions run, then the new one's enter actions; GameCurrentObject follows.
// Nothing when it already is the current one.
void SetObjectUnderCursor(TObjectUnderCursor& state, int32_t entity);
// The saved object takes the place of the one under the cursor: an object
// other than the saved one is left (kind 6, with the current character when
// it is on the active scene), the saved entity becomes the current one with
// GameCurrentObject following, and a left click runs on it.
void ExecuteOnSavedObject(TObjectUnderCursor& state);

// Nothing, or an entity without a data object, is under the cursor.
bool IsNoObjectUnderCursor(const TObjectUnderCursor& state);
// The click on the object under the cursor walks to the point: a walkable
// scene object that is no item, with the standard command and no item held.
bool IsWalkableClick(const TObjectUnderCursor& state);
