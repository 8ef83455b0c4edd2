#pragma once

// A floating, closable panel above a workspace page: one content component
// inset by 10 pixels, a close button at the top-right corner, hidden by that
// button or Escape (which run closeCallbacks) and, in the list variants, by
// focus loss or a cleared selection. The owner adds it to the root's
// overlays. With a page sizer the panel is freed when the page goes; at the
// teardown of the whole window the root drops its own reference first and
// the page's deletion frees it then, once. It hides as soon as its page has
// left the window (another page or tab shown, another project opened), not
// only once the page is deleted at the next event. Without a page sizer the
// owner releases it. UI thread only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <memory>
#include <vector>

class AlignSizer;
class Bitmap;
class Button;
class TesObjListCtrl;
class TPictureIO;

class OverlayHandler : public Container, public CssSkinnedObject {
public:
    // The area's position is in window pixels, its size unscaled.
    OverlayHandler(Component* content, UiRect area, AlignSizer* pageSizer);
    // A click on the picture or button places the panel beside the list and
    // toggles it.
    OverlayHandler(Component* content, UiRect area, TesObjListCtrl* list, Bitmap* toggle,
                   AlignSizer* pageSizer);
    OverlayHandler(Component* content, UiRect area, TesObjListCtrl* list, Button* toggle,
                   AlignSizer* pageSizer);
    // One selected row shows the panel beside the list; a cleared selection
    // or focus leaving list and panel hides it unless pinned.
    OverlayHandler(Component* content, UiRect area, TesObjListCtrl* list, AlignSizer* pageSizer);
    ~OverlayHandler() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    // Left or right of the list, whichever side of x 900 its left edge is.
    void PlaceBeside(TesObjListCtrl& list);
    // Hidden, then every close callback in order.
    void Close();

    Component* GetContent() const { return content; }
    bool IsPinned() const { return pinned; }
    bool IsCloseHovered() const { return closeHovered; }

    std::function<void()> destroyCallback;
    std::vector<std::function<void()>> closeCallbacks;

private:
    Component* content = nullptr; // the only child
    // A component of the page the panel goes with; null without a page.
    Component* pageTie = nullptr;
    std::unique_ptr<TPictureIO> closePicture;
    bool closeHovered = false;
    bool pinned = false;

    void Build(Component* shown, UiRect area);
    void LayOutContent();
    void TieToPage(AlignSizer* pageSizer);
    // Whether the page is in a window's tree (true without a page).
    bool PageInWindow() const;
    // What a picture or button toggling the panel beside its list runs.
    std::function<void()> ToggleBeside(TesObjListCtrl* list);
    void ConnectSelection(TesObjListCtrl& list);
    bool HidesOnFocusLoss();
    float ClosePictureWidth() const;
    float ClosePictureHeight() const;
};
