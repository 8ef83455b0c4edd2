// The editor's import as one undo step: undo gives every changed text its
// languages and stamp back, redo the imported ones; a refused file queues
// nothing.

#include "TextProjectFixture.h"

#include "datalayer/EditorData.h"
#include "lua/TCommandQueue.h"
#include "texts/CmdImportTexts.h"
#include "texts/TextImport.h"

using namespace texttest;

namespace {

// Registers the fixture's project and a new command queue as the global ones, so that an import
// can be run as a command, and compares whole snapshots of the texts around it.
class TextImportUndoTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        SetTessarline(&root);
        SetCommandQueue(std::make_unique<TCommandQueue>());
    }
    void TearDown() override {
        // Both globals are cleared before the base class cleans up: the project they refer to is a
        // member of this fixture and goes away with it.
        SetCommandQueue(nullptr);
        SetTessarline(nullptr);
        TextProjectTest::TearDown();
    }
    int32_t Import(const std::string& bytes) {
        WriteBytes(dir / "in.po", bytes);
        return RunImportAsCommand(root,
                                  [&] { return ImportTexts(root, Path("in.po"), false, false, true, true); });
    }
    std::string Header() const {
        return "# translation language: German, id:" + std::to_string(Id(german)) + "\n";
    }
    // Keeps the complete list of language entries, so the comparison also notices an entry that
    // was added or taken away, not just other wording.
    struct TState {
        TRecordList languages;
        int32_t stamp;
        bool operator==(const TState&) const = default;
    };
    // The order is said, narrated, answer, and the tests index by it. The lists are copied, so a
    // snapshot stays as it was when the texts change later.
    std::vector<TState> States() const {
        std::vector<TState> states;
        for (const TTesObjRef& text : {said, narrated, answer}) {
            states.push_back({{}, text.GetStamp()});
            text.GetRecordList(xn::TextTextLanguages, states.back().languages);
        }
        return states;
    }
};

TEST_F(TextImportUndoTest, TheWholeImportIsOneStepThatUndoAndRedoReplay) {
    const std::vector<TState> saved = States();
    // Set after the snapshot, because the stamp an imported text gets is later expected to differ
    // from the saved one.
    root.SetRevision(7);
    const std::string po =
        Header() + "#: id:" + std::to_string(Id(said)) + "," + std::to_string(Id(narrated)) +
        "\n#: translated speech file:de/z.ogg\nmsgstr \"Zu.\"\n\n#: id:" + std::to_string(Id(answer)) +
        "\nmsgstr \"Tag\"\n";
    // Two messages, though three texts change.
    EXPECT_EQ(Import(po), 2);
    ASSERT_EQ(CommandQueue()->Count(), 1u);
    const std::vector<TState> imported = States();
    EXPECT_EQ(Entry(narrated, german), "Zu.") << "the narrator's text had no German entry";
    EXPECT_NE(imported[0].stamp, saved[0].stamp) << "an imported text counts as changed";

    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_TRUE(States() == saved) << "undo gives the saved languages and stamps back";
    // Undo removes the entry the import created; an entry left with an empty wording would read as
    // "" here.
    EXPECT_EQ(Entry(narrated, german), "-");
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Entry(said, german), "Zu.");
    EXPECT_EQ(Entry(said, german, true), "de/z.ogg");
    EXPECT_EQ(Entry(answer, german), "Tag");
}

TEST_F(TextImportUndoTest, AnImportThatChangesNothingQueuesNothing) {
    // An unknown language, a wording the text already has, and invalid UTF-8.
    for (const std::string& po : {std::string("# translation language: French, id:99\n"),
                                  Header() + "#: id:" + std::to_string(Id(answer)) + "\nmsgstr \"Hallo\"\n",
                                  Header() + "#: id:" + std::to_string(Id(said)) + "\nmsgstr \"\xff\"\n"}) {
        // The result is not checked, as only the queue matters here. It is shared by the three
        // imports and must still be empty after each.
        Import(po);
        EXPECT_EQ(CommandQueue()->Count(), 0u) << po;
    }
}

} // namespace
