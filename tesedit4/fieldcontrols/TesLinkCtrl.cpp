/*
 * Shows one object reference as a name in a disabled text box and lets the user replace it through
 * a chooser dialog, by dragging from the link button onto something that shows another object, or
 * empty it with the clear button. The reference lives either in a field of the bound object, as a
 * link or as text that is parsed into an object, or, in standalone mode, in the control's own
 * value. Bound changes go through Write or WriteText, standalone ones through SetValue, which also
 * calls the change listeners. A drag lasts as long as the link button holds the mouse capture, and
 * its stroke is painted by a draw callback on the root container, so both have to end together.
 */
#include "fieldcontrols/TesLinkCtrl.h"

#include "application/FindObjectAtPoint.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/FieldIcons.h"
#include "lua/ObjectReferences.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/TextBox.h"

#include <cmath>

namespace {

constexpr int32_t kLinkFieldType = 16;
constexpr int32_t kGameIdField = 370;
constexpr float kCurveBend = 0.05f;
constexpr int32_t kPathDepth = 8;

// Drops the fraction toward zero: 10.9 gives pixel 10.
wxPoint Rounded(const UiPoint& p) {
    return wxPoint(int32_t(p.x), int32_t(p.y));
}

// One tapered piece of the stroke as two triangles.
void FillSegment(TRenderer& renderer, const UiPoint& a, const UiPoint& b, float wa, float wb, uint32_t color) {
    // The ends are widened along the unit normal, half the width to each side. From (0,0) to
    // (10,0) with widths 4 and 2 the normal is (0,1), so the corners are (0,2), (0,-2), (10,1) and
    // (10,-1); the two triangles share the edge from a2 to b1.
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction, and the normal would divide by zero.
    if (length <= 0) return;
    const float nx = -dy / length;
    const float ny = dx / length;
    const UiPoint a1{a.x + nx * wa / 2, a.y + ny * wa / 2};
    const UiPoint a2{a.x - nx * wa / 2, a.y - ny * wa / 2};
    const UiPoint b1{b.x + nx * wb / 2, b.y + ny * wb / 2};
    const UiPoint b2{b.x - nx * wb / 2, b.y - ny * wb / 2};
    renderer.FillTriangle(Rounded(a1), Rounded(a2), Rounded(b1), color, 1.0f);
    renderer.FillTriangle(Rounded(a2), Rounded(b2), Rounded(b1), color, 1.0f);
}

} // namespace

// The two middle points lie on either side of the midpoint, moved at right angles to the drag by a
// twentieth of its length, which gives a slight S shape. From (0,0) to (100,0) the midpoint is
// (50,0) and the offset (0,-5), so the stroke runs (0,0), (50,-5), (50,5), (100,0).
LinkStroke MakeLinkStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t mx = (x0 + x1) / 2;
    const int32_t my = (y0 + y1) / 2;
    const float dx = kCurveBend * float(y1 - y0);
    const float dy = kCurveBend * float(x0 - x1);
    LinkStroke stroke;
    stroke.points = {UiPoint{float(x0), float(y0)}, UiPoint{float(mx) + dx, float(my) + dy},
                     UiPoint{float(mx) - dx, float(my) - dy}, UiPoint{float(x1), float(y1)}};
    return stroke;
}

TesLinkCtrl::TesLinkCtrl() : TesPanelCtrlBase("teslinkctrl"), CssSkinnedObject(this) {
    auto* sizer = new AlignSizer(0);
    SetSizer(sizer);
    textBox = new TextBox;
    sizer->Add(textBox, 0, 0);
    textBox->SetEnabled(false);
    linkButton = new Bitmap(FixedIconPath("toolbar/link.png"), "");
    linkButton->SetTooltip(tr("BrowseLink"));
    for (int32_t type : {kEventLeftDown, kEventLeftUp, kEventMove})
        linkButton->AddHandler(type, [this](Event* event) { return BrowseEvent(event); });
    linkButton->clickHandlers.push_back([this] { OnLinkctrlBrowseClick(); });
    linkButton->enableCondition = [this] { return CanBrowse(); };
    sizer->Add(linkButton, 1, 0);
    clearButton = new Bitmap(ScaledIconPath("toolbar/clear"), "");
    clearButton->SetTooltip(tr("ClearLink"));
    clearButton->clickHandlers.push_back([this] { Clear(); });
    clearButton->enableCondition = [this] { return CanClear(); };
    sizer->Add(clearButton, 2, 0);
}

TesLinkCtrl::~TesLinkCtrl() {
    // A drag that outlives the field would paint through a freed field.
    EndDrag();
}

// The callback was registered with the link button as its key, so the same key removes it. Does
// nothing to the capture when no drag is running, so the destructor can call it at any time.
void TesLinkCtrl::EndDrag() {
    if (BaseContainer* root = GetBaseContainer()) root->RemoveDrawCallback(linkButton);
    if (linkButton->HasCapture()) linkButton->ReleaseMouse();
}

// Decides how the bound field stores its reference: a link field holds the object itself, any
// other field holds text. Reading, writing and clearing must all branch on this same test.
bool TesLinkCtrl::IsLinkField() const {
    return GetFieldType(link->field) == kLinkFieldType;
}

// Standalone is tested first because the link then plays no part. An unbound control or a negative
// field gives an empty reference.
TTesObjRef TesLinkCtrl::GetLinkedObject() const {
    if (standalone) return value;
    if (IsUnbound() || link->field < 0) return TTesObjRef();
    if (IsLinkField()) return link->object.GetLink(link->field);
    TTesObjRef parsed;
    ParseObjectReference(link->object.GetStringWx(link->field), parsed, true);
    return parsed;
}

void TesLinkCtrl::Show(const TTesObjRef& shown) {
    if (shown.IsEmpty()) {
        textBox->SetText(tr(wxString(emptyText.c_str()).ToUtf8()));
        // Otherwise the path of the object shown before would stay as the tooltip.
        TooltipHolder::SetTooltip("");
        return;
    }
    textBox->SetText(shown.GetName().c_str());
    if (EditorSettings().ShowPathAsToolTip) TooltipHolder::SetTooltip(shown.GetNamePath(kPathDepth).ToUtf8());
}

bool TesLinkCtrl::UpdateFromData() {
    if (standalone) {
        Show(value);
        return true;
    }
    return RefreshFrame([this] { Show(GetLinkedObject()); });
}

// A null filter or null links leave the present ones in place. Unlike SetValue this does not call
// the change listeners, so an owner can set the starting value without hearing its own change.
void TesLinkCtrl::SetStandaloneValue(const TTesObjRef& newValue, const TTesObjFilter* ownFilter,
                                     std::unique_ptr<TTesObjFilterPairArray> links) {
    value = newValue;
    if (ownFilter != nullptr) filter = *ownFilter;
    if (links) validLinks = std::move(links);
    // Has to be set before the refresh, which would otherwise read the bound field instead of the
    // value.
    standalone = true;
    UpdateFromData();
}

// For standalone use; the box is refreshed before the listeners run, so they find the control
// already showing the new value.
void TesLinkCtrl::SetValue(const TTesObjRef& object) {
    value = object;
    UpdateFromData();
    for (const auto& listener : changeListeners) listener();
}

// Bound, a candidate passes when a single rule matches both the owning object and, with one of its
// target filters, the candidate. A target listed only under a rule for other owners does not
// count.
bool TesLinkCtrl::IsLinkable(const TTesObjRef& candidate) const {
    if (candidate.IsEmpty()) return false;
    if (standalone) return filter.TestStep(candidate);
    TTessarline* data = GetTessarline();
    if (data == nullptr || IsUnbound()) return false;
    const int32_t table = GetTableOfField(*data, link->field);
    if (table == kNoTable) return false;
    for (const ValidLink& rule : GetValidLinks(table, link->field)) {
        if (!rule.ownerFilter.Matches(link->object)) continue;
        for (const TTesObjFilter& target : rule.targetFilters)
            if (target.Matches(candidate)) return true;
    }
    return false;
}

void TesLinkCtrl::WriteText(const wxString& text) {
    WriteFrame([&text](const TDataLink& bound) { bound.SetStringValue(text); });
}

// A text field gets the object's id text, the form GetLinkedObject parses when it reads the field.
void TesLinkCtrl::Write(const TTesObjRef& object) {
    if (IsLinkField())
        WriteFrame([&object](const TDataLink& bound) { bound.SetLinkValue(object); });
    else
        WriteText(object.IdText());
    // Its own write's notices do not refresh the field.
    UpdateFromData();
}

void TesLinkCtrl::OnLinkctrlBrowseClick() {
    BaseContainer* root = GetBaseContainer();
    if (!standalone && IsUnbound()) return;
    if (standalone && !validLinks) {
        ObjectChooser* chooser = NewObjectChooser();
        if (chooser == nullptr) return;
        TTessarline* data = GetTessarline();
        chooser->SetFilter(&filter, 1, data != nullptr ? data->GetGameObject() : TTesObjRef(), TTesObjRef());
        // The answer comes through a callback, and the field may be gone by then; the watch then
        // yields null and the choice is dropped.
        chooser->ShowModal(root, [field = life.Watch(), chooser](char ok) {
            if (ok == 1 && *field != nullptr) (*field)->SetValue(chooser->GetSelectedObject());
        });
        return;
    }
    ObjectChooserAdv* chooser = NewObjectChooserAdv();
    if (chooser == nullptr) return;
    // Fixed when the dialog opens, so the answer is stored the way the dialog was set up.
    const bool bound = !standalone;
    // The chooser gets its own copy, so the control still has its links for the next browse.
    if (!bound) chooser->SetValidLinks(std::make_unique<TTesObjFilterPairArray>(*validLinks));
    chooser->ShowModal(root, [field = life.Watch(), chooser, bound](char ok) {
        TesLinkCtrl* self = *field;
        if (ok != 1 || self == nullptr) return;
        if (bound)
            self->Write(chooser->GetChosenObject());
        else
            self->SetValue(chooser->GetChosenObject());
    });
    const bool offered = bound ? chooser->InitForLink(link->field, link->object)
                               : chooser->InitForLink(kGameIdField, TTesObjRef());
    if (!offered) {
        // Closing with 0 is not the 1 the handler acts on, so nothing is written.
        chooser->Close(0);
        return;
    }
    if (!bound) chooser->SelectObject(value);
}

// Runs the drag from press to release. The capture taken on the press marks a running drag, and
// moves without it are swallowed. Each move rebuilds the stroke and the candidate from scratch;
// the release looks the object up again instead of relying on the last move.
bool TesLinkCtrl::BrowseEvent(Event* event) {
    const bool blocked = !standalone && IsUnbound();
    if (event->type == kEventLeftDown) {
        if (!blocked) linkButton->CaptureMouse();
        return true;
    }
    if (event->type == kEventMove) {
        if (!linkButton->HasCapture()) return true;
        // The stroke starts at the button's centre, and both ends are converted from button to
        // screen coordinates, in which the object is looked up.
        int32_t x0 = int32_t(linkButton->width * 0.5f);
        int32_t y0 = int32_t(linkButton->height * 0.5f);
        int32_t x1 = event->x;
        int32_t y1 = event->y;
        linkButton->LocalToScreen(x0, y0, false);
        linkButton->LocalToScreen(x1, y1, false);
        BaseContainer* root = GetBaseContainer();
        if (root == nullptr) return true;
        float found[4];
        const TTesObjRef candidate = FindObjectAtPoint(root, float(x1), float(y1), found);
        const LinkStroke stroke = MakeLinkStroke(x0, y0, x1, y1);
        const UiRect rect{found[0], found[1], found[2], found[3]};
        // Removing the previous callback first keeps one stroke per button instead of one for
        // every move.
        root->RemoveDrawCallback(linkButton);
        // The callback runs at a later draw, so it takes copies of the stroke, candidate and
        // rectangle, and a watch in place of a bare pointer to the field.
        root->AddDrawCallback(linkButton, [field = life.Watch(), stroke, candidate, rect] {
            if (*field != nullptr) (*field)->PaintDrag(stroke, candidate, rect);
        });
        return true;
    }
    if (event->type != kEventLeftUp) return false;
    if (blocked) return true;
    // Comes before the tests below so that the stroke and capture end however the release turns
    // out.
    EndDrag();
    // The far edges are outside: on a button 20 wide, x from 0 to 19 counts as a click.
    if (event->x >= 0 && event->x < int32_t(linkButton->width) && event->y >= 0 &&
        event->y < int32_t(linkButton->height))
        return false; // the button's own click opens the chooser
    int32_t x = event->x;
    int32_t y = event->y;
    linkButton->LocalToScreen(x, y, false);
    float found[4];
    const TTesObjRef candidate = FindObjectAtPoint(GetBaseContainer(), float(x), float(y), found);
    // An empty candidate fails this test too, so a release over nothing leaves the value as it
    // was.
    if (!IsLinkable(candidate)) return true;
    if (standalone)
        SetValue(candidate);
    else
        Write(candidate);
    return true;
}

// The colour comes from the same test as the drop, so it shows beforehand whether a release here
// would be accepted. No object under the mouse means no fill.
std::optional<LinkHighlight> TesLinkCtrl::HighlightFor(const TTesObjRef& candidate, const UiRect& rect) const {
    if (candidate.IsEmpty()) return std::nullopt;
    LinkHighlight fill;
    fill.color = IsLinkable(candidate) ? kLinkableFill : kRefusedFill;
    fill.rect = rect;
    return fill;
}

void TesLinkCtrl::PaintDrag(const LinkStroke& stroke, const TTesObjRef& candidate, const UiRect& rect) const {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    // Four points make three pieces. Widths are read by point index, so there must be at least as
    // many widths as points. The fill follows and is drawn over the stroke.
    for (size_t i = 0; i + 1 < stroke.points.size(); ++i)
        FillSegment(*renderer, stroke.points[i], stroke.points[i + 1], stroke.widths[i], stroke.widths[i + 1],
                    kStrokeColor);
    const std::optional<LinkHighlight> fill = HighlightFor(candidate, rect);
    if (fill)
        renderer->FillRect(TRect(int32_t(fill->rect.x), int32_t(fill->rect.y), int32_t(fill->rect.width),
                                 int32_t(fill->rect.height)),
                           fill->color, fill->alpha);
}

// The standalone value is emptied through SetValue, so the listeners hear of it; without a bound
// field nothing happens.
void TesLinkCtrl::Clear() {
    if (standalone) {
        SetValue(TTesObjRef());
        return;
    }
    if (IsUnbound() || link->field < 0) return;
    if (IsLinkField())
        Write(TTesObjRef());
    else
        WriteText(L"");
}

bool TesLinkCtrl::CanBrowse() const {
    return enabledWanted && (standalone || link->field != -1);
}

bool TesLinkCtrl::CanClear() const {
    if (standalone) return !value.IsEmpty();
    if (link->field < 0 || !enabledWanted) return false;
    if (IsLinkField()) return !link->object.GetLink(link->field).IsEmpty();
    // Looks at the raw text, not at the parsed object, so text that names no object can still be
    // cleared.
    return link->object.GetString(link->field).c_str()[0] != 0;
}

// Keeps the caller's wish apart from the effective state: a field enabled while unbound stays
// disabled until it is bound.
void TesLinkCtrl::SetEnabled(bool enabled) {
    enabledWanted = enabled;
    Component::SetEnabled(enabled && (standalone || !IsUnbound()));
}

void TesLinkCtrl::Draw() {
    // Applies the wish again on every draw, so a binding gained or lost since the last one takes
    // effect without a further call.
    SetEnabled(enabledWanted);
    Tick();
    Container::Draw();
}

// The tooltip and the link notices see the event first, but the container's answer alone decides
// whether it counts as handled.
bool TesLinkCtrl::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    if (event->type == kEventTesLink) HandleLinkEvent(event);
    return Container::HandleEvent(event);
}

// The point is ignored: the whole field stands for the object it shows. Both outputs stay
// untouched when the field is empty.
bool TesLinkCtrl::ObjectAtPoint(float, float, TTesObjRef& object, UiRect& rect) {
    const TTesObjRef shown = GetLinkedObject();
    if (shown.IsEmpty()) return false;
    object = shown;
    rect = RootRectOf(*this);
    return true;
}
