/*
 * Draws an animation's frames as a strip of cells and turns mouse and key input into events for
 * the timeline. HandleEvent lets RouteEvent take an event first, maps its x to a frame with
 * FrameAt and passes that to an On… handler. The handlers change view state, such as the current
 * frame, onion frame, selection and drop position, and announce the result through Raise. Moving,
 * deleting or pasting frames is merely requested here; the strip shows the outcome once the
 * setters deliver it. Draw reads the same state, places cells with CellX and records in lastShown
 * the area RedrawShown asks for.
 */
#include "fieldcontrols/TimelineFramesCtrl.h"

#include "application/EditorUiScale.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "render/renderer/TRenderer.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/ScrollBar.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"
#include "window/Menu.h"

#include <algorithm>
#include <string>

namespace {

// Cell width and margin are unscaled and get multiplied by UiScale() where they are used: at scale
// 2 a cell is 18 pixels wide.
constexpr float kCellWidth = 9.0f;
constexpr float kMargin = 3.0f;
constexpr float kStripMinHeight = 32.0f;
constexpr uint32_t kWhite = 0xFFFFFF;

// The menu of a right press, kept until the next one: its popup outlives
// the press that opened it.
Menu*& OpenFrameMenu() {
    // A static shared by all strips, returned by reference so that callers can close, replace and
    // null it in place.
    static Menu* menu = nullptr;
    return menu;
}

// Coordinates are relative to the strip. The draw origin is cut to whole pixels before it is
// added, as in Line, so fills and lines stay aligned.
void FillCell(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    const UiPoint& origin = DrawOrigin();
    UiFillRect(int32_t(origin.x) + x, int32_t(origin.y) + y, w, h, colour, 1.0f);
}

void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    const UiPoint& origin = DrawOrigin();
    const int32_t ox = int32_t(origin.x), oy = int32_t(origin.y);
    renderer->DrawLine(wxPoint(ox + x0, oy + y0), wxPoint(ox + x1, oy + y1), colour, 1.0f);
}

// Gives the image its natural size first. The shift must be a named variable: it moves the draw
// origin for as long as it lives, and Draw has to run within that time.
void DrawImageAt(Bitmap& image, int32_t x, int32_t y) {
    image.SetSize(image.GetImageWidth(), image.GetImageHeight());
    DrawOffsetShift shift{float(x), float(y)};
    image.Draw();
}

// A text kept laid out in buffer when one is given.
void DrawText(const std::string& text, int32_t x, int32_t y, uint32_t colour,
              GLCharBuffer* buffer = nullptr) {
    // UIFont() is used by other drawing too, so the colour set for this text is put back
    // afterwards.
    TFreetypeFont* font = UIFont();
    if (font == nullptr || GetRenderer() == nullptr) return;
    const UiPoint& origin = DrawOrigin();
    const uint32_t saved = font->colour;
    font->colour = colour;
    font->RenderString(origin.x + float(x), origin.y + float(y), text, 1.0f, buffer, true, nullptr, nullptr,
                       0, nullptr);
    font->colour = saved;
}

// The colour pointers refer into the StripPalette of the current Draw, so a CellLook must not be
// kept beyond it.
struct CellLook {
    const uint32_t* top = nullptr; // null: no fill
    const uint32_t* bottom = nullptr;
    bool marker = false;
};

} // namespace

// The strip's skin colours, looked up once per draw rather than per cell.
struct StripPalette {
    uint32_t curActionTop = SkinColor("timeline_curactiontop");
    uint32_t curActionBot = SkinColor("timeline_curactionbot");
    uint32_t actionTop = SkinColor("timeline_actiontop");
    uint32_t actionBot = SkinColor("timeline_actionbot");
    uint32_t curDragged = SkinColor("timeline_curdragged");
    uint32_t dragged = SkinColor("timeline_dragged");
    uint32_t curTop = SkinColor("timeline_curtop");
    uint32_t curBot = SkinColor("timeline_curbot");
};

TimelineFramesCtrl::TimelineFramesCtrl()
    : Container("timelineframesctrl"), CssSkinnedObject(this),
      marker(std::make_unique<Bitmap>(SkinImagePath() + "toolbar_anim/anim_marker.png", "")),
      onionMarker(std::make_unique<Bitmap>(SkinImagePath() + "toolbar_anim/anim_onionmarker.png", "")) {
    selection = {-1};
    auto* column = new AlignSizer(1);
    SetSizer(column);
    column->Add(new EmptySpace(10000, 10000), -1, 1);
    scrollBar = new ScrollBar(ScrollBar::kHorizontal);
    scrollBar->SetVisible(false);
    // Scrolling moves only the offset; CellX and FrameAt both read it, so drawing and hit testing
    // follow together.
    scrollBar->positionChanged.push_back([this] {
        scrollOffset = scrollBar->position;
        SetNeedsLayout();
    });
    column->Add(scrollBar, -1, 1);
    SetMinSize(kUnsetSize, kStripMinHeight);
    // Has to come after the scroll bar is created, because UpdateScrollBar dereferences it.
    SetFrameCount(0);
}

TimelineFramesCtrl::~TimelineFramesCtrl() {
    // Buffers made by NewTrackedBuffer are handed back through ReleaseTrackedBuffer before the
    // vector destroys its elements.
    for (std::unique_ptr<GLCharBuffer>& number : numbers)
        if (number) ReleaseTrackedBuffer(number);
    // The menu's handlers capture this strip, so the menu must not outlive it.
    Menu*& menu = OpenFrameMenu();
    if (menu != nullptr) {
        menu->Close();
        delete menu;
        menu = nullptr;
    }
}

// At scale 1 without scrolling, cell 4 starts at 9 * 4 + 3 = 39; scrolled by 20 it starts at 19.
int32_t TimelineFramesCtrl::CellX(int32_t i) const {
    const float s = UiScale();
    return int32_t(kCellWidth * s * float(i) + kMargin * s - float(scrollOffset));
}

// At scale 1 without scrolling, x 39 gives (39 - 3) / 9 = 4. An x beyond either end yields the
// first or last frame, so a drag may leave the strip. The lower bound drops to -1 when there are
// no frames, which keeps the bounds of std::clamp in order.
int32_t TimelineFramesCtrl::FrameAt(int32_t px) const {
    const int32_t f = int32_t(float(px + scrollOffset - 3) / (kCellWidth * UiScale()));
    return std::clamp(f, std::min(0, frameCount - 1), frameCount - 1);
}

bool TimelineFramesCtrl::IsScrollBarShown() const {
    return scrollBar->IsVisible();
}

void TimelineFramesCtrl::UpdateScrollBar() {
    // At scale 1, 50 frames need 450 pixels. In a strip 400 wide, 394 remain between the margins,
    // so the bar appears with page 394 and total 450.
    const int32_t range = int32_t(kCellWidth * UiScale() * float(frameCount));
    if (float(range) > width - 6) {
        scrollBar->page = int32_t(width - 6);
        scrollBar->total = range;
        scrollBar->SetVisible(true);
        return;
    }
    // Everything fits, so a leftover offset would hide the first cells with no bar to bring them
    // back.
    scrollOffset = 0;
    scrollBar->position = 0;
    scrollBar->SetVisible(false);
}

void TimelineFramesCtrl::UpdateSize() {
    // Runs before the base class so that the layout sees whether the bar is shown.
    UpdateScrollBar();
    Container::UpdateSize();
}

// Abandons a drag in progress, since its frame and drop position refer to the old count. The
// selection shrinks to the current frame, which is pulled back to the last one if it no longer
// exists.
void TimelineFramesCtrl::SetFrameCount(int32_t count) {
    scrollOffset = 0;
    pressed = false;
    draggingFrame = false;
    dropPosition = -1;
    frameCount = count;
    const int32_t oldCurrent = currentFrame;
    if (currentFrame >= count) currentFrame = count - 1;
    selection = {currentFrame};
    hoveredFrame = -1;
    // Keeps the onion frame's distance: with current 9 and onion 8, a new count of 5 gives current
    // 4 and onion 3.
    onionFrame = currentFrame + onionFrame - oldCurrent;
    UpdateScrollBar();
    SetNeedsLayout();
}

// Playback sets the frame on every drawing of the canvas: the strip is
// drawn again, alone, only when it shows something else.
void TimelineFramesCtrl::SetCurrentFrame(int32_t frame, bool keepSelection) {
    const int32_t shownFrame = currentFrame, shownOnion = onionFrame;
    const std::vector<int32_t> shownSelection = selection;
    // A frame past the end becomes the last one. A negative result, which is also what an empty
    // strip yields, changes neither frame nor selection.
    const int32_t d = frame >= frameCount ? frameCount - 1 : frame;
    if (d >= 0) {
        // Taken before currentFrame changes, because the onion frame follows at this distance and
        // wraps around: among 10 frames with current 3 and onion 2, going to frame 0 gives -1,
        // which becomes 9.
        const int32_t diff = currentFrame - onionFrame;
        bool keep = true;
        if (d != currentFrame) {
            currentFrame = d;
            keep = keepSelection;
        }
        // keepSelection matters only when the frame really changes. Setting the same frame again
        // leaves a selection alone, unless it is empty.
        if (selection.empty()) keep = false;
        if (!keep) selection = {currentFrame};
        onionFrame = d - diff;
        if (onionFrame < 0) onionFrame += frameCount;
        if (onionFrame >= frameCount) onionFrame -= frameCount;
    }
    UpdateScrollBar();
    if (currentFrame != shownFrame || onionFrame != shownOnion || selection != shownSelection) RedrawShown();
}

// Where the strip showed last: asked for while another part draws, the
// drawing under way is not the strip's.
void TimelineFramesCtrl::RedrawShown(uint32_t withinMs) {
    RequestAreaRedraw(lastShown, withinMs);
}

void TimelineFramesCtrl::SetActionFrames(const TObjectVector& frames) {
    actionFrames.clear();
    for (const TTesObjRef& frame : frames) {
        const int32_t index = frame.GetInt(xn::AnimationFrameIndex);
        if (index != -1) actionFrames.push_back(index);
    }
    SetNeedsLayout();
}

void TimelineFramesCtrl::ToggleSelected(int32_t frame) {
    if (frame < 0 || frame >= frameCount) return;
    // Inserting at the lower bound keeps the selection sorted and distinct, which IsSelected's
    // binary search and the use of back() in OnLeftDown rely on.
    const auto at = std::lower_bound(selection.begin(), selection.end(), frame);
    if (at != selection.end() && *at == frame)
        selection.erase(at);
    else
        selection.insert(at, frame);
}

bool TimelineFramesCtrl::IsActionFrame(int32_t i) const {
    // A linear search, because actionFrames keeps the order of the objects it was read from.
    return std::find(actionFrames.begin(), actionFrames.end(), i) != actionFrames.end();
}

bool TimelineFramesCtrl::IsSelected(int32_t i) const {
    return std::binary_search(selection.begin(), selection.end(), i);
}

void TimelineFramesCtrl::Raise(int32_t type, int32_t x, int32_t amount) {
    Event event(type, this);
    event.x = x;
    event.amount = amount;
    // Calls Component's handler directly: the strip's own HandleEvent returns true for whatever it
    // gets and would end the event here.
    Component::HandleEvent(&event);
}

// --- Events ---

bool TimelineFramesCtrl::HandleEvent(Event* event) {
    if (RouteEvent(event)) return true;
    const int32_t f = FrameAt(event->x);
    switch (event->type) {
    case kEventMove:
        OnMove(f);
        break;
    case kEventLeave:
        hoveredFrame = -1;
        SetNeedsLayout();
        break;
    case kEventLeftDown:
        OnLeftDown(*event, f);
        break;
    case kEventLeftUp:
        OnLeftUp();
        break;
    case kEventRightDown:
        OnRightDown(*event, f);
        break;
    case kEventKeyUp:
        OnKeyUp(*event);
        break;
    default:
        break;
    }
    return true;
}

void TimelineFramesCtrl::OnMove(int32_t f) {
    hoveredFrame = f;
    if (pressed) {
        if (draggingFrame) {
            // The drop position is a gap between cells, not a cell: left of the target when moving
            // back, right of it when moving forward. Dragging frame 2 over frame 5 gives 6, over
            // frame 0 gives 0, and back over itself gives -1, no move.
            dropPosition = f < currentFrame ? f : f > currentFrame ? f + 1 : -1;
        } else if (draggingOnion) {
            onionFrame = f;
            Raise(kEventOnionFrameChanged, f);
        } else {
            SetCurrentFrame(f, true);
            Raise(kEventCurrentFrameChanged, currentFrame);
        }
    }
    SetNeedsLayout();
}

void TimelineFramesCtrl::OnLeftDown(const Event& event, int32_t f) {
    RequestFocus();
    // Selects the lower band that Draw paints: at scale 1 and height 32 it starts at 3 + 13 + 3 =
    // 19, and a press counts as lower from y 20.
    const bool lowerBand = event.y - 3 > int32_t(height - 6) / 2 + 3;
    if (onionSkin && lowerBand) {
        onionFrame = f;
        Raise(kEventOnionFrameChanged, f);
        draggingOnion = true;
    } else {
        draggingOnion = false;
        if (f == currentFrame) {
            draggingFrame = true;
            dropPosition = -1;
        } else {
            draggingFrame = false;
            // Keeps the selection for now, because the shift and ctrl cases below still build on
            // it.
            SetCurrentFrame(f, true);
            Raise(kEventCurrentFrameChanged, currentFrame);
        }
    }
    CaptureMouse();
    // A mirrored animation can be clicked through but not dragged, since OnMove acts only while
    // pressed is set.
    if (!mirrored) pressed = true;
    if (event.shift && !selection.empty()) {
        // The highest selected frame is the anchor and is itself not toggled. With 7 as anchor, a
        // shift press on 3 toggles 3 to 6; with 3 as anchor, a press on 7 toggles 4 to 7. Frames
        // in between that were selected become unselected.
        const int32_t last = selection.back();
        if (last > f) {
            for (int32_t i = f; i < last; ++i)
                ToggleSelected(i);
        } else {
            for (int32_t i = last + 1; i <= f; ++i)
                ToggleSelected(i);
        }
    } else if (event.ctrl) {
        ToggleSelected(f);
    } else {
        // A plain press leaves the pressed frame selected alone, so that
        // Delete or Copy right after it acts on that frame.
        selection.clear();
        ToggleSelected(f);
    }
    SetNeedsLayout();
}

void TimelineFramesCtrl::OnLeftUp() {
    if (HasCapture()) ReleaseMouse();
    // Must be decided before draggingFrame is cleared. A press released without a move still has
    // dropPosition -1 and raises nothing.
    if (draggingFrame && dropPosition != -1 && dropPosition != currentFrame)
        Raise(kEventFrameDragged, dropPosition);
    pressed = false;
    draggingFrame = false;
    SetNeedsLayout();
}

void TimelineFramesCtrl::OnRightDown(const Event& event, int32_t f) {
    // With locked frames only an action frame can be deleted.
    const bool deleteEnabled = !framesLocked || IsActionFrame(f);
    if (frameCount == 0 || mirrored || pressed) return;
    // Keeps a multiple selection, so that a menu command can apply to all of it, and tells the
    // owner the current frame before any command arrives.
    SetCurrentFrame(f, true);
    Raise(kEventCurrentFrameChanged, currentFrame);
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    Menu*& menu = OpenFrameMenu();
    if (menu != nullptr) {
        menu->Close();
        delete menu;
    }
    menu = new Menu("", "", 0);
    // The order must match the values of FrameCommand, because the index n is sent as the command.
    static const char* const keys[] = {"AnimationAddFrameTip",
                                       "AnimationDeleteFrameTip",
                                       "AnimationEditLoadFrameTip",
                                       "AnimationLoadFrameSequenceTip",
                                       "Copy",
                                       "Paste"};
    for (int32_t n = 0; n < 6; ++n) {
        const int32_t id = menu->Add(tr(keys[n]), tr(keys[n]));
        // Locking disables adding, loading a sequence, copying and pasting; editing or loading the
        // frame stays available.
        const bool enabled = n == kFrameDelete ? deleteEnabled : n == kFrameEditLoad || !framesLocked;
        menu->EnableItem(id, enabled);
        menu->Handlers(id).push_back([this, n] { Raise(kEventFrameCommand, 0, n); });
    }
    int32_t rx = event.x, ry = event.y;
    LocalToScreen(rx, ry, false);
    menu->OpenAt(rx, ry);
}

void TimelineFramesCtrl::OnKeyUp(const Event& event) {
    if (event.key == kKeyDelete) Raise(kEventFrameCommand, 0, kFrameDelete);
    // Offsets from A: 2 is C and 21 is V.
    if (event.key == kKeyA + 2 && event.ctrl) Raise(kEventFrameCommand, 0, kFrameCopy);
    if (event.key == kKeyA + 21 && event.ctrl) Raise(kEventFrameCommand, 0, kFramePaste);
    // Stops at either end instead of wrapping; 0 means no step.
    const int32_t step = event.key == kKeyLeft && currentFrame > 0                 ? -1
                         : event.key == kKeyRight && currentFrame < frameCount - 1 ? 1
                                                                                   : 0;
    if (step == 0) return;
    // Unlike a mouse press, an arrow key drops the old selection and selects the new frame alone.
    SetCurrentFrame(currentFrame + step, false);
    Raise(kEventCurrentFrameChanged, currentFrame);
}

// --- Drawing ---

void TimelineFramesCtrl::Draw() {
    // Whole, whatever part of it this drawing covers.
    lastShown = {DrawOrigin().x, DrawOrigin().y, width, height};
    const float s = UiScale();
    // At scale 1 and height 32: top 3, inner 26, bottom 28, half 13. With onion skin the upper
    // band is 16 high and the lower one 10, together inner.
    const int32_t top = int32_t(kMargin * s);
    const int32_t inner = int32_t(float(int32_t(height)) - 6 * s);
    const int32_t bottom = int32_t(float(int32_t(height - 1)) - 3 * s);
    const int32_t half = inner / 2;
    const int32_t w = int32_t(width);
    if (onionSkin) {
        FillCell(top, top, w, half + 3, SkinColor("timeline_bg"));
        FillCell(top, top + half + 3, w, half - 3, SkinColor("timeline_bgbot"));
    } else {
        FillCell(top, top, w, int32_t(height), SkinColor("timeline_bg"));
    }
    const float cell = kCellWidth * s;
    const StripPalette palette;
    // Skips cells scrolled out on the left: at scale 1, an offset of 20 starts with cell 2.
    for (int32_t i = std::max(0, int32_t(float(scrollOffset) / cell)); i < frameCount; ++i)
        DrawCell(i, top, inner, bottom, half, palette);
    // A drop behind the last frame has no cell of its own to draw the caret.
    if (draggingFrame && dropPosition == frameCount)
        DrawCaret(int32_t(cell * float(frameCount) + float(top) - float(scrollOffset)), top, bottom);
    if (mirrored) DrawMirroredLabel(top, half);
    // Children come last, so the scroll bar lies over the cells.
    Container::Draw();
}

void TimelineFramesCtrl::DrawCell(int32_t i, int32_t top, int32_t inner, int32_t bottom, int32_t half,
                                  const StripPalette& palette) {
    const float s = UiScale();
    const bool action = IsActionFrame(i);
    const bool current = i == currentFrame || IsSelected(i);
    const bool major = IsMajorFrame(i);
    const bool hoverOrMajor = i == hoveredFrame || major;
    CellLook look;
    // The first match wins: action frames before dragged ones, dragged before current, and hovered
    // or numbered cells last. Selected frames look like the current one, marker included.
    if (action && current)
        look = {&palette.curActionTop, &palette.curActionBot, true};
    else if (action && hoverOrMajor)
        look = {&palette.curActionTop, &palette.curActionBot, false};
    else if (action)
        look = {&palette.actionTop, &palette.actionBot, false};
    else if (current && draggingFrame && hoverOrMajor)
        look = {&palette.curDragged, &palette.curBot, true};
    else if (current && draggingFrame)
        look = {&palette.dragged, &palette.curBot, true};
    else if (current)
        look = {&palette.curTop, &palette.curBot, true};
    else if (hoverOrMajor)
        look = {&palette.curTop, &palette.curBot, false};
    const int32_t x = CellX(i);
    const int32_t cw = int32_t(kCellWidth * s);
    const uint32_t topColour = look.top != nullptr ? *look.top : 0;
    // The bottom colour is used only with onion skin; otherwise the top colour fills the whole
    // height.
    if (look.top != nullptr && onionSkin) {
        FillCell(x, top, cw, half + 3, topColour);
        FillCell(x, top + half + 3, cw, half - 3, *look.bottom);
    } else if (look.top != nullptr) {
        FillCell(x, top, cw, inner, topColour);
    }
    const int32_t xs = int32_t(float(x) + kCellWidth * s - 1);
    Line(xs, top, xs, bottom + 1, 0);
    if (draggingFrame && dropPosition == i) DrawCaret(x, top, bottom);
    if (look.marker) DrawImageAt(*marker, x, top);
    if (major) DrawNumber(i, x, top + 6);
    if (onionSkin && i == onionFrame) DrawImageAt(*onionMarker, x, top + int32_t(18 * s));
}

void TimelineFramesCtrl::DrawNumber(int32_t i, int32_t x, int32_t y) {
    // Indexed by frame, so entries of frames without a number stay null. The text depends on the
    // index alone and remains valid when the frame count changes.
    if (numbers.size() <= size_t(i)) numbers.resize(size_t(i) + 1);
    std::unique_ptr<GLCharBuffer>& number = numbers[size_t(i)];
    if (!number) number = NewTrackedBuffer();
    DrawText(std::to_string(i + 1), x, y, 0, number.get());
}

void TimelineFramesCtrl::DrawCaret(int32_t x, int32_t top, int32_t bottom) {
    // Half widths of three rows, which form a small triangle pointing inwards at each end of the
    // gap.
    const int32_t reach[] = {3, 2, 1};
    for (int32_t k = 0; k < 3; ++k) {
        Line(x - reach[k], top + k, x + reach[k], top + k, kWhite);
        Line(x - reach[k], bottom - k, x + reach[k], bottom - k, kWhite);
    }
}

void TimelineFramesCtrl::DrawMirroredLabel(int32_t top, int32_t half) {
    // Covers the lower band of the cells already drawn, so Draw calls it after them.
    FillCell(top, top + half + 3, int32_t(width), half - 3, SkinColor("timeline_mirroredlabelbg"));
    DrawText(tr("MirroredAnimation"), top + 2, top + half + 1, SkinColor("timeline_mirroredlabel"));
}
