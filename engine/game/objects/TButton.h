#pragma once

// The running form of one button of an interface: a command, an item slot,
// a scroll button or an action area. It shows its active or inactive
// picture and its standard animation while its condition holds, answers
// hits through its polygon, and fades with ButtonVisibility. The interface
// that owns it lays it out; a change of its condition asks the owner to do
// so again.

#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class ButtonBehaviour;
class TCAnimation;
class TPictureIO;

// What a button needs of the interface that owns it.
class TButtonOwner {
public:
    // Evaluates every button's condition again (notify: the object under
    // the cursor is recomputed as well).
    virtual void UpdateLayout(bool notify) = 0;
    // The button's place, shape or state changed: what the owner laid out
    // from it is stale.
    virtual void ButtonChanged() = 0;

protected:
    ~TButtonOwner() = default;
};

class TButton : public TTesObjRef, public TEventHandlerInterface {
public:
    TButton(const TTesObjRef& button, TButtonOwner* owner);
    virtual ~TButton();
    TButton(const TButton&) = delete;
    TButton& operator=(const TButton&) = delete;

    uint32_t GetEntity() const { return m_entity; }
    const TTesObjRef& GetDataObject() const { return *this; }
    int32_t GetType() const;
    bool IsActive() const;
    // The condition, or'ed with the value comparison.
    bool IsEnabled() const;
    // Nothing when the button already is in that state.
    void SetActive(bool active);
    // The active picture when true, else the inactive one.
    void SetLook(bool active);
    bool ShowsActiveLook() const;
    void StopAnimations();
    void RestartStandardAnimation();
    // Components (texts, particles, shaders, behaviours, movies) attach
    // here once the game's scripts are compiled; buttons take none yet.
    void LoadComponents() {}
    // Script behaviours; the button holds one reference of each.
    const std::vector<ButtonBehaviour*>& GetBehaviours() const { return m_behaviours; }
    void AddBehaviour(ButtonBehaviour* behaviour);
    // Every occurrence: OnDestroy, then the list's reference goes.
    void RemoveBehaviour(ButtonBehaviour* behaviour);
    TCAnimation* GetStandardAnimation() const { return m_standardAnimation; }

    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;
    void OnAnimationStarted(TCAnimation* animation);
    void OnAnimationStopped(TCAnimation* animation);
    void UpdateHook(float seconds);
    void FixedStepHook();

private:
    void Activate();
    void Deactivate();
    void ReleaseStandardAnimation();
    void LoadPictures();
    void SetInteractionArea();
    void UpdateTransform();
    void ListenToSprites();
    void TellOwner();
    void StopListeningToSprites();

    uint32_t m_entity;
    std::vector<ButtonBehaviour*> m_behaviours;
    TObjectVector m_conditionObjects;
    TButtonOwner* m_owner;
    std::unique_ptr<TPictureIO> m_activePicture;
    std::unique_ptr<TPictureIO> m_inactivePicture;
    TCAnimation* m_standardAnimation = nullptr;
    std::vector<TCAnimation*> m_animations;
    TTesObjRef m_activeSprite;
    TTesObjRef m_inactiveSprite;
};
