// The graphics tool's drawing and hit tests: every entry through its
// object's transform, outlines of its layers, and the layer under a point.
#include <algorithm>
#include <cmath>

#include "animation/BonesSystem.h"
#include "canvas/ComponentData.h"
#include "canvas/TEditableAnimation.h"
#include "canvas/TGraphicsTool.h"
#include "canvas/ToolCursors.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorOptions.h"
#include "paintbox/IPaintBox.h"
#include "platform/Clock.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/RedrawRequests.h"

namespace {

constexpr int32_t kUntinted = 0xFFFFFF;
constexpr int32_t kPreviewGrey = 0xC8C8C8;
// Half the side of the square that stands for a skeleton in outlines and hit tests.
constexpr int32_t kSkeletonReach = 20;

// The order matters: a point goes through the first matrix and then through the other. Swapping
// them would scale or turn the offset as well.
TMatrix3 Product(const TMatrix3& first, const TMatrix3& then) {
    TMatrix3 out;
    Matrix3Multiply(out.data(), first.data(), then.data());
    return out;
}

TRect SkeletonSquare(const wxPoint& at) {
    // Centred on the position: a skeleton at (100, 50) gets the square from (80, 30), 40 wide and
    // 40 high.
    return TRect(at.x - kSkeletonReach, at.y - kSkeletonReach, 2 * kSkeletonReach, 2 * kSkeletonReach);
}

wxPoint CurrentPosition(const TEditableAnimation& animation) {
    return animation.GetActiveObject().GetPoint(xn::AnimationCurrentPosition);
}

// The best hit so far: a candidate that holds the point replaces it when
// nothing is kept or it lies inside what is kept; later ones win ties.
struct BestHit {
    TRect kept;
    bool any = false;
    // Changes the kept rectangle when it returns true, so call it only for a candidate already
    // known to hold the point. One BestHit can run over several layers or entries, and each winner
    // then has to beat those before it.
    bool Offer(const TRect& candidate) {
        if (!TakesHit(candidate, kept, any)) return false;
        kept = candidate;
        any = true;
        return true;
    }
};

struct OutlinePair {
    uint32_t first;
    uint32_t second;
};

OutlinePair OutlineColours(bool active) {
    const TEditorOptions& o = EditorSettings();
    return active ? OutlinePair{o.ActiveColor1, o.ActiveColor2} : OutlinePair{o.InactiveColor1, o.InactiveColor2};
}

TRect SizeOnly(const TRect& rect) {
    // With both rectangles at the origin, lying inside means being no wider and no higher, so
    // candidates compete by size and not by place.
    return TRect(0, 0, rect.width, rect.height);
}

TRect SpriteRect(TPictureIO& picture) {
    // Loaded first, because the width and height are read from the picture right after.
    picture.EnsureLoaded(false);
    return TRect(picture.GetPosition().x, picture.GetPosition().y, picture.GetWidth(), picture.GetHeight());
}

// The current picture, or the still preview of an active animation that
// has none; at is where it stands in the object.
TPictureIO* LayerPicture(TEditableAnimation& animation, wxPoint& at) {
    // The layer's place is the sum of the animation's current position and the picture's own
    // offset. On null, at is left untouched, so callers must test the picture before using it.
    const wxPoint base = CurrentPosition(animation);
    TPictureIO* picture = animation.GetPicture();
    TActiveStateWrite unmarked(animation.GetActiveObject());
    // The first frame stands in only for an animation marked active; an inactive one without a
    // picture has no layer picture. The guard above is already alive when PositionFirstFrame runs.
    if (picture == nullptr && animation.GetActiveObject().GetBool(xn::AnimationActive))
        picture = animation.PositionFirstFrame();
    if (picture == nullptr) return nullptr;
    picture->EnsureLoaded(false);
    at = wxPoint(base.x + picture->GetPosition().x, base.y + picture->GetPosition().y);
    return picture;
}

bool AnimationRect(TEditableAnimation& animation, TRect& rect) {
    wxPoint at;
    TPictureIO* picture = LayerPicture(animation, at);
    // A picture takes precedence over the skeleton's square. When neither exists, the result is
    // false and rect keeps what it held.
    if (picture != nullptr) {
        rect = TRect(at.x, at.y, picture->GetWidth(), picture->GetHeight());
        return true;
    }
    if (!animation.HasSpine()) return false;
    rect = SkeletonSquare(CurrentPosition(animation));
    return true;
}

// The sprite of the entry that wins the best hit so far, or -1.
int32_t BestSpriteIn(const GraphicsEntry& entry, const float p[2], BestHit& best) {
    int32_t hit = -1;
    for (size_t s = 0; s < entry.sprites.size(); ++s) {
        if (!entry.spriteShown[s] || entry.sprites[s]->IsPathEmpty()) continue;
        const TRect rect = SpriteRect(*entry.sprites[s]);
        // The order of the two tests is needed: Offer alters the best hit and must not see a
        // sprite that misses the point. A return of -1 can also mean that a sprite was hit but
        // lost to one kept from an earlier entry.
        if (TGraphicsTool::TransformPoint(entry.transform, p, rect) && best.Offer(rect)) hit = int32_t(s);
    }
    return hit;
}

// The animation of the entry that wins by size, or -1; a skeleton under
// the point wins at once (skeleton is set).
int32_t BestAnimationIn(const GraphicsEntry& entry, const float p[2], BestHit& best, bool& skeleton) {
    int32_t hit = -1;
    skeleton = false;
    for (size_t a = 0; a < entry.animations.size(); ++a) {
        if (!entry.animationShown[a]) continue;
        TEditableAnimation& animation = *entry.animations[a];
        // The skeleton is tested before any picture of the same animation and returns without an
        // Offer, so best still describes an earlier layer. Callers going over several entries need
        // the skeleton flag to know they must stop.
        if (animation.HasSpine() &&
            TGraphicsTool::TransformPoint(entry.transform, p, SkeletonSquare(CurrentPosition(animation)))) {
            skeleton = true;
            return int32_t(a);
        }
        wxPoint at;
        TPictureIO* picture = LayerPicture(animation, at);
        if (picture == nullptr) continue;
        const TRect rect(at.x, at.y, picture->GetWidth(), picture->GetHeight());
        if (TGraphicsTool::TransformPoint(entry.transform, p, rect) && best.Offer(SizeOnly(rect))) hit = int32_t(a);
    }
    return hit;
}

// The two rectangles' bounds; an empty one adds nothing.
TRect Joined(const TRect& a, const TRect& b) {
    // The empty check lets a union start from TRect() without pulling the origin into the result.
    // Joining (10, 10, 20, 20) with (25, 0, 10, 10) gives left 10, top 0, right 35 and bottom 30,
    // so (10, 0, 25, 30).
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return TRect(left, top, right - left, bottom - top);
}

// The poses a skeleton's track takes over its pass, sampled at the rate its
// frames are counted in, relative to its position.
constexpr float kPoseSamplesPerSecond = 30.0f;

bool SkeletonReach(TEditableAnimation& animation, TRect& reach) {
    BonesSystem* skeleton = animation.GetSkeleton();
    const int32_t track = animation.GetTrack();
    const wxPoint at = CurrentPosition(animation);
    const float duration = skeleton->GetInstanceDuration(track);
    // Position and scale are set as DrawAnimation sets them, so the bounds measured here match
    // what is drawn.
    skeleton->SetPosition(track, float(at.x), float(at.y));
    skeleton->SetScale(track, 1.0f, 1.0f);
    reach = TRect();
    // A track of 2 seconds takes about 60 samples; one of no length still gets the pose at time 0.
    for (float t = 0; t <= duration; t += 1.0f / kPoseSamplesPerSecond) {
        skeleton->SetTime(track, t);
        reach = Joined(reach, skeleton->GetBounds(track));
    }
    // Sampling has moved the track, so it is put back to the time that belongs to the animation's
    // elapsed time.
    skeleton->SetTime(track, TGraphicsTool::SkeletonTrackTime(animation.GetElapsed(), duration));
    // Taking the position off makes the area reusable after the animation is moved; PlayReach adds
    // the current position again.
    reach.x -= at.x;
    reach.y -= at.y;
    return reach.width > 0 && reach.height > 0;
}

// Every frame where it is drawn; false while a frame's size is unknown.
bool FramesReach(TEditableAnimation& animation, TRect& reach) {
    reach = TRect();
    for (size_t i = 0; i < animation.GetFrameCount(); ++i) {
        TPictureIO* frame = animation.GetFrame(i);
        // One frame without a known size fails the whole measurement, so PlayReach does not store
        // an area that is too small and tries again on the next call.
        if (frame == nullptr || !frame->EnsureLoaded(false) || frame->GetWidth() <= 0) return false;
        reach = Joined(reach, TRect(frame->GetPosition().x, frame->GetPosition().y, frame->GetWidth(),
                                    frame->GetHeight()));
    }
    return reach.width > 0 && reach.height > 0;
}

// What the animation covers over its whole pass, in the object's
// coordinates: measured once, then at its current place. Unknown for one
// that moves, and for a model's, whose picture the canvas does not draw
// again.
bool PlayReach(TEditableAnimation& animation, TRect& reach) {
    // Checked ahead of the stored area, so an animation with a move or a model reports no reach
    // even if one was stored before.
    if (animation.HasMove() || animation.HasModel()) return false;
    if (!animation.GetReach(reach)) {
        const bool measured = animation.HasSpine() ? SkeletonReach(animation, reach) : FramesReach(animation, reach);
        if (!measured) return false;
        animation.SetReach(reach);
    }
    // Added to the caller's copy after SetReach, so the stored area stays relative and the
    // position is not counted twice.
    const wxPoint at = CurrentPosition(animation);
    reach.x += at.x;
    reach.y += at.y;
    return true;
}

// The screen pixels that hold the rectangle drawn through the transform,
// with a margin for the outlines drawn around it.
constexpr float kOutlineMargin = 2.0f;

UiRect ScreenBounds(const TMatrix3& transform, const TRect& rect) {
    // The limits start inside out so that the first corner replaces all four. All corners are
    // needed because a turned object can have its extremes at any of them. Without a transform,
    // (10, 20, 30, 40) becomes (8, 18, 34, 44) with the margin.
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    for (const auto& [x, y] : {std::pair{rect.x, rect.y}, std::pair{rect.x + rect.width, rect.y},
                               std::pair{rect.x, rect.y + rect.height},
                               std::pair{rect.x + rect.width, rect.y + rect.height}}) {
        const Vec3 p = Matrix3TransformPoint(transform.data(), Vec3{float(x), float(y), 1.0f});
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    return {left - kOutlineMargin, top - kOutlineMargin, right - left + 2 * kOutlineMargin,
            bottom - top + 2 * kOutlineMargin};
}

} // namespace

TMatrix3 TGraphicsTool::EntryMatrix(const ComponentData* transform) {
    const TComponentPlacement* p = transform != nullptr ? transform->Placement() : nullptr;
    // An entry without a placement is drawn where its own coordinates say, through the identity
    // matrix.
    if (p == nullptr) return TMatrix3{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Scale and offset share one matrix, with the offset in the last row. At scale 2 and offset
    // (100, 0), the point (10, 5) lands on (120, 10).
    const TMatrix3 scale{p->scaleX, 0, 0, 0, p->scaleY, 0, p->x, p->y, 1};
    if (p->angle == 0.0f) return scale;
    const float c = std::cos(p->angle), s = std::sin(p->angle);
    const TMatrix3 turn{c, s, 0, -s, c, 0, 0, 0, 1};
    // The turn comes first, so an object rotates around its own origin and is then scaled and
    // moved. The angle is in radians, as std::cos and std::sin take it.
    return Product(turn, scale);
}

TMatrix3 TGraphicsTool::DrawingTransform(IPaintBox* box, const GraphicsEntry& entry) const {
    const TMatrix3 view = box->GetTransform();
    if (entry.transform == nullptr) return view;
    // The object's placement applies first, then the view of the paint box, so zooming or
    // scrolling also carries the object's offset along.
    return Product(EntryMatrix(entry.transform), view);
}

bool TGraphicsTool::TransformPoint(const ComponentData* transform, const float point[2], const TRect& rect) {
    wxPoint at(static_cast<int32_t>(point[0]), static_cast<int32_t>(point[1]));
    if (transform != nullptr && transform->Placement() != nullptr) {
        // The point is taken back into the object's coordinates instead of moving the rectangle
        // out, so a plain box test also works for a turned object. With offset (100, 0) and scale
        // 2, a point at x 120 comes back as 10.
        TMatrix3 inverse = EntryMatrix(transform);
        Matrix3Inverse(inverse.data());
        const Vec3 back = Matrix3TransformPoint(inverse.data(), Vec3{point[0], point[1], 1.0f});
        at = wxPoint(static_cast<int32_t>(back.x), static_cast<int32_t>(back.y));
    }
    // All four edges count as inside: a rectangle at 0 with width 10 holds both x 0 and x 10.
    return rect.x <= at.x && at.x <= rect.x + rect.width && rect.y <= at.y && at.y <= rect.y + rect.height;
}

void TGraphicsTool::Advance(IPaintBox* box, const TMatrix3& transform, TEditableAnimation& animation,
                            int32_t index) const {
    if (!GraphicsFlags().playAnimations) return;
    // While dragging, the selected animation keeps its frame, and no redraw is requested from here
    // for it.
    if (Dragging() && index == selectedAnimation) return;
    TActiveStateWrite unmarked(animation.GetActiveObject());
    animation.NextFrame(false);
    // Asked after NextFrame, so the delay is that of the frame now showing.
    RequestNextFrame(box, transform, animation);
}

// The next drawing when the next frame is due, no sooner than the player
// draws one; a skeleton or a model poses anew on every drawing, at the
// previews' steady rate. A held or ended animation asks for none. Only
// what the animation can cover is drawn again, where that is known.
void TGraphicsTool::RequestNextFrame(IPaintBox* box, const TMatrix3& transform, TEditableAnimation& animation) {
    uint32_t delay = kPreviewFrameMs;
    if (!animation.HasSpine() && !animation.HasModel()) {
        const int32_t due = animation.MsToNextChange();
        // Tested while still signed: cast to unsigned, a negative result would become a very long
        // delay instead of no request.
        if (due < 0) return;
        // A frame due sooner than kAnimationFrameMs waits for that minimum, which keeps very short
        // frames from flooding the canvas with redraws.
        delay = std::max(uint32_t(due), kAnimationFrameMs);
    }
    TRect reach;
    // If the covered area is not known, everything is redrawn after the same delay, so an
    // animation without a reach still keeps playing.
    if (box == nullptr || !PlayReach(animation, reach)) {
        RequestRedraw(delay);
        return;
    }
    // A skeleton is drawn without the object's transform.
    RequestAreaRedraw(ScreenBounds(animation.HasSpine() ? box->GetTransform() : transform, reach), delay);
}

float TGraphicsTool::FlashFade() const {
    const int32_t delay = EditorSettings().ShowSelectionDelay;
    const int64_t elapsed = static_cast<int64_t>(GetTicksMs()) - flashStart;
    // Also keeps a delay of 0 away from the division below. Outside the flash the outline is at
    // full strength.
    if (delay <= 0 || elapsed >= delay) return 1.0f;
    // Rises from 0 to 1 over the delay: 125 ms into a delay of 500 ms gives 0.25.
    return static_cast<float>(elapsed) / static_cast<float>(delay);
}

void TGraphicsTool::DrawAnimation(IPaintBox* box, const TMatrix3& transform, TEditableAnimation& animation,
                                  float alpha, float previewAlpha, bool pictures) {
    // The track's position, time and scale are set anew before each drawing, because measuring the
    // reach changes them too. The skeleton goes through the view alone, not through the object's
    // transform, and RequestNextFrame picks its redraw area to match.
    if (BonesSystem* skeleton = animation.GetSkeleton()) {
        const wxPoint at = CurrentPosition(animation);
        const int32_t track = animation.GetTrack();
        skeleton->SetPosition(track, float(at.x), float(at.y));
        skeleton->SetTime(track, SkeletonTrackTime(animation.GetElapsed(), skeleton->GetInstanceDuration(track)));
        skeleton->SetScale(track, 1.0f, 1.0f);
        const TMatrix3 view = box->GetTransform();
        skeleton->Draw(track, view.data(), 1.0f, 1.0f, 1.0f, 1.0f);
    }
    // DrawEntry passes false for an unselected animation with a skeleton, which then shows its
    // bones system only.
    if (!pictures) return;
    const wxPoint base = CurrentPosition(animation);
    if (TPictureIO* picture = animation.GetPicture()) {
        const float at[2] = {float(base.x + picture->GetPosition().x), float(base.y + picture->GetPosition().y)};
        box->DrawPicture(transform, picture, at, kUntinted, nullptr, alpha);
        return;
    }
    // Reached only without a current picture. An active animation then shows its first frame in
    // grey at previewAlpha, so it remains visible on the canvas; an inactive one draws nothing
    // more.
    if (!animation.GetActiveObject().GetBool(xn::AnimationActive)) return;
    TActiveStateWrite unmarked(animation.GetActiveObject());
    TPictureIO* preview = animation.PositionFirstFrame();
    if (preview == nullptr) return;
    const float at[2] = {float(base.x + preview->GetPosition().x), float(base.y + preview->GetPosition().y)};
    box->DrawPicture(transform, preview, at, kPreviewGrey, nullptr, previewAlpha);
}

void TGraphicsTool::DrawComponents(GraphicsEntry& entry, const TMatrix3& transform) {
    if (entry.transform != nullptr) entry.transform->Draw(transform);
    // Counts only the components that have a shown bit, since componentShown holds no place for
    // the others. If the second and fourth of four components have one, they use bits 0 and 1.
    size_t bit = 0;
    for (ComponentData* component : entry.components) {
        if (!component->HasShownBit()) {
            component->Draw(transform);
            continue;
        }
        const bool shown = bit < entry.componentShown.size() && entry.componentShown[bit];
        // Advanced before the skip below, so a hidden component or a particle that is switched off
        // still uses up its bit and the later ones stay aligned.
        ++bit;
        if (!shown || (component->Kind() == kComponentParticle && !GraphicsFlags().playParticles)) continue;
        component->Draw(transform);
    }
}

// The selected entry shows all its shown layers whatever its visibility;
// every other one only while visible, at the opacity of all objects.
void TGraphicsTool::DrawEntry(IPaintBox* box, GraphicsEntry& entry, bool selected) {
    // Opacities are percentages: 80 becomes 0.8. Later layers cover earlier ones, in the order
    // sprites, animations, components. An entry with hidden layers still draws its shader and
    // components.
    const float alpha = static_cast<float>(selected ? entry.opacity : OpacityAll()) / 100.0f;
    const bool layers = selected || entry.visible;
    if (entry.shader != nullptr) entry.shader->Draw(box->GetTransform());
    const TMatrix3 transform = DrawingTransform(box, entry);
    TShader* shader = entry.shader != nullptr ? entry.shader->Shader() : nullptr;
    // The flash entry is compared by its record: a search for this entry's
    // index would walk the list once per object and frame.
    const bool flashed = !selected && flashSprite >= 0 && flashEntry >= 0 && flashEntry < int32_t(entries.size()) &&
                         entries[size_t(flashEntry)] == &entry;
    for (size_t s = 0; s < entry.sprites.size() && layers; ++s) {
        TPictureIO* picture = entry.sprites[s];
        if (!entry.spriteShown[s] || picture->IsPathEmpty()) continue;
        const float at[2] = {float(picture->GetPosition().x), float(picture->GetPosition().y)};
        box->DrawPicture(transform, picture, at, kUntinted, shader, alpha);
        // Outlined straight after its own sprite, so sprites that come later in the list can cover
        // the outline.
        if (flashed && flashSprite == int32_t(s)) {
            const OutlinePair colours = OutlineColours(true);
            box->DrawRectTransformed(transform, SpriteRect(*picture), colours.first, colours.second, FlashFade());
        }
    }
    // Outside the selection a still preview is at most half opaque: 0.8 is lowered to 0.5, while
    // 0.3 stays.
    const float previewAlpha = selected ? alpha : std::min(alpha, 0.5f);
    for (size_t a = 0; a < entry.animations.size() && layers; ++a) {
        if (!entry.animationShown[a]) continue;
        TEditableAnimation& animation = *entry.animations[a];
        // Advanced before drawing, so the picture shown is the one the next redraw was timed for.
        Advance(box, transform, animation, int32_t(a));
        DrawAnimation(box, transform, animation, alpha, previewAlpha, selected || !animation.HasSpine());
    }
    DrawComponents(entry, transform);
}

void TGraphicsTool::Draw(IPaintBox* box) {
    // The base tool draws first, so the selected entry lies over whatever that puts on the canvas.
    TTool::Draw(box);
    if (box == nullptr || selectedEntry < 0 || selectedEntry >= int32_t(entries.size())) return;
    DrawEntry(box, *entries[size_t(selectedEntry)], true);
}

void TGraphicsTool::DrawObject(IPaintBox* box, TToolObjectData* data) {
    if (box == nullptr || data == nullptr) return;
    // The cast is unchecked: data handed to this tool must be one of its GraphicsEntry records.
    DrawEntry(box, *static_cast<GraphicsEntry*>(data), false);
}

void TGraphicsTool::DrawMarquees(IPaintBox* box, GraphicsEntry& entry, int32_t index) {
    const TMatrix3 transform = DrawingTransform(box, entry);
    const OutlinePair colours = OutlineColours(false);
    const bool isSelected = index == selectedEntry;
    for (size_t a = 0; a < entry.animations.size(); ++a) {
        // The selected layer is left out here because DrawOverlay outlines it last in the active
        // colours; the same holds for the selected sprite below.
        if (!entry.animationShown[a] || (isSelected && int32_t(a) == selectedAnimation)) continue;
        if (box->IsMouseInside()) Advance(box, transform, *entry.animations[a], int32_t(a));
        TRect rect;
        if (AnimationRect(*entry.animations[a], rect))
            box->DrawRectTransformed(transform, rect, colours.first, colours.second, 1.0f);
    }
    for (size_t s = 0; s < entry.sprites.size(); ++s) {
        if (!entry.spriteShown[s] || entry.sprites[s]->IsPathEmpty() || (isSelected && int32_t(s) == selectedSprite))
            continue;
        box->DrawRectTransformed(transform, SpriteRect(*entry.sprites[s]), colours.first, colours.second, 1.0f);
    }
}

// Draws in three passes, each over the one before: outlines of the layers, then the flashing
// layer, then the selected one. With an entry selected only its own layers get inactive outlines;
// with none selected, those of every visible entry do.
void TGraphicsTool::DrawOverlay(IPaintBox* box) {
    if (box == nullptr || OwnerTool() == nullptr || !OwnerTool()->IsActivatable()) return;
    const int32_t count = int32_t(entries.size());
    if (GraphicsFlags().showMarquees)
        for (int32_t i = 0; i < count; ++i)
            if (i == selectedEntry || (selectedEntry < 0 && entries[size_t(i)]->visible))
                DrawMarquees(box, *entries[size_t(i)], i);
    const OutlinePair active = OutlineColours(true);
    // The flash indices are kept apart from the entry list, so they are checked against the
    // current sizes before use.
    if (flashEntry >= 0 && flashEntry < count && box->IsMouseInside()) {
        GraphicsEntry& entry = *entries[size_t(flashEntry)];
        const TMatrix3 transform = DrawingTransform(box, entry);
        if (flashSprite >= 0 && flashSprite < int32_t(entry.sprites.size()) && entry.visible &&
            entry.spriteShown[size_t(flashSprite)] && !entry.sprites[size_t(flashSprite)]->IsPathEmpty())
            box->DrawRectTransformed(transform, SpriteRect(*entry.sprites[size_t(flashSprite)]), active.first,
                                     active.second, FlashFade());
        if (flashAnimation >= 0 && flashAnimation < int32_t(entry.animations.size()) && entry.visible &&
            entry.animationShown[size_t(flashAnimation)]) {
            TEditableAnimation& animation = *entry.animations[size_t(flashAnimation)];
            Advance(box, transform, animation, flashAnimation);
            TRect rect;
            if (AnimationRect(animation, rect))
                box->DrawRectTransformed(transform, rect, active.first, active.second, FlashFade());
        }
    }
    GraphicsEntry* entry = Selected();
    if (entry == nullptr) return;
    const TMatrix3 transform = DrawingTransform(box, *entry);
    TRect rect;
    bool outlined = false;
    // A selected sprite takes precedence over a selected animation. Only the sign is tested here,
    // so whoever sets these indices must keep them inside the selected entry's lists.
    if (selectedSprite >= 0) {
        rect = SpriteRect(*entry->sprites[size_t(selectedSprite)]);
        outlined = true;
    } else if (selectedAnimation >= 0) {
        TEditableAnimation& animation = *entry->animations[size_t(selectedAnimation)];
        if (box->IsMouseInside() && !Dragging()) Advance(box, transform, animation, selectedAnimation);
        // Stays false for an animation with neither picture nor skeleton, and then no outline is
        // drawn from an empty rectangle.
        outlined = AnimationRect(animation, rect);
    }
    if (outlined) box->DrawRectTransformed(transform, rect, active.first, active.second, 1.0f);
}

TRect TGraphicsTool::MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) {
    auto* entry = static_cast<GraphicsEntry*>(data);
    if (entry == nullptr) return TRect();
    return HitEntry(*entry, point, false);
}

TRect TGraphicsTool::MouseHit(const TCanvasPoint& point) {
    GraphicsEntry* entry = Selected();
    if (entry == nullptr) return TRect();
    return HitEntry(*entry, point, true);
}

// Returns the size of what was hit, or an empty rectangle when nothing holds the point. The two
// callers differ in their last argument: the selected entry's animations can be hit while it is
// invisible, those of other entries cannot.
TRect TGraphicsTool::HitEntry(GraphicsEntry& entry, const TCanvasPoint& point, bool evenInvisible) {
    const float p[2] = {point.x, point.y};
    BestHit best;
    for (size_t a = 0; a < entry.animations.size(); ++a) {
        if (!(entry.visible || evenInvisible) || !entry.animationShown[a]) continue;
        TEditableAnimation& animation = *entry.animations[a];
        wxPoint at;
        if (TPictureIO* picture = LayerPicture(animation, at)) {
            const TRect rect(at.x, at.y, picture->GetWidth(), picture->GetHeight());
            if (TransformPoint(entry.transform, p, rect)) best.Offer(rect);
        }
        // A skeleton under the point ends the search and outranks any picture hit found so far.
        // Its square is returned at the origin, as only the size is meant.
        if (animation.HasSpine() && TransformPoint(entry.transform, p, SkeletonSquare(CurrentPosition(animation))))
            return TRect(0, 0, 2 * kSkeletonReach, 2 * kSkeletonReach);
    }
    for (size_t s = 0; s < entry.sprites.size(); ++s) {
        if (!entry.visible || !entry.spriteShown[s] || entry.sprites[s]->IsPathEmpty()) continue;
        const TRect rect = SpriteRect(*entry.sprites[s]);
        if (TransformPoint(entry.transform, p, rect)) best.Offer(SizeOnly(rect));
    }
    return best.kept;
}

bool TGraphicsTool::UpdateCursor(const TCanvasPoint& point, Component* target) {
    // During a drag the move cursor stays, even when the pointer has left the layer.
    if (Dragging()) {
        ShowToolCursor(target, kCursorMoveSprite);
        return true;
    }
    GraphicsEntry* entry = Selected();
    if (entry == nullptr) return true;
    const float p[2] = {point.x, point.y};
    bool over = false;
    // Only whether some layer is hit matters here, so both loops stop at the first one.
    // AnimationRect must succeed before the point test, as rect is not filled otherwise.
    for (size_t a = 0; a < entry->animations.size() && !over; ++a) {
        TRect rect;
        over = entry->animationShown[a] && AnimationRect(*entry->animations[a], rect) &&
               TransformPoint(entry->transform, p, rect);
    }
    for (size_t s = 0; s < entry->sprites.size() && !over; ++s)
        over = entry->spriteShown[s] && !entry->sprites[s]->IsPathEmpty() &&
               TransformPoint(entry->transform, p, SpriteRect(*entry->sprites[s]));
    if (over) ShowToolCursor(target, kCursorMoveSpriteHover);
    return true;
}

// --- Layer lookups for the event handling ---

int32_t TGraphicsTool::SpriteAt(const wxPoint& point) {
    // Without an active tool or a selected entry the answer is -1, the same as for a point that
    // hits nothing.
    GraphicsEntry* entry = IsActive() ? Selected() : nullptr;
    if (entry == nullptr) return -1;
    const float p[2] = {float(point.x), float(point.y)};
    BestHit best;
    return BestSpriteIn(*entry, p, best);
}

void TGraphicsTool::SpriteAtAll(const wxPoint& point, int32_t& entryOut, int32_t& spriteOut) {
    entryOut = spriteOut = -1;
    const float p[2] = {float(point.x), float(point.y)};
    // Shared by all entries, so a later entry takes over only with a sprite that beats the best
    // one so far. The rectangles compared are in each object's own coordinates, before its
    // transform.
    BestHit best;
    for (size_t e = 0; e < entries.size(); ++e) {
        if (!entries[e]->visible) continue;
        const int32_t hit = BestSpriteIn(*entries[e], p, best);
        // An entry that hit nothing better leaves the earlier winner in both outputs, so the pair
        // always names a sprite of one and the same entry.
        if (hit < 0) continue;
        entryOut = int32_t(e);
        spriteOut = hit;
    }
}

int32_t TGraphicsTool::AnimationAt(const wxPoint& point) {
    GraphicsEntry* entry = IsActive() ? Selected() : nullptr;
    if (entry == nullptr) return -1;
    const float p[2] = {float(point.x), float(point.y)};
    BestHit best;
    bool skeleton = false;
    // The skeleton flag is not needed for a single entry: BestAnimationIn has already returned the
    // skeleton's index if one was hit.
    return BestAnimationIn(*entry, p, best, skeleton);
}

void TGraphicsTool::AnimationAtAll(const wxPoint& point, int32_t& entryOut, int32_t& animationOut) {
    entryOut = animationOut = -1;
    const float p[2] = {float(point.x), float(point.y)};
    BestHit best;
    for (size_t e = 0; e < entries.size(); ++e) {
        if (!entries[e]->visible) continue;
        bool skeleton = false;
        const int32_t hit = BestAnimationIn(*entries[e], p, best, skeleton);
        if (hit < 0) continue;
        entryOut = int32_t(e);
        animationOut = hit;
        // A skeleton was not offered to best, so going on would let a picture of a later entry
        // replace it. Earlier picture hits are overwritten by it just above.
        if (skeleton) return;
    }
}
