/*
 * Builds menus as a tree: each entry is itself a Menu, and each Menu owns a popup that holds its
 * entries. Opening lays the popup out, adds it to the root container as an overlay and gives it
 * the focus; losing that focus closes it again. A release on an entry closes the parent's popup
 * and then runs the handlers the parent keeps for that entry. The menu bar is the plain container
 * at the top, with the skin's background and height.
 */
#include "window/Menu.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/FormSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ToolkitDrawing.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr float kMenuMinHeight = 32;
constexpr float kEmptyPopupHeight = 30;

// "&File" becomes "File"; the width in Layout is measured on the stripped title, the same text
// that Draw shows.
std::string WithoutAmpersands(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '&') out.push_back(c);
    return out;
}

} // namespace

Menu::Menu(const std::string& titleText, const std::string& help, int32_t tagValue)
    : Component("menu"), CssSkinnedObject(this), popup(new CssContainer("menuoverlay")), popupSizer(new FormSizer),
      tag(tagValue), title(WithoutAmpersands(titleText)), helpText(help), titleBuffer(NewTrackedBuffer()) {
    popupSizer->SetMargin(0);
    popupSizer->SetSpacing(0);
    popup->SetSizer(popupSizer);
    SetMinSize(kUnsetSize, kMenuMinHeight);
    // Clicking elsewhere takes the focus from the popup: that closes the menu.
    popup->AddHandler(kEventFocusLost, [this](Event*) {
        Close();
        SetNeedsLayout();
        // Returning false leaves the event unconsumed.
        return false;
    });
    // On the release: the press would close the popup and leave its release
    // to whatever takes the keyboard next, which may close on it too.
    popup->AddHandler(kEventKeyUp, [this](Event* event) {
        if (event->key != kKeyEscape || !IsOpen()) return false;
        Close();
        RunCallables(escapeHandlers);
        return true;
    });
}

Container* Menu::GetPopup() const {
    return popup;
}

// The callbacks run first, while the entries and the popup still exist. Close follows so that the
// root does not keep an overlay that is about to be deleted.
Menu::~Menu() {
    for (const std::function<void(Menu*)>& callback : destroyCallbacks)
        if (callback) callback(this);
    Close();
    // A popup whose root is gone must not reach it when it is deleted.
    if (popup->GetParent() != GlobalRootContainer()) popup->SetParent(nullptr);
    // The popup has to let go of the sizer before the sizer is deleted.
    popup->SetSizer(nullptr);
    delete popupSizer;
    ReleaseTrackedBuffer(titleBuffer);
    // The entries' menus are the popup's children and go with it.
    entries.clear();
    delete popup;
}

// Nothing here stores an open flag: the root's overlays alone decide, so a popup that was removed
// by other means counts as closed too.
bool Menu::IsOpen() const {
    BaseContainer* root = GlobalRootContainer();
    return root != nullptr && root->HasOverlay(popup);
}

// The id is the entry's index. Entries are not removed before the destructor, so an id stays valid
// for the menu's life.
int32_t Menu::Add(const std::string& text, const std::string& help) {
    auto* item = new Menu(text, help, 0);
    item->parentMenu = this;
    item->depth = depth + 1;
    popupSizer->Add(item, nullptr);
    MenuEntry entry;
    entry.id = int32_t(entries.size());
    entry.item = item;
    entries.push_back(std::move(entry));
    return entries.back().id;
}

MenuEntry* Menu::FindEntry(int32_t id) {
    if (id < 0 || size_t(id) >= entries.size()) return nullptr;
    return &entries[size_t(id)];
}

// The reference points into entries, and a later Add may move them: use it at once and do not keep
// it. An unknown id gets a shared list, emptied on each such call so that handlers pushed there do
// not pile up.
std::vector<std::function<void()>>& Menu::Handlers(int32_t id) {
    static std::vector<std::function<void()>> none;
    MenuEntry* entry = FindEntry(id);
    if (entry == nullptr) {
        none.clear();
        return none;
    }
    return entry->handlers;
}

std::function<bool()>& Menu::EnableCheck(int32_t id) {
    static std::function<bool()> none;
    MenuEntry* entry = FindEntry(id);
    if (entry == nullptr) {
        none = nullptr;
        return none;
    }
    // Asking for the condition already switches it on, but Draw skips it while the function is
    // empty. Once it is set, its result replaces whatever EnableItem chose at the next draw.
    entry->useEnableCondition = true;
    return entry->enableCondition;
}

void Menu::EnableItem(int32_t id, bool enable) {
    MenuEntry* entry = FindEntry(id);
    if (entry != nullptr) entry->item->SetEnabled(enable);
}

void Menu::Open() {
    // Below the menu, in the root's coordinates, which the popup lives in.
    int32_t px = 0;
    int32_t py = 0;
    LocalToScreen(px, py, false);
    OpenAt(px, py + int32_t(height));
}

void Menu::OpenAt(int32_t rootX, int32_t rootY) {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr || entries.empty()) return;
    // Sizes the popup and its entries first, so that it appears with its final size.
    Layout();
    popup->SetPosition(rootX, rootY);
    root->AddOverlay(popup);
    // The popup needs the focus for itself, because its loss is what closes the menu.
    popup->RequestFocus();
    SetNeedsLayout();
}

// Has no effect on a closed menu, so the focus handler, a release and the destructor can all call
// it without asking.
void Menu::Close() {
    BaseContainer* root = GlobalRootContainer();
    if (root != nullptr && root->HasOverlay(popup)) root->RemoveOverlay(popup);
}

// Looks the entry up by its item, since a Menu does not know its own id.
void Menu::RunEntryHandlers(const Menu* item) {
    for (const MenuEntry& entry : entries) {
        if (entry.item != item) continue;
        // A handler may add handlers: run the ones there were.
        const std::vector<std::function<void()>> handlers = entry.handlers;
        for (const std::function<void()>& handler : handlers)
            if (handler) handler();
    }
}

bool Menu::HandleEvent(Event* event) {
    // A disabled entry swallows the event: a release on it neither runs handlers nor closes the
    // parent's popup here.
    if (!IsEnabledInTree()) return true;
    switch (event->type) {
    case kEventLeftDown:
        // The popup takes the focus from the menu as it opens: only the
        // popup's own loss of the focus closes it.
        if (!entries.empty()) Open();
        break;
    case kEventLeftUp:
        if (parentMenu != nullptr) {
            // The parent's popup is gone before the handlers run, so they find that menu closed.
            // They must not delete this item, which is still used after they return.
            parentMenu->Close();
            parentMenu->SetNeedsLayout();
            parentMenu->RunEntryHandlers(this);
        }
        Close();
        break;
    case kEventEnter:
        SetNeedsLayout();
        break;
    default:
        break;
    }
    RunHandlers(event);
    return true;
}

void Menu::UpdateSize() {
    Component::UpdateSize();
}

// Computes the item's own size and then, through its entries, those of all menus below it. A title
// 50 wide with padding 5 and 5 at scale 1 gives an item 80 wide, and a popup with that as its
// widest entry is 100.
void Menu::Layout() {
    Component::UpdateSize();
    const float textWidth = font != nullptr ? float(font->TextWidth(title)) : 0.0f;
    const float lineHeightPx = font != nullptr ? float(font->GetLineHeight()) : 0.0f;
    const float w = float(int32_t(20.0f * UiScale() + textWidth)) + paddingLeft + paddingRight;
    const float h = lineHeightPx + paddingTop + paddingBottom;
    sizeHint = {w, h};
    minSize = {w, h};
    needsLayout = false;
    BaseContainer* root = GlobalRootContainer();
    // The popup lives in the root and not under this menu, which is why the destructor has to
    // check that parent.
    if (root != nullptr) popup->SetParent(root);
    float popupWidth = 1;
    for (MenuEntry& entry : entries) {
        entry.item->Layout();
        popupWidth = std::max(popupWidth, entry.item->GetMinSize().width + 20.0f);
    }
    // The first entry's height stands for all: three entries of 24 make a popup of 72.
    const float rowHeight = entries.empty() ? kEmptyPopupHeight : entries.front().item->GetMinSize().height;
    const float popupHeight = float(entries.size()) * rowHeight;
    popup->SetSize(int32_t(popupWidth), int32_t(popupHeight));
    popup->Container::UpdateSize();
}

void Menu::Draw() {
    // The conditions run at each draw of this menu, so they should be quick. They come before the
    // font check and therefore run even when no title can be drawn.
    for (MenuEntry& entry : entries)
        if (entry.useEnableCondition && entry.enableCondition) entry.item->SetEnabled(entry.enableCondition());
    const UiPoint& offset = DrawOrigin();
    DrawBackground(IsEnabledInTree(), IsHovered(), false, false, -1, {offset.x, offset.y, width, height});
    if (font == nullptr || !font->IsLoaded()) return;
    ApplyInheritedTextColor(parent, *font, 0);
    UseSkinTextColor(*this, *font);
    font->RenderString(offset.x + paddingLeft, offset.y + paddingTop, title, 1.0f, titleBuffer.get(), true, nullptr,
                       nullptr, 0, nullptr);
}

MenuBar::MenuBar() : Container("menubar"), CssSkinnedObject(this) {
    SetSizer(new AlignSizer(0));
}

// Reports each event as handled, whatever the bar's children made of it.
bool MenuBar::ProcessEvent(Event* event) {
    Container::ProcessEvent(event);
    return true;
}

void MenuBar::Layout() {
    Container::Layout();
    // A negative height means that the face sets none, and the height found by the container's
    // layout stays. Otherwise the face's height is written after that layout, so that it wins.
    if (face.height < 0) return;
    minSize.height = float(face.height);
    sizeHint.height = float(face.height);
}

void MenuBar::Draw() {
    const UiPoint& offset = DrawOrigin();
    // The background comes first, as the menus are drawn over it.
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    Container::Draw();
}
