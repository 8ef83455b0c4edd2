// The script editor with the Orlin service as a user meets it: skin 0 on
// OpenGL (Mesa under Xvfb), one frame drawn after each keystroke. A misspelt
// name shows the error bar under it in that frame; '.' after a list opens
// the completion list over the text with the list's members. With
// TES_SHOT_DIR set, each checked frame is also written there as a PPM.

#include "GLTestContext.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/services/OrlinLangInterface.h"
#include "render/backend/TFramebuffer.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiScale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The surface, the root container and the pixel buffer all use this size, so At can compute
// offsets from it.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 360;

using Rgb = std::array<int, 3>;

// The lowest byte is red: 0x102030 gives {48, 32, 16}.
Rgb RgbOf(uint32_t bgr) {
    return {int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff)};
}

// Each test sets a text, draws, types, draws again and looks at the pixels read back. Event
// handling alone changes no pixels, so DrawFrame must come between Type and Pixels.
class OrlinEditorPixels : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("TES_SOURCE_DIR");
        // Leaves SetUp at once, but TearDown still runs, which is why it has to cope with members
        // that were never made.
        if (dir == nullptr) GTEST_SKIP() << "TES_SOURCE_DIR is not set";
        ASSERT_TRUE(LoadScriptLibrary());
        SetUiScale(1.0f);
        context = std::make_unique<GLTestContext>(kWidth, kHeight);
        ASSERT_TRUE(context->IsReady()) << context->GetError();
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(kWidth, kHeight));
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(kWidth, kHeight), wxSize(kWidth, kHeight), viewport));
        RootPartName() = "skin0";
        // The directory is set before LoadSkin, which receives the skin with it.
        skin.directory = std::string(dir) + "/data/skins/0";
        LoadSkin(skin);
        root = std::make_unique<BaseContainer>();
        root->SetSize(kWidth, kHeight);
        editor = new ScriptEditor;
        editor->SetRect({0, 0, float(kWidth), float(kHeight)});
        root->AddChild(editor);
        auto made = std::unique_ptr<OrlinLangInterface>(NewOrlinLangInterface(editor, false, 0, false));
        service = made.get();
        editor->SetLangInterface(std::move(made));
        editor->RequestFocus();
    }

    // Takes things down in reverse order of need: the service before its editor, the widgets
    // before the renderer, and the skin's shaders while the renderer and the GL context still
    // exist.
    void TearDown() override {
        if (editor != nullptr) editor->SetLangInterface(nullptr);
        root.reset();
        // No skin stays current for later tests.
        skin.directory.clear();
        // The renderer is null when SetUp skipped or stopped early.
        if (renderer) LoadSkin(skin);
        ReleaseSkinShaders();
        renderer.reset();
        context.reset();
    }

    void Type(const std::string& text) {
        for (char c : text) {
            Event event(kEventText, nullptr);
            event.key = static_cast<unsigned char>(c);
            editor->HandleEvent(&event);
        }
    }

    // Layout runs first, so the drawing uses positions that match the text just typed.
    void DrawFrame() {
        Event layout(kEventLayout, nullptr);
        root->HandleEvent(&layout);
        renderer->BeginFrame(true, 0);
        root->Draw();
        renderer->EndBatch();
    }

    std::vector<uint8_t> Pixels() {
        // Four bytes per pixel, 921600 in all.
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        renderer->CurrentFramebuffer()->ReadPixelsRect(rgba.data(), 0, 0, kWidth, kHeight);
        return rgba;
    }

    // Takes y from the top, while the buffer starts with the bottom row: pixel (0, 0) is in row
    // 359, at byte 919040. The caller keeps x and y inside the frame.
    Rgb At(const std::vector<uint8_t>& rgba, int32_t x, int32_t y) const {
        const size_t at = (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }

    // Whether some pixel of the rectangle has the colour.
    bool Shows(const std::vector<uint8_t>& rgba, const Rgb& colour, int32_t x, int32_t y, int32_t w, int32_t h) const {
        // The rectangle is clipped to the frame, as At does no range check; one wholly outside
        // gives false.
        for (int32_t py = std::max(0, y); py < std::min(kHeight, y + h); ++py)
            for (int32_t px = std::max(0, x); px < std::min(kWidth, x + w); ++px) {
                const Rgb p = At(rgba, px, py);
                // The three channel differences may add up to 24, for instance 8 in each, so
                // slight blending or rounding still counts as the colour.
                if (std::abs(p[0] - colour[0]) + std::abs(p[1] - colour[1]) + std::abs(p[2] - colour[2]) <= 24)
                    return true;
            }
        return false;
    }

    // Does nothing when the variable is unset or the file can't be opened, so pictures never
    // decide a test. Rows go out from the top and alpha is dropped.
    void Save(const std::vector<uint8_t>& rgba, const char* name) const {
        const char* dir = std::getenv("TES_SHOT_DIR");
        if (dir == nullptr) return;
        FILE* out = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
        if (out == nullptr) return;
        std::fprintf(out, "P6 %d %d 255\n", kWidth, kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const Rgb p = At(rgba, x, y);
                const uint8_t bytes[3] = {uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2])};
                std::fwrite(bytes, 1, 3, out);
            }
        std::fclose(out);
    }

    // Where the text from the byte starts on screen, in its line.
    int32_t XOf(size_t byte) const {
        const std::string& text = editor->GetText();
        // The search starts one byte before the position, so a caret standing on a line break is
        // measured in the line that break ends. In "ab\ncd", byte 4 finds the break at 2 and
        // measures "c". No scroll offset is subtracted, so the text must be unscrolled.
        const size_t lineStart = text.rfind('\n', byte == 0 ? 0 : byte - 1);
        const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
        return editor->GetGutterWidth() +
               editor->GetTextFont()->MeasureWidth(text.data() + from, text.data() + byte);
    }

    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    Skin skin;
    std::unique_ptr<BaseContainer> root;
    ScriptEditor* editor = nullptr;
    OrlinLangInterface* service = nullptr;
};

TEST_F(OrlinEditorPixels, AMisspeltNameShowsTheErrorColourInTheNextFrame) {
    const std::string before = "class A {\n  void F() {\n    int count = 1;\n    int twice = ";
    const std::string after = ";\n  }\n}\n";
    editor->ResetText(before + after);
    editor->GetCarets().assign(1, {before.size(), before.size(), before.size(), 0});
    DrawFrame();
    const Rgb error = RgbOf(skin.GetStyleColor("error"));
    const int32_t lineHeight = editor->GetTextFont()->GetLineHeight();
    // The caret is on the fourth line, after three line breaks, and lines are counted from the top
    // of the editor.
    const int32_t lineY = 3 * lineHeight;
    // Shows that the colour is absent beforehand, so finding it later is due to the typed name.
    EXPECT_FALSE(Shows(Pixels(), error, XOf(before.size()), lineY, 60, lineHeight));
    Type("cuont");
    DrawFrame();
    const std::vector<uint8_t> frame = Pixels();
    Save(frame, "orlin-misspelt");
    const int32_t x = XOf(before.size());
    // Measured over the five bytes of the typed name, so an error mark elsewhere on the line
    // doesn't count.
    const int32_t width = XOf(before.size() + 5) - x;
    // Two extra rows take in a bar drawn just below the line.
    EXPECT_TRUE(Shows(frame, error, x, lineY, width, lineHeight + 2)) << "no error bar under the name";
    ASSERT_FALSE(editor->annotations.empty());
    EXPECT_EQ(editor->GetText().substr(editor->annotations[0].start, 5), "cuont");
}

// The engine has no list class of its own yet: the script declares one.
TEST_F(OrlinEditorPixels, ADotAfterAListOpensTheListWithItsMembers) {
    const std::string before = "class List<T> { void Add(T item) { } int Len() { return 0; } }\n"
                               "class A {\n  void F() {\n    List<int> numbers = new List<int>();\n    numbers";
    const std::string after = "\n  }\n}\n";
    editor->ResetText(before + after);
    editor->GetCarets().assign(1, {before.size(), before.size(), before.size(), 0});
    DrawFrame();
    // Taken before the dot, as the picture to compare with.
    const std::vector<uint8_t> without = Pixels();
    Type(".");
    DrawFrame();
    const std::vector<uint8_t> frame = Pixels();
    Save(frame, "orlin-list-members");
    ASSERT_TRUE(service->IsCompletionOpen());
    std::vector<std::string> names;
    for (const OrlinCompletionItem& item : service->CompletionItems()) names.push_back(item.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "Add"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Len"), names.end());
    // The list is drawn: the frame under the caret line changed.
    const int32_t lineHeight = editor->GetTextFont()->GetLineHeight();
    const int32_t y = 6 * lineHeight;
    size_t changed = 0;
    for (int32_t py = y; py < std::min(kHeight, y + 4 * lineHeight); ++py)
        for (int32_t px = 0; px < kWidth; ++px)
            if (At(frame, px, py) != At(without, px, py)) ++changed;
    // Requires a sizeable area to change; a few differing pixels are not enough.
    EXPECT_GT(changed, 500u);
}

} // namespace
