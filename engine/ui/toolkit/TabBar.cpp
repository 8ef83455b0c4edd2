#include "ui/toolkit/TabBar.h"

#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "text/TextRun.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/FaceFillRun.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TextsApart.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr uint32_t kIconHovered = 0x999999;
constexpr uint32_t kIconPlain = 0x555555;

void DrawSkinImage(float x, float y, const char* name, uint32_t tint) {
    if (Skin* skin = CurrentSkin()) skin->DrawPicture(x, y, name, tint);
}

} // namespace

// --- TabButton ---

TabButton::TabButton(const std::string& caption, const char* skinName, std::function<void()> onClick,
                     int32_t indentPixels)
    : Component(skinName), CssSkinnedObject(this), text(caption), glyphs(NewTrackedBuffer()),
      indent(indentPixels) {
    if (onClick) clickHandlers.push_back(std::move(onClick));
}

TabButton::~TabButton() {
    ReleaseTrackedBuffer(glyphs);
}

void TabButton::Layout() {
    const UiSize size{float(font->MeasureWidth(text.data(), text.data() + text.size())) + paddingLeft +
                          paddingRight,
                      float(font->GetLineHeight()) + paddingTop + paddingBottom};
    sizeHint = size;
    minSize = size;
    if (indentApplied || indent <= 0) return;
    marginLeft += float(indent) * UiScale();
    indentApplied = true;
}

TextBoxes TabButton::BoxesAtDrawOffset() const {
    TextBoxes boxes = ::BoxesAtDrawOffset(*this, *this);
    const UiPoint& offset = DrawOrigin();
    boxes.hasText =
        font != nullptr && TextQuadBox(*font, offset.x + paddingLeft, offset.y + paddingTop, text, boxes.text.data());
    return boxes;
}

void TabButton::Draw() {
    // A button squeezed below its caption (many tabs in a narrow column)
    // cuts the caption at its own edge instead of writing over its
    // neighbour's.
    ClipScope clip(*this);
    if (width + 0.5f < minSize.width) PushClip();
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, IsHovered(), selected, HasFocus(), -1, {offset.x, offset.y, width, height});
    const CssSkinnedObject* parentSkin = parent != nullptr ? parent->GetSkinned() : nullptr;
    if (skinTextColor == kSkinColorUnset && parentSkin != nullptr)
        font->colour = parentSkin->skinTextColor & 0xFFFFFF;
    UseSkinTextColor(*this, *font);
    // A caption that cannot wait with the others draws at once: the fills
    // waiting before it go out first.
    if (FaceFillRunOpen() && !TextRunKeeps(*font)) DrawFaceFillRun();
    if (font->IsLoaded())
        font->RenderString(offset.x + paddingLeft, offset.y + paddingTop, text, 1.0f, glyphs.get(), false,
                           nullptr, nullptr, 0, nullptr);
    if (showClose)
        DrawSkinImage(offset.x + width - kCloseOffset, offset.y + kIconTop, "close_small.png",
                      closeHovered ? kIconHovered : kIconPlain);
    if (showPin)
        DrawSkinImage(offset.x + width - kPinOffset, offset.y + kIconTop, "pin_small.png",
                      pinHovered ? kIconHovered : kIconPlain);
}

bool TabButton::HandleEvent(Event* event) {
    switch (event->type) {
    case kEventEnter:
        SetNeedsLayout();
        break;
    case kEventLeave:
        SetNeedsLayout();
        pinHovered = false;
        closeHovered = false;
        break;
    case kEventLeftDown:
        if (showPin && pinHovered)
            RunCallables(pinHandlers);
        else if (showClose && closeHovered)
            RunCallables(closeHandlers);
        else
            RunCallables(clickHandlers);
        break;
    case kEventMove: {
        const float px = float(event->x);
        closeHovered = px > width - kCloseOffset;
        pinHovered = px > width - kPinOffset && px < width - kCloseOffset;
        break;
    }
    default:
        break;
    }
    return true;
}

// --- TabBar ---

TabBar::TabBar(int32_t vertical, const char* skinName, const char* buttonSkinName)
    : Container(skinName), CssSkinnedObject(this), buttonSkin(buttonSkinName) {
    SetSizer(new AlignSizer(vertical));
    if (vertical != 0) {
        sizeHint.width = kThickness;
        minSize.width = kThickness;
    } else {
        sizeHint.height = kThickness;
        minSize.height = kThickness;
    }
}

void TabBar::AddButton(TabButton* button) {
    const int32_t index = int32_t(children.size());
    button->clickHandlers.push_back([this, index] { selection = index; });
    static_cast<AlignSizer*>(sizer)->Add(button, index, 0);
    sizer->Arrange();
}

void TabBar::Layout() {
    if (children.empty()) return;
    Component& first = *children.front();
    const CssSkinnedObject* skin = first.GetSkinned();
    if (static_cast<AlignSizer*>(sizer)->IsVertical()) {
        float widest = 0;
        for (Component* child : children) {
            child->Layout();
            widest = std::max(widest, child->GetMinSize().width);
        }
        if (skin != nullptr) widest += skin->marginLeft + skin->marginRight;
        minSize = {widest, kUnsetSize};
        return;
    }
    first.Layout();
    float tallest = first.GetMinSize().height;
    if (skin != nullptr) tallest += skin->marginTop + skin->marginBottom;
    minSize = {kUnsetSize, tallest};
}

void TabBar::DrawStrip(float stripWidth, float stripHeight) {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, stripWidth, stripHeight});
    const CssSkinnedObject* parentSkin = parent != nullptr ? parent->GetSkinned() : nullptr;
    if (skinTextColor == kSkinColorUnset && parentSkin != nullptr) skinTextColor = parentSkin->skinTextColor;
}

void TabBar::Draw() {
    if (!CaptionsApart()) {
        DrawStrip(width, height);
        Container::Draw();
        return;
    }
    // The captions wait and reach the device together after every button's
    // background: the same pixels, as none reaches another button's box or
    // its own edge. The strip's and the buttons' fills wait too and go out
    // together before the captions.
    TextRunScope captions;
    FaceFillRun fills;
    DrawStrip(width, height);
    DrawChildren();
}

bool TabBar::CaptionsApart() {
    if (scrollPane != nullptr) return false;
    std::vector<TextBoxes> buttons;
    for (Component* child : children) {
        if (!child->visible) continue;
        auto* button = dynamic_cast<TabButton*>(child);
        if (button == nullptr || button->showPin || button->showClose) return false;
        DrawOffsetShift shift(child->x, child->y);
        buttons.push_back(button->BoxesAtDrawOffset());
    }
    return TextsApart(buttons);
}

// --- Notebook ---

Notebook::Notebook() : Container("notebook"), tabBar(0, "notebookTab", "notebookButton") {
    tabBar.SetParent(this);
}

Notebook::~Notebook() {
    // The embedded bar is no child: it must not tell this notebook of its end.
    tabBar.SetParent(nullptr);
    for (Container* page : pages)
        if (page->GetParent() == this) page->SetParent(nullptr);
}

void Notebook::RemoveChild(Component* child) {
    Container::RemoveChild(child);
    pages.erase(std::remove(pages.begin(), pages.end(), child), pages.end());
}

Container* Notebook::CurrentPage() const {
    return currentPage >= 0 && size_t(currentPage) < pages.size() ? pages[size_t(currentPage)] : nullptr;
}

void Notebook::AddTab(const std::string& title, Container* page) {
    const int32_t index = int32_t(pages.size());
    tabBar.AddButton(new TabButton(
        title, tabBar.GetButtonSkin(), [this, index] { currentPage = index; }, 0));
    page->SetParent(this);
    PlacePage(*page);
    pages.push_back(page);
}

// Below the strip by its own position: what it draws, the points its
// events carry and the clips its controls push all follow from it.
void Notebook::PlacePage(Container& page) const {
    page.x = 0;
    page.y = float(kStripHeight);
    page.SetSize(int32_t(width), int32_t(height - kStripHeight));
}

void Notebook::UpdateSize() {
    tabBar.SetSize(int32_t(width), kStripHeight);
    for (Container* page : pages)
        PlacePage(*page);
}

bool Notebook::HandleEvent(Event* event) {
    // Focus and mouse requests come up from a page or the strip and go on
    // to the notebook's parent; handed down again they would come back up
    // without end.
    if (event->type == kEventFocus || event->type == kEventCapture || event->type == kEventRelease)
        return Container::HandleEvent(event);
    tabBar.Container::HandleEvent(event);
    // Every page is measured, not only the shown one: a page shown later
    // would keep controls that never sized themselves.
    if (event->type == kEventLayout) {
        for (Container* page : pages)
            page->HandleEvent(event);
        return false;
    }
    Container* page = CurrentPage();
    if (page == nullptr) return false;
    return PassTranslated(page, event);
}

void Notebook::Draw() {
    tabBar.DrawStrip(tabBar.width, tabBar.height);
    tabBar.Container::Draw();
    Container* page = CurrentPage();
    if (page == nullptr) return;
    DrawOffsetShift shift(page->x, page->y);
    page->Draw();
}
