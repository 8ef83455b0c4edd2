#pragma once

// A running scene or menu as the scene control creates, enters, draws and
// deletes it: its data object, its entity, the characters standing on it
// (not owned) and its script behaviours. Its objects, scrolling, hit tests
// and the entering and leaving steps join these classes.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <vector>

class GameBehaviour;
class TGCharacter;

class TGScene {
public:
    TGScene();
    virtual ~TGScene();
    TGScene(const TGScene&) = delete;
    TGScene& operator=(const TGScene&) = delete;

    void SetDataObject(const TTesObjRef& scene) { m_scene = scene; }
    const TTesObjRef& GetDataObject() const { return m_scene; }
    uint32_t GetEntity() const { return m_entity; }
    // SceneIsMenu of the data object.
    bool IsMenu() const;
    // The entity of one of its objects; -1 when none.
    int32_t FindEntityOfObject(const TTesObjRef&) const { return -1; }

    std::vector<TGCharacter*>& GetCharacters() { return m_characters; }
    std::vector<GameBehaviour*>& GetBehaviours() { return m_behaviours; }

    // After the change that shows the scene, and before it is left.
    void Enter() {}
    void Leave() {}

private:
    TTesObjRef m_scene;
    uint32_t m_entity;
    std::vector<TGCharacter*> m_characters;
    std::vector<GameBehaviour*> m_behaviours;
};

class THScene : public TGScene {};

// The fade of the scene's snoop markers, by the frame time (milliseconds).
inline void UpdateSnoopAnimations(TGScene&, int32_t) {}
