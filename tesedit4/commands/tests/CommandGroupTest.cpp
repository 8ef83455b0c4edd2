// The undo group scope on the queue: one step for a scope's commands,
// nested scopes, failures, early returns, and marks set by hand inside.

#include <gtest/gtest.h>

#include <memory>

#include "CommandsFixture.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

class CommandGroupTest : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    }
    // The engine's runner still takes a group mark: a scope holds whatever
    // its caller sets.
    static bool RunMarked(const TEditCommand& command, int32_t mark) {
        return ExecuteCommandString(command.Text(), nullptr, mark, L"");
    }
    // Two commands: the menu flag, then the name.
    bool Edit(int32_t value, int32_t mark = kMarkNone) {
        return RunMarked(TEditCommand::SetValue(scene, xn::SceneIsMenu, TCommandValue::Bool(value % 2 == 1)),
                         mark) &&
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

// A scope inside another gives its caption to its first command, as the
// command's own: the outer step, given none, reads as its first command.
TEST_F(CommandGroupTest, AnInnerScopesCaptionGoesToItsFirstCommand) {
    for (const bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst);
        const size_t from = Queued();
        {
            CommandGroup outer;
            if (!innerFirst) ASSERT_TRUE(TEditCommand::SetName(scene, L"Before").Run());
            {
                CommandGroup inner(L"Inner");
                ASSERT_TRUE(Edit(1));
            }
        }
        const TCommand& opening = *CommandQueue()->CommandAt(from);
        const TCommand& innersFirst = *CommandQueue()->CommandAt(from + (innerFirst ? 0 : 1));
        EXPECT_EQ(innersFirst.CallerCaption().ToUtf8(), "Inner");
        EXPECT_EQ(opening.CallerCaption().ToUtf8(), innerFirst ? "Inner" : opening.CommandCaption().ToUtf8());
    }
    EXPECT_EQ(Steps(), 2);
}

// The open scopes are their queue's: a queue set up while a scope is open
// on another starts with none, and the scope's end marks nothing on it.
TEST_F(CommandGroupTest, AScopeCountsOnItsOwnQueue) {
    auto scope = std::make_unique<CommandGroup>(L"On the first queue");
    ASSERT_TRUE(Edit(1));
    EXPECT_TRUE(CommandGroup::Open());
    SetCommandQueue(std::make_unique<TCommandQueue>());
    EXPECT_FALSE(CommandGroup::Open()) << "the new queue has no scope open";
    ASSERT_TRUE(Edit(2));
    scope.reset();
    EXPECT_FALSE(CommandGroup::Open());
    ASSERT_EQ(Queued(), 2u);
    EXPECT_EQ(CommandQueue()->CommandAt(1)->Mark(), kMarkNone);
    EXPECT_TRUE(CommandQueue()->CommandAt(0)->CallerCaption().IsEmpty());
    EXPECT_EQ(Steps(), 2) << "each command of the new queue a step of its own";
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
TEST_F(CommandGroupTest, AScopeNamedAfterItsFirstOrLastCommandReadsAsThatCommand) {
    for (const CommandGroup::Naming naming :
         {CommandGroup::kNamedAfterFirst, CommandGroup::kNamedAfterLast}) {
        const size_t from = Queued();
        {
            CommandGroup group(naming);
            ASSERT_TRUE(Edit(1));
            ASSERT_TRUE(TEditCommand::SetName(scene, L"Yard").Run());
        }
        const TCommand& first = *CommandQueue()->CommandAt(from);
        const TCommand& last = *CommandQueue()->CommandAt(Queued() - 1);
        ASSERT_NE(first.CommandCaption(), last.CommandCaption());
        const TCommand& named = naming == CommandGroup::kNamedAfterFirst ? first : last;
        EXPECT_EQ(first.CallerCaption(), named.CommandCaption()) << naming;
        const wxString label = first.CallerCaption();
        {
            CommandGroup group(naming);
            EXPECT_FALSE(Fail());
        }
        EXPECT_TRUE(CommandQueue()->CommandAt(from)->CallerCaption() == label)
            << "a scope in which nothing ran names no earlier command";
    }
    EXPECT_EQ(Steps(), 2);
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
    ASSERT_TRUE(RunMarked(TEditCommand::SetName(scene, L"Opened"), kMarkGroupStart));
    {
        CommandGroup group(L"Inside");
        ASSERT_TRUE(Edit(1));
    }
    EXPECT_NE(CommandQueue()->FindOpenGroup(), nullptr);
    CloseCommandGroup();
    EXPECT_EQ(Steps(), 1);
}

// A dialog's commands run while it is open, under a group their first one
// opened; its close adopts them into one step with the close's own.
TEST_F(CommandGroupTest, CommandsQueuedBeforeTheScopeFromTheGivenIndexJoinItsStep) {
    ASSERT_TRUE(TEditCommand::SetName(scene, L"Before").Run());
    const int32_t opened = CommandQueue()->CurrentIndex() + 1;
    ASSERT_TRUE(Edit(1, kMarkGroupStart));
    ASSERT_TRUE(Edit(2));
    {
        CommandGroup group(L"Dialog", opened);
        ASSERT_TRUE(Edit(3));
    }
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    EXPECT_EQ(CommandQueue()->CommandAt(size_t(opened))->CallerCaption().ToUtf8(), "Dialog");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(), "Before") << "one undo takes the dialog's commands with the close's";
    EXPECT_EQ(Steps(), 1);
}

TEST_F(CommandGroupTest, AnAdoptingScopeJoinsAGroupOpenedBeforeItsFirstCommand) {
    ASSERT_TRUE(RunMarked(TEditCommand::SetName(scene, L"Outer"), kMarkGroupStart));
    const int32_t from = CommandQueue()->CurrentIndex() + 1;
    ASSERT_TRUE(Edit(1));
    {
        CommandGroup group(L"Dialog", from);
        ASSERT_TRUE(Edit(2));
    }
    EXPECT_NE(CommandQueue()->FindOpenGroup(), nullptr) << "the older group is its owner's to close";
    CloseCommandGroup();
    EXPECT_EQ(Steps(), 1);
}

// A dialog's scope is held in a shared pointer its answer keeps: the step
// ends at the answer, not when the last holder lets go.
TEST_F(CommandGroupTest, AHeldScopeEndsAtClose) {
    auto held = std::make_shared<CommandGroup>(L"Dialog");
    ASSERT_TRUE(Edit(1));
    ASSERT_TRUE(Edit(2));
    EXPECT_TRUE(CommandGroup::Open());
    held->Close();
    held->Close();
    EXPECT_FALSE(CommandGroup::Open());
    ASSERT_TRUE(TEditCommand::SetName(scene, L"After").Run());
    held.reset();
    EXPECT_FALSE(CommandGroup::Open());
    EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption().ToUtf8(), "Dialog");
    EXPECT_EQ(Steps(), 2) << "the later edit is a step of its own";
}

// The queue may lose commands while a scope is open: older ones folded
// into a newer write, undone ones dropped by a new command. The scope's
// step is its own commands still done, wherever they now stand.
TEST_F(CommandGroupTest, AScopeFindsItsCommandsAfterTheQueueChangedBeneathIt) {
    ASSERT_TRUE(TEditCommand::SetName(scene, L"Older").Run());
    ASSERT_TRUE(TEditCommand::SetName(scene, L"Old").Run());
    {
        CommandGroup group(L"Folded");
        ASSERT_TRUE(Edit(1));
        ASSERT_TRUE(CommandQueue()->Remove(0));
    }
    ASSERT_EQ(Queued(), 3u);
    EXPECT_EQ(CommandQueue()->CommandAt(1)->Mark(), kMarkGroupStart);
    EXPECT_EQ(CommandQueue()->CommandAt(1)->CallerCaption().ToUtf8(), "Folded");
    EXPECT_EQ(CommandQueue()->CommandAt(2)->Mark(), kMarkGroupEnd);
    {
        CommandGroup group(L"Redone");
        ASSERT_TRUE(Edit(2));
        ASSERT_TRUE(CommandQueue()->Undo());
        ASSERT_TRUE(CommandQueue()->Undo());
        ASSERT_TRUE(TEditCommand::SetName(scene, L"Last").Run());
    }
    EXPECT_EQ(CommandQueue()->CommandAt(Queued() - 1)->Mark(), kMarkNone) << "one command done: a plain step";
    EXPECT_EQ(Steps(), 3);
    EXPECT_EQ(Name(), "Older") << "the removed rename is no longer undone";
}

} // namespace
