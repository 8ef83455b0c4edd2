#pragma once

// The running form of one button of an interface: a command, an item slot,
// a scroll button or an action area. It shows its active or inactive
// picture and its standard animation while its condition holds, answers
// hits through its polygon, and fades with ButtonVisibility. The interface
// that owns it lays it out; a change of its condition asks the owner to do
// so again.

#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ButtonBehaviour;
class TCAnimation;
class TPictureIO;
class TSettingsReader;
class TShader;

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
    // The components of ButtonComponents (a transform, a text, particles,
    // a shader, behaviours, a movie), once the game's scripts are compiled
    // (ButtonComponents.cpp).
    void LoadComponents();
    // Shows the text component's text again, in the language now chosen.
    void RefreshText();
    // The movie component's video, unless the player switched videos off.
    void StartMovie();
    // Script behaviours; the button holds one reference of each.
    const std::vector<ButtonBehaviour*>& GetBehaviours() const { return m_behaviours; }
    // The list takes the caller's reference; a behaviour with its own
    // Render marks the button's entity for the draw pass.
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
    struct TComponentText {
        TTesObjRef text;
        TTesObjRef font;
        wxPoint offset;
        int32_t alignment = 0;
        bool sceneScaled = false;
    };
    struct TComponentMovie {
        std::string path;
        wxPoint offset;
        float scale = 1.0f;
        bool additive = false;
        bool loop = true;
        TTesObjRef link;
    };

    // False when the rest of the components are not read.
    bool LoadComponent(const TTesObjRef& component);
    void ReadTransformComponent(TSettingsReader& settings);
    void ReadTextComponent(TSettingsReader& settings, const TObjectVector& links);
    void AttachParticles(const TTesObjRef& container);
    void AttachShader(TSettingsReader& settings, const TObjectVector& links);
    bool ReadMovieComponent(TSettingsReader& settings, const TObjectVector& links);
    void AttachBehaviourComponent(const TTesObjRef& component);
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
    std::unique_ptr<TShader> m_shader;
    TComponentText m_text;
    TComponentMovie m_movie;
};
