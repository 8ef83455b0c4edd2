// The way-points tool's data, drawing, hit test and cursor, and how its
// caches follow the project's changes; the editing is in
// WaypointsToolEditing.cpp.

#include "canvas/TWaypointsTool.h"

#include <algorithm>
#include <cmath>

#include "animation/BonesSystem.h"
#include "canvas/PlayingAnimation.h"
#include "canvas/ToolCursors.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "paintbox/IPaintBox.h"
#include "platform/Log.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"

namespace {

constexpr uint32_t kSizedFrame = 255;
constexpr uint32_t kBandColour = 255;

} // namespace

// Wraps the elapsed time into one loop: 2500 ms of a 1 second animation gives 0.5. A duration that
// comes to less than one whole millisecond gives 0, which also keeps the remainder from dividing
// by zero.
float PreviewSkeletonSeconds(int32_t elapsedMs, float durationSeconds) {
    const int32_t length = static_cast<int32_t>(durationSeconds * 1000.0f);
    if (length <= 0) return 0.0f;
    return float(elapsedMs % length) / 1000.0f;
}

TWaypointsTool::TWaypointsTool(IPaintBox* paintBox)
    : TTool(paintBox), dataLink(new TDataLink()), listLink(new TDataLink()) {
    // One link reports added, changed and deleted points of the points table, the other only
    // changes of the edited way system. OnDataChanged tells them apart by the link in the event.
    dataLink->changeHandler = dataLink->deleteHandler = dataLink->addHandler = this;
    dataLink->SetWatching(true);
    dataLink->SetTable(ePoints, nullptr);
    listLink->changeHandler = this;
    listLink->SetWatching(true);
    SetSelectedIndex(-1);
}

// The tool box deletes its tools without Close: the panel must not keep a
// pointer to a tool that is gone.
TWaypointsTool::~TWaypointsTool() {
    Close();
    preview.reset();
    TDataLink::Delete(dataLink);
    TDataLink::Delete(listLink);
}

// Clearing the panel makes a second call harmless: the tool box calls Close before it deletes a
// tool, and the destructor then calls it again.
void TWaypointsTool::Close() {
    if (panel != nullptr) panel->SetTool(nullptr);
    panel = nullptr;
}

void TWaypointsTool::SetToolEditor(DlgWaypointsTool* newPanel) {
    panel = newPanel;
    if (panel == nullptr) return;
    // The panel learns its tool before it is given the way system. A null panel is only stored;
    // the former one is not told.
    panel->SetTool(this);
    panel->SetWaySystem(GetObject());
}

// This tool knows no parameters; a name is only logged, from log level 1 on.
void TWaypointsTool::SetParameter(const wxString& parameterName, const wxString&) {
    if (GetLogLevel() >= 1) Log(1, L"WaypointsTool: Unknown parameter '%s'", parameterName.wc_str());
}

bool TWaypointsTool::AcceptsObject(const TTesObjRef& candidate) {
    return !candidate.IsEmpty() && candidate.GetRef().tableIndex == eWaySystems;
}

bool TWaypointsTool::StartsInteraction(Event& event) {
    // Only a left press on a point makes an inactive tool active.
    return event.type == kEventLeftDown;
}

// Reads pointObjects, so it must run after that list is filled. Without an object the mode is 0.
void TWaypointsTool::UpdateScaling() {
    scaleMap.SetMode(GetObject().IsEmpty() ? 0 : GetObject().GetInt(xn::WaySystemScaleInterpolation));
    scaleMap.Build(pointObjects);
}

void TWaypointsTool::Refresh() {
    // The drag ends first, while the records it began with are still in place.
    CancelDrag();
    // The three lists run in parallel: one index names the same point in each, so they are
    // cleared, filled and shortened together.
    positions.clear();
    sizes.clear();
    pointObjects.clear();
    listLink->ClearObject();
    if (GetObject().IsEmpty() || SecondFieldId() < 1) {
        SetSelectedIndex(-1);
    } else {
        listLink->SetObject(GetObject(), -1);
        GetObject().GetLinkedObjects(SecondFieldId(), pointObjects);
        for (const TTesObjRef& point : pointObjects) {
            positions.push_back(point.GetPoint(xn::PointPosition));
            sizes.push_back(point.GetInt(xn::PointSize));
        }
        // The selected index is held to the list: index 5 with four points becomes 3, and with no
        // points it becomes -1.
        if (SelectedIndex() != -1 && SelectedIndex() >= static_cast<int32_t>(positions.size()))
            SetSelectedIndex(static_cast<int32_t>(positions.size()) - 1);
    }
    // Indexes of points that are gone would name others.
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [this](int32_t i) { return i >= static_cast<int32_t>(positions.size()); }),
                    selection.end());
    if (panel != nullptr) panel->SetWaySystem(GetObject());
    UpdateScaling();
}

// The editor's playing copy: it loops for ever, plays in real time and
// leaves the project's modified mark alone.
void TWaypointsTool::SetPreviewAnimation(const TTesObjRef& animation) {
    preview.reset();
    if (animation.IsEmpty()) return;
    // An animation that links a mirror plays the linked one instead.
    const TTesObjRef mirrored = animation.GetLink(xn::AnimationMirror);
    preview = PlayOnCanvas(mirrored.IsEmpty() ? animation : mirrored);
}

void TWaypointsTool::MarkerSizes(int32_t& size, int32_t& half) const {
    int32_t x = 0, y = 0;
    float zoom = 1.0f;
    if (PaintBox() != nullptr) PaintBox()->GetView(&x, &y, &zoom);
    // Guards the divisions below against a zoom of zero or less.
    if (zoom <= 0.0f) zoom = 1.0f;
    // Markers grow in canvas units when zoomed out: at zoom 0.25 the size is 20 and the half 8. At
    // zoom 1 and above they stay at 5 and 2.
    size = 5.0f / zoom > 5.0f ? static_cast<int32_t>(5.0f / zoom) : 5;
    half = 2.0f / zoom > 2.0f ? static_cast<int32_t>(2.0f / zoom) : 2;
}

// Uses the same sizes as DrawMarkers, so the area that answers is the marker as drawn, without the
// extra frame of sized points. Where markers overlap, the earliest point wins.
int32_t TWaypointsTool::HitPoint(const wxPoint& p) const {
    int32_t size = 5, half = 2;
    MarkerSizes(size, half);
    for (size_t i = 0; i < positions.size(); ++i) {
        const wxPoint& at = positions[i];
        if (TRect(at.x - half, at.y - half, size, size).Contains(p)) return static_cast<int32_t>(i);
    }
    return -1;
}

TRect TWaypointsTool::MouseHit(const TCanvasPoint& point) {
    const int32_t hit = HitPoint(point.Truncated());
    if (hit < 0) return TRect();
    const wxPoint& at = positions[size_t(hit)];
    // The tool box compares this rectangle with those of other tools. A point at (50,40) gives
    // (48,38,5,5), whatever the zoom.
    return TRect(at.x - 2, at.y - 2, 5, 5);
}

bool TWaypointsTool::UpdateCursor(const TCanvasPoint& point, Component* target) {
    if (DraggingPoint() && HasSelectedPoint()) {
        ShowToolCursor(target, kCursorEmpty);
        return true;
    }
    if (HitPoint(point.Truncated()) >= 0)
        ShowToolCursor(target, kCursorInsert);
    else if (!StateChanged())
        ShowToolCursor(target, kCursorMoveSpriteHover);
    // True in each case, so the tool box does not reset the cursor.
    return true;
}

void TWaypointsTool::AppendPoint(const TTesObjRef& point) {
    pointObjects.push_back(point);
    positions.push_back(point.GetPoint(xn::PointPosition));
    sizes.push_back(point.GetInt(xn::PointSize));
}

// The group selection keeps naming the same points: the removed index
// leaves it and the later ones move down with their points.
void TWaypointsTool::RemovePointAt(int32_t index) {
    pointObjects.erase(pointObjects.begin() + index);
    positions.erase(positions.begin() + index);
    sizes.erase(sizes.begin() + index);
    std::vector<int32_t> kept;
    // With 1, 3 and 4 selected, removing index 3 leaves 1 and 3: the old 4 has moved down with its
    // point.
    for (int32_t i : selection) {
        if (i == index) continue;
        kept.push_back(i > index ? i - 1 : i);
    }
    selection = kept;
    if (SelectedIndex() >= static_cast<int32_t>(positions.size()))
        SetSelectedIndex(static_cast<int32_t>(positions.size()) - 1);
}

void TWaypointsTool::OnDataChanged(const TesLinkEvent& event) {
    if (event.link == listLink) {
        if (event.kind == ON_CHANGEFIELD && event.field == xn::WaySystemScaleInterpolation) {
            if (panel != nullptr) panel->SetWaySystem(GetObject());
            UpdateScaling();
        }
        // Other changes of the way system itself need nothing here, since points are followed
        // through the other link.
        return;
    }
    if (event.kind == ON_ADD) {
        // Only a point added to the edited way system counts, and one already listed is not
        // appended twice.
        if (event.object == GetObject() && !event.second.IsEmpty() &&
            std::find(pointObjects.begin(), pointObjects.end(), event.second) == pointObjects.end())
            AppendPoint(event.second);
        return;
    }
    const TTesObjRef changed = GetLinkEventObject(event);
    const auto at = std::find(pointObjects.begin(), pointObjects.end(), changed);
    // Points of other way systems are not in the list and are dropped here.
    if (at == pointObjects.end()) return;
    const int32_t index = static_cast<int32_t>(at - pointObjects.begin());
    if (event.kind == ON_DELETE) {
        RemovePointAt(index);
    } else if (event.field == xn::PointPosition) {
        positions[size_t(index)] = changed.GetPoint(xn::PointPosition);
    } else if (event.field == xn::PointSize) {
        sizes[size_t(index)] = changed.GetInt(xn::PointSize);
        scaleMap.Build(pointObjects);
    }
}

void TWaypointsTool::DrawPreview(IPaintBox& box) {
    // The scale is a percentage taken from the way system's scale map at the pointer, so the
    // preview shows the size a figure would have there. The caller has checked that a preview
    // exists.
    const float scale = scaleMap.ScaleAt(pointerPosition);
    // Drawing is what advances the animation, so this comes before the picture or the elapsed time
    // is read.
    preview->NextFrame(false);
    const TTesObjRef character = preview->GetAnimationRef().GetParent().GetParent();
    // A character with its own scaling switched on multiplies the result: a factor of 150 becomes
    // 1.5, and with a way scale of 80 the preview is drawn at 1.2.
    const float factor = !character.IsEmpty() && character.GetBool(xn::CharacterScale)
                             ? float(character.GetInt(xn::CharacterScaleFactor)) / 100.0f
                             : 1.0f;
    const TMatrix3 canvas = box.GetTransform();
    if (preview->HasSpine()) {
        BonesSystem* skeleton = preview->GetSkeleton();
        const int32_t instance = preview->GetTrack();
        const float seconds =
            PreviewSkeletonSeconds(preview->GetElapsed(), skeleton->GetInstanceDuration(instance));
        // Position, time and scale are set on the instance before it is drawn. A skeleton has no
        // picture to place, so this branch returns.
        skeleton->SetPosition(instance, float(pointerPosition.x), float(pointerPosition.y));
        skeleton->SetTime(instance, seconds);
        skeleton->SetScale(instance, factor * scale / 100.0f, factor * scale / 100.0f);
        skeleton->Draw(instance, canvas.data(), 1, 1, 1, 1);
        return;
    }
    TPictureIO* picture = preview->GetPicture();
    if (picture == nullptr) return;
    const wxPoint own = picture->GetPosition();
    // A negative scale is held at zero, which keeps the picture from being mirrored.
    const float s = std::max(0.0f, scale) / 100.0f * factor;
    const wxPoint centre = preview->GetAnimationRef().GetPoint(xn::AnimationCenter);
    const float dx = float(centre.x - own.x), dy = float(centre.y - own.y);
    // Places the picture so that its scaled centre falls on the pointer: pointer (200,100), centre
    // offset (40,80) and scale 0.5 give (180,60).
    const float at[2] = {float(pointerPosition.x - static_cast<int32_t>(dx * s)),
                         float(pointerPosition.y - static_cast<int32_t>(dy * s))};
    // Scaled about the drawing position, then onto the canvas.
    float local[9], step[9];
    // Moving the drawing position to the origin, scaling and moving back keeps that position
    // fixed. Scaling alone would also shift the picture towards or away from the canvas origin.
    Matrix3Translation(local, -at[0], -at[1]);
    Matrix3Scale(step, s, s);
    Matrix3Multiply(local, local, step);
    Matrix3Translation(step, at[0], at[1]);
    Matrix3Multiply(local, local, step);
    TMatrix3 transform;
    Matrix3Multiply(transform.data(), local, canvas.data());
    box.DrawPicture(transform, picture, at, 0xFFFFFF, nullptr, 1.0f);
}

void TWaypointsTool::DrawMarkers(IPaintBox& box) {
    const TEditorOptions& options = EditorSettings();
    int32_t size = 5, half = 2;
    MarkerSizes(size, half);
    for (size_t i = 0; i < positions.size(); ++i) {
        const wxPoint& at = positions[i];
        const TRect marker(at.x - half, at.y - half, size, size);
        // While a point is selected all markers share one colour at half strength and only the
        // selected one is full, unless it is being dragged. Sizes are not shown then.
        if (SelectedIndex() != -1) {
            const bool lit = int32_t(i) == SelectedIndex() && !DraggingPoint();
            box.FillRect(marker, options.ActiveColor1, lit ? 1.0f : 0.5f);
            continue;
        }
        const uint32_t colour = sizes[i] == -1 ? options.ActiveColor1 : options.PointColor;
        // The frame is filled first and one pixel larger on each side, so a 5 pixel marker on top
        // leaves a rim of a 7 pixel square.
        if (sizes[i] >= 0)
            box.FillRect(TRect(marker.x - 1, marker.y - 1, size + 2, size + 2), kSizedFrame, 1.0f);
        box.FillRect(marker, colour, 1.0f);
    }
}

void TWaypointsTool::Draw(IPaintBox* box) {
    // The base keeps the box, which MarkerSizes then asks for the zoom, so this must come before
    // the markers are drawn.
    TTool::Draw(box);
    if (box == nullptr) return;
    const TEditorOptions& options = EditorSettings();
    if (IsActive()) {
        if (box->IsMouseInside() && preview) DrawPreview(*box);
        box->DrawPointRelations(positions, pointObjects, options.ActiveColor1, options.ActiveColor2);
        // Markers come after the preview and the connecting lines so that neither covers them.
        DrawMarkers(*box);
    } else {
        box->DrawPointRelations(positions, pointObjects, options.InactiveColor1, options.InactiveColor2);
    }
    // Four times -1 stands for no rubber band; a single different value is enough for it to be
    // drawn.
    if (rubberBand.x != -1 || rubberBand.y != -1 || rubberBand.width != -1 || rubberBand.height != -1)
        box->DrawRect(rubberBand, kBandColour, kBandColour, 1.0f);
}
