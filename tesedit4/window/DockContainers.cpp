/*
 * Turns a tree of docked panels into rectangles and draws it. Arrange runs from the top down: a
 * split node has PlaceParts divide its length and then arranges each part, until a leaf places its
 * tab strip and its current window. Sizes are asked for in the other direction: MinimumWidth and
 * MinimumHeight collect from the leaves upwards, and PlaceParts uses them to decide which parts
 * shrink or grow. Choosing a tab changes only the leaf's state and has the manager arrange
 * everything again.
 */
#include "window/DockContainers.h"

#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Unscaled, like the row height below; each use multiplies it by UiScale().
constexpr float kCornerWidth = 27;
// The property panels' field row, unscaled.
constexpr float kPanelRowHeight = 30;
constexpr float kMinimumRows = 3;

// A leaf drawn on its own (the debug overlay) only names what it holds.
std::string DebugLabel(const DockableContainer& c) {
    return c.isHierarchy ? "DockingHierarchy" : "DockableContainer";
}

} // namespace

float DockPanelMinimumHeight() {
    return (TabBar::kThickness + kMinimumRows * kPanelRowHeight) * UiScale();
}

// Expects a minimum for each wanted height. Example: length 500, wanted 300, 200 and 100, minimums
// of 100 each and 100 kept for the proportional parts leave room for 400. The first pass scales by
// 2/3 and holds the third part at 100; the second shares the other 300 over 500, giving 180, 120
// and 100.
std::vector<float> FitStaticHeights(float length, const std::vector<float>& wanted,
                                    const std::vector<float>& minimumsAsked, float proportionalMinimum) {
    // A part made smaller than the minimum by hand keeps its own height.
    std::vector<float> minimums(wanted.size());
    float wantedSum = 0, minimumSum = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        minimums[i] = std::min(minimumsAsked[i], wanted[i]);
        wantedSum += wanted[i];
        minimumSum += minimums[i];
    }
    const float room = std::max(0.0f, length - proportionalMinimum);
    if (wantedSum <= room) return wanted;
    std::vector<float> heights(wanted.size());
    // The proportional minimum shrinks by the same scale. With length 200, two minimums of 100 and
    // a proportional minimum of 100, the scale is 2/3: each static part gets about 67, and about
    // 67 stays for the proportional parts.
    if (minimumSum >= room) {
        const float all = minimumSum + proportionalMinimum;
        const float scale = all > 0 ? std::max(0.0f, length) / all : 0.0f;
        for (size_t i = 0; i < wanted.size(); ++i)
            heights[i] = minimums[i] * scale;
        return heights;
    }
    // Parts that would shrink below their minimum keep it; the others share
    // what is left in proportion, until no more part reaches its minimum.
    std::vector<bool> atMinimum(wanted.size(), false);
    // Ends because a part held at its minimum is never released, so each further pass needs a
    // newly held part. Holding one takes room from the others, which is why their heights are
    // worked out again.
    for (bool changed = true; changed;) {
        changed = false;
        float left = room, shrinking = 0;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (atMinimum[i])
                left -= minimums[i];
            else
                shrinking += wanted[i];
        }
        const float scale = shrinking > 0 ? left / shrinking : 0.0f;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (atMinimum[i]) continue;
            heights[i] = wanted[i] * scale;
            if (heights[i] < minimums[i]) {
                atMinimum[i] = changed = true;
                heights[i] = minimums[i];
            }
        }
    }
    return heights;
}

DockableContainer::DockableContainer() : Container("docktab"), CssSkinnedObject(this) {
    tabBar = new TabBar(0, "docktab", "dockbutton");
    AddChild(tabBar);
}

DockableContainer::~DockableContainer() {
    // The windows live on in their manager.
    for (Component* window : windows) {
        Detach(window);
        // A window that has another parent by now keeps it; only a pointer to this dying leaf is
        // cleared.
        if (window->GetParent() == this) window->SetParent(nullptr);
    }
    windows.clear();
}

void DockableContainer::SetContainer(Component* window, const std::string& id, const std::string& title,
                                     int32_t spacing) {
    if (window == nullptr || tabBar == nullptr) return;
    AddChild(window);
    windows.push_back(window);
    ids.push_back(id);
    titles.push_back(title);
    // The button keeps this index for good, so windows, ids, titles and the bar's buttons must
    // stay in the same order: SelectTab uses one number for all of them.
    const int32_t index = int32_t(windows.size()) - 1;
    tabBar->AddButton(new TabButton(title, tabBar->GetButtonSkin(), [this, index] { SelectTab(index); }, spacing));
    std::vector<Component*>& buttons = tabBar->GetChildren();
    if (!buttons.empty())
        if (auto* first = dynamic_cast<TabButton*>(buttons.front())) first->selected = true;
}

void DockableContainer::SelectTab(int32_t index) {
    if (index < 0 || size_t(index) >= ids.size() || tabBar == nullptr) return;
    // Listeners run while currentTab still names the old tab, so they can tell what is being left.
    // The loop counts by index and reads the size again each time, so a listener may add another
    // one while it runs.
    if (manager != nullptr)
        for (size_t i = 0; i < manager->onTabActivated.size(); ++i)
            manager->onTabActivated[i](ids[size_t(index)]);
    currentTab = index;
    // The manager's new layout is what lays out and shows the chosen window. Without a manager
    // only currentTab and the buttons change, and the windows wait for the next Arrange.
    if (manager != nullptr) manager->UpdateSize();
    std::vector<Component*>& buttons = tabBar->GetChildren();
    for (Component* c : buttons)
        if (auto* button = dynamic_cast<TabButton*>(c)) button->selected = false;
    if (size_t(index) < buttons.size())
        if (auto* button = dynamic_cast<TabButton*>(buttons[size_t(index)])) button->selected = true;
}

void DockableContainer::SetCornerComponent(Component* corner) {
    if (corner == nullptr) return;
    cornerComponent = corner;
    AddChild(corner);
}

void DockableContainer::Arrange(float ax, float ay, float aw, float ah, UiRect&) {
    Component::UpdateSize();
    tabBar->UpdateSize();
    SetRect({ax, ay, aw, ah});
    const float tabH = TabRowHeight();
    float start = 0;
    if (cornerComponent != nullptr) {
        start = kCornerWidth * UiScale();
        cornerComponent->SetRect({0, 0, start, tabH});
        cornerComponent->UpdateSize();
    }
    // MinimumWidth counts the corner too, so it is compared with the leaf's whole width and not
    // with the strip's. It also lays out the buttons, whose minimum sizes WrapTabs then reads.
    const bool wraps = MinimumWidth() > aw;
    tabBar->SetRect({start, 0, aw - start, tabH});
    tabBar->UpdateSize();
    // Must follow the bar's own UpdateSize: WrapTabs adds the row offset to the y each button
    // already has, so a second call without a new bar layout would push the lower rows down twice.
    const float stripH = wraps ? WrapTabs(aw - start, tabH) : tabH;
    // Only the shown window lays out its content: a tab's window is laid out
    // when SelectTab arranges the manager again to show it, so a page of
    // many tabs pays for one.
    for (size_t i = 0; i < windows.size(); ++i) {
        Component* window = windows[i];
        window->SetRect({0, stripH, aw, std::max(0.0f, ah - stripH)});
        if (int32_t(i) == currentTab) {
            window->Layout();
            window->UpdateSize();
        }
        // The current window is hidden here as well and shown again after the loop, so no window
        // of an earlier tab stays visible.
        window->Hide();
    }
    // An empty leaf (a layout whose ids all failed) shows only its strip.
    if (currentTab >= 0 && size_t(currentTab) < windows.size()) windows[size_t(currentTab)]->SetVisible(true);
}

float DockableContainer::TabRowHeight() const {
    // The bar's minimum size is read only after its Layout; a bar that sets no minimum height
    // counts as kThickness, scaled.
    tabBar->Layout();
    const UiSize barMin = tabBar->GetMinSize();
    return barMin.height != kUnsetSize ? barMin.height : TabBar::kThickness * UiScale();
}

float DockableContainer::TabStripHeight(float width) const {
    const float rowHeight = TabRowHeight();
    if (MinimumWidth() <= width) return rowHeight;
    const float start = cornerComponent != nullptr ? kCornerWidth * UiScale() : 0;
    // Walks the rows without placing anything. It uses the same width test and the same walk as
    // Arrange, so the height measured here is the one the strip later gets.
    return WalkTabRows(width - start, rowHeight, {});
}

// Captions that one row of the leaf's width would cut go on further rows,
// each button at its own width: the leaf keeps its width, so what stands
// beside it (a page's canvas) stays where it is. The strip's new height.
float DockableContainer::WrapTabs(float stripWidth, float rowHeight) {
    const float height = WalkTabRows(stripWidth, rowHeight, [](Component& button, float x, float y) {
        const UiRect& placed = button.GetRect();
        button.SetRect({x, y + placed.y, button.GetMinSize().width, placed.height});
        button.UpdateSize();
    });
    // The bar grows over all its rows because Draw paints the strip's background by the bar's
    // height.
    const UiRect& bar = tabBar->GetRect();
    tabBar->SetRect({bar.x, bar.y, bar.width, height});
    return height;
}

float DockableContainer::WalkTabRows(float stripWidth, float rowHeight,
                                     const std::function<void(Component&, float, float)>& place) const {
    // Example: three buttons of 80 with margins of 5 take 90 each. On a strip of 200 the first two
    // end at 180, the third would end at 270 and starts row two at x 5; with rows of 30 the result
    // is 60.
    float x = 0, y = 0;
    for (Component* button : tabBar->GetChildren()) {
        if (!button->IsVisible()) continue;
        const CssSkinnedObject* skin = button->GetSkinned();
        const float left = skin != nullptr ? skin->marginLeft : 0;
        const float right = skin != nullptr ? skin->marginRight : 0;
        const float width = button->GetMinSize().width;
        // The test for x > 0 lets a button wider than the whole strip stay on the row it starts,
        // instead of leaving an empty row above it.
        if (x > 0 && x + left + width + right > stripWidth) {
            x = 0;
            y += rowHeight;
        }
        if (place) place(*button, x + left, y);
        x += left + width + right;
    }
    return y + rowHeight;
}

float DockableContainer::MinimumWidth() const {
    if (tabBar == nullptr) return 0;
    float minimum = cornerComponent != nullptr ? kCornerWidth * UiScale() : 0;
    for (Component* button : tabBar->GetChildren()) {
        if (!button->IsVisible()) continue;
        // Brings the button's minimum size up to date before it is read here and in WalkTabRows,
        // which does no layout itself.
        button->Layout();
        const CssSkinnedObject* skin = button->GetSkinned();
        minimum += button->GetMinSize().width + (skin != nullptr ? skin->marginLeft + skin->marginRight : 0);
    }
    // Rounded up so that a leaf given this width in whole pixels does not wrap its tabs over a
    // fraction.
    return std::ceil(minimum);
}

float DockableContainer::MinimumHeight(float width) const {
    // Rows of wrapped tabs raise the minimum, so the field rows are kept below all of them; a bar
    // thinner than kThickness does not lower it.
    return std::max(DockPanelMinimumHeight(),
                    TabStripHeight(width) + kMinimumRows * kPanelRowHeight * UiScale());
}

void DockableContainer::Draw() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, tabBar->height});
    Container::Draw();
}

void DockableContainer::DrawDebug() {
    {
        // The block ends the bar's shift before the window's own begins.
        DrawOffsetShift shift(tabBar->x, tabBar->y);
        tabBar->DrawDebug();
    }
    if (currentTab >= 0 && size_t(currentTab) < windows.size()) {
        Component* window = windows[size_t(currentTab)];
        DrawOffsetShift shift(0, window->y);
        window->DrawDebug();
        return;
    }
    UiDebugOutline(width, height);
    UiDebugText(DrawOrigin().x + 5, DrawOrigin().y + 5, DebugLabel(*this));
}

DockingHierarchy::DockingHierarchy() {
    SetSkinName("");
    isHierarchy = true;
    // A split node shows no tabs of its own.
    Detach(tabBar);
    // The base constructor has already made the bar. The leaf's Arrange, Draw, DrawDebug and
    // MinimumHeight use tabBar without a null check, so a split node must keep overriding them.
    delete tabBar;
    tabBar = nullptr;
}

DockingHierarchy::~DockingHierarchy() {
    for (DockableContainer* c : subContainers) {
        // Detached first, so that no deleted node is left among the children. Deleting a split
        // node takes the whole tree below it along, but not the windows.
        Detach(c);
        delete c;
    }
    subContainers.clear();
}

void DockingHierarchy::ApplySkin() {
    Component::ApplySkin();
    for (DockableContainer* c : subContainers)
        c->ApplySkin();
}

void DockingHierarchy::AddSubContainer(DockableContainer* c, DockableContainer* before) {
    if (c == nullptr) return;
    c->parentHierarchy = this;
    // Only the manager this node has now is handed on; this method passes no later change down,
    // nor does it reach nodes already below c.
    c->manager = manager;
    if (before == nullptr) {
        subContainers.push_back(c);
    } else {
        const auto at = std::find(subContainers.begin(), subContainers.end(), before);
        if (at == subContainers.end()) {
            // Not in the list: a toolkit child only, as the reader expects.
            AddChild(c);
            return;
        }
        subContainers.insert(at, c);
    }
    AddChild(c);
    // The sort runs only here, so c needs its alignment before the call. Adding a part with
    // alignment 0 to parts with 0, 0 and 1 puts it third, before the end-aligned one. PlaceParts
    // relies on this order.
    std::stable_sort(subContainers.begin(), subContainers.end(),
                     [](const DockableContainer* a, const DockableContainer* b) { return a->alignment < b->alignment; });
}

float DockingHierarchy::MinimumWidth() const {
    float minimum = 0;
    // Parts of a column share one width, so the widest decides; in a row they add up.
    for (const DockableContainer* c : subContainers)
        minimum = vertical ? std::max(minimum, c->MinimumWidth()) : minimum + c->MinimumWidth();
    return minimum;
}

// A row's parts stand side by side at the widths the row gives them.
float DockingHierarchy::MinimumHeight(float width) const {
    float minimum = 0;
    if (vertical) {
        for (const DockableContainer* c : subContainers)
            minimum += c->MinimumHeight(width);
        return minimum;
    }
    // The cross size can be 0 because a row's division never reads it; only a column asks for its
    // parts' heights at a width. Each part is then measured at its real width, since a narrow one
    // may wrap its tabs and need more height.
    const Spans spans = PlaceParts(width, 0);
    for (size_t i = 0; i < subContainers.size(); ++i)
        if (spans.parts[i].placed)
            minimum = std::max(minimum, subContainers[i]->MinimumHeight(spans.parts[i].length));
    return minimum;
}

void DockingHierarchy::Arrange(float ax, float ay, float aw, float ah, UiRect& freeArea) {
    Component::UpdateSize();
    // The qualified call runs the base version even where a child overrides UpdateSize, as split
    // nodes do with an empty one; Arrange does their layout below.
    for (Component* child : children)
        child->Component::UpdateSize();
    SetRect({ax, ay, aw, ah});
    const float length = vertical ? ah : aw;
    const float cross = vertical ? aw : ah;
    const Spans spans = PlaceParts(length, cross);
    holdsFreeArea = false;
    // A proportional part in front takes up the remaining room, so only a node that is empty or
    // starts with a static part reports a free area. It is written before the parts are arranged,
    // so a split node below with free room of its own overwrites it.
    if (subContainers.empty() || subContainers.front()->staticSizing) {
        const float pos = float(spans.freeStart), room = float(spans.freeEnd - spans.freeStart);
        const UiRect free = vertical ? UiRect{ax, ay + pos, aw, room} : UiRect{ax + pos, ay, room, ah};
        if (free.width > 0 && free.height > 0) {
            holdsFreeArea = true;
            freeArea = free;
        }
    }
    for (size_t i = 0; i < subContainers.size(); ++i) {
        const Span& span = spans.parts[i];
        // A part that was not placed is still arranged, with an empty rectangle, so it does not
        // keep the place it had before.
        UiRect r{0, 0, 0, 0};
        if (span.placed)
            r = vertical ? UiRect{0, span.start, cross, span.length}
                         : UiRect{span.start, 0, span.length, cross};
        subContainers[i]->Arrange(r.x, r.y, r.width, r.height, freeArea);
    }
}

DockingHierarchy::Spans DockingHierarchy::PlaceParts(float length, float cross) const {
    int32_t remaining = int32_t(length);
    int32_t staticSum = 0;
    int32_t proportionalSum = 0;
    int32_t proportionalCount = 0;
    for (const DockableContainer* c : subContainers) {
        if (c->staticSizing) {
            staticSum += c->prefSize;
            remaining -= c->prefSize;
        } else {
            proportionalSum += c->prefSize;
            ++proportionalCount;
        }
    }
    if (remaining < 0) remaining = 0;
    const std::vector<float> staticSizes = StaticSizes(length, cross, float(staticSum));
    // StaticSizes may have shrunk a column's parts, so the rest is counted again from their real
    // heights. A row needs no second count: when its parts shrink they fill the whole length, and
    // remaining is already 0.
    if (vertical) {
        remaining = int32_t(length);
        for (size_t i = 0; i < subContainers.size(); ++i)
            if (subContainers[i]->staticSizing) remaining -= int32_t(staticSizes[i]);
        remaining = std::max(remaining, 0);
    }
    // Shares that add up to nothing would give no part any room (or divide
    // by zero in a drag): they count as equal shares then.
    const bool equalShares = proportionalSum == 0 && proportionalCount > 0;
    auto share = [&](const DockableContainer* c) { return equalShares ? 1 : c->prefSize; };
    const int32_t total = equalShares ? proportionalCount : proportionalSum;

    std::vector<float> forwardSizes(subContainers.size(), 0.0f), backwardSizes(subContainers.size(), 0.0f);
    std::vector<bool> forward(subContainers.size(), false), backward(subContainers.size(), false);
    int32_t start = 0; // the row's shares before the current one, in percent
    for (size_t i = 0; i < subContainers.size(); ++i) {
        const DockableContainer* c = subContainers[i];
        float size = 0;
        // End-aligned static parts are left to the backward pass below.
        if (c->staticSizing && c->alignment == 1) break;
        if (c->staticSizing) {
            size = staticSizes[i];
        } else if (vertical) {
            // A column divides by the sum of its shares: shares 1 and 3 of 400 pixels give 100 and
            // 300. The 64-bit product keeps a large share times the length from overflowing.
            size = float(int64_t(share(c)) * remaining / (total != 0 ? total : 100));
        } else {
            const bool nextProportional = i + 1 < subContainers.size() && !subContainers[i + 1]->staticSizing;
            const int32_t percent = equalShares ? 100 / proportionalCount : c->prefSize;
            // In a row prefSize is a percentage, and a proportional part with no other
            // proportional part right after it takes what is left of the hundred. With 1000
            // pixels, parts of 30 and 30 get 300 and 700; three equal shares get 33, 33 and 34
            // percent.
            const int32_t own = nextProportional ? percent : 100 - start;
            size = float(int64_t(own) * remaining / 100);
            start += percent;
        }
        forwardSizes[i] = size;
        forward[i] = true;
    }
    // Walks back from the end and stops at the first part that is not end-aligned, which works
    // because AddSubContainer keeps those parts last.
    for (size_t i = subContainers.size(); i-- > 0;) {
        if (subContainers[i]->alignment != 1) break;
        backwardSizes[i] = staticSizes[i];
        backward[i] = true;
    }
    // Only a row divides widths; in a column each part already has the node's full width.
    if (!vertical) HoldTabRows(forwardSizes, backwardSizes, forward, backward);
    Spans spans;
    spans.parts.resize(subContainers.size());
    int32_t pos = 0;
    for (size_t i = 0; i < subContainers.size() && forward[i]; ++i) {
        spans.parts[i] = {float(pos), forwardSizes[i], true};
        // The next part starts on a whole pixel: after a length of 66.7 from 0 it starts at 66, so
        // no gap opens between the two.
        pos = int32_t(float(pos) + forwardSizes[i]);
    }
    int32_t end = int32_t(length);
    for (size_t i = subContainers.size(); i-- > 0 && backward[i];) {
        end = int32_t(float(end) - backwardSizes[i]);
        spans.parts[i] = {float(end), backwardSizes[i], true};
    }
    // When the parts overlap, freeStart can lie past freeEnd; Arrange then sees a room below zero
    // and reports no free area.
    spans.freeStart = pos;
    spans.freeEnd = end;
    return spans;
}

bool DockingHierarchy::GivesWidth(size_t i, const std::vector<bool>& backward) const {
    const DockableContainer* c = subContainers[i];
    return !c->staticSizing && !c->isHierarchy && !backward[i];
}

// A part of a row narrower than its tab row would cut its tabs' captions:
// it grows to the tab row, the width coming from the proportional panels'
// room above their own minimums. Neither the free area nor a split node
// gives any: the manager's content lies there and fits itself (and a
// scene its zoom) to the width it has.
void DockingHierarchy::HoldTabRows(std::vector<float>& forwardSizes, std::vector<float>& backwardSizes,
                                   const std::vector<bool>& forward, const std::vector<bool>& backward) const {
    const size_t n = subContainers.size();
    // A part placed by both passes ends where the backward pass puts it.
    auto width = [&](size_t i) -> float& { return backward[i] ? backwardSizes[i] : forwardSizes[i]; };
    // Example: a static part of 100 needs 160 and a proportional one of 500 needs 200. Missing is
    // 60 and room 300, so they become 160 and 440. With a room of only 30, the first would get 130
    // and the other would fall to its minimum.
    std::vector<float> minimums(n, 0.0f);
    float missing = 0, room = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!forward[i] && !backward[i]) continue;
        minimums[i] = subContainers[i]->MinimumWidth();
        missing += std::max(0.0f, minimums[i] - width(i));
        if (GivesWidth(i, backward)) room += std::max(0.0f, width(i) - minimums[i]);
    }
    if (missing <= 0) return;
    // Both sums must be complete before any width changes, since each part's gain or loss is a
    // fraction of them.
    const float given = std::min(missing, room);
    for (size_t i = 0; i < n; ++i) {
        if (!forward[i] && !backward[i]) continue;
        const float lack = std::max(0.0f, minimums[i] - width(i));
        if (lack > 0) {
            width(i) = std::floor(width(i) + lack * given / missing);
        } else if (room > 0 && GivesWidth(i, backward)) {
            // Rounded up so that a giving part does not end below its own minimum.
            width(i) = std::ceil(width(i) - (width(i) - minimums[i]) * given / room);
        }
    }
}

std::vector<float> DockingHierarchy::StaticSizes(float length, float cross, float staticSum) const {
    std::vector<float> sizes(subContainers.size(), 0.0f);
    if (!vertical) {
        // A row's static parts past its width shrink alike.
        const float scale = staticSum > length ? length / staticSum : 1.0f;
        // Example: lengths of 300 and 200 in a row of 400 are scaled by 0.8 to 240 and 160.
        for (size_t i = 0; i < subContainers.size(); ++i)
            if (subContainers[i]->staticSizing) sizes[i] = float(subContainers[i]->prefSize) * scale;
        return sizes;
    }
    // A column too short for its parts keeps each panel usable: a part
    // without any height would hide its fields out of reach.
    std::vector<float> wanted, minimums;
    // With no proportional part this stays 0, so the static parts may fill the column and leave no
    // free area.
    float proportionalMinimum = 0;
    for (const DockableContainer* c : subContainers) {
        if (!c->staticSizing) {
            proportionalMinimum += c->MinimumHeight(cross);
            continue;
        }
        wanted.push_back(float(c->prefSize));
        minimums.push_back(c->MinimumHeight(cross));
    }
    const std::vector<float> fitted = FitStaticHeights(length, wanted, minimums, proportionalMinimum);
    // The fitted list holds only the static parts, so k moves on just for those. Rounding down
    // gives the whole pixels that PlaceParts subtracts from the column's length.
    for (size_t i = 0, k = 0; i < subContainers.size(); ++i)
        if (subContainers[i]->staticSizing) sizes[i] = std::floor(fitted[k++]);
    return sizes;
}

void DockingHierarchy::Draw() {
    for (DockableContainer* c : subContainers) {
        // Positions are relative to this node, so the shift lasts for one part only. The node
        // paints no background or tab strip of its own.
        DrawOffsetShift shift(c->x, c->y);
        c->Draw();
    }
}

void DockingHierarchy::DrawDebug() {
    for (DockableContainer* c : subContainers) {
        DrawOffsetShift shift(c->x, c->y);
        c->DrawDebug();
    }
}
