// How the running game follows notified changes of the game object's fields:
// actions, scripts and savegame loads write the game's global state there
// (current character, scene, dialog, item in hand, cursor, scrolling,
// languages, quake) and the running instances catch up at once. Fields not
// listed here need no reaction.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/PlayerState.h"
#include "game/control/RendererSeam.h"
#include "render/renderer/RenderOptions.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TextLanguages.h"

// The event carries only the field, so each case reads the new value from the game object itself.
// The object argument is not used. Some cases write further fields with kSetChanged, so look at
// the cases of those fields too before changing one.
void TGameControl::HandleEvent(int32_t fieldId, TTessarlineObject*) {
    TTesObjRef game = m_game->GetGameObject();
    switch (fieldId) {
    case xn::GameSavedObject:
        RestoreSavedObject(m_objectUnderCursor, GetEntityOfObject(game.GetLink(xn::GameSavedObject)));
        break;
    case xn::GameScrollPosition: {
        const wxPoint position = game.GetPoint(xn::GameScrollPosition);
        // Without an active scene there is no scroll component, but the target below is set in any
        // case. Setting both keeps the view and its target together, so it does not drift back to
        // an older target.
        if (RSceneScroll* scroll = ActiveSceneScroll()) {
            scroll->x = static_cast<float>(position.x);
            scroll->y = static_cast<float>(position.y);
        }
        m_scrollTarget = position;
        break;
    }
    case xn::GameHoldTime:
        PlayerState().holdTime = game.GetInt(xn::GameHoldTime);
        break;
    case xn::GameCurrentCharacter:
        SetCurrentCharacter(game.GetLink(xn::GameCurrentCharacter), false, TTesObjRef());
        break;
    case xn::GameCurrentScene:
        m_sceneControl->RequestSceneChange(game.GetLink(xn::GameCurrentScene), true, false);
        break;
    case xn::GameScrollSpeed:
        // Thousandths again, converted as in LoadGameData; the two places must agree.
        m_scrollSpeed = static_cast<float>(game.GetInt(xn::GameScrollSpeed)) / 1000.0f;
        break;
    case xn::GameStandardLanguage:
        // The language has to change first, because the buttons take their new wording from the
        // current one.
        SetCurrentLanguage(game.GetLink(xn::GameStandardLanguage));
        for (const std::unique_ptr<THInterface>& interface : m_interfaces)
            interface->RefreshButtonTexts();
        break;
    case xn::GameScrollToPoint:
        // Writing a target point is what starts the smooth scroll. Its elapsed time and direction
        // go back to zero so that it starts afresh, and edge scrolling is switched off so the two
        // do not compete.
        game.SetBool(xn::GameScrollTo, true, kSetChanged);
        m_smoothScrollElapsed = m_smoothScrollDirectionX = m_smoothScrollDirectionY = 0.0f;
        if (RSceneScroll* scroll = ActiveSceneScroll()) scroll->edgeScrolling = false;
        break;
    case xn::GameDialog:
        // The previous dialog is closed before the new one opens.
        CloseDialog();
        OpenDialog(game.GetLink(xn::GameDialog));
        break;
    case xn::GameCurrentText:
    case xn::GameHideCursor:
        // While a scene change runs, the cursor's visibility is left as it is. Otherwise it is
        // shown only if no text is current and hiding is off: with a text on screen it stays
        // hidden even when GameHideCursor is false.
        if (m_sceneControl->IsChangeInProgress()) break;
        m_cursorControl->shown =
            game.GetLink(xn::GameCurrentText).IsEmpty() && !game.GetBool(xn::GameHideCursor);
        break;
    case xn::GameHideInterfaces:
        UpdateInterfaces(false, nullptr);
        break;
    case xn::GameActiveCommand:
        ActiveCommandChanged(game);
        break;
    case xn::GameScrollCharacter:
        // The found character is kept in m_scrollCharacter as well as scrolled to.
        m_scrollCharacter = FindCharacter(game.GetLink(xn::GameScrollCharacter));
        ScrollToCharacter(m_scrollCharacter);
        break;
    case xn::GameQuakeForce: {
        const int32_t force = game.GetInt(xn::GameQuakeForce);
        // One force sets both axes: 8 gives 8 horizontally and 8 vertically. The two axis fields
        // have no case here, so these writes end in the default branch.
        game.SetInt(xn::GameQuakeForceX, force, kSetChanged);
        game.SetInt(xn::GameQuakeForceY, force, kSetChanged);
        break;
    }
    case xn::GameUsedItem:
    case xn::GameUsedItemPicked:
        // Item and picked state belong together, so a change of either passes on both current
        // values.
        SetUsedItem(m_objectUnderCursor, game.GetLink(xn::GameUsedItem),
                    game.GetBool(xn::GameUsedItemPicked));
        break;
    case xn::GameCurrentObject:
        // The entity under the cursor is looked up from the linked object, as in the
        // GameSavedObject case.
        ChangeObjectUnderCursor(m_objectUnderCursor, GetEntityOfObject(game.GetLink(xn::GameCurrentObject)));
        break;
    case xn::GameSpeechLanguage:
        SetSpeechLanguage(game.GetLink(xn::GameSpeechLanguage));
        break;
    case xn::GameDefaultSpeechBus:
    case xn::GameDefaultSoundBus:
    case xn::GameWalksoundBus:
    case xn::GameDefaultMusicBus:
        // A change of any one of the four buses refreshes them all.
        m_sound->RefreshOutputBuses();
        break;
    case xn::GameWaitCursor:
        m_cursorControl->SetWaitCursor(game.GetLink(xn::GameWaitCursor));
        break;
    case xn::GameActivateMipmapping:
        SetMipmapping(game.GetBool(xn::GameActivateMipmapping));
        break;
    case xn::GameActivateMultiresolution:
        RendererSetMultiresolution(game.GetBool(xn::GameActivateMultiresolution));
        break;
    default:
        break;
    }
}

// A command of an interface became the active one: its interface and the
// cursor follow; an item in hand stays only with a draggable command.
void TGameControl::ActiveCommandChanged(const TTesObjRef& game) {
    TTesObjRef command = game.GetLink(xn::GameActiveCommand);
    if (!command.IsEmpty()) {
        // A command's parent is its interface, which keeps its own link to the active command.
        // Without this write the interface would still name the old one.
        command.GetParent().SetLink(xn::InterfaceActiveCommand, command, true);
        m_cursorControl->SetCursor(command);
    }
    // The item stays only if it is picked and the command is draggable. A picked item with a
    // command that is not draggable is dropped, and so is one that is not picked, whatever the
    // command.
    if (!game.GetBool(xn::GameUsedItemPicked) || !command.GetBool(xn::ButtonDraggable)) DropUsedItem(game);
}
