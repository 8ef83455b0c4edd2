// The animations of a running character: the outfit's lists by direction,
// the choice of the animation for a state and a direction (which a script
// hook may override), starting and stopping animations on the character,
// random idle animations and the lip-sync timeline of talking.

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"

#include <cstdlib>

namespace {

// With neither time set in the outfit the wait is 10000 to 29999. The ceiling bounds the wait when
// only a minimum is given.
constexpr int32_t kDefaultRandomLow = 10000, kDefaultRandomRange = 20000, kRandomCeiling = 30000;

// Shared by all characters; while it is empty, HookedIndex answers -1 without calling Lua.
std::string animationIndexHook;
TSoundPositionSource soundPosition = nullptr;

// Turns away both the -1 of ChooseAnimationIndex and an index from a script that lies beyond the
// list.
bool ValidIndex(int32_t index, size_t count) {
    return index >= 0 && size_t(index) < count;
}

// The first and one-past-last index of the run of equal directions that
// holds index.
int32_t RunStart(const std::vector<int32_t>& d, int32_t index) {
    // Equal directions must stand next to each other in the list. In {0, 0, 90, 90, 90, 180},
    // index 3 gives a run from 2 up to, not including, 5.
    while (index > 0 && d[size_t(index - 1)] == d[size_t(index)])
        --index;
    return index;
}
int32_t RunEnd(const std::vector<int32_t>& d, int32_t index) {
    while (size_t(index + 1) < d.size() && d[size_t(index + 1)] == d[size_t(index)])
        ++index;
    return index + 1;
}

// The entry nearest to a on the circle; ties go to the lower direction,
// except across 0, where the first entry wins.
int32_t NearestEntry(const std::vector<int32_t>& d, int32_t a) {
    // Needs a non-empty list in ascending order; ChooseAnimationIndex checks for the empty one
    // beforehand.
    const int32_t last = int32_t(d.size()) - 1;
    // Below the first entry, the last one is measured backwards across 0. With entries 30 and 300
    // and a = 10 the distances are 20 and 70, so the first entry wins.
    if (a < d.front()) return d.front() - a < a + 360 - d.back() ? 0 : last;
    int32_t j = 0;
    // The <= carries j to the end of a run of equal directions, so j + 1 has a truly greater
    // direction. The caller widens the entry to its whole run.
    while (j < last && d[size_t(j + 1)] <= a)
        ++j;
    // With entries 0, 90, 180 and 270, a = 300 is 60 from the first and 30 from the last, so 270
    // wins; a = 315 is 45 from both and gives 0.
    if (j == last) return d.front() + 360 - a <= a - d.back() ? 0 : last;
    return d[size_t(j + 1)] - a < a - d[size_t(j)] ? j + 1 : j;
}

// The script's choice; -1 when there is no hook or it gives none.
int32_t HookedIndex(const TTesObjRef& character, int32_t selector, int32_t direction) {
    if (animationIndexHook.empty()) return -1;
    SetScriptErrorContext(L"CharacterDirectionHook");
    TScriptValue object, which, angle, result;
    object.SetObject(character);
    which.SetInt(selector);
    angle.SetInt(direction);
    // Preset to "no choice", the value that sends ChooseAnimationIndex on to its own search.
    result.SetInt(-1);
    const TScriptValue* arguments[] = {&object, &which, &angle};
    TScriptValue* results[] = {&result};
    // A failed call counts as no choice, so a broken script still leaves the character with the
    // animation its direction lists give.
    if (!CallLuaHook(animationIndexHook.c_str(), arguments, results)) return -1;
    return result.GetInt();
}

} // namespace

// Takes effect at the next choice; an animation that is already playing stays.
void SetAnimationIndexHookName(const std::string& name) {
    animationIndexHook = name;
}

// The source must report milliseconds, because AdvanceTalkTimeline divides by 1000. Null halts the
// lip-sync.
void SetTalkSoundPositionSource(TSoundPositionSource source) {
    soundPosition = source;
}

// Fills two parallel lists: position i in both means the same animation. The search runs over the
// directions, and the index it finds is then used on the animations. Directions are appended, so
// the caller has to clear them first.
void TGCharacter::LoadAnimationList(int32_t field, TObjectVector& animations,
                                    std::vector<int32_t>& directions) {
    m_outfit.GetLinks(field, 1, animations);
    for (TTesObjRef& animation : animations) {
        directions.push_back(animation.GetInt(xn::AnimationDirection));
        animation.SetBool(xn::AnimationMove, true, kSetChanged);
        animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetChanged);
    }
}

void TGCharacter::SetOutfit(const TTesObjRef& outfit) {
    // Setting the same outfit again changes nothing, but a null outfit is never taken as
    // unchanged.
    if (outfit == m_outfit && !m_outfit.IsNull()) return;
    // Leaves no current animation, which makes UpdateAnimation at the end choose one from the new
    // lists.
    ReleaseCurrentAnimation();
    m_outfit = outfit;
    for (TObjectVector* list :
         {&m_walkAnimations, &m_talkAnimations, &m_standingAnimations, &m_turnAnimations})
        list->clear();
    // Old directions left here would shift every index against the animations.
    for (std::vector<int32_t>* list : {&m_walkDirections, &m_talkDirections, &m_standingDirections})
        list->clear();
    m_turnPairs.clear();
    m_fullTurnAnimation = TTesObjRef();
    LoadAnimationList(xn::OutfitTalkAnimations, m_talkAnimations, m_talkDirections);
    LoadAnimationList(xn::OutfitStandingAnimations, m_standingAnimations, m_standingDirections);
    LoadAnimationList(xn::OutfitWalkAnimations, m_walkAnimations, m_walkDirections);
    TObjectVector turns;
    m_outfit.GetLinks(xn::OutfitTurnAnimations, 1, turns);
    for (TTesObjRef& turn : turns) {
        const int32_t start = turn.GetInt(xn::AnimationDirection),
                      end = turn.GetInt(xn::AnimationEndDirection);
        // Equal start and end directions mark the full-turn animation, which TurnTo plays in part.
        // If there are several, the last one is kept.
        if (start == end) {
            m_fullTurnAnimation = turn;
            continue;
        }
        turn.SetInt(xn::AnimationNumberOfLoops, 1, kSetChanged);
        // The pair and its animation are added together, because TurnTo uses the index of the pair
        // to pick the animation.
        m_turnPairs.emplace_back(start, end);
        m_turnAnimations.push_back(turn);
    }
    // A full turn may start at any frame and run across the last one, for instance from frame 6 to
    // frame 1 of 8, which a single pass would not reach.
    if (!m_fullTurnAnimation.IsEmpty())
        m_fullTurnAnimation.SetInt(xn::AnimationNumberOfLoops, 2, kSetChanged);
    // The release above set the anim state to kAnimNone, so this choice searches the walk
    // directions. A standing character on the current scene gets its own index in UpdateAnimation.
    m_chosenIndex = ChooseAnimationIndex(GetDirection(), 0);
    UpdateAnimation();
}

// Whatever is neither talk nor standing falls back to the walk directions, including turns, random
// animations and no animation.
const std::vector<int32_t>& TGCharacter::DirectionsFor(int32_t selector) const {
    if (selector == kAnimTalk) return m_talkDirections;
    if (selector == kAnimStanding) return m_standingDirections;
    return m_walkDirections;
}

// The hook decides first, then the nearest direction, then the variant within that direction.
// Selector 0 stands for the current anim state. The hook's index is returned unchecked, so test it
// with ValidIndex before using it on a list.
int32_t TGCharacter::ChooseAnimationIndex(int32_t direction, int32_t selector) {
    if (selector == 0) selector = GetInt(xn::CharacterAnimState);
    const int32_t hooked = HookedIndex(*this, selector, direction);
    if (hooked != -1) return hooked;
    const std::vector<int32_t>& d = DirectionsFor(selector);
    if (d.empty()) return -1;
    // With directions {0, 0, 90, 90, 90}, direction 80 and variant 2, the run is 2 to 5 and the
    // result is 4. Variant 3 does not exist there and gives the run's first entry, 2; a negative
    // variant counts as 0.
    const int32_t variant = std::max(0, GetInt(xn::CharacterAnimIndex));
    const int32_t entry = NearestEntry(d, direction);
    const int32_t start = RunStart(d, entry);
    return variant < RunEnd(d, entry) - start ? start + variant : start;
}

void TGCharacter::UpdateAnimation() {
    if (IsOnCurrentScene()) {
        // Walking by game pad chooses at each update, because ChooseWalkAnimation has to count
        // repeated indices. A character animation is not replaced merely because the direction
        // changed.
        const bool choose = m_state != m_stateAtChoice || m_currentAnimation == nullptr ||
                            (GetDirection() != m_directionAtChoice && m_animationType != kAnimCharacter) ||
                            (m_state == kStateWalking && m_gamePad);
        if (choose) {
            SetInt(xn::CharacterState, m_state, kSetQuiet);
            // The timeline belongs to the talk of the last choice. Left in place, it would go on
            // forcing its frames onto the next animation.
            if (m_stateAtChoice == kStateTalking) {
                m_talkTimeline.clear();
                m_talkSoundId = -1;
            }
            // A kept destination waits for the turn. A turn pair's turn ends
            // with its animation (below), so only a turn whose animation
            // still plays is waited for.
            if (m_stateAtChoice == kStateTurning && m_keepDestination) {
                // Returns without recording the choice, so the next update comes back here and
                // checks the turn again.
                if (m_state == kStateTurning && m_currentAnimation != nullptr) return;
                if (m_state != kStateTurning) FinishKeptDestination();
            }
            // Read only now, since the command run by FinishKeptDestination may have turned the
            // character.
            const int32_t direction = GetDirection();
            // EndTurn leaves the turning state and calls UpdateAnimation itself, so that nested
            // call has already done the rest.
            if (m_state == kStateTurning && m_currentAnimation == nullptr) {
                EndTurn();
                return;
            }
            if (m_state == kStateStanding) {
                m_chosenIndex = ChooseAnimationIndex(direction, kAnimStanding);
                if (ValidIndex(m_chosenIndex, m_standingAnimations.size()))
                    PlayAnimation(m_standingAnimations[size_t(m_chosenIndex)], kAnimStanding, false, -1);
            } else if (m_state == kStateWalking) {
                // Reset only when a walk begins. A change of walk animation on the way keeps the
                // time gathered for the next step.
                if (m_stateAtChoice != kStateWalking) m_stepTimer = 0;
                ChooseWalkAnimation();
            } else if (m_state == kStateTalking) {
                m_stepTimer = 0;
                const int32_t index = ChooseAnimationIndex(direction, kAnimTalk);
                // Without a talk animation the character goes back to standing. Recording talking
                // as the last choice makes the next update see a change, pick a standing animation
                // and drop the timeline.
                if (!ValidIndex(index, m_talkAnimations.size())) {
                    m_stateAtChoice = kStateTalking;
                    SetState(kStateStanding);
                    return;
                }
                PlayAnimation(m_talkAnimations[size_t(index)], kAnimTalk, false, -1);
            }
            // A turn whose animation still plays gets here without a choice, since TurnTo has
            // started its animation.
            m_stateAtChoice = m_state;
            m_directionAtChoice = GetDirection();
        }
    }
    AdvanceTalkTimeline();
    UpdateAnimationPlacementOnScene();
}

// Under the game pad an index must come up three updates in a row before the
// walk animation changes, so that a wobbling stick does not flicker.
void TGCharacter::ChooseWalkAnimation() {
    const int32_t index = ChooseAnimationIndex(GetDirection(), kAnimWalk);
    const bool replace = !m_gamePad || m_currentAnimation == nullptr ||
                         (index == m_lastWalkChoices[0] && index == m_lastWalkChoices[1]);
    // An index outside the list keeps the current walk animation instead of stopping it.
    if (replace && ValidIndex(index, m_walkAnimations.size())) {
        const TTesObjRef& walk = m_walkAnimations[size_t(index)];
        // Starting the same animation again would throw it back from the frame it has reached.
        if (m_currentAnimation == nullptr || m_currentAnimation->GetAnimationRef() != walk) {
            if (m_currentAnimation != nullptr && !m_currentAnimation->HasSpine()) ReleaseCurrentAnimation();
            const int32_t frame = m_lastWalkFrame;
            // ReleaseCurrentAnimation leaves m_animationType alone, so this still tells whether
            // the previous animation was a walk.
            const bool harmonize =
                m_animationType == kAnimWalk && GetBool(xn::CharacterHarmonizeWalkAnimations);
            // Harmonizing starts the new walk at the frame the old one had reached, so the stride
            // goes on across a change of direction; -1 asks for no particular frame.
            PlayAnimation(walk, kAnimWalk, false, harmonize ? frame : -1);
            m_lastWalkFrame = harmonize ? frame : 0;
        }
    }
    // Recorded even when nothing was replaced, or the repeats could never add up.
    m_lastWalkChoices[0] = m_lastWalkChoices[1];
    m_lastWalkChoices[1] = index;
}

void TGCharacter::AdvanceTalkTimeline() {
    if (m_talkTimeline.empty() || m_talkSoundId == -1 || soundPosition == nullptr) return;
    const float seconds = float(soundPosition(m_talkSoundId)) / 1000.0f;
    // Moves on by one entry per update at most, so after a jump in the sound it catches up over
    // several updates. The last entry stays shown until the talk ends.
    if (m_talkShown + 1 < m_talkTimeline.size() && m_talkTimeline[m_talkShown + 1].time <= seconds)
        ++m_talkShown;
    if (m_currentAnimation == nullptr) return;
    TTesObjRef active = m_currentAnimation->GetActiveObject();
    // The properties count one higher than the timeline: entry frame 3 sets both first and last
    // frame to 4, which holds the animation on that single frame.
    const int32_t frame = m_talkTimeline[m_talkShown].frame + 1;
    active.SetInt(xn::AnimationFirstFrame, frame, kSetChanged);
    active.SetInt(xn::AnimationLastFrame, frame, kSetChanged);
    m_currentAnimation->NextFrame(false);
}

TCAnimation* TGCharacter::PlayAnimation(const TTesObjRef& animation, int32_t type, bool reverse,
                                        int32_t startFrame) {
    // Away from the current scene only a character animation may start.
    if (!IsOnCurrentScene() && type != kAnimCharacter) return nullptr;
    if (m_state == kStateWalking && type != kAnimWalk && type != kAnimTurn) StopWalking();
    TEntityRegistry& registry = TEntityRegistry::Get();
    if (m_currentAnimation != nullptr) {
        TCAnimation* old = m_currentAnimation;
        // Cleared before the release, so that code reached from ReleaseOwner does not find the old
        // animation still set.
        m_currentAnimation = nullptr;
        old->ReleaseOwner(m_entity);
        registry.Remove<RAnimation>(m_entity);
        // Something started another animation during the release; that one stays and the requested
        // one is dropped.
        if (m_currentAnimation != nullptr) return m_currentAnimation;
    }
    if (type == kAnimCharacter) {
        // State, choice and direction are recorded together, so the next UpdateAnimation sees no
        // change and leaves the character animation running.
        SetState(kStateStanding);
        m_stateAtChoice = kStateStanding;
        m_directionAtChoice = GetDirection();
        startFrame = -1;
    } else if (type != kAnimTurn && !(type == kAnimWalk && startFrame >= 0)) {
        // A start frame counts only for turns and harmonized walks.
        startFrame = -1;
    }
    TTesObjRef(animation).SetPoint(xn::AnimationPosition, m_position, kSetChanged);
    TCAnimation* started =
        StartAnimation(animation, m_entity, reverse, startFrame, GetFloat(xn::CharacterSize));
    // A nested start during StartAnimation has taken the place; the new animation is given up so
    // that the character owns just one.
    if (started != nullptr && m_currentAnimation != nullptr && m_currentAnimation != started) {
        started->ReleaseOwner(m_entity);
        return nullptr;
    }
    m_animationType = type;
    m_currentAnimation = started;
    if (started != nullptr) {
        SetInt(xn::CharacterAnimState, type, kSetQuiet);
        registry.Emplace(m_entity, RAnimation{started});
        if (registry.Find<ERenderable>(m_entity) == nullptr) registry.Emplace(m_entity, ERenderable());
    } else {
        registry.Remove<RAnimation>(m_entity);
    }
    UpdateAnimationPlacementOnScene();
    if (m_state != kStateStanding && m_state != kStateWalking && m_state != kStateTurning) StopWalking();
    if (type == kAnimCharacter) m_stateAtChoice = m_state;
    return started;
}

void TGCharacter::StopAnimation(int32_t) {
    m_randomTimer = 0;
    ReleaseCurrentAnimation();
}

// The member is cleared before ReleaseOwner, so a nested call cannot release the same animation
// twice. The anim state is reset even if nothing was playing.
void TGCharacter::ReleaseCurrentAnimation() {
    m_randomTimer = 0;
    TCAnimation* animation = m_currentAnimation;
    m_currentAnimation = nullptr;
    if (animation != nullptr) {
        animation->ReleaseOwner(m_entity);
        TEntityRegistry::Get().Remove<RAnimation>(m_entity);
    }
    SetInt(xn::CharacterAnimState, kAnimNone, kSetQuiet);
}

void TGCharacter::ScheduleRandomAnimation() {
    const int32_t most = m_outfit.GetInt(xn::OutfitRandomMaxTime);
    const int32_t least = m_outfit.GetInt(xn::OutfitRandomMinTime);
    int32_t low = kDefaultRandomLow, range = kDefaultRandomRange;
    // A minimum of 5000 and a maximum of 8000 give 5000 to 7999; equal values give exactly that
    // time. A minimum of 5000 alone gives 5000 to 29999.
    if (most >= 1) {
        low = least > 0 ? least : kDefaultRandomLow;
        range = low == most ? 1 : most - low;
    } else if (least > 0) {
        low = least;
        range = least == kRandomCeiling ? 1 : kRandomCeiling - least;
    }
    m_randomTimer = 0;
    // A negative range counts by its size; an empty one would divide by 0.
    m_nextRandomTime = low + std::rand() % std::max(1, std::abs(range));
}

void TGCharacter::UpdateRandomAnimation() {
    const int32_t type = GetInt(xn::CharacterAnimState);
    if (type == kAnimRandom) return;
    // Only idle time counts: walking, talking or any other animation starts the wait again.
    if (m_state == kStateWalking || (type != kAnimNone && type != kAnimStanding)) m_randomTimer = 0;
    // The disabling flag blocks the start but does not reset the timer here.
    if (m_nextRandomTime >= m_randomTimer || GetBool(xn::CharacterRandomAnimationDisabled)) return;
    // A new wait is drawn even when no animation fitted, which avoids another attempt at each
    // update.
    PlayRandomAnimation();
    ScheduleRandomAnimation();
}

void TGCharacter::PlayRandomAnimation() {
    // Without a valid standing index, facing is -1 and only animations for any direction remain.
    const int32_t facing = ValidIndex(m_chosenIndex, m_standingDirections.size())
                               ? m_standingDirections[size_t(m_chosenIndex)]
                               : -1;
    TObjectVector all, candidates;
    m_outfit.GetLinks(xn::OutfitRandomAnimations, 1, all);
    for (const TTesObjRef& animation : all) {
        const int32_t direction = animation.GetInt(xn::AnimationDirection);
        // Direction -1 fits any facing; others must match the standing animation's direction
        // exactly, with no search for the nearest.
        if (direction == -1 || direction == facing) candidates.push_back(animation);
    }
    if (candidates.empty()) return;
    PlayAnimation(candidates[size_t(std::rand()) % candidates.size()], kAnimRandom, false, -1);
}

// The timeline must be in place before UpdateAnimation, which advances it in the same call.
void TGCharacter::StartTalking(const std::vector<TTalkFrame>& timeline, int32_t soundId) {
    m_talkTimeline = timeline;
    m_talkSoundId = soundId;
    m_talkShown = 0;
    SetState(kStateTalking);
    UpdateAnimation();
}

// The timeline is not cleared here; UpdateAnimation does that when it sees the state leave
// talking.
void TGCharacter::StopTalking() {
    SetState(kStateStanding);
    UpdateAnimation();
}

// Asks the property rather than m_animationType, which keeps its old value after a release.
bool TGCharacter::IsPlayingCharacterAnimation() const {
    return GetInt(xn::CharacterAnimState) == kAnimCharacter;
}
