// The UI scale from the display, the pixel ratio and "General/DPI", cut to
// 1 to 4; the stored colour scheme cut to 0 to 3; the pictures' extension
// by the scale; title text for paths that are not UTF-8.

#include "application/EditorUiScale.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/UiScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Parses the settings from text, so no file is needed; an empty text stands for settings without
// the key.
TConfigFile Settings(const std::string& text) {
    return TConfigFile::ParseText(text.data(), text.size(), false);
}

TEST(UiScale, TheDisplayThePixelRatioAndTheDpiSettingDecide) {
    struct Case {
        const char* name;
        float displayScale, pixelRatio;
        int32_t width;
        const char* settings;
        float expected;
    };
    const Case cases[] = {
        {"a small display scale", 1.1f, 1.0f, 1920, "", 1.0f},
        {"a wide display", 1.1f, 1.0f, 3840, "", 1.5f},
        {"a high pixel density", 2.0f, 0.5f, 3840, "", 2.0f},
        {"no number", std::nanf(""), 1.0f, 1920, "", 1.0f},
        {"the setting wins", 1.1f, 1.0f, 3840, "[General]\nDPI=1.75\n", 1.75f},
        {"a setting below 1 is ignored", 2.0f, 0.5f, 1920, "[General]\nDPI=0.9\n", 2.0f},
        {"a whole-number setting", 1.1f, 1.0f, 1920, "[General]\nDPI=2\n", 2.0f},
        {"a huge setting is cut", 1.0f, 1.0f, 1920, "[General]\nDPI=40\n", 4.0f},
        {"a huge display scale is cut", 9.0f, 0.5f, 1920, "", 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TConfigFile settings = Settings(c.settings);
        EXPECT_FLOAT_EQ(ChooseUiScale(c.displayScale, c.pixelRatio, c.width, &settings), c.expected);
    }
    // A null settings pointer is allowed and leaves the choice to the display.
    EXPECT_FLOAT_EQ(ChooseUiScale(1.5f, 1.0f, 1920, nullptr), 1.5f) << "without settings";
}

// A stored number outside 0 to 3 falls back to 0 and is not moved to the nearest end: 7 gives 0,
// not 3. The class name is the number after "skin".
TEST(UiScale, TheStoredSchemeStaysWithinTheFourClasses) {
    struct Case {
        const char* settings;
        int32_t expected;
    };
    const Case cases[] = {{"", 0}, {"[UI]\nColorScheme=2\n", 2}, {"[UI]\nColorScheme=3\n", 3},
                          {"[UI]\nColorScheme=7\n", 0}, {"[UI]\nColorScheme=-1\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        const TConfigFile settings = Settings(c.settings);
        const int32_t scheme = StoredColorScheme(&settings);
        EXPECT_EQ(scheme, c.expected);
        EXPECT_EQ(SchemeClassName(scheme), "skin" + std::to_string(c.expected));
    }
}

TEST(UiScale, WorkspacePicturesAreSvgAtAScaleOtherThanOne) {
    // The scale is shared by the whole program and WorkspacePicture reads it on each call. It is
    // set before each call and put back to 1 for the tests that follow.
    SetUiScale(1.0f);
    const std::string plain = WorkspacePicture("menu25");
    SetUiScale(1.5f);
    const std::string scaled = WorkspacePicture("menu25");
    SetUiScale(1.0f);
    // Both endings are 22 characters long: 12 for "/workspaces/" and 10 for the file name.
    EXPECT_EQ(plain.substr(plain.size() - 22), "/workspaces/menu25.png");
    EXPECT_EQ(scaled.substr(scaled.size() - 22), "/workspaces/menu25.svg");
    EXPECT_NE(plain.find("skins/2/png/"), std::string::npos);
}

// Each byte that is not part of a valid character gives one replacement character. The overlong
// pair C0 AF gives two, the encoded surrogate ED A0 80 three, and a lead byte cut off at the end
// one. Valid two-byte and four-byte characters pass unchanged.
TEST(UiScale, PathBytesThatAreNotUtf8AreShownAsReplacementCharacters) {
    struct Case {
        std::string bytes, shown;
    };
    // U+FFFD, the replacement character, in UTF-8.
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"/home/a/game.ked", "/home/a/game.ked"},
        {"/home/\xC3\xA9t\xC3\xA9/g.ked", "/home/\xC3\xA9t\xC3\xA9/g.ked"},
        {"/tmp/\xFF\xFE.ked", "/tmp/" + r + r + ".ked"},
        {"/tmp/\xC3", "/tmp/" + r},
        {"/tmp/\xC0\xAF", "/tmp/" + r + r},
        {"/tmp/\xED\xA0\x80", "/tmp/" + r + r + r},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownPathText(c.bytes), c.shown) << c.bytes;
}

} // namespace
