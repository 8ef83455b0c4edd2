/*
 * Reads a live widget tree into a TPageShape value and builds from such a value a second tree out
 * of plain toolkit widgets. ShapeOf goes down the tree, and the sizers it meets are stored as
 * items that name children by their index in the container's child list. BuildPlainShape takes the
 * way back: it builds the children first, then the container, and lets the sizer pick its widgets
 * by the same indices. A container without a sizer gets its children at the rectangles they had
 * when the shape was read, so the page has to be laid out before ShapeOf.
 */
#include "PageShape.h"

#include "fieldcontrols/FieldIcons.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/FormSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"

#include <unordered_map>
#include <utility>

namespace {

using ChildIndex = std::unordered_map<const Component*, int>;

// A widget of a known kind is taken whole: its own parts (a spinner's
// buttons, a list's rows) are what the plain widget builds too.
TShapeKind KindOf(Component* component) {
    // The first match wins, so a class derived from another one in this list must be tested before
    // it. Container comes last: a widget that happens to be a container as well still gets its own
    // kind.
    if (dynamic_cast<ListBox*>(component) != nullptr) return TShapeKind::kList;
    if (dynamic_cast<ComboBox*>(component) != nullptr) return TShapeKind::kCombo;
    if (dynamic_cast<Spinner*>(component) != nullptr) return TShapeKind::kSpinner;
    if (dynamic_cast<TextBox*>(component) != nullptr) return TShapeKind::kText;
    if (dynamic_cast<CheckBox*>(component) != nullptr) return TShapeKind::kCheck;
    if (dynamic_cast<RadioButton*>(component) != nullptr) return TShapeKind::kRadio;
    if (dynamic_cast<Button*>(component) != nullptr) return TShapeKind::kButton;
    if (dynamic_cast<Bitmap*>(component) != nullptr) return TShapeKind::kIcon;
    if (dynamic_cast<Label*>(component) != nullptr) return TShapeKind::kLabel;
    if (dynamic_cast<TabButton*>(component) != nullptr) return TShapeKind::kTab;
    if (dynamic_cast<ColorPicker*>(component) != nullptr) return TShapeKind::kColor;
    if (dynamic_cast<ScrollPane*>(component) != nullptr) return TShapeKind::kScrollPane;
    if (dynamic_cast<Container*>(component) != nullptr) return TShapeKind::kContainer;
    return TShapeKind::kOther;
}

// Gives -1 for a null component, as an item holding a nested sizer may have, and for one that is
// not a direct child of the container. FillSizer reads -1 as no widget.
int ChildOf(const ChildIndex& index, const Component* component) {
    const auto found = index.find(component);
    return found != index.end() ? found->second : -1;
}

// Declared ahead because it and NestedShapeOf call each other, once for each level of nested
// sizers.
std::unique_ptr<TSizerShape> SizerShapeOf(Sizer& sizer, const ChildIndex& index);

std::unique_ptr<TSizerShape> NestedShapeOf(Sizer* nested, const ChildIndex& index) {
    return nested != nullptr ? SizerShapeOf(*nested, index) : nullptr;
}

// Turns pointers into child indices, so the shape stays usable after the page is gone. A sizer of
// none of the three classes yields a shape without items; its children then count as not taken,
// and BuildPlainContainer adds them directly.
std::unique_ptr<TSizerShape> SizerShapeOf(Sizer& sizer, const ChildIndex& index) {
    auto shape = std::make_unique<TSizerShape>();
    if (auto* align = dynamic_cast<AlignSizer*>(&sizer)) {
        shape->kind = TSizerKind::kAlign;
        shape->vertical = align->vertical;
        // The two numbers after the nested shape are position and priority here, but row and
        // column in a grid; FillSizer has to read them back by the same kind.
        for (const AlignItem& item : align->GetItems())
            shape->items.push_back({ChildOf(index, item.component), NestedShapeOf(item.sizer, index),
                                    item.position, item.priority});
    } else if (auto* grid = dynamic_cast<GridSizer*>(&sizer)) {
        shape->kind = TSizerKind::kGrid;
        shape->narrowsToFit = grid->narrowsToFit;
        for (const GridItem& item : grid->GetItems())
            shape->items.push_back({ChildOf(index, item.component), NestedShapeOf(item.sizer, index),
                                    item.row, item.column, item.flags});
    } else if (auto* form = dynamic_cast<FormSizer*>(&sizer)) {
        shape->kind = TSizerKind::kForm;
        for (const FormItem& item : form->GetItems())
            shape->items.push_back(
                {ChildOf(index, item.field), NestedShapeOf(item.sizer, index), ChildOf(index, item.label)});
    }
    return shape;
}

// The rows of a plain list.
class PlainRows : public DataProvider {
public:
    // Three equal rows stand in for whatever the page's list held, as ShapeOf copies neither the
    // count nor the texts of a list. Moves, edits and selections are ignored.
    uint64_t GetCount(bool) override { return 3; }
    const char* GetItemText(int64_t) override { return "row"; }
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
};

// The texts a widget shows: a combo box's items, the one text of the others.
std::vector<std::string> TextsOf(Component* component, TShapeKind kind) {
    // The static casts below hold only because kind came from KindOf for this same component,
    // where the dynamic cast succeeded. Kinds without a case give no texts.
    switch (kind) {
    case TShapeKind::kCombo: {
        const auto* combo = static_cast<ComboBox*>(component);
        std::vector<std::string> items;
        for (int32_t i = 0; i < combo->GetCount(); ++i)
            items.push_back(combo->GetItem(i)->text);
        return items;
    }
    case TShapeKind::kCheck:
        return {static_cast<CheckBox*>(component)->GetLabel()};
    case TShapeKind::kRadio:
        return {static_cast<RadioButton*>(component)->GetLabel()};
    case TShapeKind::kButton:
        return {static_cast<Button*>(component)->GetLabel()};
    case TShapeKind::kLabel:
        return {static_cast<Label*>(component)->GetText()};
    case TShapeKind::kText:
        return {static_cast<TextBox*>(component)->GetText()};
    case TShapeKind::kTab:
        return {static_cast<TabButton*>(component)->GetText()};
    default:
        return {};
    }
}

const std::string& FirstText(const TPageShape& shape) {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return shape.texts.empty() ? none : shape.texts.front();
}

// Returns null for a kind it has no case for. Containers and scroll panes do not get this far,
// because BuildPlainShape handles them itself.
Component* PlainWidget(const TPageShape& shape) {
    switch (shape.kind) {
    case TShapeKind::kCombo: {
        auto* combo = new ComboBox;
        for (const std::string& item : shape.texts)
            combo->Append(item);
        return combo;
    }
    case TShapeKind::kText: {
        auto* box = new TextBox;
        if (!FirstText(shape).empty()) box->SetText(FirstText(shape));
        return box;
    }
    case TShapeKind::kSpinner: {
        // The numbers are in the order ShapeOf stores them: minimum, maximum, value, decimals. A
        // spinner from 0 to 100 showing 25 with 2 decimals arrives as 0, 100, 25, 2.
        auto* spinner = new Spinner(shape.numbers[0], shape.numbers[1], shape.numbers[2]);
        spinner->SetDecimals(shape.numbers[3]);
        return spinner;
    }
    case TShapeKind::kCheck:
        return new CheckBox(FirstText(shape));
    case TShapeKind::kRadio:
        return new RadioButton(FirstText(shape));
    case TShapeKind::kButton:
        return new Button(FirstText(shape));
    case TShapeKind::kIcon:
        // Every icon gets this one picture, whichever the page's own showed.
        return new Bitmap(FixedIconPath("toolbar/choose_action.png"), "");
    // A list owns its rows.
    case TShapeKind::kList:
        return new ListBox(new PlainRows);
    case TShapeKind::kLabel:
        return new Label(FirstText(shape));
    case TShapeKind::kTab:
        // The callback is empty, so pressing a plain tab switches nothing.
        return new TabButton(
            FirstText(shape), shape.skin.c_str(), [] {}, 0);
    case TShapeKind::kColor:
        return new ColorPicker;
    default:
        return nullptr;
    }
}

// A container that puts its shown children where the page's own put them,
// as a dock does by its rules (a hidden tab is laid out when it is shown).
class PlacingContainer : public Container {
public:
    PlacingContainer() : Container("") {}
    void Place(Component* child, const UiRect& rect) {
        AddChild(child);
        // Keeps a bare pointer beside the child list, so a placed child must stay alive as long as
        // this container is laid out.
        places.emplace_back(child, rect);
    }
    void UpdateSize() override {
        // Calls Component's version and passes over Container's, since the loop below sizes the
        // children itself.
        Component::UpdateSize();
        for (const auto& [child, rect] : places) {
            // A hidden child keeps its entry, so it gets its rectangle at the first UpdateSize
            // after it becomes visible.
            if (!child->visible) continue;
            // The rectangle is set before Layout and UpdateSize, which are to work on the child's
            // new size.
            child->SetRect(rect);
            child->Layout();
            child->UpdateSize();
        }
    }

private:
    std::vector<std::pair<Component*, UiRect>> places;
};

// Makes the sizer empty; FillSizer adds the items later. The final return is reached only by a
// value outside the three kinds.
Sizer* NewSizer(const TSizerShape& shape) {
    switch (shape.kind) {
    case TSizerKind::kAlign:
        return new AlignSizer(shape.vertical);
    case TSizerKind::kGrid: {
        auto* grid = new GridSizer;
        grid->narrowsToFit = shape.narrowsToFit;
        return grid;
    }
    case TSizerKind::kForm:
        return new FormSizer;
    }
    return nullptr;
}

// The built children that the sizer's items name are taken into it.
void FillSizer(Sizer& sizer, const TSizerShape& shape, const std::vector<Component*>& built,
               std::vector<bool>& taken) {
    const auto take = [&](int child) -> Component* {
        // Null means the item names no child, or one for which no plain widget could be built.
        // Only a child really handed out is marked, which keeps BuildPlainContainer from adding it
        // a second time.
        if (child < 0 || built[size_t(child)] == nullptr) return nullptr;
        taken[size_t(child)] = true;
        return built[size_t(child)];
    };
    for (const TSizerItemShape& item : shape.items) {
        Sizer* nested = item.nested != nullptr ? NewSizer(*item.nested) : nullptr;
        Component* component = take(item.child);
        // An item whose widget could not be built and that has no nested sizer is left out, so the
        // plain sizer can hold fewer items than the page's.
        if (component == nullptr && nested == nullptr) continue;
        if (shape.kind == TSizerKind::kAlign) {
            // The cast is valid because NewSizer made this sizer from the same shape.
            auto& align = static_cast<AlignSizer&>(sizer);
            if (nested != nullptr)
                align.AddSizer(nested, item.first, item.second);
            else
                align.Add(component, item.first, item.second);
        } else if (shape.kind == TSizerKind::kGrid) {
            auto& grid = static_cast<GridSizer&>(sizer);
            if (nested != nullptr)
                grid.AddSizerAt(nested, item.first, item.second, item.third);
            else
                grid.AddAt(component, item.first, item.second, item.third);
        } else {
            auto& form = static_cast<FormSizer&>(sizer);
            Component* label = take(item.third);
            if (nested != nullptr)
                form.AddSizer(nested, label);
            else
                form.Add(component, label);
        }
        // A nested sizer is filled once its parent has given it its owner.
        if (nested != nullptr) FillSizer(*nested, *item.nested, built, taken);
    }
}

Container* BuildPlainContainer(const TPageShape& shape) {
    // Stays parallel to shape.children, with null for a child that could not be built. With a
    // button, an unknown widget and a label it holds button, null, label, and a sizer item naming
    // child 2 still finds the label.
    std::vector<Component*> built;
    built.reserve(shape.children.size());
    for (const TPageShape& child : shape.children)
        built.push_back(BuildPlainShape(child));
    std::vector<bool> taken(built.size(), false);
    if (shape.sizer != nullptr) {
        Container* container =
            shape.skinned ? new CssContainer(shape.skin.c_str()) : new Container(shape.skin.c_str());
        Sizer* sizer = NewSizer(*shape.sizer);
        // Set before it is filled, so that the sizer already belongs to the container when the
        // widgets are added to it.
        container->SetSizer(sizer);
        FillSizer(*sizer, *shape.sizer, built, taken);
        // Children that no sizer item named still belong to the page and are added without one.
        for (size_t i = 0; i < built.size(); ++i)
            if (built[i] != nullptr && !taken[i]) container->AddChild(built[i]);
        return container;
    }
    // With no sizer to copy, the recorded rectangles do the layout; the skin is not carried over
    // on this path.
    auto* container = new PlacingContainer;
    for (size_t i = 0; i < built.size(); ++i)
        if (built[i] != nullptr) container->Place(built[i], shape.children[i].rect);
    return container;
}

void CountInto(const TPageShape& shape, std::vector<int>& counts) {
    // A kind numbered at or above the limit has no slot and is passed over, but its children are
    // still counted.
    if (int(shape.kind) < kShapeWidgetKinds) ++counts[size_t(shape.kind)];
    for (const TPageShape& child : shape.children)
        CountInto(child, counts);
}

} // namespace

TPageShape ShapeOf(Component* component) {
    TPageShape shape;
    shape.kind = KindOf(component);
    shape.visible = component->visible;
    shape.rect = component->GetRect();
    shape.skin = component->GetSkinName();
    shape.skinned = dynamic_cast<CssContainer*>(component) != nullptr;
    shape.texts = TextsOf(component, shape.kind);
    if (shape.kind == TShapeKind::kSpinner) {
        const auto* spinner = static_cast<Spinner*>(component);
        shape.numbers = {spinner->GetMinimum(), spinner->GetMaximum(), spinner->GetValue(),
                         spinner->GetDecimals()};
    }
    if (shape.kind == TShapeKind::kScrollPane) {
        // A scroll pane has at most one child, stored as the first entry; an empty pane leaves the
        // list empty, and BuildPlainShape then passes null.
        if (Component* child = static_cast<ScrollPane*>(component)->GetChild())
            shape.children.push_back(ShapeOf(child));
        return shape;
    }
    // Other widgets end the descent here, so their inner parts never appear in the shape.
    if (shape.kind != TShapeKind::kContainer) return shape;
    auto* container = static_cast<Container*>(component);
    ChildIndex index;
    for (Component* child : container->GetChildren()) {
        // Taken before the push, the size is the index the child is about to get: 0 for the first,
        // 1 for the second.
        index[child] = int(shape.children.size());
        shape.children.push_back(ShapeOf(child));
    }
    // Done after the loop, because sizer items may name any child and the index must be complete.
    if (Sizer* sizer = container->GetSizer()) shape.sizer = SizerShapeOf(*sizer, index);
    return shape;
}

std::vector<int> CountShapeWidgets(const TPageShape& shape) {
    // One slot per widget kind, indexed by the kind's number; kinds that do not occur stay 0.
    std::vector<int> counts(kShapeWidgetKinds, 0);
    CountInto(shape, counts);
    return counts;
}

// Returns null for a kind with no plain counterpart, which a parent container skips. Recursion
// runs through BuildPlainContainer, so a whole subtree is finished before its parent is made.
Component* BuildPlainShape(const TPageShape& shape) {
    Component* built = nullptr;
    if (shape.kind == TShapeKind::kScrollPane)
        built = new ScrollPane(shape.children.empty() ? nullptr : BuildPlainShape(shape.children.front()));
    else if (shape.kind == TShapeKind::kContainer)
        built = BuildPlainContainer(shape);
    else
        built = PlainWidget(shape);
    // Hidden widgets are built too and only marked, so the plain tree carries the page's hidden
    // tabs as well.
    if (built != nullptr) built->visible = shape.visible;
    return built;
}
