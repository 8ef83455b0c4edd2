// The game control's operations on its running characters, texts, dialog
// and hover that the frame, the loading and the reactions to the game object
// call: which character is current, and what the mouse points at (the
// interfaces first, then the scene). The texts' timing is built on them
// later; the interfaces' layout is in InterfaceLayout.cpp.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/RunningActions.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "lua/TextScrollPane.h"

#include <algorithm>

// Keeps the running objects and the links on the game object that record them in step: current and
// scroll character, open dialog, spoken text. The links are written without notification, because
// the code here has already carried out the change they record. Texts live in separate holders:
// m_speechText is the single spoken line, m_texts the others that run beside it, m_backgroundTexts
// those that only get cleared here. UpdateTexts advances them and DrawTexts later removes the
// finished ones from m_texts. UpdateHover stores the mouse position, and RefreshHover replays it
// when the scene or character changes under a still mouse.
void TGameControl::SetCurrentCharacter(const TTesObjRef& character, bool withTransition,
                                       const TTesObjRef& scene) {
    THCharacter* instance = GetCharacter(character);
    TTesObjRef game = m_game->GetGameObject();
    if (instance != nullptr && instance != m_currentCharacter) {
        if (m_currentCharacter) m_currentCharacter->ScheduleRandomAnimation();
        m_currentCharacter = m_scrollCharacter = instance;
        game.SetLink(xn::GameCurrentCharacter, instance->GetDataObject(), false);
        game.SetLink(xn::GameScrollCharacter, instance->GetDataObject(), false);
        instance->ScheduleRandomAnimation();
        // The object under the cursor and the used item are dropped before the interfaces and the
        // active command are synchronised, so neither picks up what the previous character was
        // doing.
        ResetInteraction();
        SyncInterfaces();
        SyncActiveCommand();
    }
    // An empty scene means the scene the current character stands in. The character is read after
    // the switch above, so it is the new one.
    TTesObjRef target = scene;
    if (target.IsEmpty() && m_currentCharacter)
        target = m_currentCharacter->GetDataObject().GetLink(xn::CharacterScene);
    // When the target is already on screen no change is requested; the interfaces and the view are
    // brought up to date at once instead.
    if (!target.IsEmpty() && target != GetActiveScene()->GetDataObject()) {
        m_sceneControl->RequestSceneChange(target, withTransition, false);
    } else {
        UpdateInterfaces(false, nullptr);
        ScrollToCharacter(m_currentCharacter);
    }
    RefreshHover();
}

// Appends to m_interfaces without clearing it, so a second call would add the whole set again.
// Empty links are skipped.
void TGameControl::CreateInterfaces() {
    TObjectVector interfaces;
    m_game->GetGameObject().GetLinkObjects(xn::GameInterfaces, 0, interfaces);
    for (const TTesObjRef& interface : interfaces)
        if (!interface.IsEmpty()) m_interfaces.push_back(std::make_unique<THInterface>(interface));
}

// Offers the position to one layer after another: dialog, text panes, interfaces, scene. The
// position is stored before the first return, so RefreshHover can use it even if the cursor was
// hidden at the time.
void TGameControl::UpdateHover(const wxPoint& position) {
    m_cursorControl->SetPosition(position.x, position.y);
    m_rawMousePosition = m_lastHoverPosition = position;
    if (!m_cursorControl->shown) return;
    if (m_dialogDisplay->IsShown()) {
        m_dialogDisplay->MouseMove(position);
        return;
    }
    // Runs from the last pane to the first. The test comes before the decrement, so three panes
    // give 2, 1, 0 and an empty list never lets the unsigned index wrap.
    for (size_t i = m_textPanes.size(); i-- > 0;)
        if (m_textPanes[i]->TakeMouse(position)) return;
    // The swap leaves m_hoveredObjects empty for this pass and keeps the old set for the
    // comparison at the end. The returns above leave the old set as it is, so leave actions wait
    // for a pass that gets this far.
    TObjectVector previous;
    previous.swap(m_hoveredObjects);
    if (!AreInterfacesHidden()) {
        for (THInterface* interface : m_interfaceList) {
            if (!interface->ContainsPoint(position)) continue;
            // The first interface that contains the point decides the object under the cursor;
            // further ones are only recorded as hovered.
            if (m_hoveredObjects.empty())
                ChangeObjectUnderCursor(m_objectUnderCursor, interface->HitTest(position));
            m_hoveredObjects.push_back(interface->GetDataObject());
        }
    }
    if (m_hoveredObjects.empty() && !pauseEngineUpdate)
        ChangeObjectUnderCursor(m_objectUnderCursor, GetActiveScene()->HitTest(position));
    // With A and B hovered before and only B now, A's leave action starts and B's does not.
    for (const TTesObjRef& left : previous)
        if (std::find(m_hoveredObjects.begin(), m_hoveredObjects.end(), left) == m_hoveredObjects.end())
            StartAction(left.GetLink(xn::InterfaceLeaveAction));
}

// The position (-1, -1) counts as none.
void TGameControl::RefreshHover() {
    if (m_lastHoverPosition != wxPoint(-1, -1)) UpdateHover(m_lastHoverPosition);
}

void TGameControl::SkipCharacters() {
    for (const std::unique_ptr<THCharacter>& character : m_characters)
        if (character) character->FinishWalk();
}

// Here -1 stands for no object. The hovered list is emptied without starting leave actions, unlike
// in UpdateHover.
void TGameControl::ResetInteraction() {
    ChangeObjectUnderCursor(m_objectUnderCursor, -1);
    RestoreSavedObject(m_objectUnderCursor, -1);
    TTesObjRef game = m_game->GetGameObject();
    game.ClearLink(xn::GameSavedObject, false);
    DropUsedItem(game);
    m_hoveredObjects.clear();
}

// A dialog that is already shown stays; the new one is ignored until CloseDialog has run.
// CanSkipText reads the link set here.
void TGameControl::OpenDialog(const TTesObjRef& dialog) {
    if (m_dialogDisplay->IsShown() || dialog.IsEmpty()) return;
    if (m_currentCharacter)
        m_cursorControl->SetCursor(m_currentCharacter->GetDataObject().GetLink(xn::CharacterDialogCursor));
    m_game->GetGameObject().SetLink(xn::GameDialog, dialog, false);
    m_dialogDisplay->Show(dialog);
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
    for (const std::unique_ptr<THText>& text : m_texts)
        text->Stop();
    m_texts.clear();
    m_backgroundTexts.clear();
    if (m_speechText) EndSpeechText();
}

void TGameControl::UpdateTexts(int32_t frameTime) {
    for (const std::unique_ptr<THText>& text : m_texts)
        if (text->IsActive()) text->Update(frameTime);
    // A spoken line that finishes during its update ends here at once, which also clears its link.
    // Finished entries of m_texts stay in the list until DrawTexts.
    if (m_speechText && m_speechText->IsActive()) {
        m_speechText->Update(frameTime);
        if (!m_speechText->IsActive()) EndSpeechText();
    }
    if (m_dialogDisplay->IsShown()) m_dialogDisplay->UpdateTags(frameTime);
}

// Returns true only when a spoken line was drawn, whatever else was rendered.
bool TGameControl::DrawTexts() {
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if ((*it)->IsActive()) {
            ++it;
            continue;
        }
        (*it)->Stop();
        // erase returns the element after the removed one, so the iterator moves on by itself only
        // past active texts.
        it = m_texts.erase(it);
    }
    for (const std::unique_ptr<THText>& text : m_texts)
        text->Render();
    if (!m_speechText || !m_speechText->IsActive()) return false;
    m_speechText->Render();
    return true;
}

// A speaker has one text at a time: one of theirs in m_texts gives way to the new line. Without a
// speaker m_texts is left alone.
void TGameControl::ShowSpeechText(const TTesObjRef& text, THCharacter* speaker, const TTextDisplay& display) {
    if (speaker != nullptr) {
        const auto spoken = std::find_if(m_texts.begin(), m_texts.end(),
                                         [speaker](const auto& running) { return running->GetOwner() == speaker; });
        if (spoken != m_texts.end()) {
            (*spoken)->Stop();
            m_texts.erase(spoken);
        }
    }
    // The old line ends before the new one is linked; the other way round, its end would clear the
    // new GameCurrentText.
    EndSpeechText();
    TTextDisplay speech = display;
    speech.background = false;
    speech.speech = true;
    TTesObjRef active = m_game->CreateActiveObject(eActiveTexts, text);
    auto shown = std::make_unique<THText>(active, text, speaker, TTesObjRef(), speech);
    if (!shown->IsActive()) return;
    m_speechText = std::move(shown);
    m_game->GetGameObject().SetLink(xn::GameCurrentText, m_speechText->GetActiveObject(), false);
}

void TGameControl::EndSpeechText() {
    m_speechText.reset();
    // The player hands the root away before it ends the control; a line
    // still spoken then has no game left to unlink from.
    if (m_game) m_game->GetGameObject().ClearLink(xn::GameCurrentText, false);
}

void TGameControl::StopText(const TTesObjRef& text) {
    const auto running = std::find_if(m_texts.begin(), m_texts.end(),
                                      [&text](const auto& shown) { return shown->GetTextObject() == text; });
    if (running != m_texts.end()) {
        (*running)->Stop();
        m_texts.erase(running);
        return;
    }
    if (m_speechText && m_speechText->GetTextObject() == text) EndSpeechText();
}

// The control keeps ownership. The pointer is good only until the text is stopped, or removed by
// DrawTexts.
THText* TGameControl::FindText(const TTesObjRef& text) const {
    for (const std::unique_ptr<THText>& shown : m_texts)
        if (shown->GetTextObject() == text) return shown.get();
    if (m_speechText && m_speechText->GetTextObject() == text) return m_speechText.get();
    return nullptr;
}

// The spoken line counts only while active, but a text in m_texts counts until it is removed from
// the list.
bool TGameControl::IsSpeaking(const TTesObjRef& character) const {
    auto spokenBy = [&character](const THText& text) {
        return text.GetOwner() != nullptr && text.GetOwner()->GetDataObject() == character;
    };
    if (m_speechText && m_speechText->IsActive() && spokenBy(*m_speechText)) return true;
    return std::any_of(m_texts.begin(), m_texts.end(), [&](const auto& text) { return spokenBy(*text); });
}

bool TGameControl::IsCurrentText(const TTesObjRef& text) const {
    return m_speechText && m_speechText->GetTextObject() == text && m_speechText->IsActive();
}

bool TGameControl::CanSkipText() const {
    if (m_speechText && m_speechText->IsActive()) return false;
    return m_game == nullptr || m_game->GetGameObject().GetLink(xn::GameDialog).IsEmpty();
}

bool TGameControl::HasTextWithoutOwner() const {
    return std::any_of(m_texts.begin(), m_texts.end(), [](const auto& text) { return text->GetOwner() == nullptr; });
}
