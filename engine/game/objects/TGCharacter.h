#pragma once

// A running character: the live instance of one character data object, made
// by the game control at start-up and kept for the whole run whatever scene
// the character is on. It owns an entity through which the scene passes draw
// it and find it, keeps what the data object does not hold (the exact walking
// position, the current animation, timers, the planned path) and mirrors its
// own running state into the data object quietly, so that its writes do not
// come back as events. Scripts and actions move and re-dress it by writing
// its fields; THCharacter turns those writes into behaviour.
//
// TGCharacter.cpp: the instance, its scene, its field reactions and the
// per-frame update; CharacterWalking.cpp: walks, turns, following and reach;
// CharacterAnimations.cpp: the outfit's animation lists, the choice by
// direction, random idles and lip sync.

#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"
#include "game/objects/TGWaySystem.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CharacterBehaviour;

// The texts of one command in a character's comment set.
struct TCommentGroup {
    TTesObjRef command;
    TObjectVector texts;
};

class TCAnimation;
struct TSceneActionArea;

// Character states (CharacterState) and animation types (CharacterAnimState).
enum : int32_t { kStateStanding = 2, kStateWalking = 3, kStateTalking = 4, kStateTurning = 5 };
enum : int32_t {
    kAnimNone = 0,
    kAnimWalk = 1,
    kAnimTalk = 2,
    kAnimStanding = 3,
    kAnimCharacter = 4,
    kAnimRandom = 5,
    kAnimTurn = 6
};

// One entry of a speech's lip-sync timeline.
struct TTalkFrame {
    float time = 0.0f; // seconds into the speech
    int32_t frame = 0; // 0-based frame of the talk animation
};

// What the click road does on arrival: run the command that waited for the
// walk on the object (or character entity) walked to. Null: nothing runs.
using TDestinationCommandHook = void (*)(class TGCharacter& character, const TTesObjRef& object,
                                         int64_t entity);
void SetDestinationCommandHook(TDestinationCommandHook hook);

// The "getCharacterAnimationIndex" hook's function; empty: none.
void SetAnimationIndexHookName(const std::string& name);

// The playing position (milliseconds) of a speech sound, which the lip-sync
// timeline follows; null: the timeline stands still.
using TSoundPositionSource = int32_t (*)(int32_t soundId);
void SetTalkSoundPositionSource(TSoundPositionSource source);

class TGCharacter;
// Told when a character's items (CharacterItems) change, so that the
// interfaces showing them follow; null: nobody.
using TCharacterItemsReceiver = void (*)(TGCharacter& character);
void SetCharacterItemsReceiver(TCharacterItemsReceiver receiver);

// direction − 180 from 180 on, else direction + 180.
int32_t OppositeDirection(int32_t direction);

class TGCharacter : public TTesObjRef {
public:
    TGCharacter(const TTesObjRef& character, const TTesObjRef& scene);
    virtual ~TGCharacter();
    TGCharacter(const TGCharacter&) = delete;
    TGCharacter& operator=(const TGCharacter&) = delete;

    const TTesObjRef& GetDataObject() const { return *this; }
    TTesObjRef GetScene() const;
    uint32_t GetEntity() const { return m_entity; }
    const wxPoint& GetPosition() const { return m_position; }
    int32_t GetDirection() const;
    // While a 3D model turns, the direction it has reached.
    int32_t GetDrawDirection() const;
    int32_t GetState() const { return m_state; }
    bool IsBusy() const { return m_state != 0 && m_state != kStateStanding; }
    bool IsOnCurrentScene() const;
    TCAnimation* GetCurrentAnimation() const { return m_currentAnimation; }
    bool HasSkeletalAnimation() const;
    int32_t GetCurrentAnimationType() const { return m_animationType; }
    int32_t GetChosenAnimationIndex() const { return m_chosenIndex; }
    TGWaySystem& GetWaySystem() { return m_waySystem; }
    bool HasBorders() const { return m_hasBorders; }
    int32_t GetFullTurnTargetFrame() const { return m_fullTurnTarget; }
    void StorePosition();

    // --- The instance (TGCharacter.cpp) ---
    // Outfit, comment set, random-animation schedule.
    void LoadAppearance();
    // Puts the character on a scene (empty: none) at a point; direction -1
    // keeps the current one.
    void SetScene(const TTesObjRef& scene, const wxPoint& position, int32_t direction);
    // The per-frame update, frame time in milliseconds.
    void Update(int32_t frameTime);
    // The scene pass's update of a character on the shown scene, after its
    // size was taken from the way system.
    void FrameUpdate() { UpdateAnimationPlacementOnScene(); }
    void SetUpInterfaces() {}
    std::vector<CharacterBehaviour*>& GetBehaviours() { return m_behaviours; }
    // The behaviours of CharacterComponents, once the game's scripts are
    // compiled; the other kinds of component are not read for characters.
    void LoadComponents();
    // Re-reads the running state from the data object after a savegame load.
    void Restore();
    // 1 when the item went to the receiver; 0 for an empty handle.
    int32_t GiveItem(const TTesObjRef& receiver, const TTesObjRef& item);
    void GiveAllItems(const TTesObjRef& receiver);
    void SetActive(bool active);
    // EActive alone; the current animation is left as it is.
    void SetActiveComponent(bool active);
    void ReleaseAllAnimations();
    // The current picture relative to the position, scaled by the size.
    TRect GetAnimationSize();
    void UpdateAnimationPlacementOnScene();
    void UpdateActionAreas();
    // --- The walking sound (CharacterWalkingSound.cpp) ---
    // Plays while the character walks on the shown scene, stops otherwise.
    void UpdateWalkingSound();
    void StopWalkingSound();
    bool IsWalkingSoundPlaying() const { return m_walkingSoundPlaying; }
    // Louder the larger the character, on the side of the screen it walks.
    void UpdateWalkingSoundBalance();
    void SetWalkingSound(const wxString& path);
    // A field of the character or of its outfit changed with notification.
    void OnFieldChanged(int32_t fieldId, TTessarlineObject* former);

    // --- Walking and turning (CharacterWalking.cpp) ---
    void WalkTo(const wxPoint& destination, bool keepDestinationObject, bool straightOnly,
                bool directControl);
    void StopWalking();
    // The destination object and the command stored for it outlast the
    // turn now under way: its end runs the command (a click deferred until
    // the character faces the object).
    void KeepDestination() { m_keepDestination = true; }
    void FinishWalk();
    void WalkToCharacter(TGCharacter& other, int32_t command);
    // The reach test evaluated on this instance towards the other character.
    bool IsInReachOf(const TTesObjRef& other, bool followMode);
    void UpdateWalking();
    void TurnTo(int32_t direction, bool walkingMinimum);
    void OnDirectionChanged(int32_t direction);
    void FaceObject(const TTesObjRef& object);
    void SnapToWalkableArea();
    void SetWaySystem(const TTesObjRef& waySystem);
    // The command that waited for the walk, on the object or the entity.
    void RunDestinationCommand(const TTesObjRef& object, int64_t entity);
    // The game pad's stick, each axis -1 to 1; (0, 0) stops the walk.
    void WalkByStick(float x, float y);

    // --- Comments (CharacterComments.cpp) ---
    // Groups the set's texts by the command of each entry; entries without a
    // command form the first group.
    void SetCommentSet(const TTesObjRef& commentSet);
    // A text of the command's group (or of a command-group button listing
    // the command), else of the first group, picked at random; empty when
    // that group has none.
    TTesObjRef ChooseComment(const TTesObjRef& command) const;
    // Speaks the chosen text as this character's speech.
    void SayComment(const TTesObjRef& command);

    // --- Animations (CharacterAnimations.cpp) ---
    void SetOutfit(const TTesObjRef& outfit);
    // selector: 0 by CharacterAnimState, 1 walk, 2 talk, 3 standing.
    int32_t ChooseAnimationIndex(int32_t direction, int32_t selector);
    void UpdateAnimation();
    TCAnimation* PlayAnimation(const TTesObjRef& animation, int32_t type, bool reverse, int32_t startFrame);
    void StopAnimation(int32_t type);
    void ReleaseCurrentAnimation();
    void ScheduleRandomAnimation();
    void UpdateRandomAnimation();
    void PlayRandomAnimation();
    void StartTalking(const std::vector<TTalkFrame>& timeline, int32_t soundId);
    void StopTalking();
    bool IsPlayingCharacterAnimation() const;
    int32_t GetNextRandomTime() const { return m_nextRandomTime; }

    // The registry's animation events.
    void OnAnimationStarted(TCAnimation* animation);
    void OnAnimationReleased(TCAnimation* animation);

protected:
    // The write modes of the character's own mirrors and of writes meant to
    // trigger reactions.

    void SetPosition(const wxPoint& position);

private:
    void AttachComponents();
    void SetState(int32_t state);
    void SetDirectionQuietly(int32_t direction);
    void RunPerFrameChecks();
    void LeaveAnimationsOffScene();
    void FollowCheck();
    void ArriveAtDestination();
    void FinishKeptDestination();
    void AdvanceTurn();
    void EndTurn();
    void WalkStep();
    float StepLength();
    void StartWalkAlongPlan(int32_t direction);
    void HandleCharacterScene(const TTesObjRef& formerScene);
    void HandleFollowCharacter();
    void AdvanceTalkTimeline();
    void ChooseWalkAnimation();
    const std::vector<int32_t>& DirectionsFor(int32_t selector) const;
    const TObjectVector& CommentsFor(const TTesObjRef& command) const;
    void LoadAnimationList(int32_t field, TObjectVector& animations, std::vector<int32_t>& directions);

    uint32_t m_entity;
    bool m_gamePad = false;
    wxPoint m_position;
    TCAnimation* m_currentAnimation = nullptr;
    int32_t m_animationType = kAnimNone;
    int32_t m_directionAtChoice = -1;
    float m_walkX = 0.0f, m_walkY = 0.0f;
    int32_t m_state = kStateStanding;
    wxString m_walkingSound;
    bool m_walkingSoundPlaying = false;
    int32_t m_stateAtChoice = 0;
    int32_t m_chosenIndex = -1;
    std::vector<std::pair<int32_t, int32_t>> m_turnPairs;
    TObjectVector m_turnAnimations;
    TTesObjRef m_fullTurnAnimation;
    int32_t m_fullTurnTarget = -1;
    TGWaySystem m_waySystem;
    TTesObjRef m_outfit;
    int32_t m_lastWalkFrame = 0;
    TObjectVector m_walkAnimations, m_talkAnimations, m_standingAnimations;
    std::vector<int32_t> m_walkDirections, m_talkDirections, m_standingDirections;
    int32_t m_modelDirection = 0, m_modelStartDirection = 0;
    int32_t m_nextRandomTime = 0;
    int32_t m_followTimer = 0, m_stepTimer = 0, m_randomTimer = 0, m_modelTurnTimer = 0;
    bool m_hasBorders = false;
    std::vector<const TSceneActionArea*> m_actionAreas;
    int32_t m_lastWalkChoices[2] = {-1, -1};
    bool m_keepDestination = false;
    std::vector<TTalkFrame> m_talkTimeline;
    int32_t m_talkSoundId = -1;
    size_t m_talkShown = 0;
    std::vector<CharacterBehaviour*> m_behaviours;
    std::vector<TCommentGroup> m_commentGroups;
};

class THCharacter : public TGCharacter, public TEventHandlerInterface {
public:
    THCharacter(const TTesObjRef& character, const TTesObjRef& scene);
    ~THCharacter() override;

    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;

private:
    TTesObjRef m_listenedOutfit;
};
