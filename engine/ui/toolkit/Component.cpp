/*
 * Gives widgets their shared behaviour, much of it by passing requests up the parent chain: screen
 * positions, clip rectangles, skin paths and layout marks. A component keeps no flag for hover,
 * focus or capture; it asks the parent which child holds them and requests focus or capture by
 * sending the parent an event. Without a parent, capture and clip requests do nothing, while the
 * root lookup falls back to the global one. Destruction first detaches the component from its
 * parent, then from deferred deletion.
 */
#include "ui/toolkit/Component.h"

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/UiDraw.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// The reference makes typeid name the most derived class. The demangled text is allocated with
// malloc, hence std::free; if demangling fails, the mangled name is used.
std::string ClassNameOf(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace

Component::Component(const char* skinName) : skinName(skinName != nullptr ? skinName : "") {}

Component::~Component() {
    if (parent != nullptr) parent->RemoveChild(this);
    // A component deleted by its owner while it waits for deferred deletion
    // must not be deleted a second time.
    ForgetDeferredDeletion(this);
}

bool Component::RunHandlers(Event* event) {
    // Indexes, not iterators: a callback may add handlers.
    for (size_t i = 0; i < handlers.size(); ++i) {
        const int32_t type = handlers[i].type;
        if (type != -1 && type != event->type) continue;
        if (handlers[i].callback(event)) return true;
    }
    return false;
}

bool Component::HandleEvent(Event* event) {
    return RunHandlers(event);
}

void Component::Draw() {}

void Component::UpdateSize() {
    if (NeedsSkin()) skinned->ResolveSkin();
}

void Component::ApplySkin() {
    if (skinned != nullptr) skinned->ApplySkinDefaults();
}

void Component::SetSize(int32_t, int32_t) {}

// Each level cuts the fraction before passing on: from 0, an x of 10.5 under a parent at 5.5 gives
// 10, then 15, not 16.
void Component::LocalToScreen(int32_t& px, int32_t& py, bool flag) {
    px = int32_t(float(px) + x);
    py = int32_t(float(py) + y);
    if (parent != nullptr) parent->LocalToScreen(px, py, flag);
}

// The parent is asked only if its focus lies elsewhere, but the component itself gets the focus
// event in either case, even without a parent.
void Component::SetFocus() {
    if (parent != nullptr && parent->GetFocused() != this) {
        Event request(kEventFocus, this);
        parent->ProcessEvent(&request);
    }
    Event gained(kEventFocus, this);
    ProcessEvent(&gained);
}

bool Component::ProcessEvent(Event* event) {
    return HandleEvent(event);
}

void Component::Layout() {}

void Component::RemoveChild(Component*) {}

void Component::CollectSkinPath(std::vector<std::string>& path) {
    if (parent != nullptr) parent->CollectSkinPath(path);
    path.push_back(skinName);
}

int32_t Component::GetCursor(const CursorPicture*& picture) {
    picture = &cursorPicture;
    return cursor;
}

void Component::PushClipRect(UiRect rect) {
    if (parent == nullptr) return;
    rect.x += x;
    rect.y += y;
    parent->PushClipRect(rect);
}

void Component::SetEnabled(bool enable) {
    enabled = enable;
}

Component* Component::FindComponentAt(float, float) {
    return this;
}

Component* Component::GetFocusedComponent() {
    return this;
}

// May answer null when there is no global root either, so callers check the result.
BaseContainer* Component::GetBaseContainer() {
    return parent != nullptr ? parent->GetBaseContainer() : GlobalRootContainer();
}

void Component::SetNeedsLayout() {
    needsLayout = true;
    if (BaseContainer* root = GetBaseContainer()) root->SetNeedsLayout();
}

void Component::DrawDebug() {
    const UiPoint& offset = DrawOrigin();
    UiDebugOutline(width, height);
    UiDebugText(offset.x + 5, offset.y + 5, ClassNameOf(*this));
}

void Component::SetPosition(int32_t px, int32_t py) {
    x = float(px);
    y = float(py);
}

void Component::SetMinSize(float minWidth, float minHeight) {
    minSizeFixed = true;
    minSize = {ScaleUnlessUnset(minWidth), ScaleUnlessUnset(minHeight)};
}

void Component::SetMaxSize(float maxWidth, float maxHeight) {
    constexpr float kUnbounded = 10000;
    // The limit is tested before scaling, so 10000 means unbounded at every UI scale.
    const auto bound = [](float value) { return value >= kUnbounded ? kUnsetSize : ScaleUnlessUnset(value); };
    maxSize = {bound(maxWidth), bound(maxHeight)};
}

void Component::SetSizeHint(float hintWidth, float hintHeight) {
    sizeHint = {ScaleUnlessUnset(hintWidth), ScaleUnlessUnset(hintHeight)};
}

bool Component::IsEnabledInTree() const {
    for (const Component* c = this; c != nullptr; c = c->parent)
        if (!c->enabled) return false;
    return true;
}

bool Component::IsHovered() const {
    return parent != nullptr && parent->GetHovered() == this;
}

bool Component::HasFocus() const {
    return parent != nullptr && parent->GetFocused() == this;
}

bool Component::HasCapture() const {
    return parent != nullptr && parent->GetCapturing() == this;
}

// Nothing is recorded here: the parent handles the event, and HasCapture later reads the answer
// from the parent.
void Component::CaptureMouse() {
    if (parent == nullptr) return;
    Event capture(kEventCapture, this);
    parent->ProcessEvent(&capture);
}

void Component::ReleaseMouse() {
    if (parent == nullptr) return;
    Event release(kEventRelease, this);
    parent->ProcessEvent(&release);
}

void Component::SetCursorPicture(const CursorPicture& record) {
    cursor = kCursorPicture;
    cursorPicture = record;
}

void Component::PushClip() {
    // GetRect is already in the parent's coordinates, so the call goes to the parent. The
    // component's own PushClipRect would add the position again, turning an x of 10 into 20.
    if (parent != nullptr) parent->PushClipRect(GetRect());
}

UiRect Component::ShownArea() {
    const UiPoint& origin = DrawOrigin();
    UiRect shown{origin.x, origin.y, width, height};
    UiRect clip;
    if (const BaseContainer* root = GetBaseContainer(); root != nullptr && root->TopClip(clip)) RectIntersect(shown, clip);
    return shown;
}

void Component::AddHandler(int32_t type, const EventCallback& callback) {
    handlers.push_back({type, callback});
}

void Component::AddHandler(int32_t type, EventCallback&& callback) {
    handlers.push_back({type, std::move(callback)});
}

// The count starts at 1 for the creator, so after one AddRef the second Release deletes. Once this
// returns true, the pointer must not be used again.
bool Component::Release() {
    if (--refCount > 0) return false;
    delete this;
    return true;
}
