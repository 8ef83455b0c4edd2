// Scene scrolling: following the scroll character or a requested point, and
// scrolling while the mouse rests at a screen edge, smoothly or at the
// game's constant speed; with the jumps and stops scripts and cutscene skips
// ask for.

#include "game/control/SceneScrolling.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/EntityAnimationRect.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"

#include <algorithm>
#include <cmath>

namespace {

// A glide's velocity per unit of scroll speed, in pixels a second.
constexpr float kGlideSpeedFactor = 16.0f * 60.0f;
// How fast a smoothed edge scroll picks up and dies down.
constexpr float kEdgeSmoothing = 0.1f;
// It adds up to 1 with kEdgeSmoothing, so a smoothed factor creeps toward 1 while the mouse stays
// at the edge and can't pass it.
constexpr float kEdgeDecay = 0.9f;

// The lower limit is applied last. With start 100, extent 1500 and view 1000 the range is 100 to
// 600, so 700 becomes 600; with extent 800 the upper limit would be −100 and the result is 100.
float ClampAxis(float at, int32_t start, int32_t extent, int32_t view) {
    return std::max(std::min(at, float(start + extent - view)), float(start));
}

// A scene of 800 in a view of 1024 gives an upper limit of −224, which the outer max turns into 0.
int32_t LimitAxis(int32_t at, int32_t scene, int32_t view) {
    return std::max(std::min(at, scene - view), 0);
}

// Pushes a factor toward +1 or −1 (direction) or lets it die down (0).
float NextFactor(float factor, int direction, bool smooth) {
    if (direction == 0) return smooth ? factor * kEdgeDecay : 0.0f;
    if (!smooth) return float(direction);
    // From rest the factor runs 0.1, 0.19, 0.271 and on toward 1. When the direction turns, it
    // passes through the values between: 1 becomes 0.8 in the first frame toward −1. The change is
    // per call, not per millisecond.
    return factor * kEdgeDecay + kEdgeSmoothing * float(direction);
}

// The view centred on a rectangle, kept in the scene.
wxPoint CentreOn(const TRect& rect, const RSceneScroll& scroll) {
    // A rectangle at x 900 with width 100 in a view 800 wide asks for 900 + 50 − 400 = 550, which
    // then goes through the scene limits.
    return LimitToScene(wxPoint(rect.x + rect.width / 2 - scroll.viewWidth / 2,
                                rect.y + rect.height / 2 - scroll.viewHeight / 2),
                        scroll);
}

// Whether the rectangle reaches into the margins around the view's edges.
bool LeavesMargins(const TRect& rect, const RSceneScroll& scroll, const wxPoint& margin) {
    // The margin widens the rectangle and subtracting the scroll position brings it into view
    // coordinates. At scroll 0, x 700 with width 60 and margin 50 ends at 810, which leaves a view
    // of 800; ending exactly at 800 would not.
    const float right = float(rect.x + rect.width + margin.x) - scroll.x;
    const float left = float(rect.x - margin.x) - scroll.x;
    const float bottom = float(rect.y + rect.height + margin.y) - scroll.y;
    const float top = float(rect.y - margin.y) - scroll.y;
    return right > float(scroll.viewWidth) || left < 0.0f || bottom > float(scroll.viewHeight) || top < 0.0f;
}

// The character's picture on the scene, or a point at its position.
TRect CharacterRect(const TGCharacter& character) {
    // Only a rectangle with both sides zero counts as missing. The position then stands in, so the
    // margin test and the centring still have a place to work with.
    const TRect rect = GetEntityAnimationRect(character.GetEntity());
    if (rect.width != 0 || rect.height != 0) return rect;
    return TRect(character.GetPosition().x, character.GetPosition().y, 0, 0);
}

} // namespace

// These limits come from the scrollable area, whose origin need not be 0, while LimitToScene works
// on whole pixels from the scene's size alone. The scroll position itself stays a float here.
void ClampToScrollableArea(RSceneScroll& scroll) {
    const TRect& area = scroll.scrollableArea;
    scroll.x = ClampAxis(scroll.x, area.x, area.width, scroll.viewWidth);
    scroll.y = ClampAxis(scroll.y, area.y, area.height, scroll.viewHeight);
}

wxPoint LimitToScene(const wxPoint& point, const RSceneScroll& scroll) {
    return wxPoint(LimitAxis(point.x, scroll.sceneSize.x, scroll.viewWidth),
                   LimitAxis(point.y, scroll.sceneSize.y, scroll.viewHeight));
}

// The direction is worked out anew on each call, so a target that moves between frames is
// followed. What carries over in the glide is the elapsed time, for the easing, and the last
// direction, as a sign that a glide is under way.
bool GlideTowards(RSceneScroll& scroll, TScrollGlide& glide, const wxPoint& target, float speed,
                  int32_t frameTime, bool smooth) {
    const float dx = float(target.x) - scroll.x, dy = float(target.y) - scroll.y;
    const float remaining = std::sqrt(dx * dx + dy * dy);
    // This exit must come before the division by the remaining distance below.
    if (remaining == 0.0f) {
        glide = TScrollGlide();
        return true;
    }
    // The stored direction has length 1 during a glide and 0 after a reset, so a length under 0.1
    // means a new glide, which starts its easing from zero.
    if (std::sqrt(glide.directionX * glide.directionX + glide.directionY * glide.directionY) < 0.1f)
        glide.elapsed = 0.0f;
    glide.directionX = dx / remaining;
    glide.directionY = dy / remaining;
    // A speed of 0.5 gives 480 pixels a second.
    const float pixelsPerSecond = speed * kGlideSpeedFactor;
    float dt = float(frameTime) / 1000.0f;
    glide.elapsed += dt;
    if (smooth) {
        // After 0.25 seconds the factor is 0.5, and from one second on it is 1. Elapsed has
        // already grown by the unscaled frame time, so easing in doesn't slow its own clock.
        float factor = glide.elapsed <= 1.0f ? std::sqrt(glide.elapsed) : 1.0f;
        // Braking starts when less than a second's travel is left. At 480 pixels a second, 120
        // pixels from the target give sqrt(0.25) = 0.5; the smaller of the two factors wins, so a
        // short glide never reaches full speed.
        if (remaining <= pixelsPerSecond) factor = std::min(factor, std::sqrt(remaining / pixelsPerSecond));
        dt *= factor;
    }
    const float stepX = glide.directionX * pixelsPerSecond * dt,
                stepY = glide.directionY * pixelsPerSecond * dt;
    // A step that would reach or pass the target lands exactly on it. Without this the view would
    // swing back and forth around the point, and the exact comparison in UpdateScrolling would not
    // match.
    if (remaining <= std::sqrt(stepX * stepX + stepY * stepY)) {
        scroll.x = float(target.x);
        scroll.y = float(target.y);
        glide = TScrollGlide();
        return true;
    }
    scroll.x += stepX;
    scroll.y += stepY;
    return false;
}

// The result tells where the mouse is, not whether the view moved: at the end of the scene, a
// mouse in the margin still yields true.
bool ScrollAtEdges(RSceneScroll& scroll, TEdgeScrollFactors& factors, const TEdgeScrollInput& input) {
    const bool inLeft = input.mouse.x <= input.margin.x;
    const bool inRight = input.mouse.x >= input.screenWidth - input.margin.x;
    const bool inTop = input.mouse.y <= input.margin.y;
    const bool inBottom = input.mouse.y >= input.screenHeight - input.margin.y;
    int horizontal = 0;
    // A direction needs both the mouse in the margin and scene left on that side. With a scene of
    // 1600 and a screen of 800, scrolling right ends at position 800. Right is tested before left,
    // so it wins if wide margins overlap.
    if (inRight && float(scroll.sceneSize.x) > float(input.screenWidth) + scroll.x)
        horizontal = 1;
    else if (inLeft && scroll.x > 0.0f)
        horizontal = -1;
    factors.x = NextFactor(factors.x, horizontal, input.smooth);
    // A smoothed horizontal scroll glides on after the mouse has left.
    scroll.x += factors.x * input.step;
    int vertical = 0;
    if (inBottom && float(scroll.sceneSize.y) > float(input.screenHeight) + scroll.y)
        vertical = 1;
    else if (inTop && scroll.y > 0.0f)
        vertical = -1;
    if (vertical != 0) {
        factors.y = NextFactor(factors.y, vertical, input.smooth);
        scroll.y += factors.y * input.step;
    } else {
        // Vertically the view stops at once; only the factor dies down.
        factors.y *= kEdgeDecay;
        // A frame without vertical scrolling multiplies twice, taking 1 to 0.81, where the
        // horizontal factor only falls to 0.9. What is left is the starting value when a smoothed
        // vertical scroll resumes.
        if (factors.y != 0.0f) factors.y *= kEdgeDecay;
    }
    // The direction tests look at the scene's size and the position before the step, so a step can
    // overshoot, and the scrollable area may be smaller than the scene.
    ClampToScrollableArea(scroll);
    return inLeft || inRight || inTop || inBottom;
}

// Needs an active scene, which is not tested here; the result is null when its entity has no
// scroll component, and callers check for that.
RSceneScroll* TGameControl::ActiveSceneScroll() const {
    return TEntityRegistry::Get().Find<RSceneScroll>(GetActiveScene()->GetEntity());
}

// Without notification: the reaction to the field moves the view, which
// would round the glide's position every frame.
void TGameControl::StoreScrollPosition(const RSceneScroll& scroll) {
    m_game->GetGameObject().SetPoint(xn::GameScrollPosition,
                                     wxPoint(static_cast<int32_t>(scroll.x), static_cast<int32_t>(scroll.y)),
                                     kSetQuiet);
}

bool TGameControl::IsInActiveScene(const THCharacter& character) const {
    return character.GetDataObject().GetLink(xn::CharacterScene) == GetActiveScene()->GetDataObject();
}

// Edge scrolling goes back to the scene's own setting, whatever the component held during the
// request.
void TGameControl::EndScrollTo(RSceneScroll& scroll) {
    TTesObjRef game = m_game->GetGameObject();
    game.SetBool(xn::GameScrollTo, false, kSetChanged);
    scroll.edgeScrolling = GetActiveScene()->GetDataObject().GetBool(xn::SceneScrollOnEdges);
}

void TGameControl::UpdateScrolling(int32_t frameTime) {
    TTesObjRef game = m_game->GetGameObject();
    const bool requested = game.GetBool(xn::GameScrollTo);
    // A requested scroll goes ahead of following: it runs even with the mouse in an edge margin or
    // the current character in another scene. m_edgeScrolling is the result of the last
    // UpdateEdgeScrolling.
    if (!requested &&
        (m_edgeScrolling || m_currentCharacter == nullptr || !IsInActiveScene(*m_currentCharacter)))
        return;
    // These cases hold up requests too. The request flag stays set, so the scroll goes on once
    // they are over.
    if (GetActiveScene()->IsMenu() || m_scrollCharacter == nullptr || m_sceneControl->IsChangeInProgress() ||
        m_videoPlaying)
        return;
    RSceneScroll* scroll = ActiveSceneScroll();
    if (scroll == nullptr) return;
    // While the character stays clear of the margins, the last target remains, so a glide under
    // way runs to its end instead of stopping halfway.
    wxPoint target = m_scrollTarget;
    if (requested) {
        target = game.GetPoint(xn::GameScrollToPoint);
    } else {
        if (!game.GetBool(xn::GameScrollCenterCharacter)) return;
        const TRect rect = CharacterRect(*m_scrollCharacter);
        const wxPoint margin(game.GetInt(xn::GameHorizontalScrollDistance),
                             game.GetInt(xn::GameVerticalScrollDistance));
        if (LeavesMargins(rect, *scroll, margin)) target = CentreOn(rect, *scroll);
    }
    m_scrollTarget = LimitToScene(target, *scroll);
    if (requested) {
        // The limited point is written back, so the field holds a place the view can reach.
        game.SetPoint(xn::GameScrollToPoint, m_scrollTarget, kSetQuiet);
        if (scroll->x == float(m_scrollTarget.x) && scroll->y == float(m_scrollTarget.y))
            EndScrollTo(*scroll);
    }
    TScrollGlide glide{m_smoothScrollElapsed, m_smoothScrollDirectionX, m_smoothScrollDirectionY};
    const bool arrived =
        GlideTowards(*scroll, glide, m_scrollTarget, m_scrollSpeed, frameTime, m_smoothScrolling);
    m_smoothScrollElapsed = glide.elapsed;
    m_smoothScrollDirectionX = glide.directionX;
    m_smoothScrollDirectionY = glide.directionY;
    // The flag is read again because the request may already have ended above, when the view stood
    // on the target before the glide.
    if (arrived && game.GetBool(xn::GameScrollTo)) EndScrollTo(*scroll);
    ClampToScrollableArea(*scroll);
    StoreScrollPosition(*scroll);
}

void TGameControl::UpdateEdgeScrolling(int32_t frameTime) {
    // Shared by every call and not reset on a scene change.
    static TEdgeScrollFactors factors;
    if (m_quitRequested) return;
    const TTesObjRef game = m_game->GetGameObject();
    m_smoothScrolling = game.GetBool(xn::GameSmoothScrolling);
    // Cleared before the scene checks, so an old result can't keep UpdateScrolling from following
    // the character.
    m_edgeScrolling = false;
    RSceneScroll* scroll = ActiveSceneScroll();
    if (scroll == nullptr) return;
    // Even with edge scrolling off, a position set from elsewhere, as by SetScrollPosition, is
    // brought into the scrollable area and stored.
    if (!scroll->edgeScrolling) {
        ClampToScrollableArea(*scroll);
        StoreScrollPosition(*scroll);
        return;
    }
    TEdgeScrollInput input;
    input.mouse = m_mousePosition;
    input.screenWidth = m_screenWidth;
    input.screenHeight = m_screenHeight;
    input.margin = wxPoint(game.GetInt(xn::GameCursorHorizontalScrollDistance),
                           game.GetInt(xn::GameCursorVerticalScrollDistance));
    // A frame of 16 ms at speed 0.5 gives 8 pixels, the distance moved at a factor of 1.
    input.step = float(frameTime) * m_scrollSpeed;
    input.smooth = m_smoothScrolling;
    m_edgeScrolling = ScrollAtEdges(*scroll, factors, input);
    StoreScrollPosition(*scroll);
}

void TGameControl::ScrollToCharacter(THCharacter* character) {
    if (character == nullptr || GetActiveScene()->IsMenu() || m_scrollCharacter == nullptr) return;
    const TTesObjRef game = m_game->GetGameObject();
    if (character->GetDataObject() != game.GetLink(xn::GameScrollCharacter) ||
        !game.GetBool(xn::GameScrollCenterCharacter) || !IsInActiveScene(*m_scrollCharacter))
        return;
    RSceneScroll* scroll = ActiveSceneScroll();
    if (scroll == nullptr) return;
    // Moves nothing itself. The zero direction makes GlideTowards ease in afresh, and the target
    // becomes the present position, so the view rests until UpdateScrolling finds the character at
    // the margins.
    m_smoothScrollElapsed = m_smoothScrollDirectionX = m_smoothScrollDirectionY = 0.0f;
    m_scrollTarget =
        LimitToScene(wxPoint(static_cast<int32_t>(scroll->x), static_cast<int32_t>(scroll->y)), *scroll);
}

void TGameControl::CenterOnCharacter() {
    if (m_currentCharacter == nullptr || !IsInActiveScene(*m_currentCharacter)) return;
    RSceneScroll* scroll = ActiveSceneScroll();
    if (scroll == nullptr) return;
    // Without a picture the rectangle has no width yet; an update with no time passed gives the
    // character the chance to set one up before it is measured.
    if (GetEntityAnimationRect(m_currentCharacter->GetEntity()).width == 0) m_currentCharacter->Update(0);
    const TRect rect = CharacterRect(*m_currentCharacter);
    const TTesObjRef game = m_game->GetGameObject();
    const wxPoint margin(game.GetInt(xn::GameHorizontalScrollDistance),
                         game.GetInt(xn::GameVerticalScrollDistance));
    if (!LeavesMargins(rect, *scroll, margin)) return;
    // The view jumps. The target moves along with it, or following would glide back to the old
    // one.
    m_scrollTarget = CentreOn(rect, *scroll);
    scroll->x = float(m_scrollTarget.x);
    scroll->y = float(m_scrollTarget.y);
    StoreScrollPosition(*scroll);
}

void TGameControl::FinishScrollTo() {
    RSceneScroll* scroll = ActiveSceneScroll();
    if (scroll == nullptr) return;
    TTesObjRef game = m_game->GetGameObject();
    const wxPoint point = game.GetPoint(xn::GameScrollToPoint);
    scroll->x = float(point.x);
    scroll->y = float(point.y);
    // The requested point may not have been through UpdateScrolling's limits yet. Centring on the
    // character comes afterwards and can replace this position.
    ClampToScrollableArea(*scroll);
    StoreScrollPosition(*scroll);
    if (game.GetBool(xn::GameScrollCenterCharacter)) CenterOnCharacter();
    game.SetBool(xn::GameScrollTo, false, kSetChanged);
}

bool TGameControl::GetScrollPosition(float& x, float& y) const {
    if (GetActiveScene() == nullptr) return false;
    const RSceneScroll* scroll = ActiveSceneScroll();
    if (scroll == nullptr) return false;
    x = scroll->x;
    y = scroll->y;
    return true;
}

// Neither clamps nor stores the position in the game object; the per-frame updates do both.
// Setting the target as well keeps following from gliding back.
void TGameControl::SetScrollPosition(int32_t x, int32_t y) {
    RSceneScroll* scroll = ActiveSceneScroll();
    if (scroll == nullptr) return;
    scroll->x = float(x);
    scroll->y = float(y);
    m_scrollTarget = wxPoint(x, y);
}
