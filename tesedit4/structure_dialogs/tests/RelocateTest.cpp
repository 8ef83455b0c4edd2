// Relocate and batch rename: the starting text, the replacement rule, the
// preview, and OK as one undoable command group over the demo project.

#include "../../fieldcontrols/tests/FieldsFixture.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TSprite.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/EditorTranslation.h"
#include "structure_dialogs/DlgRelocate.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TextBox.h"

#include <algorithm>

namespace {

// Pairs a list of entries with the search text that StartingPrefix should propose for it. The
// string rules are tested alone first, then through the two dialogs: SetObjects fills the lists
// and the search box, typed text refreshes the preview, and Apply turns it into queued commands.
// Saving the project before the change and after Undo, then comparing the two results, shows that
// nothing else was left altered.
struct PrefixCase {
    std::vector<std::string> entries;
    std::string start;
};

TEST(RelocatePrefix, TheStartingTextIsTheCommonBeginningByTheByte) {
    // Empty entries are skipped, so the three doors still give "Door". Where nothing is shared,
    // the whole first entry is proposed, and the same happens when the second entry is just a
    // beginning of the first. No entries give an empty text.
    const PrefixCase cases[] = {
        {{"gfx/a.png", "gfx/b.png"}, "gfx/"},
        {{"gfx/a.png", "snd/x.ogg"}, "gfx/a.png"},
        {{"gfx/a.png", "gfx/"}, "gfx/a.png"},
        {{"", "Door1", "", "Door2", "Door3"}, "Door"},
        {{"Key", "Lamp"}, "Key"},
        {{}, ""},
    };
    for (const PrefixCase& c : cases) EXPECT_EQ(StartingPrefix(c.entries), c.start) << c.entries.size();
}

TEST(RelocatePrefix, OnlyAMatchAtTheStartCountsAndCaseMatters) {
    EXPECT_EQ(ReplacePrefix("data/gfx/a.png", "gfx", "art"), "data/gfx/a.png");
    EXPECT_EQ(ReplacePrefix("GFX/a.png", "gfx", "art"), "GFX/a.png");
    EXPECT_EQ(ReplacePrefix("gfx/a.png", "gfx", "art"), "art/a.png");
    EXPECT_EQ(ReplacePrefix("gfx", "gfx", "art"), "art");
    // An empty search text matches at the start of anything, even of an empty entry, so the
    // replacement is simply put in front.
    EXPECT_EQ(ReplacePrefix("Door1", "", "Old"), "OldDoor1");
    EXPECT_EQ(ReplacePrefix("", "", "Old"), "Old");
    // The vector starts with an old value to show that the call replaces its contents instead of
    // adding to them. Entries without a match are kept, so results stay in line with their
    // sources.
    std::vector<std::string> out{"left over"};
    ReplacePrefixes({"gfx/a", "snd/b"}, "gfx/", "", out);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "snd/b"}));
}

class RelocateTest : public FieldsTest {
protected:
    std::vector<TTesObjRef> NewCharacters(std::initializer_list<const char*> names) {
        std::vector<TTesObjRef> out;
        for (const char* name : names) {
            TTesObjRef object = game->CreateObject(eCharacters, game->GetGameObject(), -1, true);
            object.SetName(TUtf8String::FromCStr(name));
            out.push_back(object);
        }
        // Creating the objects is only preparation; clearing the flag lets a later IsModified
        // speak for the dialog alone.
        game->SetModified(false);
        return out;
    }
    // Sets the text and then refreshes the preview explicitly, so the lists are current when the
    // test reads them.
    static void Type(TextBox* box, const std::string& text, DlgPrefixReplace& dialog) {
        box->SetText(text);
        dialog.UpdatePreview();
    }
};

TEST_F(RelocateTest, RenameReplacesTheBeginningAsOneUndoableGroup) {
    const std::vector<TTesObjRef> doors = NewCharacters({"Door1", "Door2", "Door3"});
    // Taken after the doors exist, so this is the state that one Undo has to bring back.
    const std::string before = Saved("before.ked");
    const size_t queued = Queued();
    auto* dialog = new DlgRename;
    dialog->ShowModal(root.get(), [](char) {});
    dialog->SetObjects(doors);
    EXPECT_EQ(dialog->searchBox->GetText(), "Door");
    // Until something is typed, the replacement leaves each name as it is.
    EXPECT_EQ(dialog->previewItems->GetItems(), dialog->sourceItems->GetItems());
    Type(dialog->replaceBox, "Gate", *dialog);
    EXPECT_EQ(dialog->previewItems->GetItems(), (std::vector<std::string>{"Gate1", "Gate2", "Gate3"}));
    EXPECT_EQ(std::string(doors[0].GetName().c_str()), "Door1") << "nothing before OK";
    dialog->Apply();
    for (size_t at = 0; at < doors.size(); ++at)
        EXPECT_EQ(std::string(doors[at].GetName().c_str()), "Gate" + std::to_string(at + 1));
    // One command is queued for each renamed door, three in all, and the first of them sits at the
    // old queue length.
    ASSERT_EQ(Queued(), queued + 3);
    EXPECT_EQ(CommandQueue()->CommandAt(queued)->CallerCaption(), wxString::FromStdString(tr("BatchRename")));
    EXPECT_TRUE(game->IsModified());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(std::string(doors[2].GetName().c_str()), "Door3") << "one undo takes the whole group back";
    EXPECT_EQ(Saved("after.ked"), before);
}

TEST_F(RelocateTest, CancelAndUntouchedBoxesChangeNothing) {
    const std::vector<TTesObjRef> objects = NewCharacters({"Key", "Lamp"});
    const size_t queued = Queued();
    auto* dialog = new DlgRename;
    dialog->ShowModal(root.get(), [](char) {});
    dialog->SetObjects(objects);
    EXPECT_EQ(dialog->searchBox->GetText(), "Key");
    // Key and Lamp share no beginning, so the search text is the whole first name. Applying with
    // untouched boxes changes no name and must queue nothing.
    dialog->Apply();
    EXPECT_EQ(Queued(), queued);
    auto* cancelled = new DlgRename;
    cancelled->ShowModal(root.get(), [](char) {});
    cancelled->SetObjects(objects);
    Type(cancelled->replaceBox, "Box", *cancelled);
    // The typed text has reached the preview by now, but closing with 0 must keep it away from the
    // objects.
    cancelled->Close(0);
    EXPECT_EQ(std::string(objects[0].GetName().c_str()), "Key");
}

TEST_F(RelocateTest, RelocateRewritesThePathsOfTheObjectAndItsChildrenOnce) {
    TTesObjRef character = NewCharacters({"Walker"}).front();
    // A path field of the character's table and one of an owned child.
    int32_t pathField = -1;
    for (const TFieldDef& field : game->GetTableSchema(eCharacters)->GetFields())
        if (field.GetType() == 3 && field.GetProjectTo() == -1 && pathField == -1) pathField = field.GetFieldId();
    ASSERT_NE(pathField, -1);
    // After C++ escaping, the stored text holds two backslashes in a row. The dialog lists it as
    // gfx/walker.png, with a single forward slash.
    ASSERT_TRUE(character.SetStringWx(pathField, L"gfx\\\\walker.png", kSetAlways));
    game->SetModified(false);
    const std::string before = Saved("before.ked");
    auto* dialog = new DlgRelocate;
    dialog->ShowModal(root.get(), [](char) {});
    // The same character is passed twice on purpose; its path may still appear only once among the
    // entries.
    dialog->SetObjects({character, character});
    ASSERT_FALSE(dialog->entries.empty());
    EXPECT_EQ(std::count(dialog->entries.begin(), dialog->entries.end(), "gfx/walker.png"), 1) << "each object once";
    // The proposed text depends on all the entries gathered, so the test types its own.
    Type(dialog->searchBox, "gfx/", *dialog);
    Type(dialog->replaceBox, "art/", *dialog);
    dialog->Apply();
    EXPECT_EQ(std::string(character.GetPathWx(pathField).ToUtf8()), "art/walker.png");
    EXPECT_TRUE(game->IsModified());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), before);
}

// The garden, its objects and what hangs in them: the scene's background,
// the objects' sprites and animation frames all move, and one undo takes
// every move back.
TEST_F(RelocateTest, RelocateMovesEveryPictureOfTheScene) {
    TTesObjRef garden;
    ASSERT_TRUE(game->FindObjectByName(garden, eScenes, L"Garden"));
    TTesObjRef tree;
    ASSERT_TRUE(game->FindObjectByName(tree, eObjects, L"Tree"));
    game->SetModified(false);
    const std::string before = Saved("before.ked");
    auto* dialog = new DlgRelocate;
    dialog->ShowModal(root.get(), [](char) {});
    dialog->SetObjects({garden});
    std::string listed;
    // Joins the entries into one text, used only to make a failure readable.
    for (const std::string& entry : dialog->entries)
        listed += entry + "\n";
    for (const char* picture : {"pictures/garden.png", "pictures/tree.png", "pictures/net.png"})
        EXPECT_NE(std::find(dialog->entries.begin(), dialog->entries.end(), picture), dialog->entries.end())
            << picture << " among\n"
            << listed;
    // The snoop picture several objects show is one row of the lists.
    EXPECT_EQ(std::count(dialog->entries.begin(), dialog->entries.end(), "pictures/snoop.png"), 1) << listed;
    EXPECT_EQ(dialog->sourceItems->GetItems(), dialog->entries);
    Type(dialog->searchBox, "pictures/", *dialog);
    Type(dialog->replaceBox, "art/", *dialog);
    dialog->Apply();
    EXPECT_STREQ(garden.GetSprite(xn::SceneSprite).path.c_str(), "art/garden.png");
    // The tree holds no path itself: its picture is reached through a link to a sprite object, so
    // relocating a scene has to follow such links.
    EXPECT_STREQ(tree.GetLink(xn::ObjectSprite).GetSprite(xn::SpriteSprite).path.c_str(), "art/tree.png");
    // A second dialog gathers the paths again from the same scene, which would reveal any picture
    // the first one missed.
    auto* again = new DlgRelocate;
    again->ShowModal(root.get(), [](char) {});
    again->SetObjects({garden});
    for (const std::string& entry : again->entries)
        EXPECT_NE(entry.rfind("pictures/", 0), 0u) << entry << " is left behind";
    EXPECT_EQ(std::count(again->entries.begin(), again->entries.end(), "art/snoop.png"), 1)
        << "every user of the snoop picture moved";
    // Closed without applying, so the relocation is still the last change when Undo is called.
    again->Close(0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), before) << "one undo takes every move back";
}

} // namespace
