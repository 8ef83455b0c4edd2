// Dragging rows of an object list: one changeOrder counted in the object's
// own parent list, so the object lands where it was dropped even when the
// rows skip a sibling; drops across parents or in id order move nothing.

#include "commands/ObjectRowMoves.h"
#include "CommandsFixture.h"

namespace {

class RowMoves : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        scene = Make(eScenes, "Scene", Game(), xn::GameSceneLinks);
        for (const char* name : {"A", "B", "C", "D", "E", "F"}) objects.push_back(Make(eObjects, name, scene, xn::SceneObjects));
    }
    std::string Order() const {
        TObjectVector linked;
        scene.GetLinkObjects(xn::SceneObjects, 1, linked);
        std::string order;
        for (const TTesObjRef& object : linked) order += object.GetName().c_str();
        return order;
    }
    TObjectVector Rows(const char* names) const {
        TObjectVector rows;
        for (const char* c = names; *c; ++c) rows.push_back(objects[static_cast<size_t>(*c - 'A')]);
        return rows;
    }
    TTesObjRef scene;
    TObjectVector objects;
};

TEST_F(RowMoves, AllSiblingsAsRowsMoveByTheRowDistance) {
    const struct {
        int32_t from, to;
        const char* command;
        const char* order;
    } cases[] = {
        {2, 5, "changeOrder('down','(6,2)',{flags=1,amount=2})", "ABDECF"},
        {5, 2, "changeOrder('up','(6,5)',{flags=1,amount=3})", "ABFCDE"},
        {0, 6, "changeOrder('down','(6,0)',{flags=1,amount=5})", "BCDEFA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const TObjectVector rows = Rows("ABCDEF");
        const std::optional<TEditCommand> command = BuildRowMoveCommand(rows, c.from, c.to, 1);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->Text().ToUtf8(), c.command);
        ASSERT_TRUE(MoveRowByCommand(rows, c.from, c.to, 1));
        EXPECT_EQ(Order(), c.order);
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_EQ(Order(), "ABCDEF");
    }
}

TEST_F(RowMoves, ASkippedSiblingStillLandsTheObjectWhereItWasDropped) {
    // A dropped behind D: past B too, which the rows do not show.
    ASSERT_TRUE(MoveRowByCommand(Rows("ACDE"), 0, 3, 1));
    EXPECT_EQ(Order(), "BCDAEF");
}

TEST_F(RowMoves, DropsThatMoveNothingOrCrossParentsRunNothing) {
    TTesObjRef other = Make(eScenes, "Other", Game(), xn::GameSceneLinks);
    TTesObjRef stranger = Make(eObjects, "X", other, xn::SceneObjects);
    TObjectVector mixed = Rows("AB");
    mixed.push_back(stranger);
    const size_t before = Queued();
    EXPECT_FALSE(MoveRowByCommand(mixed, 0, 3, 1));
    EXPECT_FALSE(MoveRowByCommand(Rows("ABC"), 0, 2, kRowsById));
    EXPECT_FALSE(MoveRowByCommand(Rows("ABC"), 1, 2, 1)) << "dropped just behind itself";
    EXPECT_FALSE(MoveRowByCommand(Rows("ABC"), 7, 0, 1));
    EXPECT_EQ(Queued(), before);
    EXPECT_EQ(Order(), "ABCDEF");
}

} // namespace
