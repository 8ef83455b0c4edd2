#pragma once

// The scene changes the running game's parts ask for and follow: requests
// queue and run one at a time (the scene control carries them out), and the
// scroll positions a scene that is entered reads and writes are kept across
// changes.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

class TGCharacter;
class THScene;

struct TSceneChangeRequest {
    bool withTransition = false;
    TTesObjRef scene;     // never empty in a queued request
    TTesObjRef character; // empty: no character is placed
    wxPoint position;
    int32_t direction = -1;
    bool keepSceneMusic = false;
};

class TSceneChanges {
public:
    // Nothing for an empty scene.
    virtual void RequestSceneChange(const TTesObjRef& scene, bool withTransition, bool keepSceneMusic) = 0;
    // To the scene that holds the object, at its position; direction -1 faces
    // away from the object's direction; an empty character is the game's
    // current one. Nothing when the object has no scene.
    virtual void RequestSceneChangeToObject(const TTesObjRef& character, const TTesObjRef& object,
                                            bool withTransition, int32_t direction) = 0;
    // An empty character is the game's current one.
    virtual void RequestSceneChangeToPosition(const TTesObjRef& character, const TTesObjRef& scene,
                                              bool withTransition, const wxPoint& position,
                                              int32_t direction) = 0;
    virtual bool IsChangeInProgress() const = 0;
    virtual bool LeftSceneWasMenu() const = 0;
    // The outgoing scene while both scenes are kept for a transition; null
    // otherwise.
    virtual THScene* GetOutgoingScene() const = 0;
    virtual const std::vector<TSceneChangeRequest>& GetQueue() const = 0;
    void SetPendingScroll(const wxPoint& scroll) { pendingScroll = scroll; }
    // The current instance's data object, without a change (game loading).
    virtual void SetCurrentSceneObject(const TTesObjRef& scene) = 0;
    // The active scene (the outgoing one while it is drawn): its data object
    // and its entity; empty and -1 before a scene is shown. For the parts
    // below the scenes, which read the running scene but do not include it.
    virtual TTesObjRef GetActiveSceneObject() const = 0;
    virtual int32_t GetActiveSceneEntity() const = 0;
    // A character that is not the current one goes to the scene at once; the
    // active scene lets go of its entity or takes it in. False without an
    // active scene: the caller places the character itself.
    virtual bool MoveCharacterToScene(TGCharacter& character, const wxPoint& position, int32_t direction,
                                      const TTesObjRef& scene) = 0;

    // Kept across changes; scene entering reads and writes them.
    wxPoint pendingScroll{-1, -1};
    wxPoint leftScenePosition;
    TTesObjRef lastNonMenuScene;
    wxPoint lastNonMenuScroll;

protected:
    ~TSceneChanges() = default;
};

// The running game control's; null when none runs.
TSceneChanges* GetSceneChanges();
