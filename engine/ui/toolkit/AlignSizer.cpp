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

float AlignSizer::MeasurePass(bool widthAxis) {
    const bool mainAxis = widthAxis == (vertical == 0);
    const float pad = widthAxis ? padding.left + padding.right : padding.top + padding.bottom;
    float result = mainAxis ? pad : (vertical != 0 ? 0.0f : -1.0f);
    for (const AlignItem& item : items) {
        UiSize m;
        if (!MeasureItem(item, m)) continue;
        const float value = widthAxis ? m.width : m.height;
        if (value == kUnsetSize) return kUnsetSize;
        result = mainAxis ? result + value : std::max(result, value + pad);
    }
    // A measured 10000 would read as "not set".
    return result == kUnsetSize ? 0.0f : result;
}

void AlignSizer::CalcMin() {
    const float h = MeasurePass(false);
    const float w = MeasurePass(true);
    minSize = {w == -1 ? kUnsetSize : w, h == -1 ? kUnsetSize : h};
}

bool AlignSizer::IsShown() const {
    for (const AlignItem& item : items) {
        if (item.component != nullptr ? item.component->visible : item.sizer->IsShown()) return true;
    }
    return false;
}

void AlignSizer::FixMinimums(int32_t& remaining, int32_t& unfixed) {
    // Fixing one item raises the others' share, so every fix restarts the
    // walk from the first item.
    for (;;) {
        const int32_t share = unfixed != 0 ? remaining / unfixed : remaining;
        Placed* next = nullptr;
        for (Placed& p : placed) {
            const float main = vertical != 0 ? p.min.height : p.min.width;
            if (p.fixed == -1 && main != kUnsetSize && main < float(share)) {
                next = &p;
                break;
            }
        }
        if (next == nullptr) return;
        next->fixed = int32_t(vertical != 0 ? next->min.height : next->min.width);
        remaining -= next->fixed;
        --unfixed;
    }
}

void AlignSizer::Arrange() {
    // Everything is measured before anything is skipped.
    for (const AlignItem& item : items) {
        if (item.component != nullptr)
            item.component->Layout();
        else
            item.sizer->CalcMin();
    }
    placed.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const AlignItem& item = items[i];
        if (item.component != nullptr) {
            if (item.component->visible) placed.push_back({i, MinWithMargins(*item.component), -1});
        } else if (item.sizer->IsShown()) {
            placed.push_back({i, item.sizer->minSize, -1});
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [this](const Placed& a, const Placed& b) {
        const AlignItem& ia = items[a.index];
        const AlignItem& ib = items[b.index];
        return ia.priority != ib.priority ? ia.priority < ib.priority : ia.position < ib.position;
    });

    int32_t left = 0, top = 0, innerWidth = 0, innerHeight = 0;
    InnerRect(left, top, innerWidth, innerHeight);
    int32_t remaining = vertical != 0 ? innerHeight : innerWidth;
    int32_t unfixed = int32_t(placed.size());
    FixMinimums(remaining, unfixed);
    const int32_t share = unfixed != 0 ? remaining / unfixed : remaining;

    int32_t p = 0;
    for (const Placed& entry : placed) {
        const AlignItem& item = items[entry.index];
        const float main = vertical != 0 ? entry.min.height : entry.min.width;
        const float size = entry.fixed != -1 ? main : float(share);
        const UiRect cell = vertical != 0 ? UiRect{float(left), float(top + p), float(innerWidth), size}
                                          : UiRect{float(left + p), float(top), size, float(innerHeight)};
        if (item.component != nullptr) {
            PlaceComponent(*item.component, cell);
        } else {
            SetNestedRect(*item.sizer, cell);
            item.sizer->Arrange();
        }
        p += entry.fixed != -1 ? entry.fixed : share;
    }
}

void AlignSizer::DrawDebug() {
    std::vector<Component*> components;
    std::vector<Sizer*> nested;
    for (const AlignItem& item : items) {
        if (item.component != nullptr)
            components.push_back(item.component);
        else
            nested.push_back(item.sizer);
    }
    DrawDebugItems(components, nested);
}

Component* AlignSizer::GetNextComponent(Component* c) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].component != c) continue;
        if (i + 1 < items.size()) return items[i + 1].component;
        return parent != nullptr ? parent->GetNextAfterSizer(this) : nullptr;
    }
    return nullptr;
}
