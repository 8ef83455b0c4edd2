/*
 * Supplies defaults that do nothing for most operations, plus the behaviour tools share: binding
 * an object, choosing the innermost hit, running commands as the tool's own edits, and the drag
 * states. SetObject stores the object and then calls the virtual Refresh, which is where a derived
 * tool can rebuild what it caches. A drag goes from BeginDrag through PreviewDrag to EndDrag or
 * CancelDrag, and both endings clear the drag flags before they call the tool's hooks.
 */
#include "canvas/TTool.h"
#include "datalayer/EditCommand.h"

TTool::TTool(IPaintBox* paintBox) : paintBox(paintBox) {}

TTool::~TTool() = default;

bool TTool::HandleEvent(Event*) {
    return false;
}

void TTool::Refresh() {}

void TTool::Close() {}

// Tools made before their canvas existed learn it here.
void TTool::Draw(IPaintBox* box) {
    paintBox = box;
}

bool TTool::NeedsDataRefresh() {
    return true;
}

TToolObjectData* TTool::CreateObjectData(const TTesObjRef&, int32_t) {
    return nullptr;
}

void TTool::OnObjectsReloaded() {}

void TTool::UpdateObjectData(TToolObjectData*, const TTesObjRef&, int32_t, int32_t, int32_t) {}

void TTool::FreeObjectData(TToolObjectData*) {}

void TTool::DrawObject(IPaintBox*, TToolObjectData*) {}

void TTool::DrawOverlay(IPaintBox*) {}

int32_t TTool::HitObjectData(TToolObjectData* const* data, size_t count, const TCanvasPoint& point) {
    int32_t hit = -1;
    TRect taken;
    // With rectangles (0,0,100,100), (10,10,20,20) and (50,50,10,10) the second replaces the first
    // because it lies inside it; the third is not inside the second, so the answer is 1.
    for (size_t i = 0; i < count; ++i) {
        const TRect rect = MouseHitObject(data[i], point);
        if (!TakesHit(rect, taken, hit >= 0)) continue;
        taken = rect;
        hit = static_cast<int32_t>(i);
    }
    return hit;
}

TRect TTool::MouseHitObject(TToolObjectData*, const TCanvasPoint&) {
    return TRect();
}

bool TTool::StartsInteraction(Event&) {
    return false;
}

void TTool::Configure(int32_t newFieldId, int32_t newSecondFieldId, const wxString& toolName,
                      const std::vector<TUtf8String>& parameters) {
    fieldId = newFieldId;
    secondFieldId = newSecondFieldId;
    toolNameText = toolName;
    parameterTexts = parameters;
    // Both indexes counted rows of the former field, so they go back to none. The object stays,
    // and Refresh is not called here.
    activeIndex = -1;
    selectedIndex = -1;
}

void TTool::SetParameter(const wxString&, const wxString&) {}

bool TTool::GetParameter(const wxString&, wxString&) {
    return false;
}

TTool* TTool::FindTool(const wxString&) {
    return nullptr;
}

void TTool::SetFilter(const TTesObjFilter& newFilter) {
    filter = newFilter;
}

// A filter never set (or set unset) accepts nothing, so a tool without one
// is never bound by its tool box.
bool TTool::AcceptsObject(const TTesObjRef& candidate) {
    if (filter.isEmpty) return false;
    return filter.Matches(candidate);
}

void TTool::SetObject(const TTesObjRef& newObject, int32_t) {
    object = newObject;
    Refresh();
}

void TTool::OnObjectDeselected(const TTesObjRef&) {}

// A reset ends a drag: its preview goes back.
void TTool::Reset() {
    CancelDrag();
    active = false;
    stateChanged = true;
}

TRect TTool::MouseHit(const TCanvasPoint&) {
    return TRect();
}

bool TTool::UpdateCursor(const TCanvasPoint&, Component*) {
    return false;
}

void TTool::UpdateObject(const TTesObjRef&, const TTesObjRef&, int32_t, int32_t, int32_t) {}

void TTool::OnFieldChanged(const TTesObjRef&, int32_t) {}

void TTool::OnObjectRenamed(const TTesObjRef&) {}

bool TTool::RunOwnCommand(const TEditCommand& command) {
    bool ran = false;
    RunOwnCommands([&] { ran = command.Run(); });
    return ran;
}

void TTool::BeginDrag(const wxPoint& press, bool madeAtPress) {
    dragActive = true;
    dragMoved = false;
    dragMadeAtPress = madeAtPress;
    dragPress = press;
}

void TTool::PreviewDrag(const wxPoint& pointer) {
    if (!dragActive) return;
    // The offset is measured from the press, not from the last move, so previews do not add up.
    ShowDrag(wxPoint(pointer.x - dragPress.x, pointer.y - dragPress.y));
    dragMoved = true;
}

void TTool::EndDrag(const wxPoint& pointer) {
    if (!dragActive) return;
    // Both decisions are read before the flags are cleared. A press at (10,10) released at (14,9)
    // commits (4,-1); an unmoved press that made nothing commits nothing.
    const bool commit = dragMoved || dragMadeAtPress;
    const bool restore = dragMoved && PreviewsInStore();
    dragActive = false;
    dragMoved = false;
    dragMadeAtPress = false;
    if (restore) ShowDragOrigin();
    if (commit) CommitDrag(wxPoint(pointer.x - dragPress.x, pointer.y - dragPress.y));
}

void TTool::CancelDrag() {
    // A press that made something counts as shown even when unmoved. A second call finds the flags
    // cleared and does nothing.
    const bool shown = dragActive && (dragMoved || dragMadeAtPress);
    dragActive = false;
    dragMoved = false;
    dragMadeAtPress = false;
    if (shown) ShowDragOrigin();
}
