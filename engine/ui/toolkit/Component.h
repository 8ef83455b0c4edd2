#pragma once

// The base of every widget: a rectangle in its parent's coordinates, a
// parent, a list of callbacks keyed by event type, visibility and enabled
// state, a minimum size and a size hint (kUnsetSize = not set), a cursor
// request and a skin name. Containers (Container.h) call the virtual
// operations on their children; plain components draw nothing and hold no
// children. Drawing happens at the process-wide draw offset (UiDraw.h).
//
// Deleting a widget from inside its own handlers goes through deferred
// deletion (DeleteLater, BaseContainer::DeferDelete). UI thread only.

#include "ui/toolkit/Event.h"
#include "ui/toolkit/SkinPath.h"
#include "ui/toolkit/UiGeometry.h"
#include "ui/toolkit/UiScale.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BaseContainer;
class Container;
class CssSkinnedObject;
class ScrollPane;
class TPictureIO;

using EventCallback = std::function<bool(Event*)>;

struct EventHandlerEntry {
    int32_t type = -1; // -1 = every type
    EventCallback callback;
};

// Pointer cursor kinds, in SDL 3's order of system cursors from 2 to 12.
enum CursorKind : int32_t {
    kCursorNone = 0, // no request: the parent's applies
    kCursorArrow = 1,
    kCursorText = 2,
    kCursorWait = 3,
    kCursorCrosshair = 4,
    kCursorProgress = 5,
    kCursorResizeNWSE = 6,
    kCursorResizeNESW = 7,
    kCursorResizeEW = 8,
    kCursorResizeNS = 9,
    kCursorMove = 10,
    kCursorNotAllowed = 11,
    kCursorHand = 12,
    kCursorPicture = 13, // the platform cursor hides and the root draws the picture
};

// For kCursorPicture: the picture and its hot spot in picture pixels.
struct CursorPicture {
    TPictureIO* picture = nullptr; // not owned
    int32_t hotX = 0;
    int32_t hotY = 0;
};

struct UiSize {
    float width = 0;
    float height = 0;
};

class Component : public EventHandler {
public:
    explicit Component(const char* skinName);
    ~Component() override;

    // --- Virtual operations, in the order containers rely on ---
    // Runs the handler list: the first callback that answers true ends it.
    bool HandleEvent(Event* event) override;
    virtual void Draw();
    // A skinned component resolves its skin.
    virtual void UpdateSize();
    // A skinned component reloads its skin.
    virtual void ApplySkin();
    virtual void SetSize(int32_t width, int32_t height);
    // Adds the position (in floats, truncated) and passes on to the parent.
    virtual void LocalToScreen(int32_t& x, int32_t& y, bool flag);
    virtual void SetFocus();
    // The entry point for code that sends an event to a component.
    virtual bool ProcessEvent(Event* event);
    virtual void Layout();
    // Containers take the child out of their list and forget their pointers
    // to it (the child is being deleted).
    virtual void RemoveChild(Component* child);
    // The skin names from the root down to this component.
    virtual void CollectSkinPath(std::vector<std::string>& path);
    virtual int32_t GetCursor(const CursorPicture*& picture);
    // A rectangle in this component's coordinates travels up to the root,
    // each level adding its position; the root pushes it on its clip stack.
    virtual void PushClipRect(UiRect rect);
    virtual void SetEnabled(bool enabled);
    // Local coordinates; a plain component is its own hit.
    virtual Component* FindComponentAt(float x, float y);
    virtual Component* GetFocusedComponent();
    virtual BaseContainer* GetBaseContainer();
    virtual void SetNeedsLayout();
    // Outline and class name in the debug view.
    virtual void DrawDebug();
    // A widget that scrolls its own content inside a scroll pane (the list
    // box) answers true: the pane then leaves its offsets out of screen
    // positions.
    virtual bool ScrollsOwnContent() const { return false; }

    // --- Geometry ---
    void SetPosition(int32_t px, int32_t py);
    UiRect GetRect() const { return {x, y, width, height}; }
    void SetRect(const UiRect& rect) {
        x = rect.x;
        y = rect.y;
        width = rect.width;
        height = rect.height;
    }
    UiSize GetSize() const { return {width, height}; }
    UiSize GetMinSize() const { return minSize; }
    // Scaled by the UI scale unless kUnsetSize; marks the minimum as fixed.
    void SetMinSize(float minWidth, float minHeight);
    // Scaled likewise; leaves the fixed mark alone.
    void SetSizeHint(float hintWidth, float hintHeight);
    // The most a sizer gives the component, scaled likewise; 10000 (and
    // kUnsetSize) is unbounded. The cell's rest stays empty.
    void SetMaxSize(float maxWidth, float maxHeight);
    UiSize GetMaxSize() const { return maxSize; }

    // --- State ---
    void SetVisible(bool show) { visible = show; }
    void Hide() { visible = false; }
    bool IsVisible() const { return visible; }
    void Disable() { SetEnabled(false); }
    bool IsEnabled() const { return enabled; }
    // This component and every ancestor are enabled.
    bool IsEnabledInTree() const;
    bool IsLayoutNeeded() const { return needsLayout; }

    Container* GetParent() const { return parent; }
    // Changes no list: the caller keeps the children lists consistent.
    void SetParent(Container* container) {
        parent = container;
        SkinPathsMoved();
    }
    // The parent's hovered, focused or capturing child is this one.
    bool IsHovered() const;
    bool HasFocus() const;
    bool HasCapture() const;
    void RequestFocus() { Component::SetFocus(); }
    void CaptureMouse();
    void ReleaseMouse();

    void SetCursor(int32_t kind) { cursor = kind; }
    void SetCursorPicture(const CursorPicture& record);

    void SetSkinName(const char* text) {
        skinName = text;
        skinPath = nullptr;
        SkinPathsMoved();
    }
    const std::string& GetSkinName() const { return skinName; }
    // A second skin name whose rules add to the widget's normal look (the
    // editor's "topbutton", "badge-error"); empty unless set.
    void SetSkinClass(const std::string& text) { skinClass = text; }
    const std::string& GetSkinClass() const { return skinClass; }
    void SetName(const char* text) { name = text; }
    const std::string& GetName() const { return name; }
    void EnableDoubleClick() { wantsDoubleClicks = true; }
    bool WantsDoubleClick() const { return wantsDoubleClicks; }

    // Pushes the own rectangle through the parent, so the root intersects
    // its clip stack with it; bracket with BaseContainer::PopClipRect.
    void PushClip();
    // While it draws: its rectangle at the draw offset, within the clip in
    // force (root coordinates), for a request to draw that part again.
    UiRect ShownArea();

    // Appends a callback for an event type (-1 = every type).
    void AddHandler(int32_t type, const EventCallback& callback);
    void AddHandler(int32_t type, EventCallback&& callback);

    ScrollPane* GetScrollPane() const { return scrollPane; }
    void SetScrollPane(ScrollPane* pane) { scrollPane = pane; }

    // The skin part of a skinned widget, null for a plain one.
    CssSkinnedObject* GetSkinned() const { return skinned; }
    // Called by CssSkinnedObject's constructor and destructor only.
    void AttachSkin(CssSkinnedObject* skin) {
        skinned = skin;
        skinResolved = false;
    }
    // A skinned widget whose skin part has not resolved yet. Read here, on
    // the widget's first cache line: containers ask it of every child on
    // every layout, and a page may hold thousands.
    bool NeedsSkin() const { return skinned != nullptr && !skinResolved; }
    // Called by CssSkinnedObject once it has resolved.
    void MarkSkinResolved() { skinResolved = true; }
    // The skin path last found (SkinPath.h), null after a new skin name,
    // and the placing stamp it was found under.
    const SkinPathNode* RememberedSkinPath() const { return skinPath; }
    uint64_t RememberedSkinPlacing() const { return skinPathPlacing; }
    void RememberSkinPath(const SkinPathNode* node, uint64_t placing) {
        skinPath = node;
        skinPathPlacing = placing;
    }

    // References held by the root's overlay, closing and to-delete lists.
    void AddRef() { ++refCount; }
    // Drops one reference and deletes the component at 0; true when deleted.
    bool Release();
    int32_t GetRefCount() const { return refCount; }

    // --- Fields that containers, sizers and scroll panes read and write ---
    // (In this order so that layout and routing read one cache line of each
    // component: geometry, minimum, skin, flags and handlers come first.)
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    UiSize minSize{kUnsetSize, kUnsetSize};
    UiSize maxSize{kUnsetSize, kUnsetSize};

private:
    CssSkinnedObject* skinned = nullptr;

public:
    bool visible = true;
    bool enabled = true;
    bool needsLayout = false;
    bool minSizeFixed = false;
    bool wantsDoubleClicks = false;
    // An overlay the pointer passes through to what lies under it: a
    // tooltip stands where the pointer rests, and the press that follows is
    // the widget's.
    bool pointerTransparent = false;

private:
    bool skinResolved = false;
    std::vector<EventHandlerEntry> handlers;

public:
    UiSize sizeHint{0, 0};
    // Added by a scrolled container to its children's positions: the
    // negated scroll position, written by the owning scroll pane.
    int32_t childOffsetX = 0;
    int32_t childOffsetY = 0;
    int32_t cursor = kCursorNone;
    CursorPicture cursorPicture;

protected:
    // Walks the handler list in registration order, matching each entry
    // against the event's type as it is now (a callback may rewrite it);
    // the first callback that answers true ends the walk. Returns whether
    // one did.
    bool RunHandlers(Event* event);

    Container* parent = nullptr; // not owned
    ScrollPane* scrollPane = nullptr;
    std::string skinName;
    std::string skinClass;
    std::string name;

private:
    int32_t refCount = 1;
    const SkinPathNode* skinPath = nullptr;
    uint64_t skinPathPlacing = 0;
};
