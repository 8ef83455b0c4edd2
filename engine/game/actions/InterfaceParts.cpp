// The built-in parts that switch commands, cursors and interfaces, scroll
// to a point, and fade scene objects, characters and interfaces. They write
// fields of data objects; the running instances follow the changes.

#include "data/schema/GameTables.h"
#include "data/schema/TSInterface.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "platform/Log.h"

namespace {

// Looked up anew on each call, so a part acts on whoever is the current character at that moment.
TTesObjRef CurrentCharacter(const TPartContext& c) {
    return c.game.GetLink(xn::GameCurrentCharacter);
}

// Compares the class objects, not their names, so two classes that share a name stay distinct.
bool HasClass(const TTesObjRef& interface, const TTesObjRef& interfaceClass) {
    return interface.GetLink(xn::InterfaceInterfaceClass) == interfaceClass;
}

wxString ClassName(const TTesObjRef& interfaceClass) {
    return interfaceClass.IsEmpty() ? wxString(L"Empty") : interfaceClass.GetName().ToWx();
}

// Int picks the mode, and a number other than 0, 1 or 2 changes nothing. Modes 1 and 2 reach the
// interface as the parent of the game's active command, so they act on the interface that command
// belongs to and do not read the part's Link.
void SetCommand(TPartContext& c) {
    TTesObjRef game = c.game;
    switch (c.Int(xn::ActionPartInt)) {
    case 0:
        game.SetLink(xn::GameActiveCommand, c.Link(xn::ActionPartLink), true);
        return;
    case 1: {
        // Unlike mode 0, this writes the interface's own active command; the game's link is only
        // read, to find that interface.
        TTesObjRef interface = game.GetLink(xn::GameActiveCommand).GetParent();
        interface.SetLink(xn::InterfaceActiveCommand, interface.GetLink(xn::InterfaceStandardCommand), true);
        return;
    }
    case 2:
        TSInterface(game.GetLink(xn::GameActiveCommand).GetParent()).SelectNextCommand();
        return;
    default:
        return;
    }
}

// Centres the view on the object: the target is the view's top-left corner.
void ScrollScene(TPartContext& c) {
    const TTesObjRef object = c.Link(xn::ActionPartLink);
    TGameState* state = GetGameState();
    if (state == nullptr || state->GetActiveScene() == nullptr) return;
    // The view size comes from the scroll component of the active scene's entity. Without a scene
    // or that component there is nothing to centre in, and the scroll target stays as it was.
    const RSceneScroll* view =
        TEntityRegistry::Get().Find<RSceneScroll>(state->GetActiveScene()->GetEntity());
    if (view == nullptr) return;
    const wxPoint at = object.GetPoint(xn::ObjectPosition);
    // An object at (500,300) in a view of 320 by 200 gives (340,200). The result is not clamped
    // here: an object at x = 100 gives x = -60.
    TTesObjRef(c.game).SetPoint(xn::GameScrollToPoint,
                                wxPoint(at.x - view->viewWidth / 2, at.y - view->viewHeight / 2), kSetAlways);
}

// The two numbers are already the top-left corner, so nothing is centred and, unlike in
// ScrollScene, no active scene is needed.
void ScrollSceneXy(TPartContext& c) {
    TTesObjRef(c.game).SetPoint(xn::GameScrollToPoint,
                                wxPoint(c.Int(xn::ActionPartInt), c.Int(xn::ActionPartAltInt)), kSetAlways);
}

// Mode 0 shows, 1 hides, 2 turns over.
void ShowHideInterface(TPartContext& c) {
    const TTesObjRef interfaceClass = c.Link(xn::ActionPartLink);
    const int32_t mode = c.Int(xn::ActionPartInt);
    const TTesObjRef character = CurrentCharacter(c);
    TObjectVector interfaces;
    // Only the current character's list is searched; an interface of the same class that belongs
    // to another character alone is left as it is.
    character.GetLinks(xn::CharacterInterfaces, 0, interfaces);
    bool matched = false;
    for (TTesObjRef& interface : interfaces) {
        if (interface.IsEmpty() || !HasClass(interface, interfaceClass)) continue;
        // Records that the class was found, not that something changed: an unknown mode leaves the
        // interface alone and writes no log line either.
        matched = true;
        if (mode == 0 || mode == 1)
            interface.SetBool(xn::InterfaceVisible, mode == 0, kSetChanged);
        else if (mode == 2)
            interface.SetBool(xn::InterfaceVisible, !interface.GetBool(xn::InterfaceVisible), kSetChanged);
    }
    // The level is tested before the names are fetched, so the strings are built only when the
    // line is wanted.
    if (matched || GetLogLevel() < 3) return;
    Log(3,
        L"Could not find interface with class '%s' for action part SHOW_HIDE_INTERFACE in action '%s' (data id: "
        L"%d). Current character is '%s' (id: %d).",
        ClassName(interfaceClass).wc_str(), c.ActionName().wc_str(), c.ActionId(),
        character.GetName().ToWx().wc_str(), character.GetRef().objectId);
}

// The new interface takes the place of the character's interfaces of its
// class, and their scroll position.
void ChangeInterface(TPartContext& c) {
    const TTesObjRef added = c.Link(xn::ActionPartLink);
    const TTesObjRef addedClass = added.GetLink(xn::InterfaceInterfaceClass);
    TTesObjRef character = CurrentCharacter(c);
    // The list is rebuilt in its old order and written back in one go, with the added interface
    // last.
    TObjectVector interfaces, kept;
    character.GetLinks(xn::CharacterInterfaces, 0, interfaces);
    // -1 means that nothing was replaced. If several interfaces share the class, the last one's
    // position counts: with A (class 1, position 4), B (class 2) and C (class 1, position 7),
    // adding D of class 1 leaves B and D, and D gets 7.
    int32_t position = -1;
    for (const TTesObjRef& interface : interfaces) {
        // An added interface without a class replaces nothing and is just appended. Empty entries
        // fail this test too and stay in the list.
        if (!interface.IsEmpty() && !addedClass.IsEmpty() && HasClass(interface, addedClass)) {
            position = interface.GetInt(xn::InterfaceItemsScrollPosition);
            continue;
        }
        kept.push_back(interface);
    }
    if (!added.IsEmpty()) {
        // Set before the character's list changes, so the interface already has its position when
        // it joins. Position 0 is carried over as well.
        if (position >= 0) TTesObjRef(added).SetInt(xn::InterfaceItemsScrollPosition, position, kSetChanged);
        kept.push_back(added);
    }
    character.SetLinks(xn::CharacterInterfaces, kept, true);
}

// Tries three sources in order: the linked cursor, the menu scene's own cursor, then the game's
// active command, which is handed over as a cursor itself.
void SetCursor(TPartContext& c) {
    TGameState* state = GetGameState();
    if (state == nullptr) return;
    const TTesObjRef given = c.Link(xn::ActionPartLink);
    if (!given.IsEmpty()) {
        state->SetCursor(given);
        return;
    }
    THScene* scene = state->GetActiveScene();
    // A menu ends the search here even if its cursor link is empty; the active command is not used
    // in menus.
    if (scene != nullptr && scene->IsMenu()) {
        state->SetCursor(scene->GetDataObject().GetLink(xn::SceneCursor));
        return;
    }
    const TTesObjRef command = c.game.GetLink(xn::GameActiveCommand);
    // Without an active command the cursor is left unchanged.
    if (!command.IsEmpty()) state->SetCursor(command);
}

// The active command of its interface keeps its active look.
void SetActiveSprite(TPartContext& c) {
    const TTesObjRef button = c.Link(xn::ActionPartLink);
    TRunningInstances* instances = GetRunningInstances();
    if (button.IsEmpty() || instances == nullptr) return;
    const bool active = c.Int(xn::ActionPartInt) != 0;
    // Only switching the look off is refused for the active command; switching it on goes through
    // for every button.
    if (!active && button.GetParent().GetLink(xn::InterfaceActiveCommand) == button) return;
    // The look is set on the running buttons, not in the data, so they have to be searched for.
    // The loops do not stop at a match, so each running button of this data object is changed.
    for (const std::unique_ptr<THInterface>& interface : instances->GetInterfaces())
        for (TButton* running : interface->GetButtons())
            if (running->GetDataObject() == button) running->SetLook(active);
}

void SetFadeEffect(TPartContext& c) {
    TTesObjRef game = c.game;
    game.SetInt(xn::GameFadeEffect, c.Int(xn::ActionPartInt), kSetChanged);
    game.SetInt(xn::GameFadeDelay, c.Int(xn::ActionPartAltInt), kSetChanged);
}

// The value linked in AltLink gives the target, else Int.
int32_t FadeTarget(const TPartContext& c) {
    // A linked value wins even when it holds 0: with Int 100 and a value of 0, the target is 0.
    const TTesObjRef value = c.Link(xn::ActionPartAltLink);
    return value.IsEmpty() ? c.Int(xn::ActionPartInt) : value.GetInt(xn::ValueInt);
}

void FadeObject(TPartContext& c) {
    TTesObjRef object = c.Link(xn::ActionPartLink);
    // The duration goes in first, so that it is in place when the change of the target is
    // followed.
    object.SetInt(xn::ObjectTimeToDestVisibility, c.Int(xn::ActionPartAltInt), kSetQuiet);
    object.SetInt(xn::ObjectDestVisibility, FadeTarget(c), kSetChanged);
}

void FadeCharacter(TPartContext& c) {
    TTesObjRef character = c.Link(xn::ActionPartLink);
    // An unset link means the current character. A link that names a missing object also reads as
    // empty, so it ends up here too, after its log line.
    if (character.IsEmpty()) character = CurrentCharacter(c);
    character.SetInt(xn::CharacterTimeToDestVisibility, c.Int(xn::ActionPartAltInt), kSetQuiet);
    character.SetInt(xn::CharacterDestVisibility, FadeTarget(c), kSetChanged);
}

void FadeInterface(TPartContext& c) {
    const TTesObjRef interfaceClass = c.Link(xn::ActionPartLink);
    // Searches the running interfaces, not the current character's list as ShowHideInterface does,
    // so the owner of an interface plays no part.
    TRunningInstances* instances = GetRunningInstances();
    bool matched = false;
    if (instances != nullptr)
        for (THInterface* running : instances->GetInterfaceList()) {
            TTesObjRef interface = running->GetDataObject();
            if (!HasClass(interface, interfaceClass)) continue;
            matched = true;
            interface.SetInt(xn::InterfaceTimeToDestVisibility, c.Int(xn::ActionPartAltInt), kSetQuiet);
            // The target is Int alone; FadeTarget is not used, which is why the table entry
            // declares no AltLink kind.
            interface.SetInt(xn::InterfaceDestVisibility, c.Int(xn::ActionPartInt), kSetChanged);
        }
    if (matched || GetLogLevel() < 3) return;
    Log(3, L"Could not find interface with class '%s' for action part FADE_INTERFACE in action '%s' (data id: %d). ",
        ClassName(interfaceClass).wc_str(), c.ActionName().wc_str(), c.ActionId());
}

void SetBrightness(TPartContext& c) {
    TTesObjRef scene = c.Link(xn::ActionPartLink);
    TGameState* state = GetGameState();
    // An empty link means the active scene; a set link can name a scene that is not active.
    if (scene.IsEmpty() && state != nullptr && state->GetActiveScene() != nullptr)
        scene = state->GetActiveScene()->GetDataObject();
    scene.SetInt(xn::SceneBrightness, c.Int(xn::ActionPartInt), kSetChanged);
}

void SetScrollcharacter(TPartContext& c) {
    TTesObjRef character = c.Link(xn::ActionPartLink);
    if (character.IsEmpty()) character = CurrentCharacter(c);
    TTesObjRef game = c.game;
    // The number is inverted: 0 turns centring on, anything else turns it off.
    game.SetBool(xn::GameScrollCenterCharacter, c.Int(xn::ActionPartInt) == 0, kSetChanged);
    // Stores the character found now; a later change of the current character does not alter this
    // link.
    game.SetLink(xn::GameScrollCharacter, character, true);
}

} // namespace

// The kinds given here must agree with the links each function reads, so a function that starts to
// read another link needs its entry changed as well.
void AddInterfaceParts(TPartTable& table) {
    using namespace linkkind;
    // Two kinds, because one TLinkKind compares the button type with a single number.
    SetCase(table, ac::SetCommand, SetCommand, L"Set command", {&kCommand3, &kCommand6});
    SetCase(table, ac::ScrollScene, ScrollScene, L"Scroll scene", {&kSceneObject});
    SetCase(table, ac::ScrollSceneXy, ScrollSceneXy, L"Scroll scene xy");
    SetCase(table, ac::ShowHideInterface, ShowHideInterface, L"Show or hide interface", {&kInterfaceClass});
    SetCase(table, ac::SetScrollcharacter, SetScrollcharacter, L"Set scroll character", {&kCharacter});
    SetCase(table, ac::ChangeInterface, ChangeInterface, L"Change interface", {&kInterface});
    SetCase(table, ac::SetCursor, SetCursor, L"Set cursor", {&kCursor});
    SetCase(table, ac::SetActiveSprite, SetActiveSprite, L"Set active sprite", {&kButton});
    SetCase(table, ac::SetFadeEffect, SetFadeEffect, L"Set fade effect");
    // The second list is for AltLink, which FadeTarget reads.
    SetCase(table, ac::FadeObject, FadeObject, L"Fade object", {&kSceneObject}, {&kValue});
    SetCase(table, ac::FadeInterface, FadeInterface, L"Fade interface", {&kInterfaceClass});
    SetCase(table, ac::SetBrightness, SetBrightness, L"Set brightness", {&kScene});
    SetCase(table, ac::FadeCharacter, FadeCharacter, L"Fade character", {&kCharacter}, {&kValue});
}
