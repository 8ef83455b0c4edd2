// Texts the game control starts for speakers and for objects, and the
// placing of a text on an entity as its RText, which is what makes the
// scene draw the text and offer clicks to it.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/TGameControl.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"

#include <algorithm>

// Starts a text for a speaker unless that speaker already has one, either as the active speech
// text or among m_texts; the new text is then dropped, not queued. Without a speaker there is no
// such check, and the text always starts.
void TGameControl::ShowRunningText(const TTesObjRef& text, THCharacter* speaker,
                                   const TTextDisplay& display) {
    if (speaker != nullptr) {
        if (m_speechText && m_speechText->IsActive() && m_speechText->GetOwner() == speaker) return;
        const bool speaking = std::any_of(m_texts.begin(), m_texts.end(), [speaker](const auto& running) {
            return running->GetOwner() == speaker;
        });
        if (speaking) return;
    }
    // Works on a copy because the caller's display is const; both flags are forced whatever the
    // caller passed.
    TTextDisplay speakerDisplay = display;
    speakerDisplay.background = true;
    speakerDisplay.speech = true;
    TTesObjRef active = m_game->CreateActiveObject(eActiveTexts, text);
    m_texts.push_back(std::make_unique<THText>(active, text, speaker, TTesObjRef(), speakerDisplay));
}

void TGameControl::ShowObjectText(const TTesObjRef& text, const TTesObjRef& owner,
                                  const TTextDisplay& display) {
    // The owner's previous text goes first, so a non-empty owner has at most one background text.
    StopBackgroundTextOf(owner);
    TTextDisplay ownedDisplay = display;
    ownedDisplay.background = true;
    ownedDisplay.speech = false;
    TTesObjRef active = m_game->CreateActiveObject(eActiveTexts, text);
    m_backgroundTexts.push_back(std::make_unique<THText>(active, text, nullptr, owner, ownedDisplay));
    const int32_t entity = GetEntityOfObject(owner);
    // The entity gets a plain pointer while m_backgroundTexts keeps ownership. The pointer
    // survives growth of the vector, since only the unique_ptr moves and not the THText.
    if (entity != -1) AttachTextToEntity(entity, m_backgroundTexts.back().get());
}

// Convenience form of ShowObjectText that builds the display from single values; offset becomes
// the display's position.
void TGameControl::ShowText(const TTesObjRef& text, const TTesObjRef& owner, int32_t alignment,
                            const TTesObjRef& font, const wxPoint& offset, bool sceneScaled) {
    TTextDisplay display;
    display.alignment = alignment;
    display.position = offset;
    display.font = font;
    display.sceneScaled = sceneScaled;
    ShowObjectText(text, owner, display);
}

void TGameControl::StopBackgroundTextOf(const TTesObjRef& owner) {
    const auto found =
        std::find_if(m_backgroundTexts.begin(), m_backgroundTexts.end(), [&owner](const auto& text) {
            // An empty owner matches nothing, so texts without an owner are never stopped this
            // way.
            return !owner.IsEmpty() && text->GetOwnerObject() == owner;
        });
    if (found != m_backgroundTexts.end()) m_backgroundTexts.erase(found);
}

// Links text and entity in both directions. Negative entities are ignored, and a null text empties
// the entity's RText without removing it.
void TGameControl::AttachTextToEntity(int32_t entity, THText* text) {
    if (entity < 0) return;
    const uint32_t id = static_cast<uint32_t>(entity);
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (RText* drawn = registry.Find<RText>(id)) {
        // The displaced text is told to forget the entity before the new one is linked. If both
        // are the same text, SetEntity at the end sets the link again, so the two calls must stay
        // in this order.
        if (drawn->text != nullptr) drawn->text->ClearEntity(entity);
        drawn->text = text;
    } else {
        registry.Emplace(id, RText{text});
    }
    // The entity also needs an ERenderable, which is added only if missing so that an existing one
    // keeps its values.
    if (registry.Find<ERenderable>(id) == nullptr) registry.Emplace(id, ERenderable());
    if (text != nullptr) text->SetEntity(entity);
}

// Links background texts to the entities that stand for their owners in the active scene. Owners
// outside the eObjects table and owners with no entity in this scene are skipped; their texts keep
// running unattached. There must be an active scene.
void TGameControl::ReattachBackgroundText() {
    THScene* scene = GetActiveScene();
    for (const std::unique_ptr<THText>& text : m_backgroundTexts) {
        const TTesObjRef owner = text->GetOwnerObject();
        if (owner.IsEmpty() || owner.GetRef().tableIndex != eObjects) continue;
        const int32_t entity = scene->FindEntityOfObject(owner);
        if (entity == -1) continue;
        AttachTextToEntity(entity, text.get());
    }
}

// Replaces the speech text and destroys the previous one; passing null just ends it.
void TGameControl::SetSpeechText(std::unique_ptr<THText> text) {
    m_speechText = std::move(text);
}
