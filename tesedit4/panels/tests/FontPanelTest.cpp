// The font panel: which rows a TrueType, a sprite and a borrowing font
// enable, the border size in tenths, and the letter detection: fixture
// pictures for rows, markers, backgrounds and the 40-row limit, the file
// path's forms, and the one undo step that takes back a new picture with
// its letters.

#include "PanelFixture.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "data/store/TSprite.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/ValidLinks.h"
#include "panels/EditorFontProperties.h"
#include "panels/FontLetterDetection.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/Spinner.h"
#include "window/ObjectComboItems.h"
#include "window/TesControl.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"

#include <string>
#include <vector>

namespace {

// '.' is background, any other character a used pixel; four bytes a
// pixel with the alpha telling them apart, or three with '.' the colour of
// the top-left pixel.
std::vector<uint8_t> Pixels(const std::vector<std::string>& art, int32_t bytesPerPixel) {
    std::vector<uint8_t> bytes;
    for (const std::string& row : art)
        for (char c : row) {
            // With four bytes, background and used pixels differ in alpha as well as colour; with
            // three, colour is all there is to tell them apart.
            const bool used = c != '.';
            const uint8_t level = used ? 200 : 10;
            for (int32_t k = 0; k < 3; ++k) bytes.push_back(level);
            if (bytesPerPixel == 4) bytes.push_back(used ? 255 : 0);
        }
    return bytes;
}

// The width is taken from the first row, so all rows of a picture must be equally long. Rows are
// packed without padding: nine pixels of four bytes give a stride of 36. The last argument to the
// detection says whether alpha marks the background.
TRectList Detect(const std::vector<std::string>& art, int32_t bytesPerPixel = 4) {
    const std::vector<uint8_t> bytes = Pixels(art, bytesPerPixel);
    const int32_t width = int32_t(art[0].size());
    return DetectFontLetters(bytes.data(), width, int32_t(art.size()), bytesPerPixel, width * bytesPerPixel,
                             bytesPerPixel == 4);
}

// Writes each rectangle as x,y,width,height followed by a space, so expected strings end in a
// space too, and no letters give an empty string.
std::string Text(const TRectList& rects) {
    std::string all;
    for (const TRect& r : rects)
        all += std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
               std::to_string(r.height) + " ";
    return all;
}

TEST(FontLetterDetection, FixturePictures) {
    struct Case {
        const char* name;
        std::vector<std::string> art;
        int32_t bytesPerPixel;
        const char* letters;
    };
    const Case cases[] = {
        {"two rows, one band height",
         {".........",
          "#..a..bb.",
          "...a..bb.",
          ".........",
          "....c....",
          "#..cc.d..",
          ".......d."},
         4,
         // Every band reaches as far as the farthest row does (2 above, 3
         // below), so row two's "c" shows in row one's band as well.
         "3,0,2,5 6,0,2,5 3,3,2,4 6,3,2,4 "},
        {"a marker touching its first letter drops both",
         {"##a.b.",
          "..a.b."},
         4,
         "4,0,1,2 "},
        {"RGB takes the top-left colour as background",
         {"......",
          "#.x.y.",
          "..x..."},
         3,
         "2,0,1,3 4,0,1,3 "},
        {"no used pixel", {"....", "...."}, 4, ""},
        {"a marker alone", {"#...", "...."}, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(Detect(c.art, c.bytesPerPixel)), c.letters);
    }
}

TEST(FontLetterDetection, RowsAfterTheFortiethGetNoLetters) {
    std::vector<std::string> art;
    for (int i = 0; i < 45; ++i) {
        art.push_back("#.a");
        art.push_back("...");
    }
    const TRectList letters = Detect(art);
    ASSERT_EQ(letters.size(), 40u);
    EXPECT_EQ(letters.back().y, 77);
}

TEST(FontLetterDetection, PathsThatLoadNothingGiveNoLetters) {
    ScratchDir dir;
    // An empty path, a file that does not exist and a directory: each must end in an empty list,
    // not an error.
    for (const std::string& path : {std::string(), dir.Path() + "/absent.png", dir.Path()}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(DetectFontLettersInFile(wxString::FromUtf8(path.c_str(), path.size())).empty());
    }
}

// Binds the panel to a new font named "Speech". Tests change the font through commands and
// dispatch link events before they look at the panel.
class FontPanelTest : public PanelTest {
protected:
    EditorFontProperties* panel = nullptr;
    ScratchDir dir;
    TTesObjRef font;

    void SetUp() override {
        PanelTest::SetUp();
        panel = new EditorFontProperties();
        root->AddChild(panel);
        font = Make(eFonts, "Speech");
        panel->SetObject(font);
        DispatchLinkEvents();
    }

    // The field must have a control on this panel, since the result of ControlOf is used without a
    // check.
    bool Enabled(int32_t field) const { return panel->ControlOf(field)->widget->IsEnabled(); }

    // Writes the switch as a command and dispatches at once, so the panel's rows are up to date on
    // return.
    void Set(int32_t field, bool on) {
        TEditCommand::SetValue(font, field, TCommandValue::Bool(on)).Run();
        DispatchLinkEvents();
    }

    // Saves the drawn picture in the scratch directory and returns its full path. The checks
    // inside are EXPECT because googletest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::string WritePicture(const char* name, const std::vector<std::string>& art) {
        TPictureIO picture;
        picture.SetSize(int32_t(art[0].size()), int32_t(art.size()));
        // Opaque: the top-left pixel's colour is the background.
        EXPECT_TRUE(picture.Allocate(false));
        for (size_t y = 0; y < art.size(); ++y)
            for (size_t x = 0; x < art[y].size(); ++x) {
                const uint8_t level = art[y][x] == '.' ? 10 : 200;
                // Without alpha a pixel takes three bytes in the row, so column 4 starts at byte
                // 12.
                picture.WritePixel(picture.GetRow(int32_t(y)) + 3 * x, level, level, level, 255);
            }
        const std::string path = dir.Path() + "/" + name;
        EXPECT_TRUE(picture.SaveImage(wxString::FromUtf8(path.c_str(), path.size()), false));
        return path;
    }
};

TEST_F(FontPanelTest, RowsFollowTheKindOfFont) {
    // Four switches and the rows they must enable or disable. A field in neither list is not
    // checked in that case.
    struct Case {
        bool trueType;
        bool borrows;
        bool border;
        bool shadow;
        std::vector<int32_t> enabled;
        std::vector<int32_t> disabled;
    };
    // The third case borrows from a base font: the border colour stays disabled although the
    // border is on, while shadow and alphabet remain open. The fourth is a sprite font, where
    // border and shadow are switched on but their rows stay disabled.
    const Case cases[] = {
        {true, false, false, false,
         {xn::FontTrueTypeFontPath, xn::FontSize, xn::FontBorder, xn::FontShadow, xn::FontColor},
         {xn::FontSprite, xn::FontSpaceWidth, xn::FontKerning, xn::FontBorderColor, xn::FontBorderSize,
          xn::FontShadowOffset, xn::FontShadowColor}},
        {true, false, true, true,
         {xn::FontBorderColor, xn::FontBorderSize, xn::FontShadowOffset, xn::FontShadowColor}, {}},
        {true, true, true, false,
         {xn::FontShadow, xn::FontAlphabet},
         {xn::FontTrueTypeFontPath, xn::FontSize, xn::FontBorder, xn::FontBorderColor, xn::FontBorderSize}},
        {false, false, true, true,
         {xn::FontSprite, xn::FontSpaceWidth, xn::FontKerning, xn::FontLetterSpacing},
         {xn::FontTrueTypeFontPath, xn::FontShadow, xn::FontShadowOffset, xn::FontBorderColor}},
    };
    const TTesObjRef base = Make(eFonts, "Base");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trueType << c.borrows << c.border << c.shadow);
        // The same font runs through all cases, so each round sets all four switches; otherwise a
        // value from the case before would carry over.
        Set(xn::FontTrueTypeFont, c.trueType);
        Set(xn::FontBorder, c.border);
        Set(xn::FontShadow, c.shadow);
        // An empty reference removes the link to the base font again.
        TEditCommand::SetValue(font, xn::FontFont, TCommandValue::Link(c.borrows ? base : TTesObjRef()))
            .Run();
        DispatchLinkEvents();
        for (int32_t field : c.enabled) EXPECT_TRUE(Enabled(field)) << field;
        for (int32_t field : c.disabled) EXPECT_FALSE(Enabled(field)) << field;
    }
    // The line width depends on automatic line breaks alone here; the font is still the sprite
    // font of the last case.
    Set(xn::FontAutoLineBreak, false);
    EXPECT_FALSE(Enabled(xn::FontLineWidth));
    Set(xn::FontAutoLineBreak, true);
    EXPECT_TRUE(Enabled(xn::FontLineWidth));
}

TEST_F(FontPanelTest, TheBaseFontListLeavesTheFontItselfOut) {
    // The start-up enters every schema name before the valid links.
    for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
    ASSERT_TRUE(LoadValidLinks((std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml").c_str()));
    const TTesObjRef base = Make(eFonts, "Base");
    // Binds the font again now that the rules are loaded and a second font exists, so that the
    // list is filled from both.
    panel->SetObject(font);
    DispatchLinkEvents();
    auto* combo = dynamic_cast<TesLinkComboBox*>(panel->ControlOf(xn::FontFont));
    ASSERT_NE(combo, nullptr);
    // FindObjectItem gives an index from 0 up when the object is listed and a negative number when
    // it is not.
    EXPECT_GE(FindObjectItem(*combo, base), 0);
    EXPECT_LT(FindObjectItem(*combo, font), 0);
    // Another font's list offers the first one.
    panel->SetObject(base);
    DispatchLinkEvents();
    EXPECT_GE(FindObjectItem(*combo, font), 0);
    EXPECT_LT(FindObjectItem(*combo, base), 0);
    // The link rules and the name index are global and outlive the test, so they are emptied for
    // the tests that follow.
    ClearValidLinks();
    ClearNameIndex();
}

TEST_F(FontPanelTest, TheBorderSizeShowsOneDecimal) {
    TEditCommand::SetValue(font, xn::FontBorderSize, TCommandValue::Float(1.5)).Run();
    DispatchLinkEvents();
    auto* spin = dynamic_cast<TesSpinCtrl*>(panel->ControlOf(xn::FontBorderSize));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetText(), "1.5");
    // The control counts in whole tenths: 1.5 is held as 15 and shown with one decimal.
    EXPECT_EQ(spin->GetValue(), 15);
}

TEST_F(FontPanelTest, ANewPictureWritesItsLettersAndOneUndoTakesBothBack) {
    const std::string picture = WritePicture("letters.png", {".....", "#.a.b", "..a.b"});
    // Starts from a known letter list, so the undo has to bring back this rectangle and not merely
    // clear the new ones.
    const TRectList old = {TRect(1, 2, 3, 4)};
    TEditCommand::SetValue(font, xn::FontLetters, TCommandValue::ListOf(old, TCommandValue::Rect)).Run();
    const wxString oldPath = font.GetSprite(xn::FontSprite).GetPath();
    {
        // What the path control runs when the author picks the picture: the
        // path in the write's step, then its after-write callback.
        CommandGroup write;
        // The pair '(3,0)' is the font made in SetUp; the letters and the path are read back from
        // that font below.
        const std::string command = "setValue(VFontSprite,{path='" + picture + "'},'(3,0)')";
        ASSERT_TRUE(
            ExecuteCommandString(wxString::FromUtf8(command.c_str(), command.size()), nullptr, 0, L""));
        EditorFontProperties::OnSpriteChanged(font);
    }
    DispatchLinkEvents();
    TRectList letters;
    font.GetRects(xn::FontLetters, letters);
    EXPECT_EQ(Text(letters), "2,0,1,3 4,0,1,3 ") << CommandsSince(0);
    // The group closed with the block above, so this single undo takes back the path and the
    // letters together.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    font.GetRects(xn::FontLetters, letters);
    EXPECT_EQ(Text(letters), "1,2,3,4 ");
    EXPECT_EQ(font.GetSprite(xn::FontSprite).GetPath(), oldPath);
}

TEST_F(FontPanelTest, OutsideAWriteTheLettersAreAStepOfTheirOwn) {
    TEditCommand::SetValue(font, xn::FontLetters,
                           TCommandValue::List({TCommandValue::Rect(TRect(1, 2, 3, 4))}))
        .Run();
    // Counted after the starting letters are written, so the two commands expected below are the
    // path and then the letters.
    const size_t before = Queued();
    // A missing picture writes an empty list.
    ExecuteCommandString(L"setValue(VFontSprite,{path='missing\\\\\\\\letters.png'},'(3,0)')", nullptr, 0,
                         L"");
    EditorFontProperties::OnSpriteChanged(font);
    ASSERT_EQ(Queued(), before + 2);
    // The old letters must be overwritten with an empty list; keeping them would leave rectangles
    // that belong to another picture.
    EXPECT_NE(CommandsSince(before).find("VFontLetters,{}"), std::string::npos) << CommandsSince(before);
    // The letters command carries no mark that would tie it to the path command before it, so each
    // is undone separately.
    EXPECT_EQ(CommandQueue()->CommandAt(before + 1)->Mark(), 0);
    // Undo takes back the letters alone, then the path alone.
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_FALSE(font.GetSprite(xn::FontSprite).GetPath().IsEmpty());
}

} // namespace
