#pragma once

// A running scene or menu as the scene control creates, enters, draws and
// deletes it: its data object, its entity (the root of its scene objects,
// drawn with the background picture), its running scene objects, the
// characters standing on it (not owned) and its script behaviours. Entering
// it pauses or resumes what a menu holds up, lays out its scroll area and
// starts its entry actions; leaving it starts its exit actions before its
// behaviours hear of the end. THScene follows writes to the scene's fields.

#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SceneBehaviour;
class TGCharacter;
class TObject;
class TMSavegame;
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
    // The data objects of its active objects, in the order of GetObjects.
    std::vector<TTesObjRef> GetActiveObjects() const;
    // The entity of its objects or characters under a point of the screen,
    // for the game's active command; -1 when none.
    int32_t HitTest(const wxPoint& point) const;
    // The point of the scene under a point of the screen.
    wxPoint ScreenToScene(const wxPoint& point) const;

    std::vector<TGCharacter*>& GetCharacters() { return m_characters; }
    std::vector<SceneBehaviour*>& GetBehaviours() { return m_behaviours; }
    // The class hooks of the registry's per-frame and fixed-step passes:
    // Update or FixedUpdate of every behaviour.
    static void RunUpdate(void* instance, float seconds);
    static void RunFixedUpdate(void* instance);

    // --- Light map (SceneLightMap.cpp) ---
    // (Re)loads the picture of SceneLightMap; with a fade set before, the
    // former map cross-fades into the new one.
    void LoadLightMap();
    // The next LoadLightMap cross-fades over this time.
    void SetLightMapFade(int32_t milliseconds);
    // Null without a light map.
    TPictureIO* GetLightMap() const { return m_lightMap.get(); }
    // The colour an entity of the scene is drawn in at a point of the scene
    // (0x00BBGGRR): the light map's pixel there darkened by the brightness,
    // or without a light map the grey of the brightness; the registered
    // light-map callback may change it.
    uint32_t GetLightColorAt(const TTesObjRef& object, const wxPoint& point) const;
    // The scene pass's call on the root every frame: the light map's fade
    // steps on, then the savegame slots of a menu are drawn.
    void UpdateLightMapAndDrawSavegames(const float* transform);
    // The savegame slots of a menu scene: thumbnails with the root's
    // transform, then their texts.
    void DrawSavegamePreviews(const float* transform);
    void DrawSavegameTitles();
    // On a menu: records the savegame slot under the point as selected.
    void PickSavegameSlotAt(const wxPoint& point) { SelectSavegameAt(point); }

    // --- Savegame menu (SavegameMenu.cpp) ---
    // The slots of the savegame files, opening on the last page.
    void LoadSavegameList();
    // The selected slot; past the list's end, with create, a new savegame
    // numbered one above the last (0 in an empty list). Null without one.
    TMSavegame* GetSelectedSavegame(bool create);
    TMSavegame* GetSavegameAt(const wxPoint& point) const;
    void SelectSavegameAt(const wxPoint& point);
    void SetSelectedSavegame(int32_t index) { m_selectedSavegame = index; }
    int32_t GetSelectedSavegameIndex() const { return m_selectedSavegame; }
    // After the selected slot's file was deleted.
    void RemoveSelectedSavegame();
    void ScrollSavegames(bool up);
    void UpdateSavegameVisibility();
    int32_t GetFirstShownSavegame() const { return m_firstShownSavegame; }
    const std::vector<std::unique_ptr<TMSavegame>>& GetSavegames() const { return m_savegames; }

    // After the change that shows the scene, and before it is left.
    void Enter();
    void Leave();

    // The characters whose CharacterScene is this scene stand on it; the
    // others leave its drawing.
    void UpdateCharacters();
    // Onto the target scene; a position of (-1, -1) or (0, 0) becomes the
    // position of this scene's first object. Direction -1 keeps it.
    void MoveCharacterToScene(TGCharacter& character, const wxPoint& position, int32_t direction,
                              const TTesObjRef& scene);
    void SetCharacterToObject(TGCharacter& character, const TTesObjRef& object, int32_t direction);
    // An empty target scene is the character's own.
    void SetCharacterPosition(TGCharacter& character, const TTesObjRef& scene, const wxPoint& position,
                              int32_t direction);

    // --- Snoop markers (SceneSnoop.cpp) ---
    enum : int32_t { kSnoopOff = 0, kSnoopFadingIn = 1, kSnoopShown = 2, kSnoopFadingOut = 3 };
    // Fades the markers of the scene's objects and characters in (show) or
    // out over the time; a fade under way turns back from where it stands.
    void ShowSnoopMarkers(bool show, int32_t milliseconds);
    // Advances the fade by the frame time (milliseconds).
    void UpdateSnoop(int32_t milliseconds);
    int32_t GetSnoopState() const { return m_snoop.state; }
    float GetSnoopAlpha() const { return m_snoop.alpha; }

protected:
    // A write to a field of the scene object.
    void OnFieldChanged(int32_t fieldId);

private:
    // The objects and savegame slots of a former use go; the characters
    // standing on the scene leave it.
    void ClearRunningObjects();
    void BuildRoot();
    void CreateObjects();
    void SyncObjects();
    void PrepareScroll();
    void SwitchMenuState();
    void StartActionsOfType(int32_t executionType);
    void ApplyPendingScroll();
    void BeginComponentBehaviours();
    void LoadParticleSystems();
    void DestroyParticleSystem();

    TTesObjRef m_scene;
    uint32_t m_entity;
    // The entity of the scene's particle system while the scene is shown.
    uint32_t m_particleEntity;
    std::unique_ptr<TPictureIO> m_background;
    std::vector<std::unique_ptr<TObject>> m_objects;
    std::vector<TGCharacter*> m_characters;
    std::vector<SceneBehaviour*> m_behaviours;

    // Light map: the current picture and, while a cross-fade runs, the
    // former one; each with its scale from scene to picture pixels.
    void StepLightMapFade();
    bool HasLightMap() const;
    std::unique_ptr<TPictureIO> m_lightMap, m_previousLightMap;
    float m_lightMapScaleX = 0.0f, m_lightMapScaleY = 0.0f;
    float m_previousLightMapScaleX = 0.0f, m_previousLightMapScaleY = 0.0f;
    int32_t m_lightMapFadeDuration = 0, m_lightMapFadeElapsed = 0;

    void SetUpSavegameMenu();
    void ClearSavegames();
    std::vector<std::unique_ptr<TMSavegame>> m_savegames;
    std::vector<TRect> m_savegameAreas;
    int32_t m_thumbnailWidth = 0, m_thumbnailHeight = 0;
    int32_t m_selectedSavegame = -1;
    int32_t m_firstShownSavegame = 0;

    void StartSnoopAnimations();
    struct TSnoopFade {
        int32_t state = kSnoopOff;
        int32_t duration = 0, elapsed = 0;
        float alpha = 0.0f, from = 0.0f, to = 0.0f;
    } m_snoop;
};

class THScene : public TGScene, public TEventHandlerInterface {
public:
    ~THScene() override;
    // Follows the scene object's field writes (an empty object: none).
    void ListenTo(const TTesObjRef& scene);
    void StopListening();
    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;

private:
    TTesObjRef m_listened;
};

// The fade of the scene's snoop markers, by the frame time (milliseconds).
inline void UpdateSnoopAnimations(TGScene& scene, int32_t milliseconds) {
    scene.UpdateSnoop(milliseconds);
}

// The Lua function (by global name) that may change the light colour of
// every drawn entity; empty: none.
void SetLightmapCallbackName(const std::string& name);
