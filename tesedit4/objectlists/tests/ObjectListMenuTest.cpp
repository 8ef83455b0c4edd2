// The entries lists and trees put on the main frame's context menu: their
// order, that Disable and Enable act on the selection as one undo step
// whose undo saves the same bytes, and the empty places' entries.

#include "ObjectListFixture.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "objectlists/ObjectBatchDialogs.h"
#include "objectlists/TesObjListCtrl.h"
#include "application/MainFrame.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "window/Menu.h"

namespace {

// Fills a Menu through the list or tree itself, reads the titles back and calls the entries'
// handlers directly, so no popup or mouse event is involved. A test binds the list to a table,
// selects rows, lets AddObjectMenuEntries fill the menu and then uses Titles or Run. Filling and
// running are separate moments: which entries exist is settled at the first, while the selection
// they act on is read at the second.
class ObjectListMenuTest : public ObjectListTest {
protected:
    TesObjListCtrl* list = nullptr;

    void SetUp() override {
        ObjectListTest::SetUp();
        list = new TesObjListCtrl;
        list->SetRect({0, 0, 300, 400});
        root->AddChild(list);
    }

    void Bind(const std::string& filter) {
        // The filter dies when this helper returns, although the list is used long after, so the
        // list must not need it beyond the call. A failed assertion leaves only this helper, not
        // the test.
        const auto source = Filter(filter);
        ASSERT_TRUE(list->SetTableSource(source.get(), 1));
    }

    static std::vector<std::string> Titles(const Menu& menu) {
        std::vector<std::string> titles;
        for (const MenuEntry& entry : menu.GetEntries())
            titles.push_back(entry.item->GetTitle());
        return titles;
    }

    // Runs the handlers of each entry with that title, whatever its state. A title that no entry
    // has runs nothing and reports nothing, so the caller has to check the effect.
    static void Run(Menu& menu, const std::string& title) {
        for (const MenuEntry& entry : menu.GetEntries())
            if (entry.item->GetTitle() == title)
                for (const auto& handler : entry.handlers)
                    handler();
    }
};

TEST_F(ObjectListMenuTest, AnActionRowOffersDisablingAndActsOnTheCurrentRow) {
    Bind("\\eActions");
    list->SelectItem(1, true);
    ASSERT_EQ(list->GetCurrentIndex(), 1);
    Menu menu("", "", 0);
    // Starts at row 0 while row 1 is current. The reference is passed to be changed: after the
    // call it must name the current row's object.
    TTesObjRef pointed = list->GetObjectAt(0);
    list->AddObjectMenuEntries(menu, pointed);
    EXPECT_EQ(Titles(menu), (std::vector<std::string>{::tr("#Copy"), ::tr("#Paste"), ::tr("#Duplicate"), ::tr("#Disable"),
                                                      ::tr("#Enable"), ::tr("#Export"), ::tr("#Import")}));
    EXPECT_EQ(pointed, list->GetObjectAt(1));
}

TEST_F(ObjectListMenuTest, DisablingTheSelectionIsOneStepWithAByteExactUndo) {
    Bind("\\eActions");
    // The baseline is saved before any edit, so the comparison after the undo covers the whole
    // project and not just the two flags.
    const std::string before = Saved("before.ked");
    list->SelectItem(0, true);
    list->SelectItem(2, true);
    // Rows 0 and 2 are selected and row 1 between them is not, which tells acting on a selection
    // from acting on a range.
    Menu menu("", "", 0);
    TTesObjRef pointed = list->GetObjectAt(0);
    list->AddObjectMenuEntries(menu, pointed);
    const size_t queued = Queued();
    Run(menu, ::tr("#Disable"));
    EXPECT_TRUE(list->GetObjectAt(0).GetBool(xn::ActionDisabled));
    EXPECT_TRUE(list->GetObjectAt(2).GetBool(xn::ActionDisabled));
    EXPECT_FALSE(list->GetObjectAt(1).GetBool(xn::ActionDisabled));
    // Only growth of the queue is checked here. That both rows change back after a single Undo is
    // what proves the one step.
    EXPECT_GT(Queued(), queued);
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(list->GetObjectAt(0).GetBool(xn::ActionDisabled));
    EXPECT_FALSE(list->GetObjectAt(2).GetBool(xn::ActionDisabled));
    EXPECT_EQ(Saved("after.ked"), before);
    ASSERT_TRUE(Redo());
    // The redo has disabled both rows again, so the same menu's other entry has something to
    // enable.
    Run(menu, ::tr("#Enable"));
    EXPECT_FALSE(list->GetObjectAt(0).GetBool(xn::ActionDisabled));
}

TEST_F(ObjectListMenuTest, OtherRowsAndEmptyPlacesOfferTheirOwnEntries) {
    Bind("\\eObjects");
    Menu row("", "", 0);
    TTesObjRef pointed = list->GetObjectAt(0);
    list->AddObjectMenuEntries(row, pointed);
    EXPECT_EQ(Titles(row), (std::vector<std::string>{::tr("#Copy"), ::tr("#Paste"), ::tr("#Duplicate"), ::tr("#Export"),
                                                     ::tr("#Import")}));
    Menu empty("", "", 0);
    list->AddEmptyPlaceMenuEntries(empty);
    EXPECT_EQ(Titles(empty), (std::vector<std::string>{::tr("#Paste"), ::tr("#Import")}));
    // This tree has no model, no object and no parent; the entries for an empty place must not
    // depend on them.
    TesObjTreeCtrl tree;
    Menu treeEmpty("", "", 0);
    tree.AddEmptyPlaceMenuEntries(treeEmpty);
    EXPECT_EQ(Titles(treeEmpty), (std::vector<std::string>{::tr("#AddItem"), ::tr("#Paste")}));
}

TEST_F(ObjectListMenuTest, AnEntryOfAListThatIsGoneDoesNothing) {
    Bind("\\eObjects");
    list->SelectItem(0, true);
    Menu menu("", "", 0);
    TTesObjRef pointed = list->GetObjectAt(0);
    list->AddObjectMenuEntries(menu, pointed);
    // The list is taken out of the root before it is deleted, so the root keeps no pointer to it.
    // The menu and its handlers live on, and running one must not touch the deleted list.
    root->RemoveChild(list);
    delete list;
    list = nullptr;
    // Emptied first, so that text found afterwards could only come from the handler.
    clipboard.Clear();
    Run(menu, ::tr("#Copy"));
    EXPECT_TRUE(clipboard.IsEmpty());
}

TEST_F(ObjectListMenuTest, ABussOrderLockIsAnUndoableCommandOfTheAudioWorkspace) {
    TTesObjRef bus = Object(eAudioBusses, 0);
    ASSERT_FALSE(bus.IsEmpty());
    ASSERT_FALSE(bus.GetBool(xn::AudioBusLocked));
    TesObjTreeCtrl tree;
    tree.SetObject(bus);
    // CurrentWorkspace returns a reference to shared state, so the old value is kept and put back
    // as soon as the second menu is filled.
    const int32_t kept = CurrentWorkspace();
    Menu elsewhere("", "", 0);
    TTesObjRef pointed = bus;
    tree.AddObjectMenuEntries(elsewhere, pointed);
    EXPECT_EQ(Titles(elsewhere), (std::vector<std::string>{::tr("#AddItem"), ::tr("#DelObject"), ::tr("#Copy"),
                                                           ::tr("#Paste"), ::tr("#Duplicate")}));
    // The same bus offers five entries outside this workspace and eight inside it; import, export
    // and the order lock are the three added.
    CurrentWorkspace() = 37;
    Menu audio("", "", 0);
    tree.AddObjectMenuEntries(audio, pointed);
    CurrentWorkspace() = kept;
    EXPECT_EQ(Titles(audio), (std::vector<std::string>{::tr("#AddItem"), ::tr("#DelObject"), ::tr("#Copy"),
                                                       ::tr("#Paste"), ::tr("#Duplicate"), ::tr("#Import"),
                                                       ::tr("#Export"), ::tr("#LockOrder")}));
    const std::string before = Saved("before.ked");
    Run(audio, ::tr("#LockOrder"));
    EXPECT_TRUE(bus.GetBool(xn::AudioBusLocked));
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(bus.GetBool(xn::AudioBusLocked));
    EXPECT_EQ(Saved("after.ked"), before);
}

TEST_F(ObjectListMenuTest, RelocateAndRenameOpenTheirDialogsForTheSelectionOnly) {
    std::vector<std::vector<TTesObjRef>> asked;
    // Records the objects each dialog is asked for. It captures a local by reference, which is why
    // the makers are taken away again at the end of the test.
    const auto maker = [&](const std::vector<TTesObjRef>& objects) -> Dialog* {
        asked.push_back(objects);
        return new MessageDialog("", "", false);
    };
    SetObjectBatchDialogMakers(maker, maker);
    Bind("\\eObjects");
    Menu menu("", "", 0);
    TTesObjRef pointed = list->GetObjectAt(0);
    list->AddObjectMenuEntries(menu, pointed);
    const std::vector<std::string> titles = Titles(menu);
    ASSERT_GE(titles.size(), 2u);
    // With makers set, the two batch entries come last. The size check above keeps end() - 2
    // within the vector.
    EXPECT_EQ(std::vector<std::string>(titles.end() - 2, titles.end()),
              (std::vector<std::string>{::tr("#Relocate"), ::tr("#BatchRename")}));
    // A row was pointed at when the menu was filled, but none is selected, so the maker must not
    // be called.
    Run(menu, ::tr("#Relocate"));
    EXPECT_TRUE(asked.empty()) << "nothing is selected";
    list->SelectItem(1, true);
    // The menu was filled before row 1 was selected; the handler still passes that row, because it
    // reads the selection when it runs.
    Run(menu, ::tr("#BatchRename"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::vector<TTesObjRef>{list->GetObjectAt(1)});
    ASSERT_NE(ShownMessage(), nullptr);
    ShownMessage()->Close(0);
    SetObjectBatchDialogMakers({}, {});
}

} // namespace
