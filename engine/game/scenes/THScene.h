#pragma once

// A running scene or menu as the scene control creates, enters, draws and
// deletes it: its data object, its entity (the root of its scene objects,
// drawn with the background picture), its running scene objects, the
// characters standing on it (not owned) and its script behaviours. Its
// scrolling, hit tests and the entering and leaving steps join these
// classes.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class SceneBehaviour;
class TGCharacter;
class TObject;
class TPictureIO;

class TGScene {
public:
    TGScene();
    virtual ~TGScene();
    TGScene(const TGScene&) = delete;
    TGScene& operator=(const TGScene&) = delete;

    // Shows the scene: the background on the root entity and a running
    // object for each of its scene objects.
    void SetDataObject(const TTesObjRef& scene);
    const TTesObjRef& GetDataObject() const { return m_scene; }
    uint32_t GetEntity() const { return m_entity; }
    // SceneIsMenu of the data object.
    bool IsMenu() const;
    // The entity of one of its objects; -1 when none.
    int32_t FindEntityOfObject(const TTesObjRef& object) const;
    const std::vector<std::unique_ptr<TObject>>& GetObjects() const { return m_objects; }
    // The entity of its objects or characters under a point of the screen,
    // for the game's active command; -1 when none.
    int32_t HitTest(const wxPoint& point) const;

    std::vector<TGCharacter*>& GetCharacters() { return m_characters; }
    std::vector<SceneBehaviour*>& GetBehaviours() { return m_behaviours; }

    // The colour an entity of the scene is drawn in at a point (0x00BBGGRR):
    // without a light map a grey of the scene's brightness.
    uint32_t GetLightmapColor(const TTesObjRef& object, const wxPoint& point) const;
    // The savegame slots of a menu scene: thumbnails with the root's
    // transform, then their texts.
    void DrawSavegamePreviews(const float*) {}
    void DrawSavegameTexts() {}
    // On a menu: records the savegame slot under the point as selected.
    void PickSavegameSlotAt(const wxPoint&) {}

    // After the change that shows the scene, and before it is left.
    void Enter() {}
    void Leave() {}

private:
    void BuildRoot();
    void CreateObjects();

    TTesObjRef m_scene;
    uint32_t m_entity;
    std::unique_ptr<TPictureIO> m_background;
    std::vector<std::unique_ptr<TObject>> m_objects;
    std::vector<TGCharacter*> m_characters;
    std::vector<SceneBehaviour*> m_behaviours;
};

class THScene : public TGScene {};

// The fade of the scene's snoop markers, by the frame time (milliseconds).
inline void UpdateSnoopAnimations(TGScene&, int32_t) {}
