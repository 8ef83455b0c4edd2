/*
 * Shows one object's sprite as the canvas picture and passes input to the tools drawn over it.
 * Setters raise a change flag and call Update, which rebinds the link, reloads the picture and
 * offers a new object to the tools. Pointer events go to the active tool or, without one, to the
 * innermost tool hit, while keys go to the active tool only. Link events keep picture and point
 * current and turn selections into a new bound object or new objects for the tools. The box owns
 * its tools and deletes them.
 */
#include "canvas/TToolBox.h"

#include "canvas/ToolSelection.h"
#include "data/store/TSprite.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "paintbox/TPaintBox.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/ScrollBar.h"

namespace {

constexpr int32_t kFieldTypeSprite = 15;
constexpr uint32_t kReferenceColour = 0xff;
constexpr float kReferenceAlpha = 0.1f;

// Asked of every selected object, most of which lack the field: without the
// store's warning for a missing one.
bool DeclaresSpriteField(const TTesObjRef& candidate, int32_t fieldId) {
    const TTypeGroup* schema = candidate.IsNull() ? nullptr : candidate->GetSchema();
    const TFieldDef* def = schema == nullptr ? nullptr : schema->HasField(fieldId);
    return def != nullptr && def->type == kFieldTypeSprite;
}

bool IsButtonPress(int32_t type) {
    return type == kEventLeftDown || type == kEventMiddleDown || type == kEventRightDown;
}

bool IsButtonRelease(int32_t type) {
    return type == kEventLeftUp || type == kEventMiddleUp || type == kEventRightUp;
}

} // namespace

// A null box or a canvas of another class gives null, so callers must test the result.
SelectionContext* ToolBoxSelection(IPaintBox* box) {
    auto* toolBox = dynamic_cast<TToolBox*>(box);
    return toolBox == nullptr ? nullptr : &toolBox->Selection();
}

TToolBox::TToolBox() : selection(this), link(new TDataLink()), picture(std::make_unique<TPictureIO>()) {
    SetDrawCallback(&TToolBox::DrawCanvas, this);
    link->SetHandler(this);
    link->SetWatching(true);
}

// Tools go without Close: the page that held them is going as well.
TToolBox::~TToolBox() {
    SetDestroying();
    for (TTool* tool : tools)
        delete tool;
    tools.clear();
    TDataLink::Delete(link);
}

void TToolBox::DeleteTool(size_t index) {
    TTool* tool = tools[index];
    // The tool leaves the list before Close runs, so whatever Close sets off no longer finds it
    // there. The index must be valid; afterwards it names the next tool.
    tools.erase(tools.begin() + static_cast<std::ptrdiff_t>(index));
    tool->Close();
    delete tool;
}

// The box owns the tool from here on. With replace, the tools that are not persistent are closed
// and deleted first.
void TToolBox::AddTool(TTool* tool, bool activate, bool replace) {
    if (tool == nullptr) return;
    if (replace) RemoveTools(false);
    tools.push_back(tool);
    tool->SetActivatable(activate);
    tool->SetActive(activate);
    if (tool->AcceptsObject(object)) tool->SetObject(object, -1);
    TTesObjRef current;
    // This comes after the bound object, so where the tool accepts both, the current selection is
    // what it ends up editing.
    if (selection.GetCurrent(current) && tool->AcceptsObject(current)) tool->SetObject(current, -1);
}

void TToolBox::RemoveTools(bool all) {
    // The index stays put after a deletion because the next tool has moved into that slot.
    for (size_t i = 0; i < tools.size();) {
        if (tools[i]->IsPersistent() && !all)
            ++i;
        else
            DeleteTool(i);
    }
}

void TToolBox::RemoveTool(TTool* tool) {
    for (size_t i = 0; i < tools.size(); ++i)
        if (tools[i] == tool) {
            DeleteTool(i);
            return;
        }
}

TTool* TToolBox::FindTool(const wxString& path) {
    if (path.IsEmpty() || tools.empty()) return nullptr;
    const wxArrayString names = SplitString(path, L'|');
    TTool* found = nullptr;
    bool first = true;
    for (const wxString& toolName : names) {
        // For "a|b" the first listed tool named a is found here, and b is then asked of that
        // tool's own FindTool.
        if (first) {
            first = false;
            for (TTool* tool : tools)
                if (tool->Name() == toolName) {
                    found = tool;
                    break;
                }
        } else {
            found = found->FindTool(toolName);
        }
        // Stops before the next name would be asked of a null tool.
        if (found == nullptr) return nullptr;
    }
    return found;
}

void TToolBox::SetObject(const TTesObjRef& newObject) {
    objectChanged = true;
    object = newObject;
    Update();
}

void TToolBox::SetSpriteField(int32_t fieldId) {
    pictureChanged = true;
    spriteFieldId = fieldId;
    Update();
}

void TToolBox::ReadPoint() {
    // Without an object or a point field the last point is kept.
    if (!object.IsEmpty() && pointFieldId >= 0) point = object.GetPoint(pointFieldId);
}

void TToolBox::SetFrameRect(const wxSize& size, int32_t newPointFieldId) {
    referenceSize = size;
    pointFieldId = newPointFieldId;
    ReadPoint();
}

void TToolBox::LoadPicture(const TSprite& sprite, uint32_t loadMode) {
    picture->Assign(sprite);
    picture->EnsureLoaded(loadMode != 0);
    // The canvas takes the picture's size, so each load also changes the area the box shows.
    SetCanvasSize(wxSize(picture->GetWidth(), picture->GetHeight()));
}

void TToolBox::SetPicture(const TSprite& sprite, int32_t loadMode) {
    LoadPicture(sprite, static_cast<uint32_t>(loadMode));
}

// A new object rebinds the link, reloads the picture and reaches the tools; a new sprite field
// alone only reloads the picture. With neither flag set nothing happens.
void TToolBox::Update() {
    if (objectChanged) link->SetObject(object, -1);
    if (objectChanged || pictureChanged) {
        ReadPoint();
        if (object.IsEmpty() || spriteFieldId < 0)
            LoadPicture(TSprite(), 0);
        else
            LoadPicture(object.GetSprite(spriteFieldId), 0);
        if (EditorSettings().AutoZoomPaintBox) ResetView();
        pictureChanged = false;
        if (objectChanged)
            for (TTool* tool : std::vector<TTool*>(tools))
                if (tool->AcceptsObject(object)) tool->SetObject(object, -1);
    }
    objectChanged = false;
}

int32_t TToolBox::GetCanvasWidth() const {
    return picture->GetWidth();
}

int32_t TToolBox::GetCanvasHeight() const {
    return picture->GetHeight();
}

void TToolBox::DrawCanvas(void* context) {
    auto* box = static_cast<TToolBox*>(context);
    // The reference frame is shifted so that its point falls on the canvas origin: point (20,30)
    // with size 100 by 50 fills from (-20,-30). It is drawn first and so lies under the picture.
    if (box->referenceSize.width > 0)
        box->FillRect(
            TRect(-box->point.x, -box->point.y, box->referenceSize.width, box->referenceSize.height),
            kReferenceColour, kReferenceAlpha);
    const float origin[2] = {0.0f, 0.0f};
    box->DrawPicture(box->GetTransform(), box->picture.get(), origin, 0xffffff, nullptr, 1.0f);
    // Tools draw last and in list order, so a later one covers an earlier one.
    for (TTool* tool : box->tools)
        tool->Draw(box);
}

TTool* TToolBox::ActiveTool() const {
    for (TTool* tool : tools)
        if (tool->IsActive()) return tool;
    return nullptr;
}

// With a width of 300 and a vertical bar of minimum width 16, x from 284 on belongs to the bar. A
// hidden bar claims nothing.
bool TToolBox::InBarZone(const Event& event) const {
    const ScrollBar* vertical = GetVerticalBar();
    const ScrollBar* horizontal = GetHorizontalBar();
    if (IsVerticalShown() && vertical != nullptr && event.x >= width - vertical->GetMinSize().width)
        return true;
    return IsHorizontalShown() && horizontal != nullptr &&
           event.y >= height - horizontal->GetMinSize().height;
}

bool TToolBox::HandToTools(Event& event, TTool* activeTool, const TCanvasPoint& at) {
    TPaintBox* inner = GetPaintBox();
    TTool* tool = activeTool;
    if (tool != nullptr) {
        // An active tool gets the event wherever the pointer is, and its false ends the handling.
        // In the branch below the tool's answer is ignored.
        if (!tool->HandleEvent(&event)) return false;
    } else {
        TRect taken;
        for (TTool* candidate : tools) {
            const TRect rect = candidate->MouseHit(at);
            if (!TakesHit(rect, taken, tool != nullptr)) continue;
            taken = rect;
            tool = candidate;
        }
        if (tool == nullptr) {
            inner->SetCursor(kCursorNone);
            return true;
        }
        // Activation precedes the handling, so the tool already sees StateChanged during this very
        // press.
        if (tool->StartsInteraction(event)) tool->SetActive(true);
        tool->HandleEvent(&event);
    }
    if (!tool->UpdateCursor(at, inner)) inner->SetCursor(kCursorNone);
    return true;
}

bool TToolBox::RoutePointer(Event& event) {
    // True lets the base class handle the event, so a press on a scroll bar still works the bar
    // and reaches no tool.
    if (InBarZone(event)) return true;
    if (event.type == kEventLeftDown) RequestFocus();
    float at[2] = {static_cast<float>(event.x), static_cast<float>(event.y)};
    ScreenToCanvas(at);
    const wxSize inner = GetPaintBoxSize();
    // A release the canvas holds the capture for counts wherever it is, so
    // that the active tool ends its drag and the capture goes.
    const bool captured = IsButtonRelease(event.type) && PaintBoxHasCapture();
    const bool outside = event.type == kEventLeave || event.x < 0 || event.y < 0 || event.x >= inner.width ||
                         event.y >= inner.height;
    if (outside && !captured) {
        SetCursor(kCursorNone);
        return true;
    }
    // The tools read canvas coordinates from the event itself, while the base class handles the
    // same event afterwards in box coordinates, hence the saved pair.
    const int32_t savedX = event.x;
    const int32_t savedY = event.y;
    // The cast drops the fraction, so a canvas position of 12.7 reaches the tools as 12.
    event.x = static_cast<int32_t>(at[0]);
    event.y = static_cast<int32_t>(at[1]);
    // The capture brings the release back here even when the pointer has left the canvas by then.
    if (IsButtonPress(event.type)) CapturePaintBoxMouse();
    if (IsButtonRelease(event.type) && PaintBoxHasCapture()) ReleasePaintBoxMouse();
    TTool* activeTool = ActiveTool();
    if (activeTool == nullptr && tools.empty()) {
        GetPaintBox()->SetCursor(kCursorNone);
    } else if (!HandToTools(event, activeTool, {static_cast<float>(event.x), static_cast<float>(event.y)})) {
        return false;
    }
    event.x = savedX;
    event.y = savedY;
    return true;
}

void TToolBox::RouteKey(Event& event, TTool* activeTool) {
    if (activeTool == nullptr) return;
    float at[2] = {static_cast<float>(event.x), static_cast<float>(event.y)};
    ScreenToCanvas(at);
    // The tool handles the key before its cursor is asked for, so the cursor reflects what the key
    // changed.
    activeTool->HandleEvent(&event);
    const wxSize inner = GetPaintBoxSize();
    if (at[0] < 0 || at[1] < 0 || at[0] >= static_cast<float>(inner.width) ||
        at[1] >= static_cast<float>(inner.height))
        return;
    TCanvasPoint point{at[0], at[1]};
    // A key release passes whole canvas pixels to the cursor test, a key press the unrounded
    // position.
    if (event.type == kEventKeyUp)
        point = {static_cast<float>(static_cast<int32_t>(at[0])),
                 static_cast<float>(static_cast<int32_t>(at[1]))};
    if (!activeTool->UpdateCursor(point, this)) SetCursor(kCursorNone);
}

void TToolBox::OnObjectSelected(const TTesObjRef& selected) {
    // An object that declares the shown sprite field becomes the canvas's own object, and Update
    // offers it to the tools without activating them. Other objects go straight to the tools that
    // accept them, and the activatable ones become active.
    if (spriteFieldId != -1 && DeclaresSpriteField(selected, spriteFieldId)) {
        objectChanged = true;
        object = selected;
        Update();
        return;
    }
    for (TTool* tool : std::vector<TTool*>(tools)) {
        if (!tool->AcceptsObject(selected)) continue;
        if (tool->IsActivatable()) tool->SetActive(true);
        tool->SetObject(selected, -1);
    }
}

void TToolBox::RouteLinkEvent(const TesLinkEvent& event) {
    switch (event.kind) {
    case ON_CHANGEFIELD:
        if (event.link == nullptr) return;
        if (spriteFieldId >= 0 && spriteFieldId == event.field)
            LoadPicture(object.GetSprite(spriteFieldId), 0);
        if (pointFieldId >= 0 && pointFieldId == event.field) point = object.GetPoint(pointFieldId);
        return;
    case ON_DELETE:
        LoadPicture(TSprite(), 0);
        SetCanvasSize(wxSize(0, 0));
        link->ClearObject();
        return;
    case ON_SELECTED:
        OnObjectSelected(GetLinkEventObject(event));
        return;
    case kLinkDeselected:
        // Each tool is told, whether or not it would accept the object; the tool itself decides if
        // it is concerned.
        for (TTool* tool : std::vector<TTool*>(tools))
            tool->OnObjectDeselected(GetLinkEventObject(event));
        return;
    default:
        return;
    }
}

bool TToolBox::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->IsPointerEvent()) {
        // RoutePointer is false only when the active tool returned false; the event is then
        // reported handled and the base class never sees it.
        if (!RoutePointer(*event)) return true;
    } else if (event->type == kEventKeyDown || event->type == kEventKeyUp) {
        RouteKey(*event, ActiveTool());
    } else if (event->type == kEventTesLink) {
        RouteLinkEvent(static_cast<const TesLinkEvent&>(*event));
    }
    TScrolledPaintBox::HandleEvent(event);
    return false;
}
