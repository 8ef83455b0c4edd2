// The sprite value: what is copied, what is compared, what Clear keeps.
#include <gtest/gtest.h>

#include "data/store/TSprite.h"

namespace {

// Sets path, name, position, pause and size to values that differ from the cleared ones, so a test
// can tell a kept field from a reset one. Two calls give equal sprites.
TSprite Sample() {
    TSprite sprite(wxString(L"pics/a.png"));
    sprite.SetName(TUtf8String::FromCStr("a"));
    sprite.SetPosition(wxPoint(3, 4));
    sprite.SetPause(7);
    sprite.SetSize(20, 10);
    return sprite;
}

} // namespace

TEST(SpriteValue, SizeAndAlphaBitDoNotMakeAnotherSource) {
    TSprite a = Sample(), b = Sample();
    b.SetSize(1, 1);
    b.SetAlpha(true);
    EXPECT_EQ(a, b);
    b.SetFlag2(true);
    EXPECT_NE(a, b) << "the mirrored bit does";
}

// Each copy changes exactly one field, so a comparison that skipped that field would fail here.
TEST(SpriteValue, EachOtherFieldMakesAnotherSource) {
    const TSprite a = Sample();
    TSprite path = a, name = a, position = a, pause = a;
    path.SetPath(TUtf8String::FromCStr("pics/b.png"));
    name.SetName(TUtf8String::FromCStr("b"));
    position.SetPosition(wxPoint(4, 4));
    pause.SetPause(-1);
    for (const TSprite* other : {&path, &name, &position, &pause})
        EXPECT_NE(a, *other);
}

// Size stays with the target: the copy-constructed sprite has width 0, not 20, and the assigned
// one keeps its own 5 by 6.
TEST(SpriteValue, CopiesTakeEverythingButTheSize) {
    TSprite source = Sample();
    source.SetFlag2(true);
    TSprite copied(source);
    TSprite assigned;
    assigned.SetSize(5, 6);
    assigned = source;
    for (const TSprite* copy : {&copied, &assigned}) {
        EXPECT_EQ(*copy, source);
        EXPECT_TRUE(copy->GetFlag2());
    }
    EXPECT_EQ(copied.GetWidth(), 0);
    EXPECT_EQ(assigned.GetWidth(), 5);
    EXPECT_EQ(assigned.GetHeight(), 6);
}

// Pause goes from 7 back to -1, its unset value, while the 20 by 10 size stays.
TEST(SpriteValue, ClearKeepsTheSize) {
    TSprite sprite = Sample();
    sprite.SetFlag2(true);
    sprite.Clear();
    EXPECT_TRUE(sprite.IsPathEmpty());
    EXPECT_FALSE(sprite.GetFlag2());
    EXPECT_EQ(sprite.GetPause(), -1);
    EXPECT_EQ(sprite.GetPosition(), wxPoint());
    EXPECT_EQ(sprite.GetWidth(), 20);
    EXPECT_EQ(sprite.GetHeight(), 10);
}

// The first two paths differ only in the slash, which expansion evens out, so they count as the
// same file.
TEST(SpriteValue, PathDiffersComparesExpandedPaths) {
    TSprite a(wxString(L"pics\\a.png")), b(wxString(L"pics/a.png")), c(wxString(L"pics/c.png"));
    EXPECT_FALSE(a.PathDiffers(b));
    EXPECT_TRUE(a.PathDiffers(c));
}
