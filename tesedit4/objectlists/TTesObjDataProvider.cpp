/*
 * Fills a list box with the objects a filter yields and passes selection both ways between the
 * list and the rest of the editor. SetFilter unbinds, copies the filter, connects the data links
 * and calls Refresh, which rebuilds the rows from the start object or, without one, from the
 * table. Link notices arrive in HandleEvent, which refreshes, redraws, reselects or binds to a new
 * start object. Row numbers hold until the next Refresh, so whatever must outlast it keeps object
 * handles instead.
 */
#include "objectlists/TTesObjDataProvider.h"

#include "commands/ObjectRowMoves.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>

namespace {

constexpr float kMarkStep = 20.0f;
constexpr float kPositionStep = 15.0f;
constexpr float kLetterOffset = 50.0f;
constexpr uint32_t kMarkTint = 0xFFFFFF;

void DrawMarkLetter(TFreetypeFont* font, uint32_t colour, float x, float y, const std::string& text) {
    if (font == nullptr || text.empty()) return;
    font->colour = colour;
    font->RenderString_i(x, y, text.data(), text.data() + text.size(), 1.0f, nullptr, 0, nullptr, true, nullptr,
                         nullptr);
}

// The value is read only for a variable condition; all others give Z.
std::string ConditionLetter(const TTesObjRef& condition) {
    if (!condition.GetBool(xn::ConditionIsVariable)) return "Z";
    return condition.GetBool(xn::ConditionValue) ? "W" : "F";
}

} // namespace

// The offset grows by one step for each mark present, so absent marks leave no gap. At scale 1 an
// object with a border and components but no sprite has marks at 20 and 40.
std::vector<TObjectRowMark> ObjectRowMarks(const TTesObjRef& object, float scale) {
    std::vector<TObjectRowMark> marks;
    if (object.IsEmpty() || object.GetRef().tableIndex != eObjects) return marks;
    float offset = 0;
    TPointList polygon;
    const auto add = [&](const char* image) {
        offset += kMarkStep * scale;
        marks.push_back({image, offset});
    };
    object.GetPoints(xn::ObjectPolygon, polygon);
    if (!polygon.empty()) add("has_border.png");
    if (!object.GetLink(xn::ObjectSprite).IsEmpty()) add("has_image.png");
    if (object.GetListCount(xn::ObjectComponents) > 0) add("condition-linked.png");
    const wxPoint& position = object.GetPoint(xn::ObjectPosition);
    // The position mark stands 15 units past the last one, so at 55 in that example and at 15 when
    // it is alone. A position with neither coordinate above zero gets no mark.
    if (position.x > 0 || position.y > 0) marks.push_back({"has_position.png", offset + kPositionStep * scale});
    return marks;
}

TTesObjDataProvider::TTesObjDataProvider() : tableWatch(new TDataLink()), startWatch(new TDataLink()) {
    dragEnabled = true;
    editable = true;
    filtered = false;
}

TTesObjDataProvider::~TTesObjDataProvider() {
    // The owner must let go of this provider before its members are destroyed.
    if (owner != nullptr) owner->ForgetProvider(this);
    TDataLink::Delete(tableWatch);
    TDataLink::Delete(startWatch);
}

void TTesObjDataProvider::SetList(ListBox* shownBy) {
    list = shownBy;
    SetOwner(shownBy);
}

ListBox* TTesObjDataProvider::List() const {
    // The stored pointer is compared with the owner before it is handed out, as the list may be
    // gone while list still holds its address.
    return list != nullptr && owner == static_cast<DataProviderOwner*>(list) ? list : nullptr;
}

// Leaves the provider with no filter, rows or start object but does not touch the selection
// members or the owner.
void TTesObjDataProvider::Unbind() {
    filter.reset();
    tableWatch->Unregister();
    startWatch->Unregister();
    objects.clear();
    startObject = TTesObjRef();
}

void TTesObjDataProvider::BindTableWatch() {
    // Needs filter to be set. The link gets a copy of its own, so resetting filter later does not
    // affect it.
    tableWatch->SetTable(filter->TargetTable(), new TTesObjFilter(*filter));
    tableWatch->SetWatching(true);
    tableWatch->newGameHandler = this;
    tableWatch->renameHandler = this;
}

// The source must not be the provider's own filter, because Unbind destroys that before the source
// is read. A filter refused for its depth therefore also leaves the list unbound.
bool TTesObjDataProvider::SetFilter(const TTesObjFilter& source, int32_t sort, const TTesObjRef& start) {
    Unbind();
    const TTesObjFilter* first = source.Root();
    if (first->isEmpty) return true;
    if (first->Depth() < 2) return false;
    filter = std::make_unique<TTesObjFilter>(*first);
    sortMode = sort;
    startObject = start;
    rootLinkField = filter->linkField;
    BindTableWatch();
    // Without a start object the rows stay empty here; HandleEvent binds again once a fitting
    // object is selected.
    if (start.IsEmpty()) return true;
    const TTesObjFilter* beforeLast = filter->Last()->Prev();
    // The link to watch belongs to the step before the last, the one that leads to the listed
    // objects. In a two-step filter that is the root.
    startWatch->SetObject(start, beforeLast != nullptr ? beforeLast->linkField : rootLinkField);
    startWatch->SetWatching(true);
    startWatch->newGameHandler = this;
    startWatch->fieldChangeHandler = this;
    startWatch->deleteHandler = this;
    startWatch->addHandler = this;
    startWatch->removeHandler = this;
    startWatch->moveHandler = this;
    Refresh();
    return true;
}

// Lists straight from the table, so a filter of a single step is enough.
bool TTesObjDataProvider::SetFilter(const TTesObjFilter& source, int32_t sort) {
    Unbind();
    const TTesObjFilter* first = source.Root();
    if (first->isEmpty) return true;
    filter = std::make_unique<TTesObjFilter>(*first);
    sortMode = sort;
    rootLinkField = filter->linkField;
    BindTableWatch();
    tableWatch->deleteHandler = this;
    tableWatch->addHandler = this;
    Refresh();
    return true;
}

void TTesObjDataProvider::ClearFilter() {
    Unbind();
    if (owner != nullptr) owner->ClearItemState(-1);
}

void TTesObjDataProvider::Refresh() {
    objects.clear();
    // Comes before the early return, so that an unbound list also drops what was cached for its
    // former rows.
    if (owner != nullptr) owner->ClearItemState(-1);
    if (filter == nullptr || filter->isEmpty) return;
    if (startObject.IsEmpty())
        filter->CollectObjects(objects, sortMode, true);
    else
        filter->ResolveTarget(objects, startObject, sortMode);
    // Empty handles go before sorting, which reads each object's index or id.
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const TTesObjRef& o) { return o.IsEmpty(); }),
                  objects.end());
    // With keepOrder the rows stay as the filter gave them, whatever the sort mode. The sorts
    // below are stable, so objects with equal keys also keep that order.
    if (keepOrder) return;
    if (sortMode == 1)
        std::stable_sort(objects.begin(), objects.end(),
                         [](const TTesObjRef& a, const TTesObjRef& b) { return a.GetSortIndex() < b.GetSortIndex(); });
    else if (sortMode == kRowsById)
        std::stable_sort(objects.begin(), objects.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
            return a.GetRef().objectId < b.GetRef().objectId;
        });
}

TTesObjRef TTesObjDataProvider::GetObjectAt(int64_t row) const {
    if (row < 0 || size_t(row) >= objects.size()) return TTesObjRef();
    return objects[size_t(row)];
}

// Compares the id alone, not the table, which is why HandleEvent compares the whole handle
// afterwards.
int64_t TTesObjDataProvider::FindRowOfObjectId(int32_t objectId) const {
    for (size_t row = 0; row < objects.size(); ++row)
        if (objects[row].GetRef().objectId == objectId) return int64_t(row);
    return -1;
}

uint64_t TTesObjDataProvider::GetCount(bool) {
    return objects.size();
}

const char* TTesObjDataProvider::GetItemText(int64_t index) {
    // The name is copied into a member so that the returned pointer stays valid after the return;
    // the next call overwrites it.
    textBuffer = GetObjectAt(index).GetName().c_str();
    return textBuffer.c_str();
}

bool TTesObjDataProvider::RunMoveCommand(int64_t from, int64_t to) {
    if (from < 0 || size_t(from) >= objects.size()) return false;
    // The amount is counted among the object's own siblings, so a filter
    // that skips some or mixes parents still puts it where it was dropped.
    const TObjectVector rows = objects;
    // The command works on a copy of the rows because its move notice can reach HandleEvent, whose
    // Refresh clears objects. With keepOrder the rows follow no sort, so mode 0 is passed.
    return MoveRowByCommand(rows, int32_t(from), int32_t(to), keepOrder ? 0 : sortMode);
}

void TTesObjDataProvider::MoveItem(int64_t from, int64_t to) {
    if (from < 0 || size_t(from) >= objects.size()) return;
    RunMoveCommand(from, to);
    Refresh();
}

void TTesObjDataProvider::DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool, bool) {
    const TTesObjRef object = GetObjectAt(index);
    if (object.IsEmpty()) return;
    const float right = row.x + row.width;
    const float y = row.y + style.paddingTop;
    const uint32_t colour = style.GetTextColor() & 0xFFFFFF;
    switch (object.GetRef().tableIndex) {
    case eObjects:
        if (Skin* skin = CurrentSkin())
            for (const TObjectRowMark& mark : ObjectRowMarks(object, UiScale()))
                skin->DrawPicture(right - mark.offset, y, mark.image, kMarkTint);
        break;
    case eConditions:
        DrawMarkLetter(style.font, colour, right - kLetterOffset, y, ConditionLetter(object));
        break;
    case eValues:
        // A random value shows R in place of its number, in the UI font if there is one.
        if (object.GetBool(xn::ValueRandom))
            DrawMarkLetter(UIFont() != nullptr ? UIFont() : style.font, colour, right - kLetterOffset, y, "R");
        else
            DrawMarkLetter(style.font, colour, right - kLetterOffset, y, std::to_string(object.GetInt(xn::ValueInt)));
        break;
    default:
        break;
    }
}

void TTesObjDataProvider::OnSelectionChanged(const std::vector<uint64_t>& rows) {
    if (rows.empty()) {
        currentIndex = -1;
        selectedObject = TTesObjRef();
        selection.Deselect(TTesObjRef());
        selectedObjects.clear();
        return;
    }
    // Several rows change just the list of selected objects: the current index, the context and
    // the callbacks stay with the last single selection.
    if (rows.size() > 1) {
        selectedObjects.clear();
        for (uint64_t row : rows) selectedObjects.push_back(GetObjectAt(int64_t(row)));
        return;
    }
    const TTesObjRef object = GetObjectAt(int64_t(rows.front()));
    // A row outside the list changes nothing.
    if (object.IsEmpty()) return;
    currentIndex = int64_t(rows.front());
    selectedObject = object;
    selection.Select(object);
    // A copy: a callback may add another.
    const std::vector<SelectionCallback> current = callbacks;
    for (const SelectionCallback& callback : current) callback(object);
    selectedObjects.assign(1, object);
}

bool TTesObjDataProvider::HandleEvent(Event* event) {
    if (event == nullptr || event->type != kEventTesLink) return true;
    const auto& notice = *static_cast<TesLinkEvent*>(event);
    // The table's link is dealt with here and returns, so its notices never reach the switch
    // below.
    if (notice.link == tableWatch) {
        if (notice.kind == ON_NEWGAME) Refresh();
        // The rows stay, but a row's drawn text is cached: a renamed object
        // would keep showing its old name.
        if (notice.kind == ON_RENAME && owner != nullptr) owner->ClearItemState(-1);
        return true;
    }
    switch (notice.kind) {
    case ON_NEWGAME:
    case ON_MOVED:
    // The order commands, their undo and redo tell a move by its direction.
    case ON_MOVED_UP:
    case ON_MOVED_DOWN:
        Refresh();
        break;
    case ON_SELECTED: {
        const TTesObjRef object = GetLinkEventObject(notice);
        // An object that fits the filter's step is a new start object, not a row. The copy is
        // needed because SetFilter destroys the filter it replaces.
        if (filter != nullptr && filter->TestStep(object)) {
            const TTesObjFilter copy(*filter);
            SetFilter(copy, 1, object);
            break;
        }
        const int64_t row = object.IsEmpty() ? -1 : FindRowOfObjectId(object.GetRef().objectId);
        // The row was found by id, so the full handle is compared to rule out an object of another
        // table.
        if (row >= 0 && objects[size_t(row)] == object && List() != nullptr) {
            List()->ClearSelection();
            List()->SelectItem(row, false);
        }
        break;
    }
    case kLinkDeselected:
        if (List() != nullptr) List()->ClearSelection();
        break;
    default:
        break;
    }
    return true;
}
