#pragma once

// One row (left to right) or one column (top to bottom): the layout of
// nearly every dialog, bar and panel. Items are ordered by priority, then
// position; items with a set minimum below their share of the space get
// exactly that minimum, the others share what is left equally. The cross
// axis is never distributed: every item spans the full row or column.

#include "ui/toolkit/Sizer.h"

struct AlignItem {
    Component* component = nullptr; // null for a sizer item
    Sizer* sizer = nullptr;         // null for a component item
    int32_t position = 0;
    int32_t priority = 0;
};

class AlignSizer : public Sizer {
public:
    // 0: one row; any other value: one column.
    explicit AlignSizer(int32_t vertical);

    // position -1 stands for the current number of items. c becomes a
    // child of the owner container.
    void Add(Component* c, int32_t position = -1, int32_t priority = 0);
    // Takes ownership of the nested sizer.
    void AddSizer(Sizer* nested, int32_t position = -1, int32_t priority = 0);
    // Deletes the nested sizers and empties the list; components stay
    // children of the owner.
    void Clear();
    const std::vector<AlignItem>& GetItems() const { return items; }
    bool IsVertical() const { return vertical != 0; }

    void Arrange() override;
    void ArrangeMeasured() override;
    void CalcMin() override;
    bool IsShown() const override;
    void DrawDebug() override;
    Component* GetNextComponent(Component* c) override;

    int32_t vertical;

private:
    // One item taking part in an arrangement: its minimum along the
    // sizer and, once fixed, its size there (-1 = shares the rest).
    struct Placed {
        size_t index = 0;
        int32_t priority = 0;
        int32_t position = 0;
        float main = 0;
        int32_t fixed = -1;
    };

    std::vector<AlignItem> items;
    // Scratch of Arrange, kept to spare allocations: the items taking part
    // in visual order, and the same by minimum.
    std::vector<Placed> placed;
    std::vector<Placed*> byMinimum;

    bool MeasureItem(const AlignItem& item, UiSize& out) const;
    float MainOf(const UiSize& size) const { return vertical != 0 ? size.height : size.width; }
    // The items taking part with their minimums; measured: their last
    // measures stand (CalcMin took them all, nested sizers included).
    void CollectPlaced(bool measured);
    void Place();
    // CalcMin measured every item (it stops early once both axes are unset).
    bool measuredAll = false;
    void SortPlaced();
    // Fixes the items whose minimum is below their share; returns the
    // final share of the others.
    int32_t FixMinimums(int32_t length);
    // The rule taken literally: the first item whose set minimum is below
    // the share (remaining / unfixed) is fixed at its minimum, and the walk
    // starts again from the first item.
    void FixInRuleOrder(int32_t& remaining, int32_t& unfixed);
    // The same result for long lists, without the restarts.
    void FixSmallestFirst(int32_t& remaining, int32_t& unfixed);
    static constexpr size_t kShortList = 8;
};
