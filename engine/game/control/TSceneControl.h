#pragma once

// The host of the running scene. It owns the current scene or menu instance
// and, during a change, the outgoing one, and carries out every requested
// change of scene from a queue, one at a time and in the order requested:
// a change runs through an optional fade-out, the exchange of the scene
// instances (with a character placed in the new one), an optional fade-in
// and the finish, which starts the next request. Requests made while a
// change runs only queue, so code that runs inside a change may request
// another. Main thread only.

#include "data/store/TTesObjRef.h"
#include "game/services/TSceneChanges.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGameControl;
class TGCharacter;
class THScene;

class TSceneControl : public TSceneChanges {
public:
    explicit TSceneControl(TGameControl& control);
    virtual ~TSceneControl();
    TSceneControl(const TSceneControl&) = delete;
    TSceneControl& operator=(const TSceneControl&) = delete;

    // Nothing for an empty scene.
    void RequestSceneChange(const TTesObjRef& scene, bool withTransition, bool keepSceneMusic) override;
    // To the scene that holds the object, at its position; direction -1 faces
    // away from the object's direction; an empty character is the game's
    // current one. Nothing when the object has no scene.
    void RequestSceneChangeToObject(const TTesObjRef& character, const TTesObjRef& object,
                                    bool withTransition, int32_t direction) override;
    // An empty character is the game's current one.
    void RequestSceneChangeToPosition(const TTesObjRef& character, const TTesObjRef& scene,
                                      bool withTransition, const wxPoint& position,
                                      int32_t direction) override;
    // Appends the request and starts it when no change runs.
    void QueueSceneChange(const TSceneChangeRequest& request);

    // The outgoing scene while it is being drawn, else the current one.
    THScene* GetActiveScene() const;
    bool IsChangeInProgress() const override { return m_changeInProgress; }
    bool LeftSceneWasMenu() const override { return m_leftSceneWasMenu; }
    // The outgoing scene while both scenes are kept for a transition; null
    // otherwise.
    THScene* GetOutgoingScene() const override {
        return m_keepOutgoingScene ? m_outgoingScene.get() : nullptr;
    }
    const std::vector<TSceneChangeRequest>& GetQueue() const override { return m_queue; }
    // The copy of a carried character's entity during a change; -1 none.
    int32_t GetTransitionCopy() const { return m_transferEntity; }
    // The scene behind a menu and its scroll position, for a savegame.
    void GetSaveState(TTesObjRef& scene, wxPoint& scroll) const;
    // The current instance's data object, without a change (game loading).
    void SetCurrentSceneObject(const TTesObjRef& scene) override;
    TTesObjRef GetActiveSceneObject() const override;
    int32_t GetActiveSceneEntity() const override;
    bool MoveCharacterToScene(TGCharacter& character, const wxPoint& position, int32_t direction,
                              const TTesObjRef& scene) override;

    // The frame drawing: both scenes during a blending transition.
    void DrawScenes();
    // Called once per frame by the frame drawing while a change runs.
    void UpdateTransition();
    // Ends a running change at once (a video is about to play).
    void CompleteSceneChangeNow();

private:
    void ProcessSceneChange();
    void SwitchScene();
    void FinishSceneChange();
    // Deletes the outgoing instance, remembering what it was.
    void DropOutgoingScene();
    void PlaceCharacter(const TSceneChangeRequest& request);
    void StartSceneMusic(int32_t effect);
    void StartSceneContainers();
    void StartPhase(bool fadeIn);

    TGameControl& m_control;
    bool m_changeInProgress = false;
    bool m_keepOutgoingScene = false;
    bool m_drawingOutgoingScene = false;
    std::unique_ptr<THScene> m_currentScene;
    std::unique_ptr<THScene> m_outgoingScene;
    bool m_fadeIn = false;
    uint64_t m_phaseStart = 0;
    uint32_t m_phaseDuration = 0;
    bool m_restartPhaseClock = false;
    int32_t m_transferEntity = -1;
    std::vector<TSceneChangeRequest> m_queue;
    bool m_leftSceneWasMenu = false;
};
