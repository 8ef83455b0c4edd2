// The value writers: each free function and its data link member write the
// text of the typed door's maker, byte for byte, and hand their group mark
// and caption to the runner; writes marked 1, 0 and 2 are one undo step, as
// the same writes unmarked in an undo scope are.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/CommandGroup.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/TDataLink.h"
#include "datalayer/ValueWriters.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TScriptValue.h"
#include "platform/Geometry.h"
#include "platform/wxFileName.h"

namespace {

// A game root whose runner keeps what reaches it.
class ValueWriters : public ::testing::Test {
protected:
    // One call that reached the runner. The mark starts at -1, so a real mark of 0 cannot be
    // mistaken for a field nobody filled.
    struct Reached {
        std::string text;
        int32_t mark = -1;
        std::string caption;
    };
    void SetUp() override {
        root = std::make_unique<TTessarlineGame>();
        SetTessarline(root.get());
        // Made directly in the root before the runner is installed, so it leaves no entry in
        // reached. The expected texts of this fixture name the scene by its id, '(4,0)'.
        scene = root->CreateObject(eScenes, root->GetGameObject(), xn::GameSceneLinks, true);
        // The runner only records and reports success. No command is executed, so the scene keeps
        // its values whatever the tests write.
        SetCommandRunner(
            [this](const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption) {
                reached.push_back({text.ToUtf8(), mark, caption.ToUtf8()});
                // The caller gets a pointer to the fixture's own value, so a test chooses what a
                // command answers by filling lastResult beforehand.
                if (result) *result = &lastResult;
                return true;
            });
    }
    // The runner's lambda captures the fixture and goes first. The scene reference is let go
    // before the root that holds the object is destroyed.
    void TearDown() override {
        SetCommandRunner(nullptr);
        scene.Reset();
        SetTessarline(nullptr);
        root.reset();
    }
    // Gives an empty text when nothing has arrived, so a writer that never called the runner fails
    // a comparison instead of reading back() of an empty vector.
    std::string Last() const { return reached.empty() ? std::string() : reached.back().text; }

    std::unique_ptr<TTessarlineGame> root;
    TTesObjRef scene;
    std::vector<Reached> reached;
    TScriptValue lastResult;
};

using V = TCommandValue;

// Every row of the writers' two tables: the free function on the scene's
// field, the member of a link bound to it and the door's maker give one text.
TEST_F(ValueWriters, TheFreeFunctionAndTheMemberWriteTheMakersText) {
    // One field serves rows of every type. Since the runner does not execute the text, a rect or a
    // list written to it is as good as a flag.
    const int32_t f = xn::SceneIsMenu;
    TDataLink* link = new TDataLink(scene, f);
    const TTesObjRef any = root->GetAnyObject();
    const TTesObjRef none;
    // Holds the characters that could upset a writer: a percent sign for printf-style formatting,
    // apostrophes and a backslash for the quoting, and the closing brackets of a Lua long string.
    // The expected text has the backslash doubled and the rest unchanged, inside double quotes.
    const wxString quoted = L"50% 'off' \\ ]]";
    // Both numbers are exact in binary, so the digits do not depend on rounding: 0.5 is written
    // 0.500000 in a list by %f and 0.5 as a single value by %g.
    const std::vector<float> floats = {0.5f, -2.0f};
    const std::vector<int32_t> ints = {1, -2};
    const std::vector<TRect> rects = {TRect(1, 2, 3, 4), TRect(-5, 6, 7, 8)};
    const std::vector<TUtf8String> texts = {TUtf8String::FromCStr("a%d"), TUtf8String::FromCStr("b'c\\")};
    // Covers two things at once: the backslash separator has to come out as a forward slash, and
    // the apostrophe has to survive, giving "pictures/a'b.png".
    const wxFileName path(L"pictures\\a'b.png");
    // The empty lists, whatever their element type, have to give {} and not an empty argument.
    const std::vector<float> noFloats;
    const std::vector<int32_t> noInts;
    const std::vector<TRect> noRects;
    const std::vector<TUtf8String> noTexts;
    // The two writers are kept as closures because each value type has its own function and
    // signature; the loop below can then treat all rows alike.
    struct Row {
        const char* what;
        std::function<void()> free;
        std::function<void()> member;
        TCommandValue value;
        const char* text;
    };
    // The closures capture the locals above by reference, so they may run only while this test
    // body is active, as the loop does.
    const Row rows[] = {
        {"link", [&] { RunSetLinkValueCommand(scene, f, scene); }, [&] { link->SetLinkValue(scene); },
         V::Link(scene), "setValue(VSceneIsMenu,'(4,0)','(4,0)')"},
        {"empty link", [&] { RunSetLinkValueCommand(scene, f, none); }, [&] { link->SetLinkValue(none); },
         V::Link(none), "setValue(VSceneIsMenu,'(-1,-1)','(4,0)')"},
        {"any-object link", [&] { RunSetLinkValueCommand(scene, f, any); }, [&] { link->SetLinkValue(any); },
         V::Link(any), "setValue(VSceneIsMenu,'(-2,-2)','(4,0)')"},
        {"quote and backslash", [&] { RunSetStringValueCommand(scene, f, quoted); },
         [&] { link->SetStringValue(quoted); }, V::Text(quoted),
         "setValue(VSceneIsMenu,\"50% 'off' \\\\ ]]\",'(4,0)')"},
        {"bool", [&] { RunSetBoolValueCommand(scene, f, false); }, [&] { link->SetBoolValue(false); },
         V::Bool(false), "setValue(VSceneIsMenu,false,'(4,0)')"},
        {"negative rect", [&] { RunSetRectValueCommand(scene, f, TRect(-1, 2, 3, 4)); },
         [&] { link->SetRectValue(TRect(-1, 2, 3, 4)); }, V::Rect(TRect(-1, 2, 3, 4)),
         "setValue(VSceneIsMenu,{x=-1,y=2,width=3,height=4},'(4,0)')"},
        {"negative point", [&] { RunSetPointValueCommand(scene, f, wxPoint(-3, 9)); },
         [&] { link->SetPointValue(wxPoint(-3, 9)); }, V::Point(wxPoint(-3, 9)),
         "setValue(VSceneIsMenu,{x=-3,y=9},'(4,0)')"},
        {"path", [&] { RunSetPathValueCommand(scene, f, path); }, [&] { link->SetPathValue(path); },
         V::Path(path.GetPath()), "setValue(VSceneIsMenu,\"pictures/a'b.png\",'(4,0)')"},
        {"negative int", [&] { RunSetValueCommand(scene, f, -12); }, [&] { link->SetIntValue(-12); },
         V::Int(-12), "setValue(VSceneIsMenu,-12,'(4,0)')"},
        {"float, %g", [&] { RunSetFloatValueCommand(scene, f, 0.5f); }, [&] { link->SetFloatValue(0.5f); },
         V::Float(0.5), "setValue(VSceneIsMenu,0.5,'(4,0)')"},
        {"float list, %f", [&] { RunSetFloatListCommand(scene, f, floats); },
         [&] { link->SetFloatList(floats); }, V::List({V::Fixed(0.5), V::Fixed(-2.0)}),
         "setValue(VSceneIsMenu,{0.500000,-2.000000},'(4,0)')"},
        {"empty float list", [&] { RunSetFloatListCommand(scene, f, noFloats); },
         [&] { link->SetFloatList(noFloats); }, V::List({}), "setValue(VSceneIsMenu,{},'(4,0)')"},
        {"int list", [&] { RunSetIntListCommand(scene, f, ints); }, [&] { link->SetIntList(ints); },
         V::List({V::Int(1), V::Int(-2)}), "setValue(VSceneIsMenu,{1,-2},'(4,0)')"},
        {"empty int list", [&] { RunSetIntListCommand(scene, f, noInts); }, [&] { link->SetIntList(noInts); },
         V::List({}), "setValue(VSceneIsMenu,{},'(4,0)')"},
        {"string list", [&] { RunSetStringListCommand(scene, f, texts); },
         [&] { link->SetStringList(texts); }, V::List({V::Text(L"a%d"), V::Text(L"b'c\\")}),
         "setValue(VSceneIsMenu,{\"a%d\",\"b'c\\\\\"},'(4,0)')"},
        {"empty string list", [&] { RunSetStringListCommand(scene, f, noTexts); },
         [&] { link->SetStringList(noTexts); }, V::List({}), "setValue(VSceneIsMenu,{},'(4,0)')"},
        {"rect list", [&] { RunSetRectListCommand(scene, f, rects); }, [&] { link->SetRectList(rects); },
         V::List({V::Rect(rects[0]), V::Rect(rects[1])}),
         "setValue(VSceneIsMenu,{{x=1,y=2,width=3,height=4},{x=-5,y=6,width=7,height=8}},'(4,0)')"},
        {"empty rect list", [&] { RunSetRectListCommand(scene, f, noRects); },
         [&] { link->SetRectList(noRects); }, V::List({}), "setValue(VSceneIsMenu,{},'(4,0)')"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The maker is held to the literal text first. Both writers are then compared with that
        // same literal, so agreement with each other is not enough: a change of format in all
        // three still fails.
        EXPECT_EQ(TEditCommand::SetValue(scene, f, row.value).Text().ToUtf8(), row.text);
        row.free();
        EXPECT_EQ(Last(), row.text);
        row.member();
        EXPECT_EQ(Last(), row.text);
        // Looks at the member's call, the last one made, which passed neither mark nor caption.
        EXPECT_EQ(reached.back().mark, kMarkNone) << "no mark unless one is given";
        EXPECT_EQ(reached.back().caption, "");
    }
    TDataLink::Delete(link);
}

// The maker and a literal are both checked for the name: the apostrophe stays single and the
// backslash is doubled inside double quotes.
TEST_F(ValueWriters, TheNameAndTheNewObjectWriteTheMakersTexts) {
    RunSetNameCommand(scene, L"Bob's \\ hall");
    EXPECT_EQ(Last(), TEditCommand::SetName(scene, L"Bob's \\ hall").Text().ToUtf8());
    EXPECT_EQ(Last(), "setName('(4,0)',\"Bob's \\\\ hall\")");
    // Created in the root, not through a command, to have an existing object that the recording
    // runner can answer with.
    const TTesObjRef made = root->CreateObject(eObjects, scene, xn::SceneObjects, true);
    // The writer has to take its return value from the script result. The runner creates nothing,
    // so getting made back proves that the result was read.
    lastResult.SetObject(made);
    EXPECT_EQ(RunCreateObjectCommand(scene, xn::SceneObjects, eObjects, kMarkGroupStart), made);
    EXPECT_EQ(Last(), TEditCommand::CreateObject(eObjects, scene, xn::SceneObjects).Text().ToUtf8());
    EXPECT_EQ(reached.back().mark, kMarkGroupStart);
    // A number stands in for a command whose answer is not an object. The writer must turn it into
    // an empty reference.
    lastResult.SetInt(3);
    EXPECT_TRUE(RunCreateObjectCommand(scene, xn::SceneObjects, eObjects).IsEmpty())
        << "a result that is no object gives none";
}

// Checks a free function and a link member, each with a mark and a caption of its own. The
// recording runner opens no group, so the two calls are independent and need not form a pair.
TEST_F(ValueWriters, TheMarkAndTheCaptionReachTheRunnerAsGiven) {
    TDataLink* link = new TDataLink(scene, xn::SceneIsMenu);
    RunSetValueCommand(scene, xn::SceneIsMenu, 1, kMarkGroupStart, L"Menu");
    EXPECT_EQ(reached.back().mark, kMarkGroupStart);
    EXPECT_EQ(reached.back().caption, "Menu");
    link->SetBoolValue(true, kMarkGroupEnd, L"Menu on");
    EXPECT_EQ(reached.back().mark, kMarkGroupEnd);
    EXPECT_EQ(reached.back().caption, "Menu on");
    TDataLink::Delete(link);
}

// Runs the writers against the command queue of CommandsTest, so here the values do change and can
// be undone.
class ValueWriterMarks : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // The tests take their start index from Queued() after this set-up, so commands queued
        // earlier do not enter their counts.
        scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
        door = Make(eObjects, "Door", scene, xn::SceneObjects);
    }
    // The marks and the first caption of the commands queued from first on.
    std::vector<int32_t> Marks(size_t first) const {
        // With n commands queued beforehand and three writes after, first is n and the entries n
        // to n+2 are read.
        std::vector<int32_t> marks;
        for (size_t i = first; i < Queued(); ++i)
            marks.push_back(CommandQueue()->CommandAt(i)->Mark());
        return marks;
    }
    // The three fields the test writes, one for each command of the group. The defaulted
    // comparison covers them all, so a partial undo does not compare equal.
    struct Values {
        int32_t center;
        bool item;
        wxPoint position;
        bool operator==(const Values&) const = default;
    };
    Values DoorValues() const {
        return {door.GetInt(xn::ObjectCenter), door.GetBool(xn::ObjectIsItem),
                door.GetPoint(xn::ObjectPosition)};
    }
    // Undoes one step: whether it took the door back to its first values.
    bool OneUndoRestores(const Values& first) { return CommandQueue()->Undo() && DoorValues() == first; }
    TTesObjRef scene;
    TTesObjRef door;
};

TEST_F(ValueWriterMarks, MarksOneZeroTwoAreOneStepAsUnmarkedWritesInAScope) {
    const Values first = DoorValues();
    // Index that the first of the following commands will get, used to look up its mark and
    // caption.
    const size_t marked = Queued();
    // The caption is given with the start mark only, and the first command of the group is where
    // it is looked up.
    RunSetValueCommand(door, xn::ObjectCenter, 5, kMarkGroupStart, L"Moved");
    RunSetBoolValueCommand(door, xn::ObjectIsItem, true);
    RunSetPointValueCommand(door, xn::ObjectPosition, wxPoint(3, 4), kMarkGroupEnd);
    ASSERT_EQ(Marks(marked), (std::vector<int32_t>{kMarkGroupStart, kMarkNone, kMarkGroupEnd}));
    EXPECT_EQ(CommandQueue()->CommandAt(marked)->CallerCaption().ToUtf8(), "Moved");
    // The end mark must have closed the group, or later commands could still join it.
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    // If the writes were three separate steps, one undo would take back the position only and
    // leave the center at 5, and the comparison would fail.
    EXPECT_TRUE(OneUndoRestores(first));
    // The undone commands could still be redone. They are dropped so that the second half starts
    // without them, from the same door values as the first.
    CommandQueue()->DropRedoTail();

    const size_t scoped = Queued();
    {
        // The block matters: the group ends with its destructor at the closing brace, so the
        // checks must come after it. The writes inside carry no marks, yet the queue has to show
        // start, none and end as in the first half.
        CommandGroup group(L"Moved");
        RunSetValueCommand(door, xn::ObjectCenter, 5);
        RunSetBoolValueCommand(door, xn::ObjectIsItem, true);
        RunSetPointValueCommand(door, xn::ObjectPosition, wxPoint(3, 4));
    }
    ASSERT_EQ(Marks(scoped), (std::vector<int32_t>{kMarkGroupStart, kMarkNone, kMarkGroupEnd}));
    // This caption comes from the group's constructor, as none of the writes gave one.
    EXPECT_EQ(CommandQueue()->CommandAt(scoped)->CallerCaption().ToUtf8(), "Moved");
    EXPECT_TRUE(OneUndoRestores(first));
}

} // namespace
