#pragma once

// The player's running animations: playback (TCAnimation) with the owner
// entities that show it, the frame properties that play sounds and start
// actions on reached frames, and the Lua handlers told of starts. THAnimation
// also follows script writes to its active-animation object. The running list
// that owns them is RunningAnimations.h.

#include "data/store/TEventHandlerInterface.h"
#include "game/objects/TCAnimation.h"

#include <cstdint>
#include <vector>

class TGAnimation : public TCAnimation {
public:
    TGAnimation(const TTesObjRef& active, const TTesObjRef& animation);
    ~TGAnimation() override;

    void Start(bool reverse, float size) override;
    bool IsLastLoop() override;
    // Fires the frame properties of the frame just reached.
    void Update() override;

    const std::vector<uint32_t>& GetOwners() const { return m_owners; }
    // Appends an owner not yet listed; true when it was appended.
    bool AddOwner(uint32_t entity);
    void RemoveOwner(uint32_t entity);
    // The animation-stopped event to every owner, then no owners are left.
    void NotifyOwnersStopped();
    const TTesObjRef& GetOwnerObject() const { return m_ownerObject; }
    bool IsDetached() const { return m_detached; }
    void SetDetached(bool detached) { m_detached = detached; }
    // After a savegame load: the elapsed time, frame and suspension from the
    // active-animation object (AnimationPersistence.cpp).
    void RestoreState();

private:
    void UpdateModelFrame();
    bool FrameSoundAudible() const;
    void FireFrameProperty(const TTesObjRef& property, int32_t index);

    std::vector<uint32_t> m_owners;
    TObjectVector m_frameProperties;
    TTesObjRef m_ownerObject;
    bool m_detached = false;
};

class THAnimation : public TGAnimation, public TEventHandlerInterface {
public:
    THAnimation(const TTesObjRef& active, const TTesObjRef& animation);
    ~THAnimation() override;

    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;
};
