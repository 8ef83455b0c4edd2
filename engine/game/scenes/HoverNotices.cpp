/*
 * Hands a mouse enter or leave to the script behaviours of whatever stands behind an entity
 * number. The three per-type functions share one template, which looks the instance up in the
 * entity registry, builds a single event and passes it to the behaviours in turn. NotifyHover
 * tries all three types on the same entity, and a type with no instance there is passed over.
 */
#include "game/scenes/HoverNotices.h"

#include "game/entities/TEntityRegistry.h"
#include "game/objects/TButton.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TObject.h"
#include "game/services/BehaviourCalls.h"
#include "game/services/TGameState.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <exception>

namespace {

// Without a game state the event keeps the position it was constructed with.
MouseEvent HoverRecord(int32_t kind) {
    MouseEvent event;
    event.type = kind;
    if (TGameState* state = GetGameState()) {
        event.x = state->GetMousePosition().x;
        event.y = state->GetMousePosition().y;
    }
    return event;
}

// Each call on its own: a behaviour that throws is logged and the walk goes
// on with the next.
template <class Instance, class Behaviour> void NotifyInstance(int32_t kind, int32_t entity) {
    // Must come before the cast: -1 would turn into 4294967295 and be looked up as a real entity
    // number.
    if (entity < 0) return;
    Instance** instance = TEntityRegistry::Get().Find<Instance*>(static_cast<uint32_t>(entity));
    if (instance == nullptr || *instance == nullptr || (*instance)->GetBehaviours().empty()) return;
    const MouseEvent event = HoverRecord(kind);
    CallEachBehaviour((*instance)->GetBehaviours(), [&event](Behaviour& behaviour) {
        try {
            behaviour.MouseEvent(event);
        } catch (const std::exception& error) {
            if (GetLogLevel() >= 0)
                Log(0, L"Script error in a mouse event: %s", wxString::FromStdString(error.what()).wc_str());
        }
    });
}

} // namespace

void NotifyButtonHover(int32_t kind, int32_t entity) {
    NotifyInstance<TButton, ButtonBehaviour>(kind, entity);
}

void NotifyObjectHover(int32_t kind, int32_t entity) {
    NotifyInstance<TObject, ObjectBehaviour>(kind, entity);
}

void NotifyCharacterHover(int32_t kind, int32_t entity) {
    NotifyInstance<TGCharacter, CharacterBehaviour>(kind, entity);
}

void NotifyHover(int32_t kind, int32_t entity) {
    NotifyObjectHover(kind, entity);
    NotifyButtonHover(kind, entity);
    NotifyCharacterHover(kind, entity);
}
