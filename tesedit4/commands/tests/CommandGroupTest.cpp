// The undo group scope on the queue: one step for a scope's commands,
// nested scopes, failures, early returns, marks set by hand inside, a
// cancelled scope and a scope that joins the step before it.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "CommandsFixture.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "datalayer/ValueWriters.h"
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

// The value writers given marks 1, 0 and 2 make one step, as the same
// writes unmarked in a scope do, with the same marks and caption.
TEST_F(CommandGroupTest, WritesMarkedOneZeroTwoAreOneStepAsUnmarkedWritesInAScope) {
    const TTesObjRef door = Make(eObjects, "Door", scene, xn::SceneObjects);
    const auto values = [&door] {
        return std::make_tuple(door.GetInt(xn::ObjectCenter), door.GetBool(xn::ObjectIsItem),
                               door.GetPoint(xn::ObjectPosition));
    };
    const auto marks = [](size_t first) {
        std::vector<int32_t> found;
        for (size_t i = first; i < Queued(); ++i)
            found.push_back(CommandQueue()->CommandAt(i)->Mark());
        return found;
    };
    const auto first = values();
    const std::vector<int32_t> step = {kMarkGroupStart, kMarkNone, kMarkGroupEnd};
    for (const bool scoped : {false, true}) {
        SCOPED_TRACE(scoped ? "in a scope" : "marked");
        const size_t from = Queued();
        {
            auto group = scoped ? std::make_unique<CommandGroup>(L"Moved") : nullptr;
            RunSetValueCommand(door, xn::ObjectCenter, 5, scoped ? kMarkNone : kMarkGroupStart,
                               scoped ? wxString() : wxString(L"Moved"));
            RunSetBoolValueCommand(door, xn::ObjectIsItem, true);
            RunSetPointValueCommand(door, xn::ObjectPosition, wxPoint(3, 4),
                                    scoped ? kMarkNone : kMarkGroupEnd);
        }
        EXPECT_EQ(marks(from), step);
        EXPECT_EQ(CommandQueue()->CommandAt(from)->CallerCaption().ToUtf8(), "Moved");
        EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_TRUE(values() == first) << "one undo takes the three writes back";
        CommandQueue()->DropRedoTail();
    }
}

// What the undo list holds: every queued command, and the current one.
struct UndoList {
    std::vector<const TCommand*> commands;
    int32_t current = -1;
    bool operator==(const UndoList&) const = default;
};

UndoList TheUndoList() {
    UndoList list;
    for (size_t i = 0; i < CommandQueue()->Count(); ++i)
        list.commands.push_back(CommandQueue()->CommandAt(i));
    list.current = CommandQueue()->CurrentIndex();
    return list;
}

// A cancelled scope takes its commands back: the data and the undo list are
// as they were, an older redo tail included when the scope ran nothing; an
// outer scope keeps its own commands.
TEST_F(CommandGroupTest, ACancelledScopeLeavesTheDataAndTheUndoListAsTheyWere) {
    struct Case {
        int32_t commands;
        bool inOuterScope;
        bool redoTailBefore;
    };
    const Case cases[] = {{0, false, true}, {1, false, false}, {3, false, false},
                          {0, true, false}, {1, true, false},  {3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.commands << " commands, outer " << c.inOuterScope);
        CommandQueue()->Clear();
        ASSERT_TRUE(TEditCommand::SetName(scene, L"Before").Run());
        if (c.redoTailBefore) {
            ASSERT_TRUE(TEditCommand::SetName(scene, L"Undone").Run());
            ASSERT_TRUE(CommandQueue()->Undo());
        }
        const UndoList before = TheUndoList();
        {
            auto outer = c.inOuterScope ? std::make_unique<CommandGroup>(L"Outer") : nullptr;
            if (outer) ASSERT_TRUE(TEditCommand::SetName(scene, L"Outer").Run());
            const std::string kept = Name();
            const UndoList atInner = TheUndoList();
            CommandGroup group(L"Inner");
            for (int32_t i = 1; i <= c.commands; ++i)
                ASSERT_TRUE(Edit(i));
            EXPECT_EQ(group.Queued(), c.commands > 0);
            group.Cancel();
            EXPECT_FALSE(group.Queued());
            EXPECT_EQ(Name(), kept);
            EXPECT_FALSE(scene.GetBool(xn::SceneIsMenu));
            EXPECT_TRUE(TheUndoList() == atInner);
        }
        if (!c.inOuterScope) {
            EXPECT_TRUE(TheUndoList() == before);
            continue;
        }
        EXPECT_EQ(Name(), "Outer");
        EXPECT_EQ(Queued(), before.commands.size() + 1) << "the outer scope's command stays";
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_EQ(Name(), "Before");
    }
}

// A cancelled scope stays open: what runs in it after the cancel is its step.
TEST_F(CommandGroupTest, WhatRunsAfterACancelIsTheScopesStep) {
    ASSERT_TRUE(TEditCommand::SetName(scene, L"Before").Run());
    {
        CommandGroup group(L"Add");
        ASSERT_TRUE(Edit(1));
        group.Cancel();
        ASSERT_TRUE(Edit(2));
        ASSERT_TRUE(Edit(3));
    }
    EXPECT_EQ(Queued(), 5u);
    EXPECT_EQ(CommandQueue()->CommandAt(1)->CallerCaption().ToUtf8(), "Add");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(), "Before");
}

// A typed entry's writes: each write's scope joins the step of the ones
// before it while nothing was done or undone between, and the whole reads
// as its first write; cancelling a scope that joined takes the step back.
TEST_F(CommandGroupTest, AScopeJoinsTheStepBeforeItWhileThatIsTheNewest) {
    ASSERT_TRUE(TEditCommand::SetName(scene, L"Before").Run());
    CommandStep entry;
    {
        CommandGroup write(&entry, L"Typed");
        ASSERT_TRUE(Edit(1));
    }
    {
        CommandGroup write(&entry, L"Typed again");
        ASSERT_TRUE(Edit(2));
        ASSERT_TRUE(write.Queued());
    }
    {
        CommandGroup write(&entry, L"Typed again");
        EXPECT_FALSE(Fail());
        EXPECT_FALSE(write.Queued()) << "the step is the earlier scopes'";
    }
    {
        CommandGroup write(&entry);
        ASSERT_TRUE(Edit(3));
    }
    EXPECT_EQ(CommandQueue()->CommandAt(1)->CallerCaption().ToUtf8(), "Typed");
    EXPECT_EQ(CommandQueue()->CommandAt(1)->Mark(), kMarkGroupStart);
    EXPECT_EQ(Name(), "Hall 3");
    {
        CommandGroup back(&entry);
        back.Cancel();
    }
    EXPECT_EQ(Name(), "Before");
    EXPECT_EQ(Queued(), 1u) << "the entry left no step and nothing to redo";
}

// Nothing joins a step once something else was done, or it was undone (and
// redone): the later scope is a step of its own, and the step it leaves.
TEST_F(CommandGroupTest, NoScopeJoinsAStepAcrossAnUndoOrALaterCommand) {
    const std::function<void()> between[] = {
        [] { ASSERT_TRUE(CommandQueue()->Undo()); },
        [] {
            ASSERT_TRUE(CommandQueue()->Undo());
            ASSERT_TRUE(CommandQueue()->Redo());
        },
        [this] { ASSERT_TRUE(TEditCommand::SetName(scene, L"Between").Run()); },
    };
    for (size_t i = 0; i < std::size(between); ++i) {
        SCOPED_TRACE(i);
        CommandQueue()->Clear();
        ASSERT_TRUE(TEditCommand::SetName(scene, L"Before").Run());
        CommandStep entry;
        {
            CommandGroup write(&entry);
            ASSERT_TRUE(Edit(1));
        }
        between[i]();
        const size_t first = size_t(CommandQueue()->CurrentIndex() + 1);
        const std::string nameBefore = Name();
        {
            CommandGroup write(&entry, L"Later");
            ASSERT_TRUE(Edit(2));
        }
        EXPECT_EQ(CommandQueue()->CommandAt(first)->CallerCaption().ToUtf8(), "Later");
        // The step is the later scope's now: taking it back leaves the
        // earlier one.
        {
            CommandGroup back(&entry);
            back.Cancel();
        }
        EXPECT_EQ(Queued(), first);
        EXPECT_EQ(Name(), nameBefore);
    }
}

// A scope that joins nothing (null) is a plain scope, with its caption and
// its choice of repeats.
TEST_F(CommandGroupTest, AScopeOnNoStepIsAPlainScope) {
    for (const auto repeats : {CommandGroup::kRepeatsStay, CommandGroup::kRepeatsMerge}) {
        CommandGroup write(nullptr, L"Plain", repeats);
        ASSERT_TRUE(TEditCommand::SetValue(scene, xn::SceneIsMenu, TCommandValue::Bool(true)).Run());
    }
    EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption().ToUtf8(), "Plain");
    EXPECT_EQ(Queued(), 1u) << "the repeated write took the place of the first";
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
