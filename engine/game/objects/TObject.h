#pragma once

// The running instance of one scene object while its scene is shown: an
// entity of the registry with the components the entity systems draw,
// animate, hit-test and fade (picture, colour and fade, transform,
// interaction polygon, walk-to point, scroll factors, activity and default
// animation), following its data object's field changes. The running scene
// makes and deletes it. The object's component list (bodies, particles,
// shaders, behaviours, movies, tile maps) attaches further components and
// behaviours to it.

#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ObjectBehaviour;
class TCAnimation;
class TPictureIO;
class TShader;
class b2Contact;
class TSettingsReader;
struct TFixtureRecord;

class TObject : public TTesObjRef, public TEventHandlerInterface {
public:
    explicit TObject(const TTesObjRef& object);
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    uint32_t GetEntity() const { return m_entity; }
    const TTesObjRef& GetDataObject() const { return *this; }
    bool IsActive() const;
    // Nothing when the object already is in that state.
    void SetActive(bool active);
    void SetLightmapAffected(bool affected);
    TCAnimation* GetCurrentAnimation() const { return m_currentAnimation; }
    const std::vector<TCAnimation*>& GetExtraAnimations() const { return m_extraAnimations; }
    TPictureIO& GetPicture() { return *m_picture; }

    // Script behaviours; the object holds one reference of each.
    const std::vector<ObjectBehaviour*>& GetBehaviours() const { return m_behaviours; }
    void AddBehaviour(ObjectBehaviour* behaviour);
    // Every occurrence: OnDestroy, then the list's reference goes.
    void RemoveBehaviour(ObjectBehaviour* behaviour);

    // The fixtures of the object's components, in the order they were made.
    const std::vector<TFixtureRecord>& GetFixtures() const { return m_fixtures; }
    // Plays the movie of the object's movie component, when it has one.
    void StartComponentMovie();

    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;

    // The registry's events.
    void OnAnimationStopped(TCAnimation* animation);
    void OnAnimationStarted(TCAnimation* animation);
    void DispatchFixedUpdate();
    void DispatchUpdate(float seconds);
    void DispatchContact(b2Contact* contact);
    void DispatchContactEnd(b2Contact* contact);

private:
    void RegisterHandlers();
    void BuildPicture();
    void PictureChanged();
    void UpdateWalkPosition();
    void UpdateTransform();
    void SetScrollFactors();
    bool IsConditionMet() const;
    void Activate();
    void Deactivate();
    void ReleaseCurrentAnimation();
    void ReleaseExtraAnimations();
    void SetScaleFromObjectScale();
    void UpdateBody(int32_t fieldId);

    // The component list, type by type; carried from one component to the
    // next: the offset, the rotation and the body.
    struct TComponentState;
    void AttachComponents();
    void AttachComponent(const TTesObjRef& component, TComponentState& state);
    void ReadTransformComponent(TSettingsReader& settings, TComponentState& state);
    void ShowComponentText(TSettingsReader& settings, const TObjectVector& links);
    void AttachParticles(const TTesObjRef& container);
    void AttachShader(TSettingsReader& settings, const TObjectVector& links);
    void AttachBody(TSettingsReader& settings, TComponentState& state);
    void AddFixtureComponent(int32_t kind, TSettingsReader& settings, TComponentState& state);
    void AddFixture(const TFixtureRecord& record, const TComponentState& state);
    void AttachTileMap(TSettingsReader& settings, TComponentState& state);
    void ReadMovieComponent(TSettingsReader& settings, const TObjectVector& links);
    void AttachBehaviour(const TTesObjRef& component);

    struct TComponentMovie {
        std::string path;
        wxPoint offset;
        bool loop = true;
        bool blend = false;
        float value = 0.0f;
        TTesObjRef link;
    };

    uint32_t m_entity;
    std::vector<ObjectBehaviour*> m_behaviours;
    std::unique_ptr<TShader> m_shader;
    TObjectVector m_watchedObjects;
    std::unique_ptr<TPictureIO> m_picture;
    TCAnimation* m_currentAnimation = nullptr;
    std::vector<TCAnimation*> m_extraAnimations;
    TTesObjRef m_spriteObject;
    std::vector<TFixtureRecord> m_fixtures;
    TComponentMovie m_movie;
    // The seconds its behaviours' updates were given, for a traced object.
    double m_updatedSeconds = 0;
};
