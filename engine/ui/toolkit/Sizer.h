#pragma once

// The layout strategy a Container owns: a list of items, each one child
// component of the container or a nested sizer, measured with CalcMin and
// placed inside a rectangle with Arrange. However deeply sizers nest, every
// component stays a direct child of the one owner container.
//
// Rules shared by all sizers: kUnsetSize means "not set"; a component with
// a set minimum wants exactly that much, one without stretches. A skinned
// component's margins are added to its set minimum values and inset its
// placed rectangle. Invisible components and hidden nested sizers take no
// part and keep their last geometry. Float to int conversions truncate.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <vector>

class Container;

struct SizerRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct SizerPadding {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

class Sizer {
public:
    Sizer() = default;
    Sizer(const Sizer&) = delete;
    Sizer& operator=(const Sizer&) = delete;
    // Deletes the nested sizers; components belong to the owner container.
    virtual ~Sizer();

    // Places the items inside the owner (top level) or inside rect (nested).
    virtual void Arrange() = 0;
    // Measures the content into minSize.
    virtual void CalcMin() = 0;
    // Arrange right after this sizer's CalcMin, with nothing changed in
    // between: the measures CalcMin took stand, so a deep page is not
    // measured again at every level it is placed at.
    virtual void ArrangeMeasured() { Arrange(); }
    virtual bool IsShown() const = 0;
    // The debug view: the sizer's outline, its components' own debug views
    // with their minimum sizes, its nested sizers.
    virtual void DrawDebug() = 0;
    // The component after c in this sizer, for keyboard navigation.
    virtual Component* GetNextComponent(Component* c);
    virtual Component* GetNextAfterSizer(Sizer* nested);

    Container* owner = nullptr; // set by Container::SetSizer or the parent's add
    Sizer* parent = nullptr;    // null for the container's own sizer
    SizerRect rect;             // assigned by the parent sizer
    SizerPadding padding;
    UiSize minSize{kUnsetSize, kUnsetSize};

protected:
    // A component's minimum with its skin margins; unset values stay unset.
    static UiSize MinWithMargins(const Component& c) {
        UiSize size = c.minSize;
        const CssSkinnedObject* skin = c.GetSkinned();
        if (skin == nullptr) return size;
        if (size.width != kUnsetSize) size.width += skin->marginLeft + skin->marginRight;
        if (size.height != kUnsetSize) size.height += skin->marginTop + skin->marginBottom;
        return size;
    }
    // Visible components: Layout, then the minimum with margins. False for
    // an invisible one.
    static bool MeasureComponent(Component& c, UiSize& out) {
        if (!c.visible) return false;
        c.Layout();
        out = MinWithMargins(c);
        return true;
    }
    // Shown nested sizers: CalcMin, then minSize. False for a hidden one.
    static bool MeasureSizer(Sizer& nested, UiSize& out);
    // The cell inset by the component's margins, then UpdateSize.
    static void PlaceComponent(Component& c, const UiRect& cell) {
        UiRect placed = cell;
        if (const CssSkinnedObject* skin = c.GetSkinned()) {
            placed.x += skin->marginLeft;
            placed.y += skin->marginTop;
            placed.width -= skin->marginLeft + skin->marginRight;
            placed.height -= skin->marginTop + skin->marginBottom;
        }
        const UiSize most = c.GetMaxSize();
        if (most.width != kUnsetSize && placed.width > most.width) placed.width = most.width;
        if (most.height != kUnsetSize && placed.height > most.height) placed.height = most.height;
        c.SetRect(placed);
        c.UpdateSize();
    }
    static void SetNestedRect(Sizer& nested, const UiRect& cell);

    // Makes c a child of the owner container.
    void AdoptComponent(Component* c);
    void AdoptSizer(Sizer* nested);
    // The area inside the padding: rect for a nested sizer, the owner's
    // size for a top-level one.
    void InnerRect(int32_t& left, int32_t& top, int32_t& innerWidth, int32_t& innerHeight) const;
    // The rectangle the debug view outlines, at the draw offset's origin.
    SizerRect DebugRect();
    void DrawDebugItems(const std::vector<Component*>& components, const std::vector<Sizer*>& nested);
    // The same for a list of items that hold a component or a sizer.
    template <class Item> void DrawDebugOf(const std::vector<Item>& items) {
        std::vector<Component*> components;
        std::vector<Sizer*> nested;
        for (const Item& item : items) {
            if (item.component != nullptr)
                components.push_back(item.component);
            else
                nested.push_back(item.sizer);
        }
        DrawDebugItems(components, nested);
    }

    std::vector<Sizer*> ownedSizers;
};
