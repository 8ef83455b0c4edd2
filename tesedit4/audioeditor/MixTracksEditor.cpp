/*
 * Shows and edits one blend track of a mix bus as overlapping segments, with starts and lengths
 * kept as fractions of the track's width. Hover picks the segment and the part under the pointer,
 * a press takes that choice over, Drag applies pointer steps and ConstrainSegment then fits the
 * segment between its neighbours. Releasing the button, or choosing a menu entry, reports the
 * change through the mover's onChange, which the editor passes on to its own. The methods work
 * directly on the live track's points, which must stay sorted by start because neighbours are
 * found by index.
 */
#include "audioeditor/MixTracksEditor.h"

#include "application/EditorUiScale.h"
#include "audioeditor/AudioDrawing.h"
#include "audioeditor/ObjectBoxes.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "sound/bus/MixBus.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiDraw.h"
#include "window/TesObjComboBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using soundengine::BlendPoint;

namespace {

// Both the least length of a dragged segment and the least distance the neighbour rules keep, as a
// fraction of the width.
constexpr float kMargin = 0.01f;
constexpr float kNewLength = 0.2f;
constexpr uint32_t kEvenColour = 0x3DFFAF;
constexpr uint32_t kOddColour = 0xEAAD03;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kValueBoxWidth = 150;
constexpr float kEditorHeight = 170;

enum HoverMode { kNone = -1, kLeftEdge = 0, kRightEdge = 1, kWhole = 2, kFadeIn = 3, kFadeOut = 4 };

} // namespace

// Lets direct neighbours overlap but not contain one another, and holds segments two places apart
// clear of each other. These rules move only the start; those for the segments before run later
// and win where both can't hold.
void ConstrainSegment(std::vector<BlendPoint>& points, size_t b, bool resizing) {
    BlendPoint& s = points[b];
    if (b + 1 < points.size()) {
        const BlendPoint& n = points[b + 1];
        if (s.s + kMargin > n.s) s.s = n.s - kMargin;
        // With start 0.55, length 0.2 and a next segment ending at 0.7, the end at 0.75 is too far
        // right, so the start moves to 0.49.
        if (s.s + s.l + kMargin > n.s + n.l) s.s = n.s + n.l - s.l - kMargin;
    }
    if (b + 2 < points.size()) {
        const BlendPoint& nn = points[b + 2];
        if (s.s + s.l + kMargin > nn.s) s.s = nn.s - s.l - kMargin;
    }
    if (b >= 1) {
        const BlendPoint& p = points[b - 1];
        if (p.s + kMargin > s.s) s.s = p.s + kMargin;
        if (p.s + p.l + kMargin > s.s + s.l) s.s = p.s + p.l - s.l + kMargin;
        if (b >= 2) {
            const BlendPoint& pp = points[b - 2];
            if (pp.s + pp.l + kMargin > s.s) s.s = pp.s + pp.l + kMargin;
        }
    }
    if (s.s < 0) {
        // A resize gives up the part outside the track: start -0.05 with length 0.3 becomes 0 and
        // 0.25, so the right edge stays put. A move keeps the length instead.
        if (resizing) s.l += s.s;
        s.s = 0;
    } else if (s.s > 1) {
        s.s = 1 - kMargin;
        s.l = kMargin;
        return;
    }
    if (s.s + s.l > 1) {
        if (resizing)
            s.l = 1 - s.s;
        else
            s.s = 1 - s.l;
    }
}

void AddSegment(std::vector<BlendPoint>& points, int32_t child, float f) {
    BlendPoint point;
    point.id = child;
    point.s = f;
    point.l = std::min(kNewLength, 1 - f);
    point.bi = 0;
    point.bo = 1;
    points.push_back(point);
    // Sorting must come before the constraints, which read neighbours by index. A stable sort puts
    // the new segment after one with the same start.
    std::stable_sort(points.begin(), points.end(), [](const BlendPoint& a, const BlendPoint& b) { return a.s < b.s; });
    for (size_t i = 0; i < points.size(); ++i)
        ConstrainSegment(points, i, false);
}

MixTracksMover::MixTracksMover() : Component("mixtracks"), CssSkinnedObject(this) {
    SetMinSize(kUnsetSize, kHeight);
}

void MixTracksMover::Changed() { CallEach(onChange, 0); }

float MixTracksMover::AutoFadeIn(size_t i) const {
    const std::vector<BlendPoint>& points = track->points;
    const float x = points[i].s * width;
    if (i == 0) return x;
    const BlendPoint& previous = points[i - 1];
    // The fade-in lasts as long as the overlap with the previous segment. At width 1000, a
    // previous end of 0.4 and a start of 0.3 give 300 + 100 = 400; without overlap the result is
    // the start itself.
    return x + std::max(previous.s + previous.l - points[i].s, 0.0f) * width;
}

float MixTracksMover::AutoFadeOut(size_t i) const {
    const std::vector<BlendPoint>& points = track->points;
    const float z = (points[i].s + points[i].l) * width;
    if (i + 1 >= points.size()) return z;
    // The mirror case: the gap to the next start is negative only in an overlap. For a segment
    // ending at 0.4 with the next starting at 0.3, 400 - 100 = 300, so both fades cover the same
    // 300 to 400.
    return z + std::min(points[i + 1].s - (points[i].s + points[i].l), 0.0f) * width;
}

void MixTracksMover::ReadRange() {
    if (track == nullptr || track->value.IsEmpty()) return;
    const int32_t minimum = track->value.GetInt(xn::ValueRandomMin);
    valueMin = minimum;
    // Converted before the subtraction, as the difference of two int32_t values can overflow:
    // 2000000000 minus -2000000000 doesn't fit.
    valueRange = double(track->value.GetInt(xn::ValueRandomMax)) - minimum;
}

std::string MixTracksMover::MinimumLabel() const { return FormatNumber("%.2g", valueMin); }
std::string MixTracksMover::MaximumLabel() const { return FormatNumber("%.2g", valueMin + valueRange); }
std::string MixTracksMover::ValueLabel(double fraction) const {
    return FormatNumber("%.2f", valueMin + fraction * valueRange);
}

ContextItems MixTracksMover::ItemsAt(int32_t x) {
    ContextItems items;
    if (track == nullptr || container == nullptr) return items;
    if (hovered >= 0 && hovered < int32_t(track->points.size())) {
        const size_t index = size_t(hovered);
        items.push_back({tr("#Remove"), [this, index] {
                             // The index is checked again when the entry is chosen, because the
                             // points may have changed since the menu was built. No segment counts
                             // as hovered afterwards, as the indices have shifted.
                             if (index < track->points.size()) track->points.erase(track->points.begin() + long(index));
                             hovered = -1;
                             Changed();
                         }});
        if (hoverMode == kLeftEdge || hoverMode == kRightEdge) {
            const bool in = hoverMode == kLeftEdge;
            items.push_back({tr("#Manual"), [this, index, in] {
                                 if (index >= track->points.size()) return;
                                 BlendPoint& point = track->points[index];
                                 if (in)
                                     point.mi = !point.mi;
                                 else
                                     point.mo = !point.mo;
                                 Changed();
                             }});
        }
    }
    const float f = width > 0 ? float(x) / width : 0;
    for (size_t c = 0; c < container->children.size(); ++c) {
        // A null child still gets an entry, with an empty name, so c stays its index among the
        // children.
        const std::string name = container->children[c] ? container->children[c]->name : std::string();
        items.push_back({name, [this, c, f] {
                             AddSegment(track->points, int32_t(c), f);
                             dragged = -1;
                             Changed();
                         }});
    }
    return items;
}

void MixTracksMover::Hover(int32_t x, int32_t y) {
    SetCursor(kArrowCursor);
    hovered = -1;
    hoverMode = kNone;
    std::vector<BlendPoint>& points = track->points;
    const auto match = [this](int32_t i, int32_t mode, int32_t cursor) {
        hovered = i;
        hoverMode = mode;
        SetCursor(cursor);
    };
    // Without an early return a later match replaces an earlier one, so in an overlap the later
    // segment's body wins.
    for (size_t i = 0; i < points.size(); ++i) {
        BlendPoint& point = points[i];
        const float X = point.s * width;
        const float Y = point.l * width;
        const float Z = X + Y;
        const float P = AutoFadeIn(i);
        const float O = AutoFadeOut(i);
        const float handleIn = point.mi ? X + point.bi * Y : P;
        const float handleOut = point.mo ? X + point.bo * Y : O;
        if (std::fabs(float(x) - handleIn) < 5 && y <= 4) {
            // An automatic fade stores its current position as a share of the segment, so a drag
            // that makes it manual starts from there: X 300, Y 200 and P 400 give 0.5. The test on
            // Y prevents a division by zero.
            if (!point.mi && Y > 0) point.bi = std::clamp((P - X) / Y, 0.0f, 1.0f);
            match(int32_t(i), kFadeIn, kCrossCursor);
        } else if (std::fabs(float(x) - handleOut) < 5 && y <= 4) {
            if (!point.mo && Y > 0) point.bo = std::clamp((O - X) / Y, 0.0f, 1.0f);
            match(int32_t(i), kFadeOut, kCrossCursor);
            if (point.mo) return;
        } else if (std::fabs(float(x) - X) < 3 && y > 5) {
            match(int32_t(i), kLeftEdge, kResizeCursor);
        } else if (std::fabs(float(x) - Z) < 3 && y > 5) {
            match(int32_t(i), kRightEdge, kResizeCursor);
            // Stops here because this edge can lie inside the next segment, whose body would
            // otherwise match and replace it.
            return;
        } else if (float(x) > X && float(x) < Z) {
            match(int32_t(i), kWhole, kMoveCursor);
        }
    }
}

void MixTracksMover::Drag(int32_t x, int32_t y) {
    std::vector<BlendPoint>& points = track->points;
    // Removing a segment or leaving the view clears hovered but not hoverMode, so a press may
    // start with dragged at -1; such a drag moves nothing.
    if (dragged < 0 || dragged >= int32_t(points.size()) || width <= 0) return;
    const float dx = float(x - lastX) / width;
    lastX = x;
    lastY = y;
    BlendPoint& point = points[size_t(dragged)];
    switch (hoverMode) {
    case kLeftEdge:
        point.s += dx;
        point.l -= dx;
        break;
    case kRightEdge:
        point.l += dx;
        break;
    case kWhole:
        point.s += dx;
        break;
    case kFadeIn:
        point.mi = true;
        // dx is a share of the track and bi a share of the segment: 0.05 in a segment of length
        // 0.2 moves the fade by 0.25.
        point.bi = std::clamp(point.bi + dx / point.l, 0.0f, 1.0f);
        break;
    case kFadeOut:
        point.mo = true;
        point.bo = std::clamp(point.bo + dx / point.l, 0.0f, 1.0f);
        break;
    default:
        break;
    }
    if (point.l < kMargin) {
        // Growing back to the least length keeps the right end: 0.395 with 0.005 becomes 0.39 with
        // 0.01, still ending at 0.4.
        point.s -= kMargin - point.l;
        point.l = kMargin;
    }
    ConstrainSegment(points, size_t(dragged), hoverMode == kLeftEdge || hoverMode == kRightEdge);
}

bool MixTracksMover::HandleEvent(Event* event) {
    if (track == nullptr) return false;
    switch (event->type) {
    case kEventLeftDown:
        RequestFocus();
        if (hoverMode < 0) return false;
        dragging = true;
        dragged = hovered;
        lastX = event->x;
        lastY = event->y;
        CaptureMouse();
        return false;
    case kEventLeftUp:
        // The points changed on each move, but the handlers hear of it once, at the end of the
        // drag.
        if (dragging) Changed();
        dragging = false;
        ReleaseMouse();
        return false;
    case kEventRightUp:
        ShowContextItems(*this, ItemsAt(event->x), event->x, event->y, menu);
        return false;
    case kEventMove:
        // Hover isn't run during a drag, so the mode and segment stay fixed even when the pointer
        // crosses others.
        if (dragging) {
            Drag(event->x, event->y);
            return true;
        }
        Hover(event->x, event->y);
        return false;
    case kEventLeave:
        hovered = -1;
        return false;
    default:
        return false;
    }
}

bool MixTracksMover::DropOrphan() {
    std::vector<BlendPoint>& points = track->points;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].id >= 0 && points[i].id < int32_t(container->children.size())) continue;
        points.erase(points.begin() + long(i));
        return true;
    }
    return false;
}

void MixTracksMover::Draw() {
    if (track == nullptr || container == nullptr) return;
    ReadRange();
    const UiPoint origin = DrawOrigin();
    const float s = UiScale();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    const std::vector<BlendPoint>& points = track->points;
    for (size_t i = 0; i < points.size(); ++i)
        UiFillRect(int32_t(origin.x + points[i].s * width), int32_t(origin.y), int32_t(points[i].l * width),
                   int32_t(kHeight * s), i % 2 == 0 ? kEvenColour : kOddColour,
                   int32_t(i) == hovered ? 0.1f : 0.05f);
    // A segment of a child that left the container goes with the drawing.
    if (DropOrphan()) return;
    for (size_t i = 0; i < points.size(); ++i) {
        const BlendPoint& point = points[i];
        const uint32_t colour = i % 2 == 0 ? kEvenColour : kOddColour;
        const float X = point.s * width;
        const float Z = X + point.l * width;
        const float fi = point.mi ? std::max(point.bi * point.l, 0.0f) * width : AutoFadeIn(i) - X;
        // Zero or negative, measured back from the right end: bo 0.75 with length 0.4 at width
        // 1000 gives -100.
        const float fo = point.mo ? std::min((point.bo - 1) * point.l, 0.0f) * width : AutoFadeOut(i) - Z;
        UiFillRect(int32_t(origin.x + X), int32_t(origin.y + 99 * s), int32_t(point.l * width), 2, colour, 1.0f);
        const float bottom = origin.y + kHeight * s;
        AudioLine(origin.x + X, bottom, origin.x + X + fi, origin.y, colour, 1.0f);
        AudioLine(origin.x + X + fi, origin.y, origin.x + Z + fo, origin.y, colour, 1.0f);
        AudioLine(origin.x + Z + fo, origin.y, origin.x + Z, bottom, colour, 1.0f);
        UiFillRect(int32_t(origin.x + X + fi) - 2, int32_t(origin.y) - 2, 4, 4, kWhite, 1.0f);
        UiFillRect(int32_t(origin.x + Z + fo) - 2, int32_t(origin.y) - 2, 4, 4, kWhite, 1.0f);
        const float lineHeight = font != nullptr ? float(font->GetLineHeight()) : 0;
        if (container->children[size_t(point.id)])
            AudioText(font, origin.x + X + 2, origin.y - lineHeight - 2, container->children[size_t(point.id)]->name);
        if (point.s > 0.02f) AudioText(font, origin.x + X - 8, origin.y + 102 * s, ValueLabel(point.s));
        if (point.s + point.l < 0.98f)
            AudioText(font, origin.x + Z - 8, origin.y + 102 * s, ValueLabel(point.s + point.l));
    }
    AudioText(font, origin.x + 2, origin.y + 102 * s, MinimumLabel());
    AudioText(font, origin.x + width - 20, origin.y + 102 * s, MaximumLabel());
    // With minimum 0 and range 100, position 25 stands at a quarter of the width; a zero range has
    // no such position and would divide by zero.
    if (playPosition != kNoPlayPosition && valueRange != 0) {
        const float x = std::trunc(float((playPosition - valueMin) / valueRange) * width + origin.x);
        AudioLine(x, origin.y + height, x, origin.y, kWhite, 1.0f);
    }
}

MixTracksEditor::MixTracksEditor() : CssContainer("blendcontainer") {
    SetMinSize(kUnsetSize, kEditorHeight);
    valueBox = new TesObjComboBox;
    valueBox->SetWidth(kValueBoxWidth);
    mover = new MixTracksMover;
    removeButton = new Bitmap(SkinImagePath() + "toolbar/delete.png", "");
    heading = new Label("", "", "namebig");
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    row->Add(heading, -1, 0);
    row->Add(new EmptySpace(10000, 20), -1, 1);
    row->Add(new Label(tr("Value")), -1, 0);
    row->Add(valueBox, -1, 0);
    row->Add(removeButton, -1, 0);
    column->Add(mover, -1, 0);
    valueBox->selectionHandlers.push_back([this](int32_t) {
        if (mover->track == nullptr) return;
        mover->track->value = ChosenObject(*valueBox);
        CallEach(onChange, 0);
    });
    mover->onChange.push_back([this](int32_t) { CallEach(onChange, 0); });
}

void MixTracksEditor::SetBlendTrack(soundengine::MixBus* live, int32_t index) {
    trackIndex = index;
    heading->SetText(tr("Blendtrack") + std::to_string(index + 1));
    ListObjects(*valueBox, "\\eAudioBusses\\VAudioBusValues\\eValues");
    mover->container = live;
    // Points into the bus's vector, so this method must run again after tracks are added or
    // removed. A null bus or an index out of range leaves the mover without a track.
    mover->track = live != nullptr && index >= 0 && index < int32_t(live->blendTracks.size())
                       ? &live->blendTracks[size_t(index)]
                       : nullptr;
    if (mover->track == nullptr) return;
    // Relies on the box being filled just above: a track without a value takes the box's current
    // choice.
    if (mover->track->value.IsEmpty()) mover->track->value = ChosenObject(*valueBox);
    ChooseObject(*valueBox, mover->track->value);
}
