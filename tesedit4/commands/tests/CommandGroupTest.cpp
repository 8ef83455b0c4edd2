// The undo group scope on the queue: one step for a scope's commands,
// nested scopes, failures, early returns, and marks set by hand inside.

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/CommandGroup.h"
#include "commands/EditCommand.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

class CommandGroupTest : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    }
    // Two commands: the menu flag, then the name.
    bool Edit(int32_t value, int32_t mark = kMarkNone) {
        return TEditCommand::SetValue(scene, xn::SceneIsMenu, TCommandValue::Bool(value % 2 == 1))
                   .Run(mark) &&
               TEditCommand::SetName(scene, wxString::Format(L"Hall %d", value)).Run();
    }
    // A command the store refuses: no such object.
    static bool Fail() { return TEditCommand::SetName(TTesObjRef(), L"x").Run(); }
    std::string Name() const { return scene.GetName().c_str(); }
    // The undo steps back to the start.
    int32_t Steps() {
        int32_t steps = 0;
        while (CommandQueue()->Undo())
            ++steps;
        return steps;
    }

    TTesObjRef scene;
};

TEST_F(CommandGroupTest, AScopesCommandsAreOneStepWithItsCaption) {
    {
        CommandGroup group(L"Rename twice");
        ASSERT_TRUE(Edit(1));
        ASSERT_TRUE(Edit(2));
    }
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption().ToUtf8(), "Rename twice");
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Name(), "Hall");
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Name(), "Hall 2");
}

TEST_F(CommandGroupTest, NestedScopesAreOneStep) {
    {
        CommandGroup outer(L"Outer");
        ASSERT_TRUE(Edit(1));
        {
            CommandGroup inner(L"Inner");
            ASSERT_TRUE(Edit(2));
            EXPECT_TRUE(CommandGroup::Open());
        }
        ASSERT_TRUE(Edit(3));
    }
    EXPECT_FALSE(CommandGroup::Open());
    EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption().ToUtf8(), "Outer");
    EXPECT_EQ(Steps(), 1);
}

TEST_F(CommandGroupTest, AScopeWhoseCommandsAllFailedLeavesNoStep) {
    {
        CommandGroup group(L"Nothing");
        EXPECT_FALSE(Fail());
        EXPECT_FALSE(Fail());
    }
    EXPECT_EQ(Queued(), 0u);
    // The next edit is a step of its own, not joined to a stray mark.
    ASSERT_TRUE(Edit(1));
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    EXPECT_EQ(Steps(), 2);
}

TEST_F(CommandGroupTest, AFailureAmongCommandsLeavesTheOthersOneStep) {
    {
        CommandGroup group;
        EXPECT_FALSE(Fail());
        ASSERT_TRUE(Edit(1));
        EXPECT_FALSE(Fail());
    }
    EXPECT_EQ(Steps(), 1);
}

TEST_F(CommandGroupTest, OneCommandStaysAPlainStep) {
    {
        CommandGroup group(L"Just one");
        ASSERT_TRUE(TEditCommand::SetName(scene, L"Yard").Run());
    }
    EXPECT_EQ(CommandQueue()->CommandAt(0)->Mark(), kMarkNone);
    EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption().ToUtf8(), "Just one");
    EXPECT_EQ(Steps(), 1);
}

// The undo list labels a group by its opening command's caption.
TEST_F(CommandGroupTest, AScopeNamedAfterItsLastCommandReadsAsThatCommand) {
    {
        CommandGroup group(CommandGroup::kNamedAfterLast);
        ASSERT_TRUE(Edit(1));
        ASSERT_TRUE(TEditCommand::SetValue(scene, xn::SceneIsMenu, TCommandValue::Bool(false)).Run());
    }
    const TCommand& last = *CommandQueue()->CommandAt(size_t(CommandQueue()->CurrentIndex()));
    ASSERT_FALSE(last.CommandCaption().IsEmpty());
    EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption(), last.CommandCaption());
    EXPECT_TRUE(last.CallerCaption().IsEmpty());
    EXPECT_EQ(Steps(), 1);
    {
        CommandGroup group(CommandGroup::kNamedAfterLast);
        EXPECT_FALSE(Fail());
    }
    EXPECT_TRUE(CommandQueue()->CommandAt(0)->CallerCaption() == last.CommandCaption())
        << "a scope in which nothing ran names no earlier command";
}

TEST_F(CommandGroupTest, AnEarlyReturnClosesTheScope) {
    const auto edit = [this](bool stop) {
        CommandGroup group(L"Edit");
        if (!Edit(1) || stop) return;
        Edit(2);
    };
    edit(true);
    EXPECT_FALSE(CommandGroup::Open());
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    ASSERT_TRUE(TEditCommand::SetName(scene, L"Late").Run());
    EXPECT_EQ(Steps(), 2) << "the later edit is no part of the returned scope";
}

// Code that still marks its commands runs inside a scope: the scope's
// marks win, so no start or end of its own splits the step.
TEST_F(CommandGroupTest, MarksSetInsideTheScopeAreTheScopes) {
    {
        CommandGroup group;
        ASSERT_TRUE(Edit(1, kMarkGroupStart));
        CloseCommandGroup();
        ASSERT_TRUE(Edit(2, kMarkGroupEnd));
    }
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    EXPECT_EQ(Steps(), 1);
}

// A group left open on purpose before the scope (a dialog's) is its
// owner's to close: the scope's commands join it and set no marks.
TEST_F(CommandGroupTest, AGroupOpenBeforeTheScopeIsJoinedNotClosed) {
    ASSERT_TRUE(TEditCommand::SetName(scene, L"Opened").Run(kMarkGroupStart));
    {
        CommandGroup group(L"Inside");
        ASSERT_TRUE(Edit(1));
    }
    EXPECT_NE(CommandQueue()->FindOpenGroup(), nullptr);
    CloseCommandGroup();
    EXPECT_EQ(Steps(), 1);
}

} // namespace
