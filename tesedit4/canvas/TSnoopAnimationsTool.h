// The snoop animations of a scene's objects on the canvas, playing where
// the game plays them while a character examines the object, and the
// selected object's one dragged to its place. A sub-tool of an objects
// tool: one record per listed object, one playing animation per distinct
// snoop animation, shared by the objects that use it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/TTool.h"

class TDataLink;
class TEditableAnimation;
class TesLinkEvent;

struct SnoopAnimationRecord : TToolObjectData {
    TTesObjRef object;
    int32_t animationIndex = -1;
};

class TSnoopAnimationsTool : public TTool {
public:
    explicit TSnoopAnimationsTool(IPaintBox* paintBox);
    ~TSnoopAnimationsTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Close() override;
    void Draw(IPaintBox* box) override;
    TToolObjectData* CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) override;
    void FreeObjectData(TToolObjectData* data) override;
    void DrawObject(IPaintBox* box, TToolObjectData* data) override;
    void DrawOverlay(IPaintBox* box) override;
    TRect MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) override;
    bool StartsInteraction(Event& event) override;
    void SetParameter(const wxString& parameterName, const wxString& value) override;
    void Reset() override;
    TRect MouseHit(const TCanvasPoint& point) override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;

    size_t AnimationCount() const { return animations.size(); }
    const std::vector<SnoopAnimationRecord*>& Records() const { return records; }
    int32_t Selected() const { return selected; }
    int32_t PositionField() const { return positionField; }

private:
    void AttachAnimation(const TTesObjRef& animation, SnoopAnimationRecord& record);
    void ReleaseAnimation(SnoopAnimationRecord& record);
    int32_t HitTest(const wxPoint& p);
    void CommitPosition(const wxPoint& q);
    bool FrameRect(const SnoopAnimationRecord& record, TRect& out);
    TEditableAnimation* AnimationOf(const SnoopAnimationRecord& record) const;
    void DrawRecord(IPaintBox& box, const SnoopAnimationRecord& record, bool withOffset);
    void TrackHover(const wxPoint& p);
    bool HandlePointer(const Event& event);
    void OnDataChanged(const TesLinkEvent& event);
    SnoopAnimationRecord* RecordOf(const TTesObjRef& listed) const;
    SnoopAnimationRecord* SelectedRecord() const;
    // A drag cut off before its release puts back the three live writes it
    // made (ShowDragOrigin), so that no save holds a position no command made.
    bool PreviewsInStore() const override { return true; }
    void ShowDrag(const wxPoint& offset) override;
    void ShowDragOrigin() override;
    void CommitDrag(const wxPoint& offset) override;
    // The drag's live position written into the object and its animation.
    void ShowAt(const SnoopAnimationRecord& record, const wxPoint& q, const wxPoint& animationPosition,
                const wxPoint& activePosition);

    std::vector<std::unique_ptr<TEditableAnimation>> animations;
    std::vector<SnoopAnimationRecord*> records;
    int32_t positionField = -1;
    int32_t selected = -1;
    // Where the drag started: the object's, the animation's and its active
    // state's positions.
    wxPoint dragOrigin;
    wxPoint animationOrigin;
    wxPoint activeOrigin;
    int32_t hover = -1;
    uint64_t hoverStart = 0;
    TDataLink* objectLink;
    TDataLink* animationLink;
};
