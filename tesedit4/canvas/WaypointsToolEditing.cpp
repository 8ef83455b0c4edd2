// The way-points tool's editing: pointer and key input turned into the
// commands that add, move, link, unlink, delete, copy and paste points.

#include <algorithm>
#include <cstdlib>

#include "canvas/ArrowKeys.h"
#include "canvas/TWaypointsTool.h"
#include "commands/CommandGroup.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"

namespace {

// A band must exceed this in both width and height to select a group; one of 5 by 40 is still
// treated as a click on release.
constexpr int32_t kSmallBand = 5;
constexpr int32_t kPasteStart = 10000;

// An empty list clears the field instead of storing a list without entries. The command is only
// built here; the caller has to run it.
TEditCommand RelationsCommand(const TObjectVector& links, const TTesObjRef& owner) {
    if (links.empty()) return TEditCommand::ClearValue(owner, xn::PointRelations);
    return TEditCommand::SetValue(owner, xn::PointRelations,
                                  TCommandValue::ListOf(links, TCommandValue::Link));
}

TEditCommand PositionCommand(const wxPoint& p, const TTesObjRef& point) {
    return TEditCommand::SetValue(point, xn::PointPosition, TCommandValue::Point(p));
}

// Takes out one occurrence at most, and leaves the list as it is when the item is absent.
void RemoveFirst(TObjectVector& list, const TTesObjRef& item) {
    const auto at = std::find(list.begin(), list.end(), item);
    if (at != list.end()) list.erase(at);
}

} // namespace

// The scene is the parent of the way system, and its name fills the single %s of the translated
// text.
wxString TWaypointsTool::SceneCaption(const char* key, const TTesObjRef& waySystem) const {
    const TTesObjRef scene = waySystem.GetParent();
    return wxString::Format(wxString::FromStdString(tr(key)).wc_str(), scene.GetName().ToWx().wc_str());
}

// The position comes from the caller, not from the object. Without a panel, or with an index
// outside the list, nothing happens.
void TWaypointsTool::ShowInPanel(int32_t index, const wxPoint& at) {
    if (panel == nullptr || index < 0 || index >= static_cast<int32_t>(pointObjects.size())) return;
    panel->SetObject(pointObjects[size_t(index)]);
    panel->ShowPosition(at);
}

// Writes the tool's local positions into the data. Dragging and nudging change only the local list
// and rely on this call to make the change lasting.
void TWaypointsTool::CommitPositions() {
    RunOwnCommands([this] {
        // A single point needs one command, so no undo group is opened for it. The return leaves
        // only the lambda, and the scale map below is still rebuilt.
        if (selection.empty() && HasSelectedPoint()) {
            PositionCommand(positions[size_t(SelectedIndex())], pointObjects[size_t(SelectedIndex())]).Run();
            return;
        }
        CommandGroup group;
        for (int32_t i : selection)
            if (i >= 0 && i < static_cast<int32_t>(positions.size()))
                PositionCommand(positions[size_t(i)], pointObjects[size_t(i)]).Run();
    });
    // Comes after the commands because the map is built from the point objects, not from the local
    // positions.
    scaleMap.Build(pointObjects);
}

// A link is stored at both ends, so both lists are changed and written in one group, and a single
// undo restores the pair. The list of a alone decides the direction. With a linked to b and c, and
// b linked to a, the call leaves a with c only and clears the relations of b.
void TWaypointsTool::ToggleLink(const TTesObjRef& a, const TTesObjRef& b, bool partOfAdd) {
    TObjectVector linksOfA, linksOfB;
    a.GetLinkedObjects(xn::PointRelations, linksOfA);
    b.GetLinkedObjects(xn::PointRelations, linksOfB);
    if (std::find(linksOfA.begin(), linksOfA.end(), b) != linksOfA.end()) {
        RemoveFirst(linksOfA, b);
        RemoveFirst(linksOfB, a);
    } else {
        linksOfA.push_back(b);
        linksOfB.push_back(a);
    }
    // Part of an addition, the step is the addition's and so is its caption.
    CommandGroup group(partOfAdd ? wxString() : SceneCaption("CmdWayPointLinkModified%s", GetObject()));
    RelationsCommand(linksOfA, a).Run();
    RelationsCommand(linksOfB, b).Run();
}

void TWaypointsTool::DeleteSelectedPoint() {
    if (!HasSelectedPoint()) return;
    // A copy rather than a reference into pointObjects, because it is still needed after
    // RemovePointAt has changed that list.
    const TTesObjRef deleted = pointObjects[size_t(SelectedIndex())];
    TObjectVector neighbours;
    deleted.GetLinkedObjects(xn::PointRelations, neighbours);
    RunOwnCommands([&] {
        CommandGroup group(SceneCaption("CmdWayPointDeleted%s", GetObject()));
        // The neighbours are rewritten before the point goes, so that their relations no longer
        // name it when it is deleted. Here all occurrences are removed, not just the first.
        for (const TTesObjRef& neighbour : neighbours) {
            TObjectVector links;
            neighbour.GetLinkedObjects(xn::PointRelations, links);
            links.erase(std::remove(links.begin(), links.end(), deleted), links.end());
            RelationsCommand(links, neighbour).Run();
        }
        RemovePointAt(SelectedIndex());
        TEditCommand::DeleteObject(deleted).Run();
    });
}

// Creates the point, places it, links it to the selected one and then selects it. Successive
// additions therefore build a chain, each new point linked to the one before.
void TWaypointsTool::AddPoint(const wxPoint& p) {
    // Must be read before the selection moves to the new point; without a selected point the new
    // one stays unlinked.
    const bool linked = HasSelectedPoint();
    const TTesObjRef& system = GetObject();
    CommandGroup group(SceneCaption("CmdWayPointAdded%s", system));
    TScriptValue* result = nullptr;
    // If creation fails, the local lists and the selection stay as they were.
    if (!TEditCommand::CreateObject(ePoints, system, xn::WaySystemPoints).Run(&result) || result == nullptr)
        return;
    const TTesObjRef added = result->GetObject();
    if (added.IsEmpty()) return;
    PositionCommand(p, added).Run();
    if (linked) ToggleLink(pointObjects[size_t(SelectedIndex())], added, true);
    // The point may already have entered the list by now. Its entry is then reused, since a second
    // one would show the same point twice.
    const auto known = std::find(pointObjects.begin(), pointObjects.end(), added);
    if (known == pointObjects.end()) {
        // pointObjects and positions are read with the same index, so they have to grow together.
        pointObjects.push_back(added);
        positions.push_back(p);
        sizes.push_back(-1);
        SetSelectedIndex(static_cast<int32_t>(pointObjects.size()) - 1);
    } else {
        SetSelectedIndex(static_cast<int32_t>(known - pointObjects.begin()));
        positions[size_t(SelectedIndex())] = p;
    }
    ShowInPanel(SelectedIndex(), p);
}

void TWaypointsTool::SelectGroup() {
    TRect band = rubberBand;
    // A band drawn leftwards or upwards has negative sizes. Drawn from x 100 to x 60 it has width
    // -40, which becomes x 60 with width 40.
    if (band.width < 0) {
        band.x += band.width;
        band.width = -band.width;
    }
    if (band.height < 0) {
        band.y += band.height;
        band.height = -band.height;
    }
    int32_t size = 5, half = 2;
    MarkerSizes(size, half);
    selection.clear();
    for (size_t i = 0; i < positions.size(); ++i) {
        const wxPoint& at = positions[i];
        // The marker's rectangle is tested, not just its centre: with size 5 and half 2, a point
        // at x 50 covers 48 to 52.
        if (TRect(at.x - half, at.y - half, size, size).Intersects(band)) selection.push_back(int32_t(i));
    }
    ClearRubberBand();
    if (!selection.empty()) {
        int32_t left = positions[size_t(selection[0])].x, top = positions[size_t(selection[0])].y;
        int32_t right = left, bottom = top;
        for (int32_t i : selection) {
            left = std::min(left, positions[size_t(i)].x);
            top = std::min(top, positions[size_t(i)].y);
            right = std::max(right, positions[size_t(i)].x);
            bottom = std::max(bottom, positions[size_t(i)].y);
        }
        // The drawn band is replaced by the tight box around the chosen centres, which PressLeft
        // then uses as the handle for moving the group. Points at (10,20) and (40,25) give x 10, y
        // 20, width 30, height 5.
        rubberBand = TRect(left, top, right - left, bottom - top);
    }
    // With no single point selected, arrow keys and Delete do nothing until a point is selected
    // again.
    SetSelectedIndex(-1);
    selecting = false;
    pressOnPoint = false;
}

void TWaypointsTool::PressLeft(const wxPoint& p) {
    // Has to be kept now, because HandlePointer clears the state after this event and ReleaseLeft
    // still needs the answer.
    pressActivated = StateChanged();
    pressOnPoint = false;
    // Width -1 is the mark that ClearRubberBand sets for having no band.
    if (rubberBand.width != -1 && rubberBand.Contains(p)) {
        groupMoving = true;
        bandAtPress = rubberBand;
        groupOrigins.clear();
        // An index out of range still gets a placeholder, so that groupOrigins[k] stays paired
        // with selection[k] in ShowDrag.
        for (int32_t i : selection)
            groupOrigins.push_back(i >= 0 && i < static_cast<int32_t>(positions.size()) ? positions[size_t(i)]
                                                                                        : wxPoint());
        BeginDrag(p);
        return;
    }
    const int32_t hit = HitPoint(p);
    if (hit < 0) {
        selecting = true;
        rubberBand = TRect(pointerPosition.x, pointerPosition.y, 0, 0);
        return;
    }
    SetSelectedIndex(hit);
    pressOnPoint = true;
    dragOrigin = positions[size_t(hit)];
    BeginDrag(p);
    ShowInPanel(hit, dragOrigin);
}

// The selected point, or the group and its band, moved by the pointer's
// offset in the tool's own list until the release writes them.
void TWaypointsTool::ShowDrag(const wxPoint& offset) {
    // The offset is added to the positions kept at the press, never to the current ones, so
    // repeated previews do not add up. From x 100, offsets of 3 and then 5 show 103 and then 105.
    if (groupMoving) {
        for (size_t k = 0; k < selection.size() && k < groupOrigins.size(); ++k) {
            const int32_t i = selection[k];
            if (i >= 0 && i < static_cast<int32_t>(positions.size()))
                positions[size_t(i)] = wxPoint(groupOrigins[k].x + offset.x, groupOrigins[k].y + offset.y);
        }
        rubberBand.x = bandAtPress.x + offset.x;
        rubberBand.y = bandAtPress.y + offset.y;
        return;
    }
    if (HasSelectedPoint())
        positions[size_t(SelectedIndex())] = wxPoint(dragOrigin.x + offset.x, dragOrigin.y + offset.y);
}

void TWaypointsTool::ShowDragOrigin() {
    // A zero offset puts the kept starting positions back, for a group including its band.
    ShowDrag(wxPoint(0, 0));
}

void TWaypointsTool::CommitDrag(const wxPoint&) {
    // The offset is not needed, because the moved positions already stand in the local list.
    CommitPositions();
}

void TWaypointsTool::PressOrDragOther(Event& event, const wxPoint& p) {
    // The selected point stays selected after a link is toggled, so right presses on several
    // others connect them all to the same one. A right press on free canvas drops both the point
    // and the group selection.
    if (event.rightDown || event.type == kEventRightDown) {
        const int32_t hit = HitPoint(p);
        if (hit < 0) {
            SetSelectedIndex(-1);
            selection.clear();
            ClearRubberBand();
        } else if (HasSelectedPoint() && hit != SelectedIndex() &&
                   !(pointObjects[size_t(hit)] == pointObjects[size_t(SelectedIndex())])) {
            ToggleLink(pointObjects[size_t(SelectedIndex())], pointObjects[size_t(hit)], false);
        }
        return;
    }
    if (event.IsDragging()) {
        if (groupMoving) {
            PreviewDrag(p);
        } else if (selecting) {
            // Sizes keep their sign while the band is drawn; SelectGroup straightens them.
            rubberBand.width = pointerPosition.x - rubberBand.x;
            rubberBand.height = pointerPosition.y - rubberBand.y;
        } else if (event.leftDown && HasSelectedPoint()) {
            PreviewDrag(p);
        }
        return;
    }
    // The wheel is passed to the panel only while a point is selected.
    if ((event.type == kEventWheelUp || event.type == kEventWheelDown) && panel != nullptr &&
        HasSelectedPoint())
        panel->HandSizeEvent(&event);
}

void TWaypointsTool::ReleaseLeft(const wxPoint& p) {
    // A press on a point selects it (and drags it): its release adds none,
    // also when the drag was cut off.
    const bool pressedPoint = pressOnPoint;
    pressOnPoint = false;
    // Runs while groupMoving is still set, since ShowDrag uses that flag to choose between the
    // group and the single point.
    EndDrag(p);
    if (groupMoving) {
        groupMoving = false;
        if (selecting) {
            selecting = false;
            ClearRubberBand();
        }
        return;
    }
    if (selecting && std::abs(rubberBand.width) > kSmallBand && std::abs(rubberBand.height) > kSmallBand) {
        SelectGroup();
        return;
    }
    // The press that made the tool active only activates it.
    if (!pressActivated && !(pressedPoint && HasSelectedPoint())) AddPoint(p);
    if (!selecting) return;
    selecting = false;
    ClearRubberBand();
}

bool TWaypointsTool::HandlePointer(Event& event) {
    if (!IsActive() || GetObject().IsEmpty()) return false;
    const wxPoint p(event.x, event.y);
    // Only moves update this position, which the rubber band is measured with.
    if (event.type == kEventMove) pointerPosition = p;
    if (event.type == kEventLeftDown)
        PressLeft(p);
    else if (event.type == kEventLeftUp)
        ReleaseLeft(p);
    else
        PressOrDragOther(event, p);
    SetStateChanged(false);
    return true;
}

// The local entry changes first, because CommitPositions writes what stands there: (10,10) with a
// step of (1,0) is written as (11,10).
void TWaypointsTool::NudgeSelected(int32_t dx, int32_t dy) {
    if (!HasSelectedPoint()) return;
    wxPoint& at = positions[size_t(SelectedIndex())];
    at = wxPoint(at.x + dx, at.y + dy);
    CommitPositions();
}

// Copies the group only; a single selected point without a group is not copied.
void TWaypointsTool::Copy() {
    if (selection.empty()) return;
    std::vector<TTesObjRef> copied;
    for (int32_t i : selection)
        if (i >= 0 && i < static_cast<int32_t>(pointObjects.size()))
            copied.push_back(pointObjects[size_t(i)]);
    TEditCommand::CopyObjects(copied).Run();
}

// The pasted points land at the canvas's top-left corner, selected. Their
// move is part of the paste's undo step, so that undo and redo give them
// back where the paste put them.
void TWaypointsTool::Paste() {
    const TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    TObjectVector pasted;
    int32_t left = kPasteStart, top = kPasteStart, right = 0, bottom = 0;
    {
        // The block closes this group before the link events are dispatched below, and a failed
        // paste returns before the band or selection is touched.
        CommandGroup group;
        TScriptValue* result = nullptr;
        if (!TEditCommand::PasteObjects(ePoints, GetObject(), SecondFieldId()).Run(&result) ||
            result == nullptr)
            return;
        pasted = result->GetObjectList();
        // The first pass finds the bounds, the second shifts the points by them. Points at
        // (120,80) and (150,95) move to (0,0) and (30,15), and the band becomes 30 by 15.
        for (const TTesObjRef& point : pasted) {
            const wxPoint at = point.GetPoint(xn::PointPosition);
            left = std::min(left, at.x);
            top = std::min(top, at.y);
            right = std::max(right, at.x);
            bottom = std::max(bottom, at.y);
        }
        for (const TTesObjRef& point : pasted) {
            const wxPoint at = point.GetPoint(xn::PointPosition);
            PositionCommand(wxPoint(at.x - left, at.y - top), point).Run();
        }
    }
    // The pasted points must be in pointObjects before the search below; one that is not found
    // there is left out of the selection.
    DispatchLinkEvents();
    rubberBand = TRect(0, 0, right - left, bottom - top);
    selection.clear();
    for (const TTesObjRef& point : pasted) {
        const auto at = std::find(pointObjects.begin(), pointObjects.end(), point);
        if (at != pointObjects.end()) selection.push_back(static_cast<int32_t>(at - pointObjects.begin()));
    }
}

// Letter keys are reached by their distance from A, so V is kKeyA plus 21. The result is true even
// for a key that does nothing here.
bool TWaypointsTool::HandleKey(const Event& event) {
    int32_t dx = 0, dy = 0;
    if (ArrowKeyStep(event.key, dx, dy))
        NudgeSelected(dx, dy);
    else if (event.key == kKeyDelete)
        DeleteSelectedPoint();
    else if (event.ctrl && event.key == kKeyA + ('V' - 'A'))
        Paste();
    else if (event.ctrl && event.key == kKeyA + ('C' - 'A'))
        Copy();
    return true;
}

bool TWaypointsTool::HandleEvent(Event* event) {
    if (event == nullptr) return true;
    if (event->type == kEventTesLink) {
        const auto& change = static_cast<const TesLinkEvent&>(*event);
        // Changes recognised as the tool's own echo are skipped, as its local lists were already
        // updated by the method that ran the commands.
        if (!IsOwnEcho(change)) OnDataChanged(change);
        return true;
    }
    if (event->IsPointerEvent()) return HandlePointer(*event);
    if (event->type == kEventKeyDown) return HandleKey(*event);
    return true;
}
