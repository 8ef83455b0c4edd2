// The canvas status label: its mode by event name, the English texts it
// shows for the canvas's events, and its registration with a canvas that
// may die before or after it.

#include "application/GuiLanguageTable.h"
#include "commands/EditorCommands.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "paintbox/TPaintBox.h"
#include "paintbox/TScrolledPaintBox.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a canvas and the English texts, with the log captured so that a message about a
// bad event name can be read. Labels made in a test body die before the `canvas` member; the test
// of the opposite order makes canvases of its own.
class EventLabelTest : public ::testing::Test {
protected:
    TPaintBox canvas;
    LogCapture log;

    void SetUp() override {
        // Log level, text lookup and translator belong to the whole program, so the old level is
        // kept here and TearDown resets all of them.
        oldLevel = GetLogLevel();
        SetLogLevel(2);
        InstallLanguageLookup();
        ASSERT_TRUE(LoadLanguageFile(TES_SOURCE_DIR "/data/editor/xml/language.2.english.xml"));
    }
    void TearDown() override {
        GuiTexts().Clear();
        SetTextLookup(nullptr);
        SetTranslator(nullptr);
        SetLogLevel(oldLevel);
    }

private:
    int oldLevel = 0;
};

// The name is compared with its case: "zoomchanged" is unknown and ends in the same mode as
// "None". The log tells the two apart, as "None" is a valid choice and stays silent while the
// unknown name is reported.
TEST_F(EventLabelTest, TheNameChoosesTheModeAndTheFirstText) {
    struct Case {
        const char* name;
        int32_t mode;
        const char* text;
        float minWidth;
    };
    const Case cases[] = {
        {"ZoomChanged", EventLabelCtrl::kModeZoom, "100%", 60},
        {"CursorPositionChanged", EventLabelCtrl::kModeCursorPosition, "(0,0)", 80},
        {"PositionChanged", EventLabelCtrl::kModePosition, "", 80},
        {"None", EventLabelCtrl::kModeNone, "", -1}, // the label's own minimum
        {"zoomchanged", EventLabelCtrl::kModeNone, "", -1},
    };
    for (const Case& c : cases) {
        EventLabelCtrl label(canvas, c.name);
        EXPECT_EQ(label.GetMode(), c.mode) << c.name;
        EXPECT_EQ(label.GetText(), c.text) << c.name;
        // A minimum of -1 in the table means that the width is not checked.
        if (c.minWidth > 0) EXPECT_FLOAT_EQ(label.GetMinSize().width, c.minWidth) << c.name;
    }
    EXPECT_EQ(log.Text().find("Event name 'None'"), std::string::npos);
    EXPECT_NE(log.Text().find("Event name 'zoomchanged' is not supported by eventLabel."), std::string::npos);
}

// The rows are one running sequence and not separate cases: each expected text is what the label
// shows after all rows so far. A position of (-1,-1) empties the label, but (-1,5) is shown, so
// both values have to be -1 for that.
TEST_F(EventLabelTest, EachModeShowsItsOwnEventAndLeavesTheOthers) {
    EventLabelCtrl zoom(canvas, "ZoomChanged");
    EventLabelCtrl cursor(canvas, "CursorPositionChanged");
    EventLabelCtrl position(canvas, "PositionChanged");
    EventLabelCtrl none(canvas, "None");
    struct Case {
        int32_t type, a, b;
        const char *zoom, *cursor, *position;
    };
    const Case cases[] = {
        {kEventZoomChanged, 250, 0, "250%", "(0,0)", ""},
        {kEventCursorPositionChanged, 7, 5, "250%", "(7,5)", ""},
        {kEventPositionChanged, 3, 4, "250%", "(7,5)", "(3,4)"},
        {kEventPositionChanged, -1, -1, "250%", "(7,5)", ""},
        {kEventPositionChanged, -1, 5, "250%", "(7,5)", "(-1,5)"},
        {kEventOffsetChanged, 9, 9, "250%", "(7,5)", "(-1,5)"},
    };
    for (const Case& c : cases) {
        CustomDataEvent event(c.type, c.a, c.b);
        // Handed to the labels directly, without the canvas, so that each label sees each event
        // and has to pick its own by type.
        for (EventLabelCtrl* label : {&zoom, &cursor, &position, &none})
            label->HandleEvent(&event);
        EXPECT_EQ(zoom.GetText(), c.zoom) << c.type;
        EXPECT_EQ(cursor.GetText(), c.cursor) << c.type;
        EXPECT_EQ(position.GetText(), c.position) << c.type;
        EXPECT_EQ(none.GetText(), "");
    }
}

// The label is never called here: it has to have registered itself with the canvas when it was
// made. A factor of 2.5 becomes 250 per cent.
TEST_F(EventLabelTest, TheCanvasZoomReachesTheLabelThroughItsListeners) {
    EventLabelCtrl label(canvas, "ZoomChanged");
    canvas.SetView(0, 0, 2.5f);
    canvas.Zoom(7); // no change, but the zoom is posted
    // This check ties the label to the language file's text for the key, the next one to what that
    // text gives in English.
    EXPECT_EQ(label.GetText(), FormatIntegers(tr("CurrentZoom%d"), {250}));
    EXPECT_EQ(label.GetText(), "250%");
}

// The inner scope ends the label's life while the canvas lives on, so its destructor has to take
// it out of the listener list.
TEST_F(EventLabelTest, ALabelDestroyedFirstLeavesTheCanvasListeners) {
    {
        EventLabelCtrl label(canvas, "ZoomChanged");
        EXPECT_EQ(canvas.GetListeners().size(), 1u);
    }
    EXPECT_TRUE(canvas.GetListeners().empty());
    canvas.Zoom(1); // would reach a freed label otherwise (ASan)
}

// The canvases are held by pointers so that they can be freed ahead of the labels. Each has to
// tell its labels that it is going; a label then keeps its last text but no longer its canvas.
TEST_F(EventLabelTest, ACanvasDestroyedFirstLeavesItsLabelsDetached) {
    auto own = std::make_unique<TPaintBox>();
    auto scrolled = std::make_unique<TScrolledPaintBox>();
    EventLabelCtrl onPlain(*own, "ZoomChanged");
    EventLabelCtrl onScrolled(*scrolled, "CursorPositionChanged");
    own.reset();
    scrolled.reset();
    EXPECT_FALSE(onPlain.IsAttached());
    EXPECT_FALSE(onScrolled.IsAttached());
    EXPECT_EQ(onPlain.GetText(), "100%");
} // the labels' destructors must not reach the freed canvases (ASan)

// Values go to the "%d" places from left to right, and "%%" becomes one percent sign. Whatever
// cannot be filled stays as written: "%s" uses up no value, so "%s %d" with 3 gives "%s 3", and
// the second "%d" of "%d %d" stays when there is just one value.
TEST(FormatIntegers, FillsOnlyTheIntegerPlacesItHasValuesFor) {
    struct Case {
        const char* format;
        std::vector<int32_t> values;
        const char* text;
    };
    const Case cases[] = {
        {"%d%%", {250}, "250%"}, {"(%d,%d)", {-1, 5}, "(-1,5)"}, {"%s %d", {3}, "%s 3"},
        {"%d %d", {1}, "1 %d"},  {"100%", {}, "100%"},           {"%", {1}, "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatIntegers(c.format, c.values), c.text) << c.format;
}

} // namespace
