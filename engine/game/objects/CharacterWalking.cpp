// Walking, turning, following and reach of a running character: how a walk
// starts (to a point, an object, a character, by following, by game pad),
// how the character advances each frame at the speed of its outfit and size,
// how the walk ends and hands over to a command that waited for it, and how
// the character turns with turn animations, a full-turn animation stepped
// frame by frame, or a 3D model rotated smoothly.

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "debug/SceneDebugOverlay.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "lua/geometry/PolygonGeometry.h"
#include "render/pictures/TPictureIO.h"
#include "tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A turn pair fits when both its ends lie this close to the turn's ends.
constexpr int32_t kTurnPairTolerance = 29;
// A 3D model's turn is over once it is this close to its target.
constexpr int32_t kModelTurnDone = 4;
// Used when neither a stand point nor a current picture gives the reach.
constexpr int32_t kActionReach = 50;
// The game pad's offset per frame, at most, along each axis.
constexpr int32_t kPadReach = 30;

// While this is null, walks end as usual but no command follows.
TDestinationCommandHook destinationCommandHook = nullptr;

TTesObjRef GameOf(const TTesObjRef& any) {
    TTessarline* root = any.GetRoot();
    return root != nullptr ? root->GetGameObject() : TTesObjRef();
}

// Only (-1, -1) means unset; a point with a single -1 is a real position.
bool IsPointSet(const wxPoint& point) {
    return point != wxPoint(-1, -1);
}

} // namespace

void SetDestinationCommandHook(TDestinationCommandHook hook) {
    destinationCommandHook = hook;
}

void TGCharacter::RunDestinationCommand(const TTesObjRef& object, int64_t entity) {
    if (destinationCommandHook != nullptr) destinationCommandHook(*this, object, entity);
}

void TGCharacter::WalkTo(const wxPoint& requested, bool keepDestinationObject, bool straightOnly,
                         bool directControl) {
    // Keeps the point as asked for, before it is moved to a way point.
    LastWalkTarget() = requested;
    wxPoint destination = requested;
    if (!keepDestinationObject) ClearLink(xn::CharacterDestinationObject, false);
    // Without borders a character walks between way points only, so the destination becomes the
    // nearest one. If there is none, the requested point stands.
    if (!m_hasBorders) {
        const TTesObjRef nearest = m_waySystem.FindNearestWayPoint(destination);
        if (!nearest.IsEmpty()) {
            destination = nearest.GetPoint(xn::PointPosition);
            SetPoint(xn::CharacterDestination, destination, kSetQuiet);
        }
    }
    // Already there: the walk just stops, without the arrival steps, so no waiting command is run.
    if (m_position == destination) {
        StopWalking();
        return;
    }
    // Must come before the StopWalking calls below, which would otherwise keep the links of an
    // earlier walk.
    m_keepDestination = false;
    if (directControl) {
        // If not even a slide along the border is possible, the character only faces the wanted
        // direction, without a turn animation, and stays where it is.
        if (!m_waySystem.PlanSlide(m_position, destination)) {
            const int32_t direction =
                VectorToDirection(float(destination.x - m_position.x), float(destination.y - m_position.y));
            m_chosenIndex = ChooseAnimationIndex(direction, 0);
            SetDirectionQuietly(direction);
            SetPoint(xn::CharacterDestination, m_position, kSetQuiet);
            StopWalking();
            return;
        }
        SetPoint(xn::CharacterDestination, m_waySystem.GetDestination(), kSetQuiet);
        TurnTo(m_waySystem.GetDirectionToTarget(m_position), false);
    } else if (m_waySystem.IsSegmentBlocked(m_position, destination)) {
        const TTesObjRef target = m_waySystem.FindNearestWayPoint(destination);
        // Straight-only walks give up at the first wall instead of planning a way around it. The
        // destination is then set back to the position, so nothing is left to walk.
        if (target.IsEmpty() || straightOnly || !m_waySystem.PlanPath(target, m_position, destination)) {
            SetPoint(xn::CharacterDestination, m_position, kSetQuiet);
            StopWalking();
            return;
        }
        SetPoint(xn::CharacterDestination, m_waySystem.GetDestination(), kSetQuiet);
        StartWalkAlongPlan(m_waySystem.GetDirectionToTarget(m_position));
    } else {
        m_waySystem.SetDirectDestination(destination);
        StartWalkAlongPlan(m_waySystem.GetDirectionToTarget(m_position));
    }
    // If TurnTo started a turn, the walk waits: EndTurn switches to walking when the destination
    // differs from the position.
    if (m_state != kStateTurning) SetState(kStateWalking);
    UpdateAnimation();
}

// The turn may put the character into the turning state, which is why WalkTo checks the state
// after this call.
void TGCharacter::StartWalkAlongPlan(int32_t direction) {
    m_chosenIndex = ChooseAnimationIndex(direction, 0);
    TurnTo(direction, false);
}

void TGCharacter::StopWalking() {
    // Only walking becomes standing; a turn or a talk in progress keeps its state.
    if (m_state == kStateWalking) SetState(kStateStanding);
    // A destination equal to the position also tells EndTurn to go to standing rather than walk
    // on.
    SetPoint(xn::CharacterDestination, GetPoint(xn::CharacterPosition), kSetQuiet);
    // The links stay for FinishKeptDestination, which needs them to run the command after the
    // turn.
    if (m_keepDestination) return;
    ClearLink(xn::CharacterDestinationObject, false);
    ClearLink(xn::CharacterActionCharacter, false);
}

// Ends the walk early by jumping to its planned end. Unlike ArriveAtDestination, it does not run
// the command of the destination object.
void TGCharacter::FinishWalk() {
    if (m_state == kStateWalking) SetPosition(m_waySystem.GetDestination());
    const TTesObjRef object = GetLink(xn::CharacterDestinationObject);
    if (!object.IsEmpty() && !m_keepDestination) {
        FaceObject(object);
        ClearLink(xn::CharacterDestinationObject, true);
    }
    StopWalking();
}

void TGCharacter::WalkToCharacter(TGCharacter& other, int32_t) {
    // Approaching a character to act and following one exclude each other, so the follow link is
    // dropped.
    SetLink(xn::CharacterActionCharacter, other.GetDataObject(), false);
    ClearLink(xn::CharacterFollowCharacter, true);
    if (other.GetScene() == GetScene()) {
        const wxPoint& stand = other.GetPoint(xn::CharacterActionDestPosition);
        // The other character's stand point, if set, wins over its position. In another scene no
        // destination is set and only the link remains.
        SetPoint(xn::CharacterDestination, IsPointSet(stand) ? stand : other.GetPosition(), kSetChanged);
    }
    m_followTimer = 0;
}

// The reach is measured in city-block distance. Beyond it, a border wall
// between the two ends the reach too: the segment runs from this character
// to the other one.
bool TGCharacter::IsInReachOf(const TTesObjRef& other, bool followMode) {
    if (other.IsEmpty() || other.GetLink(xn::CharacterScene) != GetScene()) return false;
    const wxPoint& there = other.GetPoint(xn::CharacterPosition);
    const int32_t distance = std::abs(there.x - m_position.x) + std::abs(there.y - m_position.y);
    int32_t reach = kActionReach;
    if (followMode) {
        const float sizes = GetFloat(xn::CharacterSize) + other.GetFloat(xn::CharacterSize);
        // The configured distance holds for two characters of size 100: with 150 set, the reach is
        // 200 * 150 / 200 = 150. Sizes 50 and 100 shrink it to 112.
        reach = int32_t(sizes * float(GetInt(xn::CharacterFollowReachDistance)) / 200.0f);
    } else {
        const wxPoint& stand = GetPoint(xn::CharacterActionDestPosition);
        if (IsPointSet(stand)) return there == stand;
        TPictureIO* picture = m_currentAnimation != nullptr && m_currentAnimation->HasValidFrame()
                                  ? m_currentAnimation->GetPicture()
                                  : nullptr;
        if (picture != nullptr) {
            // A frame not drawn yet has not read its size.
            if (picture->GetWidth() == 0) picture->ReadSize();
            // A picture 80 wide reaches 120, so a character drawn larger also reaches further.
            reach = int32_t(1.5f * float(picture->GetWidth()));
        }
    }
    return reach >= distance && !m_waySystem.IsSegmentBlocked(m_position, there);
}

// The turn comes first and there is no else, so a turn that ends now can already take its first
// step in the same call.
void TGCharacter::UpdateWalking() {
    if (m_state == kStateTurning) AdvanceTurn();
    if (m_state == kStateWalking) WalkStep();
}

void TGCharacter::AdvanceTurn() {
    if (m_currentAnimation == nullptr) {
        // Only a full turn is ended here. Any other turn without an animation is ended by
        // UpdateAnimation.
        if (m_fullTurnTarget != -1) EndTurn();
        return;
    }
    if (m_currentAnimation->HasModel()) {
        const int32_t target = GetDirection();
        int32_t start = m_modelStartDirection;
        const int32_t distance = AngularDistance(start, target);
        // Moves the start by a whole circle where that shortens the way. From 350 to 10 the start
        // becomes -10, so the model turns through 20 degrees instead of 340.
        if (std::abs(start + 360 - target) < std::abs(start - target)) start += 360;
        if (std::abs(start - 360 - target) < std::abs(start - target)) start -= 360;
        // An outfit speed of 100 makes 1.0 here, so a turn of 90 degrees lasts 90 * 5 = 450 timer
        // units; speed 200 halves that.
        const float speed = float(m_outfit.GetInt(xn::OutfitModelTurnSpeed)) / 100.0f;
        // A model that cannot turn (speed 0) faces its target at once.
        const float length = speed > 0.0f ? float(distance) * 5.0f / speed : 0.0f;
        // Capped at 1, so a late update cannot turn the model past its target.
        const float progress =
            length > 0.0f ? float(EaseSineInOut(std::min(1.0f, float(m_modelTurnTimer) / length))) : 1.0f;
        m_modelDirection = int32_t(float(start) * (1.0f - progress) + float(target) * progress);
        // The interpolated direction may lie outside the circle, for instance -5, which becomes
        // 355 before it is compared.
        if (AngularDistance(((m_modelDirection % 360) + 360) % 360, target) > kModelTurnDone) return;
        EndTurn();
        return;
    }
    if (m_fullTurnTarget == -1) return; // a turn pair's animation ends the turn when it ends
    // The full turn contains the whole circle, so it is cut off at the frame that shows the new
    // direction.
    if (m_currentAnimation->GetFrameIndex() == m_fullTurnTarget) EndTurn();
}

// Clearing the target first keeps it from being taken for the goal of a later turn. The
// destination then decides between standing and walking on.
void TGCharacter::EndTurn() {
    m_fullTurnTarget = -1;
    SetState(GetPoint(xn::CharacterDestination) == GetPoint(xn::CharacterPosition) ? kStateStanding
                                                                                   : kStateWalking);
    UpdateAnimation();
}

// Returns the distance for this update, or -1 for none. Without an animation it follows from time:
// size 100, speed 200 and 16 elapsed give 1.0 * 200 / 1000 * 16 = 3.2.
float TGCharacter::StepLength() {
    const float size = GetFloat(xn::CharacterSize) / 100.0f;
    const float elapsed = float(m_stepTimer);
    float speed = float(m_outfit.GetInt(xn::OutfitCharacterSpeed));
    if (m_currentAnimation == nullptr) return size * speed / 1000.0f * elapsed;
    TFloatList steps;
    m_currentAnimation->GetAnimationRef().GetFloats(xn::AnimationWalkSteps, steps);
    const int32_t frame = m_currentAnimation->GetFrameIndex();
    const auto valid = [&](int32_t index) { return index >= 0 && size_t(index) < steps.size(); };
    // A sliding outfit moves at each update, with the current frame's entry as its speed.
    if (m_outfit.GetBool(xn::OutfitSlideWalkAnimation)) {
        if (valid(frame)) speed = steps[size_t(frame)];
        m_lastWalkFrame = frame;
        return size * speed / 1000.0f * elapsed;
    }
    // Otherwise the character moves only when the frame changes, so that its feet do not slide
    // over the ground.
    if (frame == m_lastWalkFrame) return -1.0f;
    // The step belongs to the frame just left, not to the new one. An entry of 12 at size 50 moves
    // the character by 6.
    if (valid(m_lastWalkFrame)) speed = steps[size_t(m_lastWalkFrame)];
    m_lastWalkFrame = frame;
    if (speed == 0.0f) return -1.0f;
    // Without step entries the elapsed time covers the whole frame, since WalkStep did not reset
    // the timer in between.
    return steps.empty() ? size * speed / 1000.0f * elapsed : size * speed;
}

// A step of -1 means no step this frame: the step timer keeps counting.
void TGCharacter::WalkStep() {
    const float step = StepLength();
    if (step < 0.0f) return;
    m_stepTimer = 0;
    int direction = -1;
    const bool arrived = m_waySystem.Step(m_walkX, m_walkY, direction, step);
    // The position holds whole numbers only. The exact values are put back after SetPosition, so a
    // step from 10.0 to 10.3 is not lost and slow walks still advance.
    const float x = m_walkX, y = m_walkY;
    SetPosition(wxPoint(int32_t(x), int32_t(y)));
    m_walkX = x;
    m_walkY = y;
    // Direction changes on the way go through the walking minimum, so slight bends do not
    // interrupt the walk with a turn.
    if (!arrived && direction != -1) TurnTo(direction, true);
    if (arrived) ArriveAtDestination();
    UpdateActionAreas();
}

void TGCharacter::ArriveAtDestination() {
    const TTesObjRef object = GetLink(xn::CharacterDestinationObject);
    if (!object.IsEmpty()) {
        FaceObject(object);
        // Facing the object started a turn. The flag must be set before StopWalking, which would
        // otherwise clear the link that the command still needs.
        if (m_state == kStateTurning) m_keepDestination = true;
        StopWalking();
        // While the turn plays, the command waits; UpdateAnimation calls FinishKeptDestination
        // afterwards.
        if (m_state != kStateStanding) return;
        RunDestinationCommand(object, -1);
        ClearLink(xn::CharacterDestinationObject, true);
        return;
    }
    const TTesObjRef actionCharacter = GetLink(xn::CharacterActionCharacter);
    // An action character is faced only if it has a stand point; otherwise the walk just stops.
    if (!actionCharacter.IsEmpty() && IsPointSet(actionCharacter.GetPoint(xn::CharacterActionDestPosition))) {
        FaceObject(actionCharacter);
        if (m_state == kStateTurning) m_keepDestination = true;
        StopWalking();
        if (m_state == kStateStanding) RunDestinationCommand(actionCharacter, -1);
    }
    StopWalking();
}

// A walk that ended with a turn hands over to its command once the turn is
// over.
void TGCharacter::FinishKeptDestination() {
    // Reset first, so that a StopWalking from here on clears the links again.
    m_keepDestination = false;
    const TTesObjRef object = GetLink(xn::CharacterDestinationObject);
    if (!object.IsEmpty()) {
        // Cleared before the command runs, so a destination object that the command sets for a new
        // walk is not wiped afterwards.
        ClearLink(xn::CharacterDestinationObject, true);
        RunDestinationCommand(object, -1);
    }
    const TTesObjRef actionCharacter = GetLink(xn::CharacterActionCharacter);
    if (!actionCharacter.IsEmpty()) {
        ClearLink(xn::CharacterActionCharacter, true);
        RunDestinationCommand(actionCharacter, -1);
        StopWalking();
    }
}

// The new direction is stored at once, and an animation merely shows the change. It tries the turn
// pairs first, then the full turn; if neither fits, the character simply faces the new way.
void TGCharacter::TurnTo(int32_t direction, bool walkingMinimum) {
    const int32_t old = GetDirection();
    SetDirectionQuietly(direction);
    if (!IsOnCurrentScene() || old == direction) return;
    const TTesObjRef game = GameOf(*this);
    const int32_t distance = AngularDistance(old, direction);
    if (walkingMinimum && distance < game.GetInt(xn::GameMinimumWalkTurnAngle)) return;
    // First a pair that ends closer than it starts, else any that fits.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < m_turnPairs.size(); ++i) {
            // For a turn from 20 to 95 the pair (0, 90) is off by 20 at the start and 5 at the
            // end, so the first pass takes it. From 10 to 100 both are 10, and only the second
            // pass accepts it.
            const int32_t from = AngularDistance(m_turnPairs[i].first, old);
            const int32_t to = AngularDistance(m_turnPairs[i].second, direction);
            if (from > kTurnPairTolerance || to > kTurnPairTolerance || (pass == 0 && to >= from)) continue;
            // Set before PlayAnimation, and also the sign by which WalkTo and ArriveAtDestination
            // notice the turn.
            SetState(kStateTurning);
            m_fullTurnTarget = -1;
            PlayAnimation(m_turnAnimations[i], kAnimTurn, false, -1);
            return;
        }
    if (m_fullTurnAnimation.IsEmpty() || game.GetInt(xn::GameMinimumTurnAngle) >= distance) return;
    const int32_t frames = m_fullTurnAnimation.GetListCount(xn::AnimationSprites);
    // Without frames there is no direction to show: no turn.
    if (frames <= 0) return;
    // Degrees per frame: 8 frames give 45. More than 360 frames would give 0, and frameOf would
    // divide by it.
    const int32_t per = 360 / frames;
    if (per == 0) return;
    const int32_t offset = m_fullTurnAnimation.GetInt(xn::AnimationDirection);
    // With 8 frames and the first one at 90, direction 45 gives -45, then 315, and so frame 7.
    const auto frameOf = [&](int32_t d) {
        int32_t relative = d - offset;
        if (relative < 0) relative += 360;
        return relative / per;
    };
    const int32_t from = frameOf(old), to = frameOf(direction);
    // Both directions show the same frame, so there is nothing to play.
    if (from == to) return;
    m_fullTurnTarget = to;
    SetState(kStateTurning);
    // Counts the frames going forward, across the end if needed. From 6 to 1 of 8 that is 3, so it
    // plays forward; from 1 to 6 it is 5, more than half, so it plays in reverse.
    const int32_t forward = to - from + (to < from ? frames : 0);
    PlayAnimation(m_fullTurnAnimation, kAnimTurn, frames / 2 < forward, from);
}

void TGCharacter::OnDirectionChanged(int32_t direction) {
    // Puts back the direction of the last choice, because TurnTo measures the turn from the stored
    // direction and would otherwise find no difference.
    SetInt(xn::CharacterDirection, m_directionAtChoice, kSetQuiet);
    TurnTo(direction, false);
    UpdateAnimation();
}

void TGCharacter::FaceObject(const TTesObjRef& object) {
    if (object.IsEmpty()) return;
    // Characters and other objects keep the wanted direction in different fields, and table 0
    // holds the characters. A direction of -1 asks for no turn.
    const bool character = object.GetRef().tableIndex == 0;
    const int32_t direction =
        object.GetInt(character ? xn::CharacterActionDestDirection : xn::ObjectDirection);
    if (direction != -1) TurnTo(direction, false);
}

void TGCharacter::SnapToWalkableArea() {
    SetPosition(m_waySystem.ClampToWalkable(m_position));
}

void TGCharacter::SetWaySystem(const TTesObjRef& waySystem) {
    m_hasBorders = m_waySystem.Load(waySystem);
    // A walk planned on the old way system cannot go on in the new one.
    if (m_state != 0 && m_state != kStateStanding) StopWalking();
}

void TGCharacter::WalkByStick(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    wxPoint offset;
    if (length > 0.0f) {
        const float size = GetFloat(xn::CharacterSize);
        const float speed = float(m_outfit.GetInt(xn::OutfitCharacterSpeed));
        // Dividing by the length leaves only the stick's direction, not how far it is tilted. Size
        // 100 and speed 150 with the stick fully to one side give 10; speed 600 would give 40 and
        // is held at 30.
        const auto axis = [&](float value) {
            const float scaled = value / length * 100.0f;
            return std::clamp(int32_t(size * speed * scaled * 0.02f / 30.0f / 100.0f), -kPadReach, kPadReach);
        };
        offset = wxPoint(axis(x), axis(y));
        m_gamePad = true;
    }
    // A centred stick leaves the offset at 0, so with borders the target is the position itself
    // and WalkTo stops the character.
    WalkTo(wxPoint(m_position.x + offset.x, m_position.y + offset.y), false, true, true);
}
