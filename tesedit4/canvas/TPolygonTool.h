// A point-list field edited as polygons on the canvas: a way system's
// walkable border with its holes, the polygon of a scene object or of an
// interface button, an action area. Points are moved, inserted on edges,
// drawn as new polygons click by click, nudged with the arrow keys and
// deleted; every change is one command text, written at once for clicks and
// keys and at the release for drags. As the sub-tool of an objects tool it
// also shows every other listed object's polygons, or its filled area.
#pragma once

#include <vector>

#include "canvas/TTool.h"
#include "lua/geometry/ConstrainedTriangulation.h"
#include "paintbox/IPaintBox.h"
#include "platform/TPtrList.h"

class TDataLink;

// One listed object as the polygon tool shows it while another is edited.
struct PolygonObjectData : TToolObjectData {
    TPtrList polygons;
    // The outline less its holes, cut once when the record is made; empty
    // when the outline has fewer than three points or does not bound an area.
    std::vector<TTriangleCorners> triangles;
    TTesObjRef object;
};

class TPolygonTool : public TTool {
public:
    explicit TPolygonTool(IPaintBox* paintBox);
    ~TPolygonTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Draw(IPaintBox* box) override;
    TToolObjectData* CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) override;
    void FreeObjectData(TToolObjectData* data) override;
    void DrawObject(IPaintBox* box, TToolObjectData* data) override;
    TRect MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) override;
    bool StartsInteraction(Event& event) override;
    void SetParameter(const wxString& parameterName, const wxString& value) override;
    bool AcceptsObject(const TTesObjRef& candidate) override;
    TRect MouseHit(const TCanvasPoint& point) override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;

    // How the scene shows the object: the canvas point of an object point.
    TMatrix3 GetObjectTransform(const TTesObjRef& shown) const;

    const TPtrList& Polygons() const { return polygons; }
    bool Drawing() const { return drawing; }
    bool DrawOnlyArea() const { return drawOnlyArea; }
    bool DrawDeselected() const { return drawDeselected; }
    int32_t SelectedPolygon() const { return selectedPolygon; }
    int32_t SelectedPoint() const { return selectedPoint; }
    const wxPoint& RubberBand() const { return rubberBand; }

private:
    // The pointer in the object's own coordinates.
    wxPoint ToObject(const TTesObjRef& shown, const TCanvasPoint& point) const;
    void HandleSizes(int32_t& size, int32_t& offset) const;
    bool HandlePointer(const Event& event);
    bool HandleKey(const Event& event);
    // False: the press counts as not handled.
    bool PressLeft(const Event& event, const wxPoint& p);
    void PressOther(const Event& event);
    void ShowDrag(const wxPoint& offset) override;
    void ShowDragOrigin() override;
    void CommitDrag(const wxPoint& offset) override;
    void FollowPointer(const Event& event, const wxPoint& p);
    void SelectPoint(int32_t polygon, int32_t point);
    // What a drag starts from: the polygons as the press found them.
    void TakeSnapshot();
    void AddRubberBandPoint(const wxPoint& p);
    void StartPolygon(const wxPoint& p);
    void InsertOnEdge(int32_t polygon, int32_t at, const wxPoint& onEdge, const wxPoint& p);
    void Commit(bool whole);
    void MoveSelection(int32_t dx, int32_t dy);
    void MoveSelectionIfIdle(int32_t dx, int32_t dy);
    void DeleteSelection(bool ctrl);
    void ClearSelection();
    void NotifyPosition(const wxPoint& at);
    bool HasSelectedPoint() const;
    // The cursor a left press at p would earn; -1 leaves it as it is.
    int32_t CursorAt(const wxPoint& p);
    void DrawHandles(IPaintBox& box, const TMatrix3& transform);

    bool drawOnlyArea = false;
    TPtrList polygons;
    TPtrList snapshot;
    bool drawing = false;
    wxPoint rubberBand;
    int32_t selectedPolygon = -1;
    int32_t selectedPoint = -1;
    bool drawDeselected = false;
    TDataLink* dataLink;
};
