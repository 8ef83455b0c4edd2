// The console's searchable object list drawn on the recording back end with
// the console's skin: what a value row draws and when it is laid out again.

#include "ConsoleTestSupport.h"

#include "RecordingGraphics.h"

#include "data/schema/GameXmlIds.h"
#include "debug/ConsoleProviders.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One recording back end for the whole suite: the skin's font keeps its
// glyph atlas on the back end that drew first.
class ConsoleListDrawingTest : public ::testing::Test {
protected:
    static inline TGraphicsSubSystemRecording* graphics = nullptr; // the renderer deletes it
    static inline std::unique_ptr<TRenderer> renderer;
    std::unique_ptr<Skin> skin;
    std::unique_ptr<BaseContainer> root;
    consoletest::FixtureHost host;
    SearchableTesObjProvider* model = nullptr;
    ScrollPane* pane = nullptr;

    static void SetUpTestSuite() {
        graphics = new TGraphicsSubSystemRecording;
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(640, 480));
        TRect viewport;
        renderer->InitSurface(wxSize(640, 480), wxSize(640, 480), viewport);
    }
    static void TearDownTestSuite() {
        if (UIFont() != nullptr) UIFont()->GetAtlas().Destroy();
        ReleaseSkinShaders();
        renderer.reset();
    }

    void SetUp() override {
        skin = std::make_unique<Skin>();
        skin->directory = std::string(TES_SOURCE_DIR) + "/data/skins/0";
        LoadSkin(*skin);
        ASSERT_NE(UIFont(), nullptr);
        root = std::make_unique<BaseContainer>();
        root->SetSize(640, 480);
        model = new SearchableTesObjProvider();
        pane = new ScrollPane(new ListBox(model));
        root->AddChild(pane);
        pane->SetRect({0, 0, 400, 300});
    }
    void TearDown() override {
        root.reset();
        skin.reset();
    }

    void List(const std::vector<TTesObjRef>& objects) {
        model->items.clear();
        for (const TTesObjRef& object : objects)
            model->items.push_back(object);
        model->matchRanges.assign(objects.size(), {});
        pane->UpdateSize();
    }
    // The draws of one frame of the list, text draws only.
    std::vector<RecordedDraw> TextDraws() {
        graphics->ClearLog();
        renderer->BeginFrame(true, 0);
        renderer->SetupSurfaceProjection();
        DrawOrigin() = {0, 0};
        root->Draw();
        renderer->FlushBatch();
        std::vector<RecordedDraw> texts;
        for (const RecordedDraw& draw : graphics->GetDraws())
            if (draw.shaderName == "outline.bin" || draw.shaderName == "text.bin") texts.push_back(draw);
        return texts;
    }
    TTesObjRef Value(const char* name, int32_t number) {
        TTesObjRef value = testdata::Make(host.root, eValues, name);
        value.SetInt(xn::ValueInt, number, kSetAlways);
        return value;
    }
};

TEST_F(ConsoleListDrawingTest, ValueRowDrawsItsNameAndNumberInOneText) {
    List({Value("Gold", 7), Value("Silver", 12)});
    const std::vector<RecordedDraw> texts = TextDraws();
    ASSERT_EQ(texts.size(), 2u) << "one text per row";
    // Six glyph triangles a quad: "Gold" and "7", "Silver" and "12".
    EXPECT_EQ(texts[0].count, 6 * 5);
    EXPECT_EQ(texts[1].count, 6 * 8);
}

TEST_F(ConsoleListDrawingTest, ValueRowIsLaidOutAgainWhenItsNumberChanges) {
    TTesObjRef gold = Value("Gold", 7);
    List({gold});
    ASSERT_EQ(TextDraws().size(), 1u);
    gold.SetInt(xn::ValueInt, 1234, kSetAlways);
    const std::vector<RecordedDraw> texts = TextDraws();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].count, 6 * 8) << "\"Gold\" and \"1234\"";
}

TEST_F(ConsoleListDrawingTest, MatchedValueRowDrawsItsPiecesAndNumberApart) {
    List({Value("Gold", 7)});
    model->matchRanges[0] = {{1, 3}};
    // "G", the box behind "ol", "ol", "d" and the number.
    EXPECT_EQ(TextDraws().size(), 4u);
}

} // namespace
