// Rectangle fields and rectangle-list fields on the canvas: rectangles drawn
// with handles on the selected one, moved, resized by corner and edge,
// drawn new, nudged with the arrow keys and deleted with Delete; each change
// one command text.
#pragma once

#include <vector>

#include "canvas/RectangleHandles.h"
#include "canvas/TTool.h"

class TDataLink;
class TEditCommand;

struct RectangleRecord : TToolObjectData {
    std::vector<TRect> rects;
};

class TRectangleTool : public TTool {
public:
    explicit TRectangleTool(IPaintBox* paintBox);
    ~TRectangleTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Draw(IPaintBox* box) override;
    TToolObjectData* CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) override;
    void FreeObjectData(TToolObjectData* data) override;
    void DrawObject(IPaintBox* box, TToolObjectData* data) override;
    TRect MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) override;
    bool StartsInteraction(Event& event) override;
    void Reset() override;
    TRect MouseHit(const TCanvasPoint& point) override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;

    void OnDataChanged(const TesLinkEvent& change);
    void CommitSelected();
    void CommitAll();
    void MoveSelected(int32_t dx, int32_t dy);
    void ResizeSelected(int32_t dw, int32_t dh);
    void DeleteSelected();

    const std::vector<TRect>& Rects() const { return rects; }

private:
    bool IsRectField() const;
    bool HasSelection() const {
        return SelectedIndex() >= 0 && SelectedIndex() < static_cast<int32_t>(rects.size());
    }
    static std::vector<TRect> ReadRects(const TTesObjRef& source, int32_t field);
    bool HandlePointer(const Event& event);
    bool HandleKey(const Event& event);
    void PressAt(const wxPoint& q);
    // The grabbed zone of the pressed rectangle moved by the pointer's
    // offset, shown in the tool's own list until the release writes it.
    void ShowDrag(const wxPoint& offset) override;
    void ShowDragOrigin() override;
    void CommitDrag(const wxPoint& offset) override;

    std::vector<TRect> rects;
    TRect rectAtPress;
    HitZone zone;
    bool creating = false;
    TDataLink* dataLink;
};
