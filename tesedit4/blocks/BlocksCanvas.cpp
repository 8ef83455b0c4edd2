// The blocks canvas widget: drawing the open container in passes (comments,
// wires, blocks, the resize frame) and its pointer and key handling.

#include "blocks/BlocksCanvas.h"
#include "commands/CommandGroup.h"

#include "blocks/BlockContainer.h"
#include "blocks/BlockDrawing.h"
#include "blocks/BlockFonts.h"
#include "blocks/BlockPainter.h"
#include "blocks/BlockPinTypes.h"
#include "blocks/BlockDialogOpeners.h"
#include "blocks/BlockEnumChoices.h"

#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "data/store/TTesObjRef.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "window/Menu.h"
#include "window/TesControl.h"

#include <cstdlib>

// Any change of the open container (a block added or removed, its code
// stored) reloads it before the next frame is drawn.
class BlocksCanvasWatch : public EventHandler {
public:
    explicit BlocksCanvasWatch(BlocksCanvas& owner) : canvas(owner) {}
    bool HandleEvent(Event* event) override {
        if (event->type != kEventTesLink) return false;
        // Just raises a flag. Draw does the reload, so ten events between two frames cost one
        // load.
        canvas.records.regeneratePending = true;
        return true;
    }

private:
    BlocksCanvas& canvas;
};

// Returns a reference to the pointer, so callers both read and replace the current canvas through
// it.
BlocksCanvas*& CurrentBlocksEditor() {
    static BlocksCanvas* current = nullptr;
    return current;
}

// Holds an empty function until one is assigned. Calling an empty std::function throws, which is
// why the callers here test it first.
BlockPaletteOpener& BlockPaletteOpenerHook() {
    static BlockPaletteOpener opener;
    return opener;
}

bool& BlockPaletteDismissed() {
    static bool dismissed = false;
    return dismissed;
}

// The watch receives the canvas while it is still being constructed; it only stores the reference.
// The inline editors are created here but become children when they are first opened.
BlocksCanvas::BlocksCanvas()
    : Container("blocks"), CssSkinnedObject(this), watch(std::make_unique<BlocksCanvasWatch>(*this)),
      inlineText(new TextBox()), inlineCombo(new ComboBox()) {
    containerLink = new TDataLink();
    containerLink->SetHandler(watch.get());
    inlineText->SetSingleLine(true);
}

BlocksCanvas::~BlocksCanvas() {
    // Cleared only if it still points here, as a newer canvas may have taken the place.
    if (CurrentBlocksEditor() == this) CurrentBlocksEditor() = nullptr;
    // The link goes before the watch, a member that is destroyed after this body, so the link
    // never holds a dead handler.
    TDataLink::Delete(containerLink);
    // Both editors are owned here and may or may not be children at this moment. They are detached
    // before deletion, so the base destructor, which runs later, doesn't meet them again.
    Detach(inlineText);
    Detach(inlineCombo);
    delete inlineText;
    delete inlineCombo;
    // The menu hangs in the root container rather than in the canvas, so it has to be taken out of
    // that parent before it is deleted.
    if (menu != nullptr) {
        menu->Close();
        if (Container* holder = menu->GetParent()) holder->RemoveChild(menu);
        delete menu;
    }
}

// Loads at once, unlike later changes of the container, which wait for the next Draw.
void BlocksCanvas::Open(TTessarlineObject* container) {
    containerLink->SetObject(TTesObjRef(container), -1);
    LoadContainer(records, container, true);
    records.UpdateResizeFrame(this);
}

void BlocksCanvas::UpdateSize() {
    LoadBlockFontOnce(font, records.zoom);
    Container::UpdateSize();
}

// Reloads first if a change is pending, then paints from back to front: comment blocks, wires, the
// other blocks, the dragged wire and hover text, the resize frame, the inline editors as children,
// and the rubber band on top.
void BlocksCanvas::Draw() {
    if (records.regeneratePending) {
        LoadContainer(records, records.container.Get(), true);
        records.UpdateResizeFrame(this);
    }
    // A container opened or reloaded with a zoom of its own brings it here.
    ReloadBlockFonts(records.zoom);
    curves.BeginFrame();
    ClipScope clip(*this);
    PushClip();
    const UiPoint origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    DrawAddMark(origin);
    DrawBlocks(origin, true);
    DrawWires(origin);
    DrawBlocks(origin, false);
    DrawDraggedWire(origin);
    DrawHoverText(origin);
    records.resizeFrame.Draw(origin.x, origin.y);
    DrawChildren();
    DrawRubberBand(origin);
}

void BlocksCanvas::DrawWires(const UiPoint& origin) {
    // Refills the member vector, which keeps its storage from frame to frame. The wires come back
    // relative to the widget, so the origin is added below.
    records.VisibleWires(int32_t(width), int32_t(height), wires);
    const int32_t x = int32_t(origin.x), y = int32_t(origin.y);
    for (const BlockWire& wire : wires)
        curves.DrawCachedCurve({wire.from.x + x, wire.from.y + y, wire.to.x + x, wire.to.y + y, wire.r,
                                wire.g, wire.b, records.zoom});
}

// Called twice per frame, once for comments and once for the rest, so that wires lie over the
// former and under the latter.
void BlocksCanvas::DrawBlocks(const UiPoint& origin, bool comments) {
    const float z = records.zoom;
    for (BlockEditor* block : records.blocks) {
        if ((block->Kind() == BlockKindComment) != comments) continue;
        const BlockPoint at = records.ToScreen(block->position);
        const BlockPoint size = block->GetSize();
        // Skips blocks wholly outside the view. Size is in canvas units and must be scaled: a
        // block at screen x -150 with width 200 and zoom 0.5 ends at -50 and is skipped.
        if (float(at.x) + float(size.x) * z < 0 || float(at.y) + float(size.y) * z < 0 || float(at.x) > width ||
            float(at.y) > height)
            continue;
        const BlockPoint pointer = records.pointerCanvas;
        block->highlighted = pointer.x >= block->position.x && pointer.x <= block->position.x + size.x &&
                             pointer.y >= block->position.y && pointer.y <= block->position.y + size.y;
        // Overwritten for visible blocks on every frame, so code that calls HitPin for an event
        // sets the pointer again from that event first.
        block->pointer = {pointer.x - block->position.x, pointer.y - block->position.y};
        PaintBlock(*block, z, at.x + int32_t(origin.x), at.y + int32_t(origin.y), &BlockFont(), &OperatorFont());
    }
}


namespace {

// In canvas units, as it is compared with canvas points: at zoom 0.5 a slack of 4 is 2 pixels on
// screen.
constexpr int32_t kClickSlack = 4;
// A screen position for both x and y, used by the paste key, which has no pointer point to go by.
constexpr int32_t kPasteAt = 300;
constexpr int32_t kRowHeight = 30;
// Hit codes from here up are name rows, not pins. BlockWireDrops.cpp keeps its own copy of the
// value, and the two must agree.
constexpr int32_t kFirstNameRow = 2000;

// The kinds whose count can be lowered from the menu through "Remove Last Input".
bool HasExtraInputs(int32_t kind) {
    return kind == BlockKindClass || kind == BlockKindString || kind == BlockKindMakeArray ||
           kind == BlockKindSwitch || kind == BlockKindMakeMap || kind == BlockKindState;
}

// The connection tests for outputs take a plain index, so the base is taken off first.
bool PinHasLinks(const BlockEditor& block, int32_t pin) {
    return pin < kOutputPinBase ? block.config.IsInputConnected(pin)
                                : block.config.IsOutputConnected(pin - kOutputPinBase);
}

// Points on the edge count as inside.
bool Outside(const Component& box, BlockPoint at) {
    return float(at.x) < box.x || float(at.x) > box.x + box.width || float(at.y) < box.y ||
           float(at.y) > box.y + box.height;
}

} // namespace

// Offers the event to one consumer after another, and the order is the priority: an open inline
// text takes everything, then come the resize frame, the wheel, keys and panning, and what remains
// is turned into a canvas point for the pointer handlers. It returns true even for events nobody
// used.
bool BlocksCanvas::HandleEvent(Event* event) {
    if (inlineTextActive) {
        InlineTextEvent(*event);
        return true;
    }
    if (records.resizeFrame.active && event->IsPointerEvent() && records.resizeFrame.HandleEvent(*event)) return true;
    if (event->type == kEventWheelUp || event->type == kEventWheelDown) {
        Zoom(*event);
        return true;
    }
    if (event->type == kEventKeyUp) {
        KeyReleased(*event);
        return true;
    }
    // Must come before the switch: a left press with ctrl on empty canvas starts a pan here and
    // would otherwise start a rubber band in Press.
    if (Pan(*event)) return true;
    if (records.container.IsEmpty() || !event->IsPointerEvent()) return true;
    const BlockPoint at = records.ToCanvas(event->x, event->y);
    switch (event->type) {
    case kEventMove: PointerMoved(at); break;
    case kEventRightUp:
        // Set before ShowMenu, because the menu entries are built for the block HitBlock finds.
        records.pointerCanvas = at;
        ShowMenu(at, *event);
        BlockPaletteDismissed() = false;
        break;
    case kEventLeftDown: Press(at, event->ctrl); break;
    case kEventLeftUp: Release(at); break;
    case kEventDoubleClick: DoubleClick(at); break;
    default: break;
    }
    return true;
}

void BlocksCanvas::Zoom(const Event& event) {
    int32_t left = 0, top = 0;
    LocalToScreen(left, top, false);
    // The widget's screen origin is subtracted so the zoom is centred on a point relative to the
    // canvas widget.
    records.ZoomAbout(event.type == kEventWheelUp, {event.x - left, event.y - top});
    ReloadBlockFonts(records.zoom);
}

// Delete asks first and runs DeleteSelected from the callback; copy and paste need ctrl.
void BlocksCanvas::KeyReleased(const Event& event) {
    if (event.key == kKeyDelete) {
        TesControl::AskDelete(GetBaseContainer(), [this] { records.DeleteSelected(); });
        return;
    }
    if (!event.ctrl) return;
    // Letter keys are counted from kKeyA, so C is kKeyA + 2 and V is kKeyA + 21.
    if (event.key == kKeyA + ('c' - 'a')) records.CopySelection();
    if (event.key == kKeyA + ('v' - 'a')) {
        const BlockPoint at = records.ToCanvas(kPasteAt, kPasteAt);
        records.PasteAt(at.x, at.y);
        records.UpdateResizeFrame(this);
    }
}

// Returns true while it uses the event. A pan starts on empty canvas only, with the middle button
// or ctrl and the left one; over a block, ctrl and left falls through to Press, which toggles the
// selection.
bool BlocksCanvas::Pan(const Event& event) {
    const bool start = event.type == kEventMiddleDown || (event.type == kEventLeftDown && event.ctrl);
    if (start && panAnchor[0] == -1 && records.HitBlock() == nullptr) {
        panAnchor[0] = event.x;
        panAnchor[1] = event.y;
        panAnchor[2] = records.scroll.x;
        panAnchor[3] = records.scroll.y;
        CaptureMouse();
        return true;
    }
    if (panAnchor[0] == -1) return false;
    if (event.type == kEventMove) {
        // Computed from the anchor rather than from the last move, so rounding or lost moves don't
        // add up. Pressed at x 100 with scroll 40 and moved to 130, scroll becomes 10, and the
        // content follows the pointer 30 pixels right.
        records.scroll = {panAnchor[2] + panAnchor[0] - event.x, panAnchor[3] - (event.y - panAnchor[1])};
        return true;
    }
    if (event.type == kEventLeftUp || event.type == kEventMiddleUp) {
        // The view is stored once, at the end of the pan, not on every move.
        records.StoreView();
        panAnchor[0] = panAnchor[1] = -1;
        ReleaseMouse();
        return true;
    }
    return false;
}

void BlocksCanvas::PointerMoved(BlockPoint at) {
    if (band[0] != -1) {
        band[2] = at.x;
        band[3] = at.y;
        // The band may be drawn in any direction, so the rectangle is normalised: from (200, 50)
        // to (120, 90) gives left 120, top 50, width 80, height 40.
        records.SelectTouching({std::min(band[0], at.x), std::min(band[1], at.y), std::abs(at.x - band[0]),
                                std::abs(at.y - band[1])});
        return;
    }
    hoverText.clear();
    records.pointerCanvas = at;
    if (moving) {
        records.FollowPointer(at);
        // Tells Release that positions changed; without a move in between, nothing is stored.
        moved = true;
        return;
    }
    hoverText = records.HoverText();
}

void BlocksCanvas::ClearSelection() {
    for (BlockEditor* block : records.blocks) block->selected = false;
}

// Decides what the coming drag will be and records it in the band or in one of the flags moving,
// wireDrag and memberDrag, which PointerMoved and Release act on.
void BlocksCanvas::Press(BlockPoint at, bool ctrl) {
    RequestFocus();
    records.pointerCanvas = at;
    BlockEditor* hit = records.HitBlock();
    if (hit == nullptr) {
        CaptureMouse();
        records.resizeFrame.active = false;
        band[0] = band[2] = at.x;
        band[1] = band[3] = at.y;
        return;
    }
    if (ctrl) {
        // Ctrl toggles one block. A plain press on a block already selected keeps the selection,
        // so a group can be dragged by any of its members.
        hit->selected = !hit->selected;
    } else if (!hit->selected) {
        ClearSelection();
        hit->selected = true;
    }
    // HitPin reads this point, so it has to be set before the call.
    hit->pointer = {at.x - hit->position.x, at.y - hit->position.y};
    const int32_t code = hit->HitPin();
    records.current = hit;
    if (code == kHitNothing) {
        moving = true;
        moved = false;
        records.TakeMoveOffsets(at);
    } else if (code == kHitAddButton) {
        // The count goes up first, because BuildPins works from the config it finds; the block is
        // then stored with its new pin.
        ++hit->config.count;
        hit->config.BuildPins();
        records.StoreGrouped(*hit);
    } else if (code < kFirstNameRow) {
        dragPin = code;
        wireDrag = true;
    } else {
        dragPin = code;
        // Stays false if the row yields no texts, and the release then makes no block.
        memberDrag = NameRowTexts(hit->config, code, memberType, memberName);
    }
    CaptureMouse();
}

// Ends the band and then does the first thing that applies: opens the default beside a block, uses
// up a palette dismissal, or clears the selection and opens the palette. It returns true in each
// case, so Release stops there.
bool BlocksCanvas::ClickOnEmpty(BlockPoint at) {
    records.resizeFrame.active = false;
    ReleaseMouse();
    band[0] = band[1] = -1;
    // The strip left of a block is empty canvas too: a click there edits
    // the default of the input beside it.
    const BlockInlineEdit edit = records.FindInlineEdit();
    if (edit.block != nullptr) {
        OpenInlineEditor(edit);
        return true;
    }
    if (BlockPaletteDismissed()) {
        BlockPaletteDismissed() = false;
        return true;
    }
    ClearSelection();
    // Pin -1 says that no wire was dragged.
    if (BlockPaletteOpenerHook()) BlockPaletteOpenerHook()(*this, at, -1);
    return true;
}

// Finishes what Press began. A click on empty canvas is dealt with first, then a band, and after
// those a name drag, a wire or a move. The flags are reset at the end, so the branches can still
// read them.
void BlocksCanvas::Release(BlockPoint at) {
    records.pointerCanvas = at;
    BlockEditor* hit = records.HitBlock();
    const bool click = !wireDrag && !memberDrag && (band[0] == -1 || std::abs(band[0] - at.x) <= kClickSlack);
    if (click && hit == nullptr && ClickOnEmpty(at)) return;
    if (click) BlockPaletteDismissed() = false;
    if (band[0] != -1) {
        // The selection was already made while the band moved, so only the band itself is ended.
        band[0] = band[1] = -1;
        ReleaseMouse();
        return;
    }
    inlineComboActive = false;
    if (memberDrag) {
        memberDrag = false;
        // A name dropped on a block does nothing; only empty canvas gets a block that reads it.
        if (hit == nullptr) records.MakeNameRead(memberType, memberName, at);
    } else if (wireDrag && records.current != nullptr) {
        if (hit == nullptr) {
            DropOnEmpty(at);
        } else {
            // The target's pointer must match the release point, since DropWire asks that block
            // for the pin under it.
            hit->pointer = {at.x - hit->position.x, at.y - hit->position.y};
            records.DropWire(*records.current, dragPin, *hit);
        }
    } else if (moving) {
        if (moved) records.StoreMovedPositions();
        records.current = nullptr;
    } else if (hit != nullptr) {
        // Reached when no drag is under way, for instance on the release after a press on the add
        // button.
        const BlockInlineEdit edit = records.FindInlineEdit();
        if (edit.block != nullptr) OpenInlineEditor(edit);
    }
    if (hit != nullptr) records.UpdateResizeFrame(this);
    wireDrag = moving = moved = false;
    ReleaseMouse();
}

// Release has checked that records.current isn't null. A field's output is answered directly with
// an accessor; other drags go to the palette.
void BlocksCanvas::DropOnEmpty(BlockPoint at) {
    BlockEditor& from = *records.current;
    if (from.Kind() == BlockKindField && dragPin >= kOutputPinBase) {
        records.MakeFieldAccessor(from, dragPin, at);
        return;
    }
    if (from.Kind() == BlockKindState) {
        // The state's class name is brought up to date, its pins rebuilt and the block stored
        // before the palette opens for the drag.
        from.config.className = records.OwningClassName(from);
        from.config.BuildPins();
        from.Store();
    }
    if (BlockPaletteOpenerHook()) BlockPaletteOpenerHook()(*this, at, dragPin);
}

std::vector<BlockMenuEntry> BlocksCanvas::MenuEntries(BlockPoint at) {
    std::vector<BlockMenuEntry> entries;
    BlockEditor* hit = records.HitBlock();
    if (hit != nullptr) {
        // The entries below work on the selection, so an unselected block under the pointer
        // becomes the whole selection first; a selected one leaves the group as it is.
        if (!hit->selected) {
            records.resizeFrame.active = false;
            ClearSelection();
            hit->selected = true;
        }
        const int32_t pin = hit->HitPin();
        if (pin >= 0 && pin < kFirstNameRow && PinHasLinks(*hit, pin)) {
            // The entry keeps the handle and looks the block up when chosen: a reload while the
            // menu is open could leave a plain pointer dangling.
            const BlockObjectHandle object = hit->object;
            entries.push_back({"Disconnect", [this, object, pin] {
                                   BlockEditor* block = records.FindBlock(object);
                                   if (block == nullptr) return;
                                   CommandGroup group(BlockGroupCaption());
                                   block->DisconnectPin(pin, BlockObjectHandle(), true, false);
                               }});
        }
        entries.push_back({"Clear", [this] { records.DisconnectSelected(); }});
        entries.push_back({"Delete", [this] {
                               TesControl::AskDelete(GetBaseContainer(), [this] { records.DeleteSelected(); });
                           }});
        entries.push_back({"Copy", [this] { records.CopySelection(); }});
    }
    entries.push_back({"Paste", [this, at] {
                           records.PasteAt(at.x, at.y);
                           records.UpdateResizeFrame(this);
                       }});
    // The last remaining input can't be removed.
    if (hit != nullptr && HasExtraInputs(hit->Kind()) && hit->config.count > 1) {
        const BlockObjectHandle object = hit->object;
        entries.push_back({"Remove Last Input", [this, object] {
                               if (BlockEditor* block = records.FindBlock(object)) block->RemoveLastInput();
                           }});
    }
    return entries;
}

void BlocksCanvas::ShowMenu(BlockPoint at, const Event& event) {
    BaseContainer* root = GetBaseContainer();
    // The menu shown before is closed, taken out of its parent and deleted here, so at most one
    // exists. The pointer is nulled because the return below may leave without a new one.
    if (menu != nullptr) {
        menu->Close();
        if (Container* holder = menu->GetParent()) holder->RemoveChild(menu);
        delete menu;
        menu = nullptr;
    }
    if (root == nullptr) return;
    menu = new Menu("", "", 0);
    for (BlockMenuEntry& entry : MenuEntries(at)) menu->Handlers(menu->Add(entry.text, "")).push_back(entry.action);
    root->AddChild(menu);
    int32_t left = event.x;
    int32_t top = event.y;
    LocalToScreen(left, top, false);
    menu->OpenAt(left, top);
}

// Handles the three ways a default is edited in place: a toggle flips at once without an editor, a
// choice opens the combo box, and anything else opens the text box. Both editors stand left of the
// block, with their right edge on its left side.
void BlocksCanvas::OpenInlineEditor(const BlockInlineEdit& edit) {
    BlockEditor& block = *edit.block;
    const int32_t pin = edit.pin;
    if (edit.kind == BlockInlineKind::Toggle) {
        records.FlipBoolDefault(block, pin);
        return;
    }
    const BlockPoint at = records.ToScreen(block.position);
    // One row lies above input 0: at zoom 1 input 0 starts 30 below the block's top, and at zoom
    // 0.5 input 2 starts 45 below.
    const float rowTop = float(pin + 1) * records.zoom * float(kRowHeight);
    const BlockObjectHandle object = block.object;
    if (edit.kind == BlockInlineKind::Choice) {
        inlineComboActive = true;
        if (!HasChild(inlineCombo)) AddChild(inlineCombo);
        inlineCombo->SetParent(this);
        const float width = float(edit.width) * UiScale();
        inlineCombo->SetRect({float(at.x) - width, float(at.y) + rowTop, width, inlineCombo->GetMinSize().height});
        inlineCombo->Clear();
        int32_t selected = -1;
        for (const BlockChoice& choice : EnumChoices(records, block, pin, selected))
            inlineCombo->Append(choice.text, reinterpret_cast<void*>(intptr_t(choice.value)));
        // EnumChoices leaves the index at -1 if no choice matches, and then nothing is
        // preselected.
        if (selected >= 0) inlineCombo->SetSelection(selected);
        RequestFocus();
        // Its list opens over the window's root.
        if (GetBaseContainer() != nullptr) {
            Event open(kEventLeftDown, nullptr);
            inlineCombo->HandleEvent(&open);
        }
        // Assigned rather than appended: the combo box is reused, and a handler left from an
        // earlier input would write to that input as well. The block is found again by its handle
        // when a choice is made.
        inlineCombo->selectionHandlers = {[this, object, pin](int32_t index) {
            BlockEditor* target = records.FindBlock(object);
            const ComboBoxItem* item = inlineCombo->GetItem(index);
            if (target != nullptr && item != nullptr)
                records.CommitInlineChoice(*target, pin, int32_t(reinterpret_cast<intptr_t>(item->clientData)));
        }};
        return;
    }
    inlineTextActive = true;
    if (!HasChild(inlineText)) AddChild(inlineText);
    inlineText->SetParent(this);
    inlineText->UpdateSize();
    const float width = float(edit.width);
    inlineText->SetRect({float(at.x) - width, float(at.y) + rowTop, width, inlineText->GetMinSize().height});
    PinDefault* value = block.config.GetDefault(pin);
    // An input without a default starts empty. Text is edited as stored; other kinds use the form
    // GetDefaultText gives.
    const std::string text = value == nullptr ? std::string()
                             : edit.kind == BlockInlineKind::Text ? value->text
                                                                  : block.config.GetDefaultText(pin);
    inlineText->SetText(text);
    // Leaves a single caret at the end of the text.
    inlineText->GetCarets().assign(1, TextCaret{text.size(), 0, text.size(), 0});
    RequestFocus();
    inlineText->RequestFocus();
    // Runs later from CloseInlineText and reads the text box at that time, so it sees what was
    // typed.
    inlineCommit = [this, object, pin] {
        if (BlockEditor* target = records.FindBlock(object))
            records.CommitInlineText(*target, pin, inlineText->GetText());
    };
}

void BlocksCanvas::CloseInlineText(bool commit) {
    // Cleared before the focus changes, so an event raised by that change no longer reaches
    // InlineTextEvent and can't close the editor a second time.
    inlineTextActive = false;
    Detach(inlineText);
    RequestFocus();
    // Moved out and cleared before it runs, so a commit that opens another editor can set a new
    // inlineCommit without destroying the function being executed.
    std::function<void()> run = std::move(inlineCommit);
    inlineCommit = nullptr;
    if (commit && run) run();
}

// Escape discards. Enter, loss of focus and a left release outside the box commit; other events go
// to the text box.
void BlocksCanvas::InlineTextEvent(Event& event) {
    const bool enter = event.key == kKeyEnter || event.key == kKeyPadEnter;
    if (event.type == kEventKeyDown && event.key == kKeyEscape) {
        CloseInlineText(false);
        return;
    }
    if (event.type == kEventFocusLost || (event.type == kEventKeyDown && enter)) {
        CloseInlineText(true);
        return;
    }
    if (event.type == kEventLeftUp && Outside(*inlineText, {event.x, event.y})) {
        // The box still gets the release, so it can finish a press that began inside it, before it
        // is detached.
        inlineText->HandleEvent(&event);
        CloseInlineText(true);
        return;
    }
    inlineText->HandleEvent(&event);
}

// Depends on the block's pointer being set. A comment answers anywhere, most other kinds only on
// their body, away from pins and rows. className is filled only for a function with a linked owner
// and is empty otherwise.
BlockDoubleClick DoubleClickTarget(const BlocksEditor& records, const BlockEditor& block, std::string& className) {
    const int32_t hit = block.HitPin();
    const bool body = hit == kHitNothing;
    className.clear();
    switch (block.Kind()) {
    case BlockKindComment: return BlockDoubleClick::Declaration;
    case BlockKindClass:
    case BlockKindEnum:
    case BlockKindEvent:
    case BlockKindField:
    case BlockKindVariable: return body ? BlockDoubleClick::Declaration : BlockDoubleClick::None;
    case BlockKindFunction: {
        if (!body) return BlockDoubleClick::None;
        const BlockEditor* owner = records.FindLinkedBlock(block, 0);
        // A function fed by a field is that field's accessor and has no declaration dialog of its
        // own.
        if (owner != nullptr && owner->Kind() == BlockKindField) return BlockDoubleClick::None;
        if (owner != nullptr) className = owner->config.className;
        return BlockDoubleClick::Declaration;
    }
    case BlockKindState: return body ? BlockDoubleClick::NamePrompt : BlockDoubleClick::None;
    case BlockKindForeach:
    // Only the second name row, code 2001, opens the prompt.
    case BlockKindLocalVariable: return hit == kFirstNameRow + 1 ? BlockDoubleClick::NamePrompt : BlockDoubleClick::None;
    default: return BlockDoubleClick::None;
    }
}

void BlocksCanvas::DoubleClick(BlockPoint at) {
    records.pointerCanvas = at;
    BlockEditor* block = records.HitBlock();
    if (block == nullptr) return;
    block->pointer = {at.x - block->position.x, at.y - block->position.y};
    std::string className;
    const BlockDoubleClick target = DoubleClickTarget(records, *block, className);
    const bool releaseOnly = block->Kind() == BlockKindFunction && block->HitPin() == kHitNothing;
    if (target == BlockDoubleClick::None) {
        if (releaseOnly) ReleaseMouse();
        return;
    }
    // Ends the move the press may have begun, so the block doesn't follow the pointer once the
    // dialog or prompt is opened.
    moving = false;
    records.current = nullptr;
    if (block->Kind() == BlockKindComment) records.resizeFrame.active = false;
    if (target == BlockDoubleClick::NamePrompt) OpenNamePrompt(*this, *block);
    else OpenDeclarationDialog(*this, *block, className);
    ReleaseMouse();
}
