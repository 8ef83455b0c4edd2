#pragma once

// The shape of a built page, taken once it is laid out: every widget by the
// plain kind it is made from (an editor's text field counts as the text box
// it is) with its texts and values, every scroll pane, and every other
// container with its sizer and the sizer's items. The plain tree of that
// shape holds the same widgets in the same containers (a skinned one with
// its skin), rows and grids, showing the same texts and values, unbound, so
// that what building the page costs beyond it is the page's own: its
// bindings, data, translations, its widgets' own skins and its dock.

#include "ui/toolkit/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TShapeKind {
    kCombo,
    kText,
    kSpinner,
    kCheck,
    kRadio,
    kButton,
    kIcon,
    kList,
    kLabel,
    kTab,
    kColor,
    kScrollPane,
    kContainer,
    // A part of the page's own that is neither (a dock tab, a tool bar's
    // picture): the plain tree leaves it out.
    kOther,
};
constexpr int kShapeWidgetKinds = int(TShapeKind::kColor) + 1;

struct TSizerShape;

struct TPageShape {
    TShapeKind kind = TShapeKind::kOther;
    bool visible = true;
    // Where the page put it; a container without a sizer places its
    // children there (a dock does so by its own rules).
    UiRect rect;
    // A label's, a button's or a text box's text, a combo box's items.
    std::vector<std::string> texts;
    // A spinner's range, value and decimals.
    std::vector<int32_t> numbers;
    // Its skin name, and for a container whether it draws it (a CssContainer).
    std::string skin;
    bool skinned = false;
    std::vector<TPageShape> children;
    std::unique_ptr<TSizerShape> sizer;
};

enum class TSizerKind { kAlign, kGrid, kForm };

// One item: a child of the owner container (by its place among the
// shape's children) or a nested sizer; the numbers are the sizer's own
// (position and priority, row, column and flags, or a form row's label).
struct TSizerItemShape {
    int child = -1;
    std::unique_ptr<TSizerShape> nested;
    int first = 0, second = 0, third = 0;
};

struct TSizerShape {
    TSizerKind kind = TSizerKind::kAlign;
    int vertical = 0;
    bool narrowsToFit = false;
    std::vector<TSizerItemShape> items;
};

TPageShape ShapeOf(Component* component);

// How many widgets of each kind the shape holds.
std::vector<int> CountShapeWidgets(const TPageShape& shape);

// The plain tree of the shape, which the caller owns.
Component* BuildPlainShape(const TPageShape& shape);
