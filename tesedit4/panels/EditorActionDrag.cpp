// Dragging from the Add tool onto an object: a curve follows the pointer,
// the object's row lights up, and the release offers the commands that may
// link to that object.

#include "panels/ActionLinkChoices.h"
#include "panels/EditorActionProperties.h"

#include "application/FindObjectAtPoint.h"
#include "commands/CommandGroup.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/ValueWriters.h"
#include "render/renderer/TRenderer.h"
#include "render/shapes/Polyline.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "window/Menu.h"

namespace {

constexpr uint32_t kTargetColour = 255;
constexpr float kTargetAlpha = 0.3f;

// Zero when there is no project or no game object, so the link menu is then built without custom
// commands.
size_t CustomCommandCount() {
    TTessarline* root = GetTessarline();
    if (root == nullptr) return 0;
    const TTesObjRef game = root->GetGameObject();
    TStringList commands;
    if (!game.IsEmpty()) game.GetStrings(xn::GameCustomActionParts, commands);
    return commands.size();
}

// The object under the screen point and its row's rectangle.
TTesObjRef ObjectAt(BaseContainer* root, int32_t x, int32_t y, UiRect& row) {
    // The rectangle stays all zero without a root; DrawDragPicture takes a zero width as nothing
    // to highlight.
    float rect[4] = {0, 0, 0, 0};
    const TTesObjRef object = root != nullptr ? FindObjectAtPoint(root, float(x), float(y), rect) : TTesObjRef();
    row = {rect[0], rect[1], rect[2], rect[3]};
    return object;
}

} // namespace

// Runs as the root's draw callback while a drag is on, so it works in the screen coordinates that
// BrowseEvent stored.
void EditorActionProperties::DrawDragPicture() {
    const ShapePoint s{double(dragStartX), double(dragStartY)};
    const ShapePoint e{double(dragEndX), double(dragEndY)};
    const int32_t dx = dragEndX - dragStartX;
    const int32_t dy = dragEndY - dragStartY;
    const int32_t mx = (dragStartX + dragEndX) / 2;
    const int32_t my = (dragStartY + dragEndY) / 2;
    // The two inner points lie on either side of the midpoint, off the straight line by a
    // twentieth of its length, which gives the curve its slight S. From (0,0) to (200,100) the
    // midpoint is (100,50) and the points are (105,40) and (95,60).
    const ShapePoint points[4] = {s, {mx + 0.05 * dy, my - 0.05 * dx}, {mx - 0.05 * dy, my + 0.05 * dx}, e};
    const ShapeColor colours[4] = {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}};
    // The stroke tapers from the button towards the pointer.
    const double widths[4] = {10, 7, 4, 1};
    TessellateShape(points, colours, widths, 4, nullptr);
    TRenderer* renderer = GetRenderer();
    if (renderer != nullptr && dragTarget.width > 0)
        renderer->FillRect(TRect(int32_t(dragTarget.x), int32_t(dragTarget.y), int32_t(dragTarget.width),
                                 int32_t(dragTarget.height)),
                           kTargetColour, kTargetAlpha);
}

// The callback is removed by the same key, this, under which the move handler added it.
void EditorActionProperties::EndDrag() {
    if (BaseContainer* root = GetBaseContainer()) root->RemoveDrawCallback(this);
    dragHook = false;
}

bool EditorActionProperties::BrowseEvent(Event* event) {
    Bitmap* button = GetAddButton();
    if (event == nullptr || button == nullptr) return false;
    BaseContainer* root = GetBaseContainer();
    switch (event->type) {
    case kEventLeftDown:
        button->CaptureMouse();
        return true;
    case kEventMove: {
        // Moves without a captured mouse are not a drag; they are taken but draw nothing.
        if (!button->HasCapture() || root == nullptr) return true;
        // The curve starts at the button's centre; LocalToScreen converts both pairs in place, so
        // they must hold local values first.
        dragStartX = int32_t(button->width / 2);
        dragStartY = int32_t(button->height / 2);
        button->LocalToScreen(dragStartX, dragStartY, false);
        dragEndX = event->x;
        dragEndY = event->y;
        button->LocalToScreen(dragEndX, dragEndY, false);
        // Looked up again on each move, so the highlight follows the pointer and goes out over
        // empty space.
        ObjectAt(root, dragEndX, dragEndY, dragTarget);
        root->AddDrawCallback(this, [this] { DrawDragPicture(); });
        dragHook = true;
        return true;
    }
    case kEventLeftUp: {
        // Ends the drawing before any return below, so neither a plain click nor a drop on nothing
        // leaves the curve behind.
        EndDrag();
        button->ReleaseMouse();
        // A release inside the button is a click and not a drop. The bounds are half open: a
        // button 24 wide takes x from 0 to 23.
        if (event->x >= 0 && event->x < int32_t(button->width) && event->y >= 0 && event->y < int32_t(button->height))
            return false;
        int32_t x = event->x;
        int32_t y = event->y;
        button->LocalToScreen(x, y, false);
        UiRect row;
        const TTesObjRef target = ObjectAt(root, x, y, row);
        // Also covers a null root, for which ObjectAt gives an empty target.
        if (target.IsEmpty() || GetObject().IsEmpty()) return true;
        ShowLinkMenu(target, x, y);
        return true;
    }
    default:
        return false;
    }
}

void EditorActionProperties::ShowLinkMenu(const TTesObjRef& target, int32_t x, int32_t y) {
    // The previous menu is deleted only when the next one is built, not from its own handler,
    // which would destroy the menu while it is still running.
    if (linkMenu != nullptr) {
        RemoveChild(linkMenu);
        delete linkMenu;
    }
    linkMenu = new Menu("", "", 0);
    for (const TLinkMenuChoice& choice : LinkMenuChoices(BuildLinkCommandSets(target, CustomCommandCount()))) {
        const int32_t id = linkMenu->Add(choice.text, "");
        // Copied out because the handler runs long after the loop and its choice are gone.
        const int32_t command = choice.CommandId();
        const bool alternative = choice.alternative;
        linkMenu->Handlers(id).push_back([this, target, command, alternative] {
            AddLinkedPart(target, command, alternative);
        });
    }
    AddChild(linkMenu);
    // The drop point is in screen coordinates but a child's rectangle is relative to this panel.
    // With the panel at 300 and the drop at 450 the menu stands at 150.
    int32_t left = 0;
    int32_t top = 0;
    LocalToScreen(left, top, false);
    linkMenu->SetRect({float(x - left), float(y - top), 1, 1});
    // A made-up press on the menu opens it at once, without a second click by the user.
    Event open(kEventLeftDown, this);
    linkMenu->ProcessEvent(&open);
}

void EditorActionProperties::AddLinkedPart(const TTesObjRef& target, int32_t command, bool alternative) {
    {
        // One drop, one undo step: the part, its command and its link.
        CommandGroup group;
        const TTesObjRef part = OnAdd(true);
        if (part.IsEmpty()) return;
        SetPartCommand(part, command);
        // Sends out what the new part and its command have queued before the link is written; the
        // call after the block does the same for the link, once the group is closed.
        DispatchLinkEvents();
        RunSetLinkValueCommand(part, alternative ? xn::ActionPartAltLink : xn::ActionPartLink, target);
    }
    DispatchLinkEvents();
}
