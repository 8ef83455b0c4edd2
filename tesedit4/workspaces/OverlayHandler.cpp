/*
 * Runs a floating panel that holds one content component and draws its own close button. Each
 * constructor goes through Build, hooks up its trigger (a toggle, a list's selection or none) and
 * finally ties the panel to a page sizer. Events update the hover state and may call Close, while
 * the list's callbacks place, show and hide the panel. Draw first checks that the page is still in
 * a window. The pinned flag, set while a popup of the content is open, holds back the automatic
 * hiding.
 */
#include "workspaces/OverlayHandler.h"

#include "application/EditorUiScale.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "panels/EditorCondition.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiDraw.h"
#include "workspaces/DeletionComponent.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kOverlayMargin = 10;
// A list whose left edge lies beyond this gets the panel on its left side.
constexpr int32_t kRightSideFrom = 900;
constexpr int32_t kOverlayGap = 20;
// The close button overhangs the top-right corner by this much.
constexpr float kCloseOverhang = 5;
// The 3 by 3 identity: the close picture is drawn without rotation or scaling.
constexpr float kCloseIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace

// The place is worked out anew on each click, before the panel appears, so it follows a list that
// has moved since.
std::function<void()> OverlayHandler::ToggleBeside(TesObjListCtrl* list) {
    return [this, list] {
        PlaceBeside(*list);
        SetVisible(!IsVisible());
    };
}

OverlayHandler::OverlayHandler(Component* shown, UiRect area, AlignSizer* pageSizer)
    : Container("overlay"), CssSkinnedObject(this) {
    Build(shown, area);
    TieToPage(pageSizer);
}

OverlayHandler::OverlayHandler(Component* shown, UiRect area, TesObjListCtrl* list, Bitmap* toggle,
                               AlignSizer* pageSizer)
    : Container("overlay"), CssSkinnedObject(this) {
    Build(shown, area);
    toggle->clickHandlers.push_back(ToggleBeside(list));
    TieToPage(pageSizer);
}

OverlayHandler::OverlayHandler(Component* shown, UiRect area, TesObjListCtrl* list, Button* toggle,
                               AlignSizer* pageSizer)
    : Container("overlay"), CssSkinnedObject(this) {
    Build(shown, area);
    toggle->clickHandlers.push_back(ToggleBeside(list));
    TieToPage(pageSizer);
}

OverlayHandler::OverlayHandler(Component* shown, UiRect area, TesObjListCtrl* list, AlignSizer* pageSizer)
    : Container("overlay"), CssSkinnedObject(this) {
    Build(shown, area);
    ConnectSelection(*list);
    TieToPage(pageSizer);
}

// The callback runs while the Container base still exists, but the close picture is already gone.
OverlayHandler::~OverlayHandler() {
    closePicture.reset();
    if (destroyCallback) destroyCallback();
}

// Only the size is scaled: at a scale of 1.5 an area of 400 by 300 becomes 600 by 450 at the same
// position. The content may be null. The panel starts hidden.
void OverlayHandler::Build(Component* shown, UiRect area) {
    content = shown;
    if (content != nullptr) {
        content->SetParent(this);
        children.push_back(content);
    }
    SetRect({area.x, area.y, area.width * UiScale(), area.height * UiScale()});
    Component::UpdateSize();
    LayOutContent();
    Hide();
    closePicture = std::make_unique<TPictureIO>();
    closePicture->LoadFile(
        NormalizePathCopy(wxString::FromStdString(SkinImagePath() + "workspaces/r_close2.png")), 0);
}

// The margin is taken off on both sides: a panel of 400 by 300 gives the content 380 by 280 at
// (10, 10).
void OverlayHandler::LayOutContent() {
    if (content == nullptr) return;
    content->SetRect(
        {kOverlayMargin, kOverlayMargin, width - 2 * kOverlayMargin, height - 2 * kOverlayMargin});
    content->UpdateSize();
}

// The page's deletion frees the panel. While the root tears down it has
// already dropped its overlay reference, so only the creator's is left.
void OverlayHandler::TieToPage(AlignSizer* pageSizer) {
    if (pageSizer == nullptr) return;
    pageTie = DeletionComponent::AddTo(*pageSizer, [this] {
        // Cleared first, so that PageInWindow can't walk up from a component that is going away.
        pageTie = nullptr;
        if (BaseContainer* root = GetBaseContainer(); root != nullptr) root->RemoveOverlay(this);
        // Must stay last: the panel may be freed here, so no member can be used after it.
        Release();
    });
}

// A detached component keeps its parent: each step up must be among its
// parent's children.
bool OverlayHandler::PageInWindow() const {
    // Example: a page taken out of its dock still names the dock as parent, but the dock's
    // children no longer hold it, so the walk ends with false. Reaching the top is not enough
    // either; the topmost component must be a BaseContainer.
    if (pageTie == nullptr) return true;
    Component* below = pageTie;
    for (Container* above = below->GetParent(); above != nullptr; below = above, above = above->GetParent()) {
        const std::vector<Component*>& children = above->GetChildren();
        if (std::find(children.begin(), children.end(), below) == children.end()) return false;
    }
    return dynamic_cast<BaseContainer*>(below) != nullptr;
}

void OverlayHandler::ConnectSelection(TesObjListCtrl& list) {
    if (auto* condition = dynamic_cast<EditorCondition*>(content); condition != nullptr) {
        if (TesObjLinksCtrl* links = condition->GetConditions(); links != nullptr) {
            links->popupListeners.push_back([this](bool open) {
                // An open popup takes the focus away from the panel, which would otherwise hide
                // it. When the popup closes, the panel asks for the focus back so that a later
                // loss is noticed.
                pinned = open;
                if (!open) RequestFocus();
            });
        }
    }
    list.onSelectionCleared.push_back([this](int32_t) {
        if (!pinned) Hide();
    });
    TesObjListCtrl* shownFor = &list;
    list.onItemSelected.push_back([this, shownFor](int64_t) {
        PlaceBeside(*shownFor);
        TTesObjRef selected;
        // Without a selected object this hides the panel instead of showing it.
        SetVisible(shownFor->GetSelectedObject(selected));
    });
    // The focus can leave from the list or from the panel, so both report the loss.
    list.AddHandler(kEventFocusLost, [this](Event*) { return HidesOnFocusLoss(); });
    AddHandler(kEventFocusLost, [this](Event*) { return HidesOnFocusLoss(); });
}

bool OverlayHandler::HidesOnFocusLoss() {
    if (!HasFocus() && !pinned) Hide();
    return false;
}

void OverlayHandler::PlaceBeside(TesObjListCtrl& list) {
    Component* reference = &list;
    // A list in a scroll pane is measured from the pane, whose origin doesn't move as the list
    // scrolls.
    if (dynamic_cast<ScrollPane*>(list.GetParent()) != nullptr) reference = list.GetParent();
    int32_t rx = 0;
    int32_t ry = 0;
    reference->LocalToScreen(rx, ry, false);
    // With a panel width of 400, a list at x 1000 puts it at 1000 - 400 - 20 = 580. A list at x
    // 200 that is 300 wide puts it at 520. Exactly 900 still counts as the right side.
    const int32_t px = rx > kRightSideFrom ? int32_t(float(rx) - width - kOverlayGap)
                                           : int32_t(float(rx) + list.width + kOverlayGap);
    SetPosition(px, ry);
}

void OverlayHandler::Close() {
    Hide();
    // Runs over a copy, so a callback may add or remove close callbacks without disturbing the
    // loop.
    for (const auto& callback : std::vector<std::function<void()>>(closeCallbacks))
        callback();
}

// Stays 0 until the picture has a sprite, which leaves almost no area to hit.
float OverlayHandler::ClosePictureWidth() const {
    return closePicture != nullptr && closePicture->SpriteHandleRef() ? float(closePicture->GetWidth())
                                                                      : 0.0f;
}

float OverlayHandler::ClosePictureHeight() const {
    return closePicture != nullptr && closePicture->SpriteHandleRef() ? float(closePicture->GetHeight())
                                                                      : 0.0f;
}

bool OverlayHandler::HandleEvent(Event* event) {
    if (event->type == kEventMove) {
        const auto px = float(event->x);
        const auto py = float(event->y);
        const float pw = ClosePictureWidth();
        const float ph = ClosePictureHeight();
        // For a panel 400 wide and a picture of 20 by 20 this accepts x from 385 to 405 and y from
        // -5 up to, but not including, 16. The state changes only on moves, and a later click
        // relies on it.
        closeHovered = width - pw + kCloseOverhang <= px && px <= width + kCloseOverhang &&
                       -kCloseOverhang <= py && py < ph - 4;
    }
    if ((event->type == kEventLeftUp && closeHovered) ||
        (event->type == kEventKeyUp && event->key == kKeyEscape))
        Close();
    // Both base handlers run even after Close, but only the Container's result is returned.
    Component::HandleEvent(event);
    return Container::HandleEvent(event);
}

void OverlayHandler::Draw() {
    // The page went from the window with the input that drew this frame:
    // its deletion waits for the next event, the panel does not.
    if (!PageInWindow()) {
        Hide();
        return;
    }
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    if (content != nullptr) {
        // The shift lasts until the end of this block, so the close picture below is placed from
        // the panel's own corner.
        DrawOffsetShift shift(kOverlayMargin, kOverlayMargin);
        content->Draw();
    }
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr || closePicture == nullptr || !closePicture->EnsureLoaded(false)) return;
    const int32_t pw = closePicture->GetWidth();
    const int32_t ph = closePicture->GetHeight();
    // Drawn last, so it lies over the background and content; it is fainter until hovered.
    renderer->DrawSprite(closePicture->SpriteHandleRef(), kCloseIdentity, TRect(0, 0, pw, ph),
                         TRectF{offset.x + width - float(pw) + kCloseOverhang, offset.y - kCloseOverhang,
                                float(pw), float(ph)},
                         false, closeHovered ? 1.0f : 0.6f, 0xFFFFFF, nullptr, false);
}

void OverlayHandler::UpdateSize() {
    Component::UpdateSize();
    // The content's rectangle derives from the panel's size, so it is set again after each update.
    LayOutContent();
}
