#include "game/scenes/THText.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"

namespace {

std::string textStartedHandler;
std::string textStoppedHandler;

} // namespace

THText::THText(const TTesObjRef& activeText, const TTesObjRef& text, TGCharacter* speaker,
               const TTesObjRef& owner, const TTextDisplay& display)
    : m_activeText(activeText), m_text(text), m_speaker(speaker), m_display(display) {
    if (!owner.IsEmpty()) m_activeText.SetLink(xn::TextOwner, owner, false);
    m_activeText.SetBool(xn::TextActive, true, 2);
}

// An entity must never keep drawing a text that is gone.
THText::~THText() {
    if (m_entity == -1) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    RText* drawn = registry.Find<RText>(static_cast<uint32_t>(m_entity));
    if (drawn != nullptr && drawn->text == this) drawn->text = nullptr;
}

bool THText::IsActive() const {
    return m_activeText.GetBool(xn::TextActive);
}

TTesObjRef THText::GetOwnerObject() const {
    return m_activeText.GetLink(xn::TextOwner);
}

void THText::DetachFromEntity(int32_t entity) {
    if (m_entity == entity) m_entity = -1;
}

bool THText::TextClickHandler(const wxPoint&) {
    return false;
}

bool THText::CompleteTransitions() {
    return false;
}

void THText::NextPart() {
    m_activeText.SetBool(xn::TextActive, false, 1);
}

void SetTextStartedHandlerName(const std::string& name) {
    textStartedHandler = name;
}

void SetTextStoppedHandlerName(const std::string& name) {
    textStoppedHandler = name;
}

const std::string& GetTextStartedHandlerName() {
    return textStartedHandler;
}

const std::string& GetTextStoppedHandlerName() {
    return textStoppedHandler;
}
