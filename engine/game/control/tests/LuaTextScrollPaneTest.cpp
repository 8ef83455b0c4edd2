// The text scroll pane: its lazy layout, clamping, the bar's mouse codes and
// drag, what it draws (through the recording picture host and back end),
// its place in the shown panes, and the userdata scripts build it with.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/GameLuaLibrary.h"
#include "game/control/LuaTextScrollPane.h"
#include "game/control/MouseCodes.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/control/tests/LuaEval.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/THInterface.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaFrameCalls.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/support/PictureTestHost.h"
#include "text/TFontManager.h"
#include "text/TextLanguages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The pane takes the measures of its bar from its pictures. These constants size the picture files
// and also serve to work out where the tests click.
constexpr int32_t kThumbWidth = 12;
constexpr int32_t kButtonHeight = 10;

// Sets up a pane 200 by 100 at (20, 30) with a real font and three bar pictures. The bar fills x
// from 208 to 220, and the two buttons leave a track of 80 from y 40 to 120; the points and sums
// in the tests build on these numbers.
class TextPane : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        host.Install();
        work.Write("up.png", GradientPng(kThumbWidth, kButtonHeight));
        work.Write("down.png", GradientPng(kThumbWidth, kButtonHeight));
        work.Write("thumb.png", GradientPng(kThumbWidth, 30));
        font = playertest::MakeObject(*control->GetGame(), eFonts, "Sans");
        font.SetBool(xn::FontTrueTypeFont, true, kSetQuiet);
        // The font has to exist at this path. Without it the line heights are 0, and the tests
        // that count in lines have nothing to measure.
        font.SetStringWx(xn::FontTrueTypeFontPath, L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         kSetQuiet);
        font.SetFloat(xn::FontSize, 16.0f, kSetQuiet);
        control->GetFontManager()->LoadFonts(TObjectVector{font});
        pane.rect = TRect(20, 30, 200, 100);
        pane.SetPicture(LuaTextScrollPane::kUp, work / "up.png");
        pane.SetPicture(LuaTextScrollPane::kDown, work / "down.png");
        pane.SetPicture(LuaTextScrollPane::kThumb, work / "thumb.png");
    }
    // Showing a pane puts its address in the control's list, so it is taken out before the control
    // goes. The Lua state was set up with the control's game and is closed before that too.
    void TearDown() override {
        pane.Remove();
        if (lua) CloseLuaState();
        GameControlTest::TearDown();
    }
    TTesObjRef Text(const std::string& words) {
        TTesObjRef text = playertest::MakeObject(*control->GetGame(), eTexts, "Help");
        TTextRecord record;
        record.text = TUtf8String::FromCStr(words.c_str());
        record.language = GetCurrentLanguage();
        text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetAlways);
        return text;
    }
    // count lines "Line 1<br/>Line 2...".
    void AddLines(int count) {
        std::string words;
        for (int i = 1; i <= count; ++i)
            words += (i > 1 ? "<br/>Line " : "Line ") + std::to_string(i);
        pane.AddText(Text(words), font, 0xffffff, 0, 0, "", wxPoint(), 0);
    }
    // A failed ASSERT leaves only this helper, not the calling test. The flag is then still false
    // and TearDown closes no state.
    void StartLua() {
        ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
        RegisterGameLuaLibrary(EngineLuaState());
        lua = true;
    }
    // A point in the scroll bar's column at the height.
    wxPoint Bar(int32_t y) const { return wxPoint(pane.rect.x + pane.rect.width - kThumbWidth / 2, y); }
    // Exact comparison of floats works here because the bar is placed at whole pixels, 208 for the
    // fixture's pane.
    bool DrewAt(float x) const {
        return std::any_of(host.rectDraws.begin(), host.rectDraws.end(),
                           [x](const TSpriteDrawRect& draw) { return draw.dstX == x; });
    }

    PictureTestHost host;
    ScratchDir work;
    TTesObjRef font;
    LuaTextScrollPane pane;
    bool lua = false;
};

TEST_F(TextPane, ABreakTagEndsTheLine) {
    AddLines(2);
    pane.Layout();
    const int32_t step = pane.GetLineHeight(0);
    ASSERT_GT(step, 0) << "the font did not load";
    EXPECT_EQ(step, 0 + pane.GetLineHeight(0));
    // Two lines and nothing more: the break tag adds no empty line, and padding is not part of the
    // content height.
    EXPECT_EQ(pane.ContentHeight(), 2 * step);
    EXPECT_EQ(pane.GetLineHeight(5), 0) << "no such entry";
}

TEST_F(TextPane, ContentThatFitsShowsNoBarAndTheWheelKeepsZero) {
    AddLines(2);
    pane.Draw();
    EXPECT_FALSE(DrewAt(float(pane.rect.x + pane.rect.width - kThumbWidth))) << "no bar";
    // The pane reports the wheel as handled even though there is nothing to scroll, because the
    // mouse is over it.
    EXPECT_TRUE(pane.HandleMouse(kMouseWheelDown, wxPoint(50, 50)));
    EXPECT_EQ(pane.scrollPosition, 0);
    pane.alwaysShowScrollbar = true;
    // The host gathers draws across calls, so the earlier ones are dropped to leave only those of
    // the second Draw.
    host.rectDraws.clear();
    pane.Draw();
    EXPECT_TRUE(DrewAt(float(pane.rect.x + pane.rect.width - kThumbWidth))) << "shown when asked for";
}

TEST_F(TextPane, ScrollingClampsToTheContentsEnd) {
    AddLines(40);
    pane.padding = 5;
    pane.scrollPosition = 100000;
    pane.ClampScroll();
    // The furthest position shows the last line with its padding at the bottom edge. With lines of
    // height h that is 40h + 10 - 100.
    EXPECT_EQ(pane.scrollPosition, pane.ContentHeight() + 2 * 5 - pane.rect.height);
    pane.scrollPosition = -20;
    pane.ClampScroll();
    EXPECT_EQ(pane.scrollPosition, 0);
}

TEST_F(TextPane, TheWheelAndTheButtonsScrollThreeLines) {
    AddLines(40);
    // No Layout call is needed first, since asking for a line height lays the text out.
    const int32_t three = 3 * pane.GetLineHeight(0);
    pane.HandleMouse(kMouseWheelDown, wxPoint(50, 50));
    EXPECT_EQ(pane.scrollPosition, three);
    // This is y = 128, inside the down button, which covers 120 to 130.
    const wxPoint down = Bar(pane.rect.y + pane.rect.height - 2);
    // Each click in these tests follows a move to the same point, as in a real frame, where the
    // move code comes before the button codes.
    pane.HandleMouse(kMouseMove, down);
    pane.HandleMouse(kMouseClick, down);
    EXPECT_EQ(pane.scrollPosition, 2 * three);
    pane.HandleMouse(kMouseWheelUp, wxPoint(50, 50));
    EXPECT_EQ(pane.scrollPosition, three);
    EXPECT_FALSE(pane.HandleMouse(kMouseWheelDown, wxPoint(5, 5))) << "outside the pane";
}

TEST_F(TextPane, AClickOnTheTrackBelowTheThumbPagesOneInnerHeight) {
    AddLines(40);
    // This is y = 117, on the track just above the down button. With 40 lines the thumb is short
    // and still at the top, so the point is clear of it.
    const wxPoint below = Bar(pane.rect.y + pane.rect.height - kButtonHeight - 3);
    pane.HandleMouse(kMouseMove, below);
    pane.HandleMouse(kMouseClick, below);
    const int32_t content = pane.ContentHeight();
    // One pixel of the 80 pixel track stands for content / 80 pixels of text. A thumb cut to whole
    // pixels can therefore shift the page by about that much, and the added 1 makes up for the
    // division being cut as well.
    const int32_t track = pane.rect.height - 2 * kButtonHeight;
    // The page is one inner height, give or take the truncated thumb.
    EXPECT_NEAR(pane.scrollPosition, pane.rect.height, content / track + 1);
    // At scroll position 0 this point, y = 42, lies on the thumb. The page down has moved the
    // thumb lower, so the same point is now bare track.
    const wxPoint above = Bar(pane.rect.y + kButtonHeight + 2); // between the up button and the thumb
    pane.HandleMouse(kMouseMove, above);
    pane.HandleMouse(kMouseClick, above);
    EXPECT_EQ(pane.scrollPosition, 0);
}

TEST_F(TextPane, DraggingTheThumbGoesOnOutsideThePaneUntilRelease) {
    AddLines(40);
    // Two pixels below the up button, where the thumb begins while the pane is at the top.
    const wxPoint thumb = Bar(pane.rect.y + kButtonHeight + 2);
    pane.HandleMouse(kMouseMove, thumb);
    pane.HandleMouse(kMouseLeftDown, thumb);
    EXPECT_TRUE(pane.HandleMouse(kMouseMove, wxPoint(500, thumb.y + 20))) << "outside, still dragging";
    const int32_t dragged = pane.scrollPosition;
    EXPECT_GT(dragged, 0);
    // The release arrives as a click code. It ends the drag and must not count as a click on the
    // track, so the position checked below stays as it was.
    pane.HandleMouse(kMouseClick, wxPoint(500, thumb.y + 20));
    EXPECT_FALSE(pane.HandleMouse(kMouseMove, wxPoint(500, thumb.y + 60)));
    EXPECT_EQ(pane.scrollPosition, dragged);
}

// No content and a track of no length: every measure of the bar would
// divide by zero.
TEST_F(TextPane, AnEmptyPaneOrATracklessBarNeverDividesByZero) {
    pane.alwaysShowScrollbar = true;
    // In turn: a normal pane without text, a height that the two buttons use up so that the track
    // is 0, and a pane without any size.
    for (const TRect& rect : {TRect(20, 30, 200, 100), TRect(20, 30, 200, 2 * kButtonHeight), TRect(0, 0, 0, 0)}) {
        pane.rect = rect;
        pane.Draw();
        const wxPoint p = Bar(rect.y + rect.height / 2);
        // The order takes each rectangle through hover, press, drag, release and double click, so
        // the drag sums run as well as the drawing.
        for (int32_t code : {kMouseMove, kMouseLeftDown, kMouseMove, kMouseClick, kMouseDoubleClick})
            pane.HandleMouse(code, p);
        EXPECT_EQ(pane.scrollPosition, 0);
    }
    // Now there is plenty to scroll but still no track, so a drag has a range to cover and no
    // length to measure it against.
    AddLines(40);
    pane.rect = TRect(20, 30, 200, 2 * kButtonHeight);
    pane.Draw();
    const wxPoint thumb = Bar(pane.rect.y + kButtonHeight);
    pane.HandleMouse(kMouseMove, thumb);
    pane.HandleMouse(kMouseLeftDown, thumb);
    pane.HandleMouse(kMouseMove, wxPoint(thumb.x, thumb.y + 30));
    // Only the lower bound is checked, as a drag on a track without length has no single right
    // position.
    EXPECT_GE(pane.scrollPosition, 0);
}

TEST_F(TextPane, DrawingClipsTheTextToTheInnerArea) {
    AddLines(40);
    pane.padding = 4;
    pane.Draw();
    const std::vector<std::string>& calls = graphics->GetCalls();
    // The padding of 4 moves the corner to (24, 34) and leaves 192 by 92. The scissor counts rows
    // from the bottom of a framebuffer 240 high, so its y is 240 - 34 - 92 = 114.
    const std::string scissor = "Scissor 24 " + std::to_string(240 - 34 - 92) + " 192 92";
    EXPECT_NE(std::find(calls.begin(), calls.end(), scissor), calls.end()) << "framebuffer rows count up";
    // Left on, the scissor would also cut whatever is drawn after the pane.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DisableScissor"), calls.end());
}

TEST_F(TextPane, ShowingTwiceMakesOneEntryAndRemoveTakesItOut) {
    pane.Show();
    pane.Show();
    EXPECT_EQ(std::count(control->GetTextScrollPanes().begin(), control->GetTextScrollPanes().end(), &pane), 1);
    pane.Remove();
    EXPECT_TRUE(control->GetTextScrollPanes().empty());
}

// A pane on a button is drawn with the button's entity, not by the frame.
TEST_F(TextPane, APaneOnAButtonBecomesTheButtonEntitysComponent) {
    // The interface has to be linked to the game object as well as created, so that after loading
    // UpdateInterfaces can find it and make an entity for its button.
    ASSERT_TRUE(SaveAndLoad("pane.keb", [](TTessarlineGame& root) {
        TTesObjRef bar = playertest::MakeObject(root, eInterfaces, "Bar");
        TTesObjRef help = root.CreateObject(eButtons, bar, xn::InterfaceButtons, true);
        help.SetName(TUtf8String::FromCStr("Help"));
        root.GetGameObject().SetLinks(xn::GameInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
    }));
    control->UpdateInterfaces(false, nullptr);
    ASSERT_FALSE(control->GetInterfaces().empty());
    TTesObjRef button;
    ASSERT_TRUE(control->GetGame()->FindObjectByName(button, eButtons, L"Help"));
    const int32_t entity = control->GetInterfaces()[0]->FindEntityOfObject(button);
    // The index is signed here and cast to unsigned for the registry below, so a negative result
    // has to stop the test first.
    ASSERT_GE(entity, 0);
    TEntityRegistry& registry = TEntityRegistry::Get();
    pane.button = button;
    pane.Show();
    // The component is itself a pointer to the pane, hence the two stars. It is not to be used
    // after Remove, which takes the component away.
    TextScrollPane** attached = registry.Find<TextScrollPane*>(uint32_t(entity));
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(*attached, &pane);
    EXPECT_NE(registry.Find<ERenderable>(uint32_t(entity)), nullptr);
    EXPECT_TRUE(pane.owner == button) << "the frame leaves it to the entity";
    pane.Remove();
    EXPECT_EQ(registry.Find<TextScrollPane*>(uint32_t(entity)), nullptr);
    EXPECT_TRUE(control->GetTextScrollPanes().empty());
}

TEST_F(TextPane, ScriptsBuildAndScrollAPane) {
    StartLua();
    SetLuaGlobalObject("help", Text("One<br/>Two<br/>Three<br/>Four<br/>Five<br/>Six<br/>Seven<br/>Eight"));
    SetLuaGlobalObject("sans", font);
    ASSERT_TRUE(RunLuaString("pane = createTextScrollPane()\n"
                             "pane.rect = {x = 10, y = 10, width = 100, height = 40}\n"
                             "pane:addText(help, sans, 0, 0, 0, '', {x = 0, y = 0})\n"
                             "pane:show() pane:show()\n"
                             "pane.scrollPosition = 100000"));
    EXPECT_EQ(control->GetTextScrollPanes().size(), 1u);
    // The script wrote 100000, and reading it back gives the clamped end: eight lines less the
    // height of 40. The check on lineHeight keeps a font that did not load from passing unnoticed.
    EXPECT_EQ(controltest::EvalLua("tostring(pane.lineHeight > 0 and pane.scrollPosition == 8 * pane.lineHeight - 40)"),
              "true");
    // A method called on something other than a pane raises a Lua error. pcall catches it, and
    // select picks out the message.
    EXPECT_NE(controltest::EvalLua("select(2, pcall(pane.show, 5))").find("invalid object"), std::string::npos);
    // A destroyed pane stays a valid Lua value: showing it adds nothing to the list, a second
    // destroy does no harm, and its fields read as nil.
    ASSERT_TRUE(RunLuaString("pane:destroy() pane:show() pane:destroy()"));
    EXPECT_TRUE(control->GetTextScrollPanes().empty());
    EXPECT_EQ(controltest::EvalLua("tostring(pane.scrollPosition)"), "nil");
}

} // namespace
