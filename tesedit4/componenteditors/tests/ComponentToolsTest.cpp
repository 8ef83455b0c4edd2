// The canvas pick tools and the array editor, each on its own: what a
// stroke of pointer events picks, and what typing into a row stores.

#include "ComponentsFixture.h"

#include "canvas/tests/FakePaintBox.h"
#include "componenteditors/ArrayEditor.h"
#include "componenteditors/ComponentTools.h"
#include "ui/toolkit/ListBox.h"

namespace {

// The held flag fills leftDown apart from the event type. Presses here are sent with leftDown
// false, so a tool has to know a press by its type and look at leftDown for moves.
Event Pointer(int32_t type, int32_t x, int32_t y, bool held = false) {
    Event event(type, nullptr);
    event.x = x;
    event.y = y;
    event.leftDown = held;
    return event;
}

TEST(ComponentTools, ToolsTakeLeftPressesAndHeldDragsOnly) {
    FakePaintBox box;
    TCBoxTool rect(&box);
    int32_t calls = 0;
    rect.callback = [&calls] { ++calls; };
    // HandleEvent returns true for all five events, also for the two it ignores. The press fixes
    // the corner 10,10 and the last held move ends at 19,14. Both end pixels count, so the width
    // is 19 - 10 + 1 = 10 and the height 14 - 10 + 1 = 5.
    for (Event event : {Pointer(kEventLeftDown, 10, 10), Pointer(kEventMove, 15, 12, true), Pointer(kEventMove, 19, 14, true),
                        Pointer(kEventMove, 40, 40), Pointer(kEventRightDown, 50, 50)})
        EXPECT_TRUE(rect.HandleEvent(&event));
    EXPECT_EQ(rect.rect.x, 10);
    EXPECT_EQ(rect.rect.y, 10);
    EXPECT_EQ(rect.rect.width, 10);
    EXPECT_EQ(rect.rect.height, 5);
    EXPECT_EQ(calls, 3) << "a move without the button and a right press call nothing";
    // A new press starts a new rectangle, and without a drag it covers the one pixel pressed, so
    // its size is never zero.
    Event click = Pointer(kEventLeftDown, 3, 4);
    rect.HandleEvent(&click);
    EXPECT_EQ(rect.rect.width, 1);
    EXPECT_EQ(rect.rect.height, 1);

    TCPolygonTool polygon(&box);
    // Three presses and three held moves add a point each and the release adds none, which gives
    // six. Moves next to each other are not merged, though they lie one pixel apart.
    for (Event event : {Pointer(kEventLeftDown, 1, 1), Pointer(kEventLeftUp, 1, 1), Pointer(kEventLeftDown, 5, 1),
                        Pointer(kEventLeftDown, 9, 9), Pointer(kEventMove, 10, 9, true), Pointer(kEventMove, 11, 9, true),
                        Pointer(kEventMove, 12, 9, true)})
        polygon.HandleEvent(&event);
    EXPECT_EQ(polygon.points.size(), 6u);

    TCPosTool pos(&box);
    wxPoint picked;
    pos.callback = [&picked](const wxPoint& at) { picked = at; };
    Event press = Pointer(kEventLeftDown, 7, -3);
    pos.HandleEvent(&press);
    EXPECT_EQ(picked, wxPoint(7, -3));
}

class ArrayEditorTest : public ComponentsTest {
protected:
    rapidjson::Document document;
    int32_t changes = 0;

    // Parsing replaces the content of the one shared document, so an editor made by an earlier
    // call must not be used once another is made. The change counter runs on across editors.
    std::unique_ptr<ArrayEditor> Editor(int32_t kind, const char* json) {
        document.Parse(json);
        auto editor = std::make_unique<ArrayEditor>(&document, kind, nullptr, "a");
        editor->onChange.push_back([this](int32_t) { ++changes; });
        return editor;
    }
};

TEST_F(ArrayEditorTest, TypedRowsStoreTheirKindsForm) {
    struct Case {
        int32_t kind;
        const char* array;
        const char* typed;
        const char* shown;
        const char* stored; // the element afterwards, as JSON
    };
    // A float is stored as the double nearest to its 32-bit value, hence the long tail after 0.1.
    // An integer may exceed 32 bits, loses its fraction, and becomes 0 when no number can be read.
    // A point typed without a comma leaves the element as it was, while a complete one replaces
    // even an element of another type.
    const Case cases[] = {
        {kParamFloatArray, "[1.5]", "0.1", "0.1", "0.10000000149011612"},
        {kParamIntArray, "[1]", "9999999999", "9999999999", "9999999999"},
        {kParamIntArray, "[1]", "2.5", "2", "2"},
        {kParamIntArray, "[1]", "abc", "0", "0"},
        {kParamPointArray, "[{\"x\":1,\"y\":2}]", "7", "1,2", "{\"x\":1,\"y\":2}"},
        {kParamPointArray, "[{\"x\":1,\"y\":2}]", "7,-3", "7,-3", "{\"x\":7,\"y\":-3}"},
        {kParamPointArray, "[\"left\"]", "4,5", "4,5", "{\"x\":4,\"y\":5}"},
        {kParamTextArray, "[3]", "Robin's", "Robin's", "\"Robin's\""},
    };
    for (const Case& c : cases) {
        std::string json = std::string("{\"a\":") + c.array + "}";
        auto editor = Editor(c.kind, json.c_str());
        editor->SetItemText(0, c.typed);
        EXPECT_STREQ(editor->GetItemText(0), c.shown) << c.typed;
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document["a"][0].Accept(writer);
        EXPECT_STREQ(buffer.GetString(), c.stored) << c.typed;
    }
}

TEST_F(ArrayEditorTest, AnElementOfAnotherTypeShowsAQuestionMark) {
    for (int32_t kind : {kParamBoolArray, kParamIntArray, kParamFloatArray, kParamEnumArray, kParamTextArray, kParamPointArray}) {
        auto editor = Editor(kind, "{\"a\":[{\"q\":[]}]}");
        const std::string shown = editor->GetItemText(0);
        // An object without x and y still reads as a point with both at 0, so the point kind shows
        // coordinates where the others show the mark.
        EXPECT_EQ(shown, kind == kParamPointArray ? "0,0" : "?") << kind;
    }
}

TEST_F(ArrayEditorTest, AddAppendsTheKindsElementAndDeletingTheLastLeavesAnEmptyArray) {
    auto editor = Editor(kParamPointArray, "{\"a\":[]}");
    EXPECT_EQ(editor->GetCount(false), 0u);
    editor->OnAdd();
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(editor->GetCount(false), 1u);
    EXPECT_STREQ(editor->GetItemText(0), "0,0");
    editor->OnDelete();
    EXPECT_EQ(editor->GetCount(false), 1u) << "nothing selected";
    EXPECT_EQ(changes, 2) << "still told";
    editor->GetListBox()->SetSelection(0);
    editor->OnDelete();
    ASSERT_TRUE(document["a"].IsArray());
    EXPECT_TRUE(document["a"].Empty());

    // This call parses anew, so from here document["a"] is the list of flags and the first editor
    // is finished with.
    auto flags = Editor(kParamBoolArray, "{\"a\":[true]}");
    flags->OnDoubleClick();
    EXPECT_TRUE(document["a"][0].IsTrue()) << "no selected row, no toggle";
    flags->GetListBox()->SetSelection(0);
    flags->OnDoubleClick();
    EXPECT_TRUE(document["a"][0].IsFalse());
}

} // namespace
