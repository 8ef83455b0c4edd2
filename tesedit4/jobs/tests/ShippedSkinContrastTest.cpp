// The shipped skin's colours read: every colour the Lua, Orlin and shader
// colouring names stands 4.5:1 or more off the script background, and the
// team merge's coloured cells draw their text so that it reads on them.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "jobs/DlgImportTeamFile.h"
#include "ui/toolkit/ColourContrast.h"
#include "ui/toolkit/Skin.h"
#include "window/Grid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class ShippedSkinContrast : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        const char* source = std::getenv("TES_SOURCE_DIR");
        if (source == nullptr) GTEST_SKIP() << "TES_SOURCE_DIR is not set";
        std::ifstream file(std::string(source) + "/data/skins/2/skin.css");
        ASSERT_TRUE(file);
        std::stringstream css;
        css << file.rdbuf();
        SkinWithFont(css.str());
    }
};

TEST_F(ShippedSkinContrast, EveryScriptColourReadsOnTheScriptBackground) {
    // The classes the Lua and Orlin services give their tokens and marks,
    // then the shader page's rules.
    const char* const names[] = {"foreground", "keyword",  "string",  "comment", "knownglobal",
                                 "field",      "upvalue",  "unknown", "error",   "warning",
                                 "numeric",    "operator", "type",    "macro"};
    const uint32_t background = skin.GetStyleColor("background");
    for (const char* name : names)
        EXPECT_GE(ContrastRatio(skin.GetStyleColor(name), background), kReadableContrast) << name;
}

TEST_F(ShippedSkinContrast, TheMergeCellsTextReadsOnTheirColours) {
    auto* grid = Placed(new Grid, 0, 0, 600, 400);
    root->AddChild(grid);
    grid->Layout();
    for (const int32_t cell : {kCurrentValueColour, kImportedValueColour})
        EXPECT_GE(ContrastRatio(grid->CellTextColour(cell), uint32_t(cell)), kReadableContrast)
            << std::hex << cell;
}

} // namespace
