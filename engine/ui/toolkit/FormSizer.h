#pragma once

// Label and field rows that flow into up to maxColumns columns when the
// owner is too short for one (the editor's drop-down menus). Each row is a
// field component, or a nested sizer, with an optional label on its left.
// It has no minimum of its own, and adding a row arranges at once.

#include "ui/toolkit/Sizer.h"

struct FormItem {
    Component* label = nullptr; // may be null
    Component* field = nullptr;
    Sizer* sizer = nullptr; // used when there is no field
};

class FormSizer : public Sizer {
public:
    FormSizer() = default;

    // field and, when not null, label become children of the owner.
    void Add(Component* field, Component* label);
    void AddSizer(Sizer* nested, Component* label);
    void SetMargin(int32_t value) { margin = value; }
    void SetSpacing(int32_t value) { spacing = value; }
    void SetMaxColumns(int32_t value) { maxColumns = value; }
    const std::vector<FormItem>& GetItems() const { return items; }

    void Arrange() override;
    void CalcMin() override {}
    bool IsShown() const override { return true; }
    void DrawDebug() override;

    // Set by the creator; the gap of 20 pixels between columns is fixed.
    int32_t margin = 0;
    int32_t maxColumns = 1;
    int32_t spacing = 0;

private:
    std::vector<FormItem> items;

    bool RowShown(const FormItem& item) const;
    int32_t EstimateTotalHeight();
    int32_t ColumnCount(int32_t total, float availableHeight) const;
};
