// The game control's operations on its running characters, interfaces,
// texts, dialog and hover that the frame, the loading and the reactions to
// the game object call. Each does what those callers rely on; the layout of
// interfaces, the hover tests and the texts' timing are built on them later.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"

void TGameControl::SetCurrentCharacter(const TTesObjRef& character, bool withTransition,
                                       const TTesObjRef& scene) {
    THCharacter* instance = FindCharacterOrNull(character);
    TTesObjRef game = m_game->GetGameObject();
    if (instance != nullptr && instance != m_currentCharacter) {
        if (m_currentCharacter) m_currentCharacter->ScheduleRandomAnimation();
        m_currentCharacter = m_scrollCharacter = instance;
        game.SetLink(xn::GameCurrentCharacter, instance->GetDataObject(), false);
        game.SetLink(xn::GameScrollCharacter, instance->GetDataObject(), false);
        instance->ScheduleRandomAnimation();
        SyncInterfaces();
        SyncActiveCommand();
    }
    TTesObjRef target = scene;
    if (target.IsEmpty() && m_currentCharacter)
        target = m_currentCharacter->GetDataObject().GetLink(xn::CharacterScene);
    if (!target.IsEmpty() && target != GetActiveScene()->GetDataObject())
        m_sceneControl->RequestSceneChange(target, withTransition, false);
    else
        UpdateInterfaces(false, nullptr);
    RefreshHover();
}

void TGameControl::UpdateInterfaces(bool, THInterface*) {}

void TGameControl::CreateInterfaces() {
    TObjectVector interfaces;
    m_game->GetGameObject().GetLinkObjects(xn::GameInterfaces, 0, interfaces);
    for (const TTesObjRef& interface : interfaces)
        if (!interface.IsEmpty()) m_interfaces.push_back(std::make_unique<THInterface>(interface));
}

void TGameControl::UpdateHover(const wxPoint& position) {
    m_cursorControl->SetPosition(position.x, position.y);
    m_rawMousePosition = m_lastHoverPosition = position;
}

void TGameControl::RefreshHover() {
    if (m_lastHoverPosition != wxPoint(-1, -1)) UpdateHover(m_lastHoverPosition);
}

void TGameControl::OpenDialog(const TTesObjRef& dialog) {
    if (m_dialogDisplay->IsShown() || dialog.IsEmpty()) return;
    if (m_currentCharacter)
        m_cursorControl->SetCursor(m_currentCharacter->GetDataObject().GetLink(xn::CharacterDialogCursor));
    m_game->GetGameObject().SetLink(xn::GameDialog, dialog, false);
    m_dialogDisplay->Start(dialog);
}

void TGameControl::CloseDialog() {
    if (!m_dialogDisplay->IsShown()) return;
    m_dialogDisplay->Clear();
    TTesObjRef game = m_game->GetGameObject();
    game.ClearLink(xn::GameDialog, false);
    const TTesObjRef command = game.GetLink(xn::GameActiveCommand);
    if (!command.IsEmpty()) m_cursorControl->SetCursor(command);
}

void TGameControl::StopAllTexts() {
    m_texts.clear();
    m_backgroundTexts.clear();
    m_speechText.reset();
}

bool TGameControl::DrawTexts() {
    for (const std::unique_ptr<THText>& text : m_backgroundTexts)
        text->Render();
    if (!m_speechText || !m_speechText->IsActive()) return false;
    m_speechText->Render();
    return true;
}
