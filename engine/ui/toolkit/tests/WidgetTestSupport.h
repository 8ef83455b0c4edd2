#pragma once

// The widget tests' fixture: a root of 1024 × 600 and a skin whose font is
// DejaVu Sans Mono (every character equally wide), with the rules a test
// adds. Widgets made after the skin is loaded measure with that font.

#include "SkinTestSupport.h"

#include "text/TFreetypeFont.h"

#include <filesystem>
#include <string>

constexpr const char* kMonoFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class WidgetTest : public RootTest {
protected:
    Skin skin;
    SkinFolder folder;
    int32_t charWidth = 0;
    int32_t lineHeight = 0;

    void SetUp() override {
        RootTest::SetUp();
        SkinWithFont("");
    }

    void TearDown() override {
        RootTest::TearDown();
        LoadEmptySkin(skin);
    }

    // The mono font and further rules; the scale applies to the skin's sizes.
    void SkinWithFont(const std::string& rules, float scale = 1.0f) {
        std::error_code ignored;
        std::filesystem::copy_file(kMonoFontFile, folder.directory + "/DejaVuSansMono.ttf",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        folder.Write("global { font-family: DejaVuSansMono.ttf; font-size: 12px; }\n" + rules);
        RootPartName() = "skin0";
        // Skin font names are appended to the folder as it stands.
        skin.directory = folder.directory + "/";
        skin.SetScale(scale);
        LoadSkin(skin);
        ASSERT_TRUE(UIFont()->IsLoaded()) << "the skin font did not load";
        charWidth = UIFont()->TextWidth("a");
        lineHeight = UIFont()->GetLineHeight();
    }
};
