// The blocks panel of an Orlin action part: the container its link names
// shown on the canvas and in the code view, a new container made once for a
// part without one, and the language service building the part's
// statements under the part's id, as a condition only for If Orlin.

#include "BlockFixture.h"
#include "blocks/BlocksCanvas.h"
#include "blocks/TesBlockCtrl.h"
#include "orlin/services/OrlinLangInterface.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "workspaces/ScriptsWorkspace.h"

#include <memory>

namespace {

using blocktest::BlocksTest;

// The tests make an action part with one of these two command numbers, bind a TesBlockCtrl to it
// through Show, and read the result from the panel's canvas, code view, log and language service.
// Show keeps one panel across calls, so a second call rebinds it, and an empty reference unbinds
// it. Container counts are compared with one taken before Show, which tells a container made by
// the panel from those already there.
constexpr int32_t kIfOrlin = 171;
constexpr int32_t kExecOrlin = 172;

class TesBlockCtrlTest : public BlocksTest {
protected:
    void TearDown() override {
        // The panel goes first, while the part it is bound to and the fixture's objects still
        // exist; the reference to the part follows, then the base class.
        panel.reset();
        part.Reset();
        BlocksTest::TearDown();
    }
    TTesObjRef NewPart(int32_t command) {
        TTesObjRef made = root->CreateObject(eActionParts, TTesObjRef(), -1, true);
        made.SetInt(xn::ActionPartCommand, command, kSetQuiet);
        return made;
    }
    void Show(const TTesObjRef& bound) {
        // Made on first use, so a test can set up the part and its container before a panel
        // exists.
        if (!panel) panel = std::make_unique<TesBlockCtrl>();
        panel->SetObject(bound, xn::ActionPartLink);
    }
    // Counts what the root holds at the moment of the call, so take the count for comparison after
    // the setup and before Show.
    size_t Containers() const {
        TObjectVector found;
        root->GetObjects(eBlockContainers, found, false);
        return found.size();
    }
    std::unique_ptr<TesBlockCtrl> panel;
    TTesObjRef part;
};

TEST_F(TesBlockCtrlTest, APartWithoutAContainerGetsOneOnFirstDisplayAndKeepsIt) {
    part = NewPart(kExecOrlin);
    const size_t before = Containers();
    Show(part);
    const TTesObjRef made = part.GetLink(xn::ActionPartLink);
    ASSERT_FALSE(made.IsEmpty()) << "the part links its new container";
    EXPECT_EQ(Containers(), before + 1);
    EXPECT_EQ(panel->CodeView()->GetObject(), made) << "the code view edits the new container";
    // Unbinding in between makes the next call a real change of object, not a repeat of the one
    // already shown.
    Show(TTesObjRef());
    Show(part);
    EXPECT_EQ(part.GetLink(xn::ActionPartLink), made) << "shown again, the same container";
    // A new panel has nothing remembered from the old one, so only the link stored on the part can
    // lead it to the container.
    panel = std::make_unique<TesBlockCtrl>();
    Show(part);
    EXPECT_EQ(Containers(), before + 1) << "another panel reuses it too";
}

TEST_F(TesBlockCtrlTest, ALinkedContainerShowsItsSourceAndItsBlocks) {
    container.SetStringWx(xn::BlockContainerSource, L"Debug.Print(\"hello\");", kSetQuiet);
    part = NewPart(kExecOrlin);
    part.SetLink(xn::ActionPartLink, container, true);
    Add(BlockKindBreak);
    WriteAll();
    // Taken once the part is linked, so any growth after this could only come from showing it.
    const size_t before = Containers();
    Show(part);
    EXPECT_EQ(Containers(), before) << "nothing made for a linked part";
    EXPECT_EQ(panel->CodeView()->GetObject(), container);
    EXPECT_EQ(panel->CodeView()->GetText(), "Debug.Print(\"hello\");");
    EXPECT_EQ(panel->Canvas()->Records().blocks.size(), 1u);
    EXPECT_TRUE(panel->Service()->storeCompiled) << "a container with source stores what it compiles";
}

TEST_F(TesBlockCtrlTest, TheServiceBuildsThePartsStatementsAsAConditionOnlyForIfOrlin) {
    // If Orlin comes back after Exec Orlin on the same panel, so the option has to go from true to
    // false and to true again; a flag that was only ever set would fail the second case.
    const struct {
        int32_t command;
        bool returnsValue;
    } cases[] = {{kIfOrlin, true}, {kExecOrlin, false}, {kIfOrlin, true}};
    for (const auto& c : cases) {
        part = NewPart(c.command);
        Show(part);
        EXPECT_EQ(panel->Service()->Options().returnsValue, c.returnsValue) << c.command;
        // Every case makes a new part, so an id kept from the part shown before would not match.
        EXPECT_EQ(panel->Service()->Options().actionPart, part.GetRef().objectId) << c.command;
        EXPECT_TRUE(panel->Service()->Options().blockMode) << "a part's text is a statement list";
    }
}

TEST_F(TesBlockCtrlTest, TheLogShowsTheMessagesOfTheShownStatements) {
    container.SetStringWx(xn::BlockContainerSource, L"Debug.Print(", kSetQuiet);
    part = NewPart(kExecOrlin);
    part.SetLink(xn::ActionPartLink, container, true);
    Show(part);
    EXPECT_FALSE(panel->LogView()->GetText().empty()) << "an unfinished call is reported";
    // The source changes behind the panel and the same part is shown again without unbinding, so
    // Show must read the text anew for the old message to go.
    container.SetStringWx(xn::BlockContainerSource, L"Delay(500);", kSetQuiet);
    Show(part);
    EXPECT_TRUE(panel->LogView()->GetText().empty()) << "statements free of messages leave the log empty";
}

TEST_F(TesBlockCtrlTest, AnUnboundPanelClearsTheCanvasAndTheCodeView) {
    part = NewPart(kExecOrlin);
    part.SetLink(xn::ActionPartLink, container, true);
    Add(BlockKindBreak);
    WriteAll();
    Show(part);
    // Makes sure a block was there to clear; otherwise the empty canvas below would prove nothing.
    ASSERT_EQ(panel->Canvas()->Records().blocks.size(), 1u);
    Show(TTesObjRef());
    EXPECT_TRUE(panel->Canvas()->Records().blocks.empty());
    EXPECT_TRUE(panel->CodeView()->GetObject().IsEmpty());
}

} // namespace
