// Position arrows: every listed object's position and direction drawn as an
// arrow, the selected object's position dragged with the mouse or moved with
// the arrow keys. Meant as the sub-tool of an objects tool. While a drag runs
// the position is written straight into the object so that every view shows
// it; the old value goes back before the one undoable command runs, and also
// when the drag is cut off (reset, close, its record freed).
#pragma once

#include <memory>
#include <vector>

#include "canvas/TTool.h"

class TDataLink;
class TPictureIO;

struct PositionEntry : TToolObjectData {
    TTesObjRef object;
    wxPoint position;
    int32_t direction = -1;
    // The marker of the position, kept with it: the hit test of every
    // pointer move reads it for each listed object.
    TRect marker;
    void MoveTo(const wxPoint& to);
};

class TPositionsTool : public TTool {
public:
    explicit TPositionsTool(IPaintBox* paintBox);
    ~TPositionsTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Close() override;
    void Draw(IPaintBox* box) override;
    TToolObjectData* CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) override;
    void FreeObjectData(TToolObjectData* data) override;
    void DrawObject(IPaintBox* box, TToolObjectData* data) override;
    TRect MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) override;
    int32_t HitObjectData(TToolObjectData* const* data, size_t count, const TCanvasPoint& point) override;
    bool StartsInteraction(Event& event) override;
    void SetParameter(const wxString& parameterName, const wxString& value) override;
    void Reset() override;
    TRect MouseHit(const TCanvasPoint& point) override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;

    void CommitPosition(const wxPoint& point);
    void MovePosition(int32_t dx, int32_t dy);
    void CommitDirection(int32_t degrees);

    // The square within 10 units of the position on both axes, edges in.
    static TRect MarkerRect(const wxPoint& position);
    // The arrow's turn for a direction in degrees.
    static float ArrowAngle(int32_t direction);

    int32_t PositionField() const { return positionField; }
    int32_t DirectionField() const { return directionField; }
    int32_t SelectedEntry() const { return selectedEntry; }
    const std::vector<PositionEntry*>& Entries() const { return entries; }

private:
    bool HandlePointer(const Event& event);
    bool HandleKey(const Event& event);
    void HandleLinkEvent(const Event& event);
    void WritePosition(const wxPoint& position);
    bool PreviewsInStore() const override { return true; }
    void ShowDrag(const wxPoint& offset) override;
    void ShowDragOrigin() override;
    void CommitDrag(const wxPoint& offset) override;
    void DrawArrow(IPaintBox* box, const PositionEntry& entry);
    const TTesObjRef& SelectedObject() const { return entries[selectedEntry]->object; }

    std::vector<PositionEntry*> entries;
    int32_t positionField = -1;
    int32_t directionField = -1;
    int32_t selectedEntry = -1;
    // Where the dragged position started.
    wxPoint dragOrigin;
    TDataLink* dataLink;
    std::unique_ptr<TPictureIO> arrowPicture;
};
