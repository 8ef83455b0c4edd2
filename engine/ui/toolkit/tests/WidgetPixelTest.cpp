// Widgets drawn with skin 0 through the renderer on OpenGL (Mesa under
// Xvfb), driven by synthetic events: the colour picker's square, a message
// dialog's button fading to its hover colour, a check box at scales 1 and
// 2, a number field's arrows in both shipped skins at scales 1 and 1.5, and
// bitmaps at scale 2, enabled and greyed.

#include "SkinZeroPixelTest.h"

#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Spinner.h"
#include "render/backend/TFramebuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::array<int, 3> kButtonRgb{0x3d, 0x7e, 0xea};
const std::array<int, 3> kHoverRgb{0x5a, 0x94, 0xf0};

using WidgetPixelTest = SkinZeroPixelTest;

TEST_F(WidgetPixelTest, ARedPickersSquareRunsFromWhiteToRedAndDownToBlack) {
    auto* picker = Placed(new ColorPicker, 10, 10, 30, 20);
    root->AddChild(picker);
    picker->SetColor(0x0000FF);
    Event click = PointerEvent(kEventLeftUp, 5, 5);
    picker->ProcessEvent(&click);
    ASSERT_TRUE(picker->IsPopupOpen());
    DrawFrame();
    // The square's corner is at the picker's (0, 20) in screen terms.
    Expect(11, 31, {255, 255, 255}, "the square's top left", 8);
    Expect(208, 31, {255, 0, 0}, "the square's top right", 8);
    for (int32_t x : {12, 110, 208})
        Expect(x, 228, {0, 0, 0}, "along the square's bottom", 8);
    Expect(5, 5, {0, 255, 0}, "outside the popup", 1);
}

// A check box's square flush with the clip of the pane that holds it: its
// left edge once landed in the column left of the box, which the clip cut,
// and the square showed three sides.
TEST_F(WidgetPixelTest, AFacesEdgesLieInItsBoxSoThatAClipFlushWithItKeepsThemAll) {
    CssFace face;
    face.borderLeftColor = face.borderTopColor = face.borderRightColor = face.borderBottomColor = 0xFFFFFFFF;
    face.borderLeftWidth = face.borderTopWidth = face.borderRightWidth = face.borderBottomWidth = 1;
    renderer->BeginFrame(true, 0);
    root->PushClipRect({40, 0, 100, 100});
    face.Draw({40, 20, 14, 14});
    root->PopClipRect();
    renderer->EndBatch();
    Expect(40, 27, {255, 255, 255}, "the left edge in the box's first column", 8);
    Expect(47, 20, {255, 255, 255}, "the top edge in its first row", 8);
    Expect(39, 27, {0, 255, 0}, "nothing left of the box", 8);
}

// A face's background and filled edges go out as one draw: the frame is the
// one their fills drawn one by one make, byte for byte, in an open batch and
// outside one, opaque and translucent, with a thick bottom edge.
TEST_F(WidgetPixelTest, AFacesFillsDrawnTogetherMakeTheFrameOfTheFillsOneByOne) {
    CssFace face;
    face.backgroundColor = 0xC0305070;
    face.borderLeftColor = 0xFF2040E0;
    face.borderRightColor = 0xFFE04020;
    face.borderBottomColor = 0xFF10C0C0;
    face.borderBottomWidth = 3;
    const auto frame = [&](bool batched, float opacity, bool together) {
        renderer->BeginFrame(true, 0);
        if (!batched) renderer->EndBatch();
        face.opacity = opacity;
        if (together) {
            face.Draw({40, 20, 30, 18});
        } else {
            renderer->FillRect(TRect(40, 20, 30, 18), 0x305070, float(0xC0) / 255.0f * opacity);
            renderer->FillRectF(0x10C0C0, 40, 20 + 18 - 4, 30, 3, opacity);
            renderer->FillRectF(0x2040E0, 40, 20, 1, 18, opacity);
            renderer->FillRectF(0xE04020, 70, 20, 1, 19, opacity);
        }
        renderer->EndBatch();
        TFramebuffer* target = renderer->CurrentFramebuffer();
        std::vector<uint8_t> pixels(size_t(target->GetWidth()) * size_t(target->GetHeight()) * 4);
        target->ReadPixels(pixels.data());
        return pixels;
    };
    for (const bool batched : {true, false})
        for (const float opacity : {1.0f, 0.6f}) {
            const std::vector<uint8_t> oneByOne = frame(batched, opacity, false);
            EXPECT_EQ(frame(batched, opacity, true), oneByOne) << "batched " << batched << ", opacity " << opacity;
            EXPECT_NE(oneByOne, frame(batched, 0.0f, false)) << "something was drawn";
        }
}

TEST_F(WidgetPixelTest, AMessageDialogsButtonTakesItsHoverColourAfter13Frames) {
    SetDialogButtonTexts("OK", "Yes", "No");
    auto* dialog = new MessageDialog("Saved.", "Note", false);
    dialog->ShowModal(root.get(), nullptr);
    for (int frame = 0; frame < 13; ++frame)
        DrawFrame();
    Button* button = nullptr;
    for (Component* c : dialog->GetContent()->GetChildren())
        if ((button = dynamic_cast<Button*>(c)) != nullptr) break;
    ASSERT_NE(button, nullptr);
    int32_t bx = 4, by = int32_t(button->height / 2);
    button->LocalToScreen(bx, by, false);
    Expect(bx, by, kButtonRgb, "the button before hovering", 3);

    Event move = PointerEvent(kEventMove, bx, by);
    root->ProcessEvent(&move);
    ASSERT_TRUE(button->IsHovered());
    for (int frame = 0; frame < 13; ++frame)
        DrawFrame();
    Expect(bx, by, kHoverRgb, "the button after 13 hovered frames", 3);
    SetDialogButtonTexts("", "", "");
}

// A check box at the editor's UI scales: the skin's 14-pixel box times the
// scale, framed, and the label's text only right of it, where the padding
// that the skin scales the same way puts it.
TEST_F(WidgetPixelTest, ACheckBoxsBoxIsTheSkinsSizeTimesTheScaleAndItsLabelStandsRightOfIt) {
    const std::array<int, 3> frame{0x6a, 0x6e, 0x77};
    const std::array<int, 3> clear{0, 255, 0};
    for (const int32_t k : {1, 2}) {
        SCOPED_TRACE("UI scale " + std::to_string(k));
        SetUiScale(float(k));
        LoadSkinZero(float(k));
        auto* box = new CheckBox("Scenes");
        root->AddChild(box);
        box->UpdateSize();
        box->Layout();
        box->SetRect({10, 10, box->GetMinSize().width, box->GetMinSize().height});
        DrawFrame();
        // The frame's first and last pixel down the box's middle column and
        // along its middle row (its left line may fall on the pixel before
        // the widget).
        const auto span = [&](bool across) {
            int32_t first = -3, last = -3;
            for (int32_t i = -2; i < 60 * k; ++i) {
                const int32_t x = across ? 10 + i : 10 + 7 * k, y = across ? 10 + 9 * k : 10 + i;
                if (PixelAt(*renderer, x, y) != frame) continue;
                if (first == -3) first = i;
                last = i;
            }
            return std::pair{first, last};
        };
        const auto [top, bottom] = span(false);
        const auto [left, right] = span(true);
        ASSERT_GT(top, -3) << "the box's frame";
        EXPECT_NEAR(bottom - top + 1, 14 * k, 1) << "the box's height";
        EXPECT_NEAR(right - left + 1, 14 * k, 1) << "the box's width";
        // The label's ink: what is neither the clear colour nor the box.
        int32_t ink = -1;
        for (int32_t x = 10; x < int32_t(10 + box->width) && ink < 0; ++x)
            for (int32_t y = 10; y < int32_t(10 + box->height); ++y) {
                const std::array<int, 3> pixel = PixelAt(*renderer, x, y);
                if (x > 10 + right && pixel != clear) {
                    ink = x - 10;
                    break;
                }
            }
        EXPECT_GT(ink, right + 1) << "the label starts right of the box, apart from it";
    }
}

// The whole target, top row first, three bytes a pixel.
std::vector<uint8_t> FramePixels(TRenderer& renderer) {
    TFramebuffer* target = renderer.CurrentFramebuffer();
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    target->ReadPixelsRect(rgba.data(), 0, 0, kWidth, kHeight);
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(kWidth) * kHeight * 3);
    for (int32_t y = kHeight - 1; y >= 0; --y)
        for (int32_t x = 0; x < kWidth; ++x)
            rgb.insert(rgb.end(), &rgba[(size_t(y) * kWidth + size_t(x)) * 4],
                       &rgba[(size_t(y) * kWidth + size_t(x)) * 4 + 3]);
    return rgb;
}

// A number field's arrows in both shipped skins at the editor's UI scales:
// what a spinner draws over a text box of the same place and text lies
// exactly on its arrow area, the right 30 pixels times the scale, as high
// as the field, where a press steps it.
TEST_F(WidgetPixelTest, ASpinnersArrowsCoverExactlyTheAreaWhereAPressSteps) {
    for (const char* folder : {"0", "2"})
        for (const float k : {1.0f, 1.5f}) {
            SCOPED_TRACE(std::string("skin ") + folder + " at scale " + std::to_string(k));
            SetUiScale(k);
            LoadShippedSkin(folder, k);
            const UiRect place{10, 10, 100 * k, 24 * k};
            const auto drawn = [&](TextBox* box) {
                root->AddChild(box);
                box->SetRect(place);
                box->UpdateSize();
                DrawFrame();
                root->RemoveChild(box);
                std::vector<uint8_t> pixels = FramePixels(*renderer);
                delete box;
                return pixels;
            };
            auto* plain = new TextBox;
            plain->SetSingleLine(true);
            plain->SetText("5");
            const std::vector<uint8_t> text = drawn(plain);
            auto* spinner = new Spinner(0, 100, 5);
            spinner->SetRect(place);
            const UiRect area = spinner->ArrowArea();
            const std::vector<uint8_t> arrows = drawn(spinner);
            int32_t left = kWidth, top = kHeight, right = -1, bottom = -1;
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x) {
                    const size_t at = (size_t(y) * kWidth + size_t(x)) * 3;
                    if (std::equal(&text[at], &text[at + 3], &arrows[at])) continue;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            ASSERT_GE(right, 0) << "the spinner draws its arrows";
            EXPECT_EQ(left, int32_t(place.x + area.x));
            EXPECT_EQ(right + 1, int32_t(place.x + area.x + area.width));
            EXPECT_EQ(top, int32_t(place.y + area.y));
            EXPECT_EQ(bottom + 1, int32_t(place.y + area.y + area.height));
            EXPECT_EQ(area.width, 30 * k);
            EXPECT_EQ(area.height, place.height);
        }
}

// A face's picture over its background and left edge: drawn in a batch
// holding nothing yet (the fills go out together, after the picture was
// queued) the frame is the one of the same face drawn behind a waiting line
// far from it (the background going out before the picture is queued).
TEST_F(WidgetPixelTest, AFacesPictureLiesOverItsFillsWhetherTheyGoOutTogetherOrNot) {
    CssFace face;
    face.backgroundImage = source + "/data/skins/0/pattern.png";
    face.backgroundColor = 0xff305070u;
    face.borderLeftColor = 0xff2040e0u;
    const auto frame = [&](bool lineFirst) {
        renderer->BeginFrame(true, 0);
        renderer->FlushBatch();
        const auto line = [&] { renderer->DrawLine(wxPoint(200, 150), wxPoint(220, 150), 0xffffff, 1.0f); };
        if (lineFirst) line();
        face.Draw({40, 20, 30, 18});
        if (!lineFirst) line();
        renderer->EndBatch();
        return FramePixels(*renderer);
    };
    const std::vector<uint8_t> together = frame(false);
    EXPECT_EQ(together, frame(true));
    face.backgroundImage.clear();
    face.backgroundPicture.reset();
    EXPECT_NE(together, frame(false)) << "the picture shows";
}

class BitmapPixelTest : public WidgetPixelTest {
protected:
    std::string pattern;
    std::filesystem::path copies;

    void SetUp() override {
        WidgetPixelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetUiScale(2.0f);
        LoadSkinZero(2.0f);
        pattern = source + "/data/skins/0/pattern.png"; // 16 × 16, two greys
        copies = std::filesystem::temp_directory_path() / ("tes-bitmap-" + std::to_string(::getpid()));
        std::filesystem::create_directories(copies);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(copies, ignored);
        WidgetPixelTest::TearDown();
    }
};

TEST_F(BitmapPixelTest, APngAtScale2IsTwiceItsSizeAndASvgPngIsSizedAsSvg) {
    Bitmap png(pattern, "");
    EXPECT_EQ(png.GetImageWidth(), 32);
    EXPECT_EQ(png.GetMinSize().width, 32 + png.paddingLeft + png.paddingRight);

    const std::string svgPng = (copies / "icon.svg.png").string();
    std::filesystem::copy_file(pattern, svgPng);
    Bitmap named(svgPng, "");
    EXPECT_EQ(named.GetImageWidth(), 16) << "sized as a vector picture";
    EXPECT_EQ(named.ImageRect().x, named.paddingLeft) << "but not centred";

    Bitmap missing((copies / "none.png").string(), "");
    EXPECT_EQ(missing.GetImageWidth(), 0);
}

// The editor's clear buttons are SVG pictures above scale 1, beside a
// browse button in most rows: with no box of the skin's to centre in, the
// picture stays inside its own widget.
TEST_F(BitmapPixelTest, AnSvgWithoutASkinBoxIsDrawnInsideItsWidget) {
    auto* clear = new Bitmap(source + "/data/skins/2/png/toolbar/clear.svg", "");
    root->AddChild(clear);
    clear->UpdateSize();
    clear->Layout();
    ASSERT_GT(clear->GetImageWidth(), 0);
    const UiRect image = clear->ImageRect();
    EXPECT_EQ(image.x, clear->paddingLeft);
    EXPECT_EQ(image.y, clear->paddingTop);
    EXPECT_LE(image.x + image.width, clear->GetMinSize().width);
    EXPECT_LE(image.y + image.height, clear->GetMinSize().height);
}

TEST_F(BitmapPixelTest, ADisabledBitmapWithoutADisabledPictureDrawsGreyAtHalfOpacity) {
    auto* bitmap = Placed(new Bitmap(pattern, ""), 20, 20, 32, 32);
    root->AddChild(bitmap);
    DrawFrame();
    Expect(21, 21, {58, 60, 66}, "the enabled picture", 3);

    bitmap->Disable();
    DrawFrame();
    const std::array<int, 3> grey = PixelAt(*renderer, 21, 21);
    EXPECT_NEAR(grey[0], grey[2], 3) << "grey: red and blue agree";
    EXPECT_NEAR(grey[1] - grey[0], 127, 4) << "half of the green clear colour shows through";
    EXPECT_NEAR(grey[0], 30, 6) << "half of the picture's grey";
}

// A panel opened again finds its icons decoded: the skin keeps a picture
// of its own folder for the next bitmap, and only that.
TEST_F(BitmapPixelTest, ASkinPictureOutlivesItsBitmapAndDrawsInTheNextOne) {
    EXPECT_EQ(skin.FindSharedPicture(pattern, 2.0f), nullptr);
    delete new Bitmap(pattern, "");
    const std::shared_ptr<TPictureIO> kept = skin.FindSharedPicture(pattern, 2.0f);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(skin.FindSharedPicture(pattern, 1.0f), nullptr) << "kept for its scale only";

    auto* again = Placed(new Bitmap(pattern, ""), 20, 20, 32, 32);
    root->AddChild(again);
    EXPECT_EQ(again->GetImageWidth(), 32);
    DrawFrame();
    Expect(21, 21, {58, 60, 66}, "the kept picture", 3);

    const std::string outside = (copies / "pattern.png").string();
    std::filesystem::copy_file(pattern, outside);
    Bitmap project(outside, "");
    EXPECT_EQ(project.GetImageWidth(), 32);
    EXPECT_EQ(skin.FindSharedPicture(outside, 2.0f), nullptr) << "a picture outside the skin folder";
    const std::string missing = source + "/data/skins/0/none.png";
    Bitmap none(missing, "");
    EXPECT_EQ(skin.FindSharedPicture(missing, 2.0f), nullptr) << "a picture that did not load";

    LoadSkinZero(2.0f);
    EXPECT_EQ(skin.FindSharedPicture(pattern, 2.0f), nullptr) << "a skin load forgets them";

    // The editor names its skin folder through its pictures' folder.
    skin.directory = source + "/data/skins/0/png/../";
    delete new Bitmap(pattern, "");
    EXPECT_NE(skin.FindSharedPicture(pattern, 2.0f), nullptr) << "a folder named with dots";
}

} // namespace
