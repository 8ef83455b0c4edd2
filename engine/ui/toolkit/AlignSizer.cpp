#include "ui/toolkit/AlignSizer.h"

#include <algorithm>

AlignSizer::AlignSizer(int32_t vertical) : vertical(vertical) {}

void AlignSizer::Add(Component* c, int32_t position, int32_t priority) {
    if (position == -1) position = int32_t(items.size());
    items.push_back({c, nullptr, position, priority});
    AdoptComponent(c);
}

void AlignSizer::AddSizer(Sizer* nested, int32_t position, int32_t priority) {
    if (position == -1) position = int32_t(items.size());
    AdoptSizer(nested);
    items.push_back({nullptr, nested, position, priority});
}

void AlignSizer::Clear() {
    for (Sizer* nested : ownedSizers)
        delete nested;
    ownedSizers.clear();
    items.clear();
}

bool AlignSizer::MeasureItem(const AlignItem& item, UiSize& out) const {
    return item.component != nullptr ? MeasureComponent(*item.component, out)
                                     : MeasureSizer(*item.sizer, out);
}

void AlignSizer::CalcMin() {
    // One measuring pass serves both axes (each item's Layout runs once,
    // not once per axis: nested sizers would otherwise measure their own
    // items twice per level). An axis stops growing at the first unset
    // value, which makes it unset.
    const bool column = vertical != 0;
    const float mainPad = column ? padding.top + padding.bottom : padding.left + padding.right;
    const float crossPad = column ? padding.left + padding.right : padding.top + padding.bottom;
    float main = mainPad;
    float cross = column ? 0.0f : -1.0f;
    bool mainUnset = false, crossUnset = false;
    measuredAll = true;
    for (const AlignItem& item : items) {
        if (mainUnset && crossUnset) {
            measuredAll = false;
            break;
        }
        UiSize m;
        if (!MeasureItem(item, m)) continue;
        const float mainValue = column ? m.height : m.width;
        const float crossValue = column ? m.width : m.height;
        if (!mainUnset) {
            mainUnset = mainValue == kUnsetSize;
            main += mainValue;
        }
        if (!crossUnset) {
            crossUnset = crossValue == kUnsetSize;
            cross = std::max(cross, crossValue + crossPad);
        }
    }
    // A measured 10000 would read as "not set"; no item across a row
    // leaves its height unset.
    main = mainUnset ? kUnsetSize : (main == kUnsetSize ? 0.0f : main);
    cross = crossUnset ? kUnsetSize : (cross == kUnsetSize ? 0.0f : cross == -1 ? kUnsetSize : cross);
    minSize = column ? UiSize{cross, main} : UiSize{main, cross};
}

bool AlignSizer::IsShown() const {
    for (const AlignItem& item : items) {
        if (item.component != nullptr ? item.component->visible : item.sizer->IsShown()) return true;
    }
    return false;
}

void AlignSizer::CollectPlaced(bool measured) {
    placed.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const AlignItem& item = items[i];
        if (item.component != nullptr) {
            Component& c = *item.component;
            if (!measured) c.Layout();
            if (c.visible) placed.push_back({i, item.priority, item.position, MainOf(MinWithMargins(c))});
        } else {
            if (!measured) item.sizer->CalcMin();
            if (item.sizer->IsShown())
                placed.push_back({i, item.priority, item.position, MainOf(item.sizer->minSize)});
        }
    }
}

void AlignSizer::SortPlaced() {
    // By priority, then position: the visual order. Items are nearly always
    // added in that order already; a stable insertion sort handles the rest
    // of these short lists without allocating.
    auto before = [](const Placed& a, const Placed& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.position < b.position;
    };
    for (size_t i = 1; i < placed.size(); ++i) {
        if (!before(placed[i], placed[i - 1])) continue;
        const Placed moving = placed[i];
        size_t j = i;
        for (; j > 0 && before(moving, placed[j - 1]); --j)
            placed[j] = placed[j - 1];
        placed[j] = moving;
    }
}

int32_t AlignSizer::FixMinimums(int32_t length) {
    bool negative = length < 0;
    for (const Placed& p : placed)
        negative = negative || p.main < 0;
    int32_t remaining = length;
    int32_t unfixed = int32_t(placed.size());
    if (placed.size() <= kShortList || negative)
        FixInRuleOrder(remaining, unfixed);
    else
        FixSmallestFirst(remaining, unfixed);
    return unfixed != 0 ? remaining / unfixed : remaining;
}

void AlignSizer::FixSmallestFirst(int32_t& remaining, int32_t& unfixed) {
    // Fixing an item below the share never lowers the share (for sizes of
    // 0 or more), so an item that once qualifies stays qualified until it
    // is fixed, and the fixed set does not depend on the order of fixing.
    // Trying the smallest minimums first finds the rule's set without its
    // restarts.
    byMinimum.clear();
    for (Placed& p : placed)
        if (p.main != kUnsetSize) byMinimum.push_back(&p);
    std::sort(byMinimum.begin(), byMinimum.end(),
              [](const Placed* a, const Placed* b) { return a->main < b->main; });
    for (Placed* p : byMinimum) {
        const int32_t share = unfixed != 0 ? remaining / unfixed : remaining;
        if (!(p->main < float(share))) return;
        p->fixed = int32_t(p->main);
        remaining -= p->fixed;
        --unfixed;
    }
}

void AlignSizer::FixInRuleOrder(int32_t& remaining, int32_t& unfixed) {
    for (bool fixedOne = true; fixedOne;) {
        fixedOne = false;
        const float share = float(unfixed != 0 ? remaining / unfixed : remaining);
        for (Placed& p : placed) {
            if (p.fixed != -1 || p.main == kUnsetSize || !(p.main < share)) continue;
            p.fixed = int32_t(p.main);
            remaining -= p.fixed;
            --unfixed;
            fixedOne = true;
            break;
        }
    }
}

void AlignSizer::Arrange() {
    CollectPlaced(false);
    Place();
}

void AlignSizer::ArrangeMeasured() {
    CollectPlaced(measuredAll);
    Place();
}

void AlignSizer::Place() {
    SortPlaced();
    int32_t left = 0, top = 0, innerWidth = 0, innerHeight = 0;
    InnerRect(left, top, innerWidth, innerHeight);
    const int32_t share = FixMinimums(vertical != 0 ? innerHeight : innerWidth);
    int32_t p = 0;
    for (const Placed& entry : placed) {
        const AlignItem& item = items[entry.index];
        const bool fixed = entry.fixed != -1;
        const float size = fixed ? entry.main : float(share);
        const UiRect cell = vertical != 0 ? UiRect{float(left), float(top + p), float(innerWidth), size}
                                          : UiRect{float(left + p), float(top), size, float(innerHeight)};
        if (item.component != nullptr) {
            PlaceComponent(*item.component, cell);
        } else {
            SetNestedRect(*item.sizer, cell);
            // Measured by CollectPlaced, before any item was placed.
            item.sizer->ArrangeMeasured();
        }
        p += fixed ? entry.fixed : share;
    }
}

void AlignSizer::DrawDebug() {
    DrawDebugOf(items);
}

Component* AlignSizer::GetNextComponent(Component* c) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].component != c) continue;
        if (i + 1 < items.size()) return items[i + 1].component;
        return parent != nullptr ? parent->GetNextAfterSizer(this) : nullptr;
    }
    return nullptr;
}
