// The point list of a curve object edited on the scene canvas: a square
// handle per point, the curve through them (an open or closed Catmull-Rom
// spline, or segments with handle points), points added, moved and deleted
// with the mouse and Delete; the whole list written back by one command
// when an edit ends.
#pragma once

#include <vector>

#include "canvas/TTool.h"

class TDataLink;

class TCurveTool : public TTool {
public:
    explicit TCurveTool(IPaintBox* paintBox);
    ~TCurveTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Draw(IPaintBox* box) override;
    bool StartsInteraction(Event& event) override;
    void Reset() override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;
    void SetParameter(const wxString& parameterName, const wxString& value) override;

    const std::vector<wxPoint>& Points() const { return points; }
    int32_t SelectedPoint() const { return selectedPoint; }

private:
    bool HandlePointer(const Event& event);
    void Press(const wxPoint& p);
    void ShowDrag(const wxPoint& offset) override;
    void ShowDragOrigin() override;
    void CommitDrag(const wxPoint& offset) override;
    void Commit();
    void DrawCachedCurve(IPaintBox& box) const;

    std::vector<wxPoint> points;
    int32_t curveType = 0;
    int32_t selectedPoint = -1;
    // What a drag starts from: the points and the selection before the
    // press, and the press.
    std::vector<wxPoint> pointsAtPress;
    int32_t selectedAtPress = -1;
    wxPoint pressAt;
    TDataLink* link;
};

// The curve of the type through the screen points, sampled about 5 pixels
// apart; empty for fewer than 4 points.
std::vector<std::pair<float, float>> SampleCurve(const std::vector<std::pair<float, float>>& points,
                                                 int32_t curveType);
