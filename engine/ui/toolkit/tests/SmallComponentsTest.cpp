// Spacers, viewports, inherited text colours and the tracked text caches.

#include "ToolkitTestSupport.h"

#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/ToolkitDrawing.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/Viewport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The scale is set before the spacer is built, so a size scaled in the constructor or in
// GetMinSize would show as 40 by 20 in the second pass.
TEST(EmptySpace, ReportsItsSizeUnscaledAtAnyScale) {
    for (float scale : {1.0f, 2.0f}) {
        SetUiScale(scale);
        EmptySpace space(20, 10);
        EXPECT_EQ(space.GetMinSize().width, 20) << scale;
        EXPECT_EQ(space.GetMinSize().height, 10) << scale;
        EXPECT_EQ(space.sizeHint.width, 20) << scale;
    }
    // The scale is global, and this test has no fixture to put it back for the tests that follow.
    SetUiScale(1.0f);
}

TEST(Viewport, DrawCallsItsFunctionWithItself) {
    // Static storage lets the lambda below write the pointer without a capture.
    static Viewport* drawn = nullptr;
    Viewport viewport;
    // Drawing with no function set has to be harmless.
    viewport.Draw();
    viewport.SetDrawFunction([](Viewport* v) { drawn = v; });
    viewport.Draw();
    EXPECT_EQ(drawn, &viewport);
    EXPECT_EQ(viewport.GetSkinned(), static_cast<CssSkinnedObject*>(&viewport));
}

// A chain of skinned containers, the outermost first.
std::vector<CssContainer*> SkinnedChain(Container& top, int depth) {
    std::vector<CssContainer*> chain;
    Container* holder = &top;
    for (int i = 0; i < depth; ++i) {
        chain.push_back(new CssContainer("level"));
        holder->AddChild(chain.back());
        holder = chain.back();
    }
    return chain;
}

TEST(InheritedTextColor, NearestSetColourWithinSixLevelsWins) {
    struct Case {
        const char* what;
        int depth;      // skinned levels above the label
        int colouredAt; // index into the chain, outermost 0
        uint32_t expected;
    };
    const Case cases[] = {
        {"parent's colour", 1, 0, 0x123456},
        {"five levels up", 5, 0, 0x123456},
        {"six levels up is too far", 6, 0, 0x00AA00},
    };
    // With five levels the coloured container is the label's fifth ancestor and its colour is
    // found; with six it is the sixth, and the font keeps the 0x00AA00 it started with. The colour
    // is stored as 0xFF123456 but reaches the font as 0x123456, without its top byte.
    for (const Case& c : cases) {
        Container top("top");
        std::vector<CssContainer*> chain = SkinnedChain(top, c.depth);
        chain[size_t(c.colouredAt)]->skinTextColor = 0xFF123456;
        auto* label = new CssContainer("label");
        chain.back()->AddChild(label);
        TFreetypeFont font;
        font.colour = 0x00AA00;
        ApplyInheritedTextColor(label, font, 0);
        EXPECT_EQ(font.colour, c.expected) << c.what;
    }
}

TEST(TrackedSlots, InvalidationReachesEveryRegisteredSlotAndNoOther) {
    // Two slots whose addresses differ by a multiple of 4096.
    std::vector<GLCharBuffer> slots(4097);
    // Registration goes by address, so the vector must not grow while its slots are registered.
    GLCharBuffer& first = slots[0];
    GLCharBuffer& second = slots[4096];
    GLCharBuffer loose;
    TrackedPointerRegister(first);
    TrackedPointerRegister(second);
    first.count = 8;
    second.count = 8;
    loose.count = 8;
    TrackedPointerUnregister(first);
    // Set again, so that the check below depends on the invalidation alone and not on what
    // unregistering does to the count.
    first.count = 8;
    InvalidateTrackedSlots();
    EXPECT_EQ(first.count, 8);
    EXPECT_EQ(second.count, 0);
    EXPECT_EQ(loose.count, 8);
    // Unregistered before the vector frees the slot, or the register would keep a dangling
    // address.
    TrackedPointerUnregister(second);
}

} // namespace
