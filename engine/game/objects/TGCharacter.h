#pragma once

// A running character as the game control creates, places and updates it.
// It owns its entity and remembers where it was put; its outfits, walking,
// animations and interfaces join these classes. THCharacter is the instance
// that also takes the engine's events.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

class CharacterBehaviour;

class TGCharacter {
public:
    TGCharacter(const TTesObjRef& character, const TTesObjRef& scene);
    virtual ~TGCharacter();
    TGCharacter(const TGCharacter&) = delete;
    TGCharacter& operator=(const TGCharacter&) = delete;

    const TTesObjRef& GetDataObject() const { return m_character; }
    const TTesObjRef& GetScene() const { return m_scene; }
    uint32_t GetEntity() const { return m_entity; }
    const wxPoint& GetPosition() const { return m_position; }
    int32_t GetDirection() const { return m_direction; }

    // The start-up step: outfits and animations.
    void LoadAppearance() {}
    // Puts the character on a scene (empty: none) at a point, facing a
    // direction in degrees.
    void SetScene(const TTesObjRef& scene, const wxPoint& position, int32_t direction);
    // The per-frame update, frame time in milliseconds.
    void Update(int32_t) {}
    // The scene pass's update of a character on the shown scene.
    void FrameUpdate() {}
    void SetUpInterfaces() {}
    void ScheduleRandomAnimation() {}
    std::vector<CharacterBehaviour*>& GetBehaviours() { return m_behaviours; }

private:
    TTesObjRef m_character;
    TTesObjRef m_scene;
    uint32_t m_entity;
    wxPoint m_position;
    int32_t m_direction = 270;
    std::vector<CharacterBehaviour*> m_behaviours;
};

class THCharacter : public TGCharacter {
public:
    using TGCharacter::TGCharacter;
};
