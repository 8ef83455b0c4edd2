// Paths, sprites and text records share their texts between copies; a
// clean-up leaves an empty value behind that may be cleaned up again.

#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/EngineValueNatives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace EngineValueNatives;

// Takes over the share that the caller hands in: the text is copied out first, because the release
// may destroy it. A null text reads as empty, so both cases can be compared with a plain string.
std::string Taken(std::string* text) {
    std::string copy = text != nullptr ? *text : std::string();
    ScriptTextRelease(text);
    return copy;
}

// Cloning turns backslashes into slashes and joins doubled separators into one, so two backslashes
// between a and b end as a single slash.
TEST(EngineValueNatives, PathCopiesNormaliseTheirSeparators) {
    const struct {
        const char* given;
        const char* copied;
    } kCases[] = {
        {"a/b.png", "a/b.png"},     {"a\\b\\c.png", "a/b/c.png"}, {"a//b", "a/b"},
        {"a\\\\b", "a/b"},          {"", ""},                     {"//", "/"},
    };
    for (const auto& one : kCases) {
        std::string* text = ScriptTextNew(one.given);
        ScriptPathValue given, copy;
        PathInitText(&given, text);
        // The path holds its own share by now, so the local one can go before the clone is made.
        ScriptTextRelease(text);
        PathClone(&copy, &given);
        EXPECT_EQ(Taken(PathToString(&copy)), one.copied) << one.given;
        // The clone has to write its changes into a text of its own, since the given one may be
        // shared.
        EXPECT_EQ(Taken(PathToString(&given)), one.given) << "the original keeps its text";
        PathCleanUp(&copy);
        PathCleanUp(&given);
    }
}

TEST(EngineValueNatives, AssignedValuesShareTheirTexts) {
    std::string* text = ScriptTextNew("x.png");
    ScriptPathValue a, b;
    PathInit(&a);
    PathInitText(&b, text);
    PathAssign(&a, &b);
    EXPECT_EQ(a.text, b.text);
    // One share each for the local variable, a and b.
    EXPECT_EQ(ScriptTextShares(text), 3);
    // Giving up the old share before taking the new one could destroy the text here, as both are
    // the same.
    PathAssign(&a, &a);
    EXPECT_EQ(ScriptTextShares(text), 3) << "a value given itself keeps its one share";
    PathCleanUp(&a);
    // The first clean-up set the text to null, so the second has no share left to give back and
    // the count below stays right.
    PathCleanUp(&a);
    EXPECT_EQ(a.text, nullptr);
    PathCleanUp(&b);
    EXPECT_EQ(ScriptTextShares(text), 1);
    ScriptTextRelease(text);

    ScriptSpriteValue sprite, other;
    SpriteInit(&sprite);
    EXPECT_EQ(sprite.pause, -1);
    std::string* path = ScriptTextNew("b.png");
    SpriteSetPath(&sprite, path);
    ScriptTextRelease(path);
    sprite.x = 5;
    SpriteClone(&other, &sprite);
    EXPECT_EQ(Taken(SpriteToString(&other)), "{path='b.png',position={x=5,y=0},pause=-1}");
    SpriteCleanUp(&other);
    // The value was cleaned up above and is set up afresh before it is assigned to.
    SpriteInit(&other);
    SpriteAssign(&other, &sprite);
    SpriteAssign(&other, &other);
    EXPECT_EQ(Taken(SpriteGetPath(&other)), "b.png");
    SpriteCleanUp(&other);
    SpriteCleanUp(&sprite);
    SpriteCleanUp(&sprite);
    // A cleaned-up sprite can still be read, and its path is empty.
    EXPECT_EQ(Taken(SpriteGetPath(&sprite)), "");

    ScriptTextValue record, copy;
    TextInit(&record);
    EXPECT_EQ(Taken(TextToString(&record)), "{text='',sound='',language=-1}");
    // The new text's only share passes straight to the record, so nothing releases it here;
    // cleaning up the record does.
    record.text = ScriptTextNew("It's");
    record.language = 3;
    TextClone(&copy, &record);
    TextAssign(&copy, &copy);
    // The apostrophe is written with a backslash before it, because the texts stand in single
    // quotes.
    EXPECT_EQ(Taken(TextToString(&copy)), "{text='It\\'s',sound='',language=3}");
    TextCleanUp(&record);
    EXPECT_EQ(Taken(TextToString(&copy)), "{text='It\\'s',sound='',language=3}") << "the copy holds its own share";
    TextCleanUp(&copy);
    TextCleanUp(&copy);
}

} // namespace
