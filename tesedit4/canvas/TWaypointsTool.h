// One way system of a scene edited on the canvas: its points (markers),
// the links between them (lines), a rubber-band group selection, and a
// character animation standing at the pointer, scaled as the game scales a
// character there. Every lasting change is a command text; edits of several
// commands are one undo group. The side panel (DlgWaypointsTool) shows the
// selected point and chooses the previewed character.
#pragma once

#include <memory>
#include <vector>

#include "canvas/TTool.h"
#include "lua/geometry/TWayScale.h"
#include "panels/DlgWaypointsTool.h"

class TEditableAnimation;
class TDataLink;
class TesLinkEvent;

class TWaypointsTool : public TTool, public IWaypointsToolLink {
public:
    explicit TWaypointsTool(IPaintBox* paintBox);
    ~TWaypointsTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Close() override;
    void Draw(IPaintBox* box) override;
    bool StartsInteraction(Event& event) override;
    void SetParameter(const wxString& parameterName, const wxString& value) override;
    bool AcceptsObject(const TTesObjRef& candidate) override;
    TRect MouseHit(const TCanvasPoint& point) override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;

    void SetToolEditor(DlgWaypointsTool* panel) override;
    void SetPreviewAnimation(const TTesObjRef& animation) override;
    void UpdateScaling() override;

    void CommitPositions();
    void ToggleLink(const TTesObjRef& a, const TTesObjRef& b, bool partOfAdd);
    void DeleteSelectedPoint();

    const TObjectVector& PointObjects() const { return pointObjects; }
    const std::vector<wxPoint>& Positions() const { return positions; }
    const std::vector<int32_t>& GroupSelection() const { return selection; }
    const TRect& RubberBand() const { return rubberBand; }
    DlgWaypointsTool* Panel() const { return panel; }
    const TEditableAnimation* Preview() const { return preview.get(); }
    const TWayScale& ScaleMap() const { return scaleMap; }

private:
    void MarkerSizes(int32_t& size, int32_t& half) const;
    int32_t HitPoint(const wxPoint& p) const;
    void OnDataChanged(const TesLinkEvent& event);
    void AppendPoint(const TTesObjRef& point);
    void RemovePointAt(int32_t index);
    bool HandlePointer(Event& event);
    bool HandleKey(const Event& event);
    void PressLeft(const wxPoint& p);
    void PressOrDragOther(Event& event, const wxPoint& p);
    void ReleaseLeft(const wxPoint& p);
    void SelectGroup();
    void AddPoint(const wxPoint& p);
    void ShowDrag(const wxPoint& offset) override;
    void ShowDragOrigin() override;
    void CommitDrag(const wxPoint& offset) override;
    // A drag of one point runs (not of the group).
    bool DraggingPoint() const { return Dragging() && !groupMoving; }
    void ShowInPanel(int32_t index, const wxPoint& at);
    void NudgeSelected(int32_t dx, int32_t dy);
    void Copy();
    void Paste();
    wxString SceneCaption(const char* key, const TTesObjRef& waySystem) const;
    void DrawPreview(IPaintBox& box);
    void DrawMarkers(IPaintBox& box);
    void ClearRubberBand() { rubberBand = TRect(-1, -1, -1, -1); }
    bool HasSelectedPoint() const {
        return SelectedIndex() >= 0 && SelectedIndex() < static_cast<int32_t>(positions.size());
    }

    TObjectVector pointObjects;
    std::vector<wxPoint> positions;
    // What a drag starts from: the dragged point's position, or the
    // group's positions and its band.
    wxPoint dragOrigin;
    std::vector<wxPoint> groupOrigins;
    TRect bandAtPress;
    wxPoint pointerPosition;
    std::vector<int32_t> selection;
    std::vector<int32_t> sizes;
    TRect rubberBand{-1, -1, -1, -1};
    bool selecting = false;
    bool groupMoving = false;
    // The left press was the one that made the tool active.
    bool pressActivated = false;
    // The left press was on a point.
    bool pressOnPoint = false;
    TDataLink* dataLink;
    TDataLink* listLink;
    DlgWaypointsTool* panel = nullptr;
    std::unique_ptr<TEditableAnimation> preview;
    TWayScale scaleMap;
};

// A skeleton's preview time in seconds: the elapsed time within one run of
// the animation; 0 for an animation without length.
float PreviewSkeletonSeconds(int32_t elapsedMs, float durationSeconds);
