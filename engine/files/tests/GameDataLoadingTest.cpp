/*
 * Loads projects and savegames from a temporary folder and checks the resulting roots, progress
 * events and log lines. The fixture fills a root and saves it as XML text; tests change that text,
 * for example its version number, write it to a file and load it into a new root. Savegame tests
 * first load the project and then lay the savegame over it, so a comparison with the source root
 * shows whether it was read fully. The last test replaces the process-wide format hooks and has to
 * put them back.
 */
#include "FilesTestSupport.h"
#include "ProjectTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/LoadSaveProgress.h"
#include "data/store/ProjectFormatHooks.h"
#include "files/ComposedFileFormat.h"
#include "files/ComposedFileWriter.h"
#include "files/GameDataLoading.h"
#include "files/ProjectFiles.h"
#include "files/TComposedFile.h"
#include "files/TXMLWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace formattest;

namespace {

// Keeps the texts of events not marked as formatted, in the order they arrive, so a test can
// compare them with fixed keys.
struct RecordingReceiver : TProgressReceiver {
    std::vector<std::string> keys;
    void PostLoadSaveProgress(const LoadSaveProgressEvent& e) override {
        if (!e.formatted) keys.push_back(e.text.ToUtf8());
    }
};

// Changes the first match only, and returns a text without a match unchanged. When the schema
// moves on from 209, the version texts searched for in these tests have to follow, or the tests
// would load data of the current version.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class GameDataLoading : public ::testing::Test {
protected:
    // Runs before each test, so a test may change `source` or `text` without touching the others.
    void SetUp() override {
        FillRoot(source, 1);
        text = SaveToXmlString(&source).ToUtf8();
    }
    // The game a savegame is laid over: the project as saved.
    void LoadGame(TTessarlineGame& game) {
        WriteBytes(folder.Path("game.ked"), text);
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(
            LoadProject(&game, folder.WxPath("game.ked"), wxString(), 0, 2, nullptr, nullptr, nullptr));
    }

    TempFolder folder;
    TTessarlineGame source;
    std::string text;
};

TEST_F(GameDataLoading, EditorLoadPostsThreeEventsAndLeavesTheRootUnmodified) {
    WriteBytes(folder.Path("p.ked"), text);
    TTessarlineGame root;
    RecordingReceiver receiver;
    ASSERT_TRUE(LoadGameData(&root, folder.WxPath("p.ked"), wxString(), 2, true, nullptr, &receiver));
    EXPECT_EQ(receiver.keys,
              (std::vector<std::string>{"ProgressLoad", "ProgressUpdateVersion", "ProgressLoadFinalizing"}));
    // Loading fills the root's fields, yet the root must not count as changed by the user
    // afterwards.
    EXPECT_FALSE(root.IsModified());
    EXPECT_GT(root.GetObjectCount(20), 0);
}

TEST_F(GameDataLoading, DataOlderThanVersion99IsRefusedAfterAllEvents) {
    // 98 is one below the lowest supported version. The three events show that the refusal comes
    // after loading and updating, not at the start.
    WriteBytes(folder.Path("old.ked"), Replace(text, "version=\"209\"", "version=\"98\""));
    TTessarlineGame root;
    RecordingReceiver receiver;
    LogCapture log;
    EXPECT_FALSE(LoadGameData(&root, folder.WxPath("old.ked"), wxString(), 2, true, nullptr, &receiver));
    EXPECT_TRUE(log.Contains("only games in Version >= 99 are supported..."));
    EXPECT_EQ(receiver.keys.size(), 3u);
    EXPECT_EQ(root.GetDeclaredSchemaVersion(), 209) << "the schema is back at the current version";
}

TEST_F(GameDataLoading, NewerDataIsRefusedByTheLoader) {
    WriteBytes(folder.Path("new.ked"), Replace(text, "version=\"209\"", "version=\"300\""));
    TTessarlineGame root;
    RecordingReceiver receiver;
    EXPECT_FALSE(LoadGameData(&root, folder.WxPath("new.ked"), wxString(), 2, true, nullptr, &receiver));
    // Only the first event arrives: data newer than the schema is turned down while loading,
    // before the version update begins. Data that is too old gets through all three steps first.
    EXPECT_EQ(receiver.keys, std::vector<std::string>{"ProgressLoad"});
}

// A field that projects stored from an earlier version than savegames did is
// read from a project of that version all the same: its upgrade step needs
// the value.
TEST_F(GameDataLoading, ProjectValuesReachTheirUpgradeStepBeforeSavegamesHeldThem) {
    struct Case {
        const char* version;
        const char* element;   // the start of the element that gets the value
        const char* attribute; // a field whose project range starts earlier
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // loaded root as their argument.
        bool (*upgraded)(TTessarlineGame& root);
    };
    const Case cases[] = {
        {"99", "<Game ", "GameRightMouseClick=\"1\"",
         [](TTessarlineGame& root) {
             // Step 171 turns setting 1 into an action with one part of command 45.
             TObjectVector parts;
             root.GetGameObject()
                 .GetLink(xn::GameRightClickAction)
                 .GetLinkedObjects(xn::ActionActionParts, parts);
             return parts.size() == 1 && parts[0].GetInt(xn::ActionPartCommand) == 45 &&
                    parts[0].GetInt(xn::ActionPartInt) == 1;
         }},
        {"143", "<Outfit ", "OutfitModelShadowTranslucency=\"30\"",
         [](TTessarlineGame& root) {
             // Step 160 turns a translucency into a visibility.
             TObjectVector outfits;
             root.GetObjects(eOutfits, outfits, false);
             // The translucency of 30 becomes a visibility of 100 - 30 = 70.
             return outfits.size() == 1 && outfits[0].GetInt(xn::OutfitModelShadowVisibility) == 70;
         }},
    };
    TTessarlineGame game;
    // The saved text needs an Outfit element for the second case to change. Creating a character
    // brings one outfit with it, which the next line makes sure of.
    TTesObjRef hero = game.CreateObject(eCharacters, game.GetGameObject(), xn::GameCharacterLinks, true);
    ASSERT_EQ(hero.GetListCount(xn::CharacterOutfits), 1);
    std::string saved = SaveToXmlString(&game).ToUtf8();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        std::string old = Replace(saved, "version=\"209\"", std::string("version=\"") + c.version + "\"");
        size_t at = old.find(c.element);
        ASSERT_NE(at, std::string::npos);
        // The element text ends in a space, so "<Game " cannot match a longer tag name that starts
        // the same way. The attribute goes right behind that space and brings its own space to
        // part it from the next one.
        old.insert(at + std::strlen(c.element), std::string(c.attribute) + " ");
        WriteBytes(folder.Path("old.ked"), old);
        TTessarlineGame root;
        ASSERT_TRUE(LoadGameData(&root, folder.WxPath("old.ked"), wxString(), 2, true, nullptr, nullptr));
        EXPECT_TRUE(c.upgraded(root));
    }
}

// Found by fuzzing: the player-only repairs copied the game object into the
// animation through the animation's layout (a wild read under the
// sanitizers). The mirror field takes any table; only an animation is copied.
TEST_F(GameDataLoading, PlayerRoadLoadsAMirrorThatLinksTheGameObject) {
    WriteBytes(folder.Path("mirror.ked"), "<TessarlineAdventure version=\"150\"><Animations tableId=\"9\">"
                                          "<Animation id=\"\"><AnimationMirror id=\"1\"tableId=\"-1\"/>n"
                                          "</></></>");
    TTessarlineGame root;
    // A process-wide flag. The results are kept in variables and checked after the flag is
    // cleared, because a failed ASSERT in between would leave it set for later tests.
    TTessarline::SetLoadingFlag(true);
    const bool firstPass =
        LoadProject(&root, folder.WxPath("mirror.ked"), wxString(), 0, 0, nullptr, nullptr, nullptr);
    // The second load goes into the same root and runs only if the first one succeeded.
    const bool loaded =
        firstPass && LoadGameData(&root, folder.WxPath("mirror.ked"), wxString(), 1, true, nullptr, nullptr);
    TTessarline::SetLoadingFlag(false);
    ASSERT_TRUE(loaded);
    TTesObjRef animation(root.FindObject(TObjectId(0, eAnimations)));
    ASSERT_FALSE(animation.IsEmpty());
    // The link itself is kept as loaded, pointing at the game object; what must not happen is
    // copying from it.
    EXPECT_EQ(animation.GetLink(xn::AnimationMirror).GetRef(), root.GetGameObject().GetRef());
    EXPECT_EQ(animation.GetInt(xn::AnimationPause), 15) << "its own (none) raised to the minimum, nothing copied";
}

TEST_F(GameDataLoading, MissingFileWithPathCheckFailsQuietly) {
    TTessarlineGame root;
    RecordingReceiver receiver;
    LogCapture log;
    EXPECT_FALSE(LoadGameData(&root, folder.WxPath("none.ked"), wxString(), 2, true, nullptr, &receiver));
    // No event at all means that the missing file is noticed before the first progress step is
    // posted.
    EXPECT_TRUE(receiver.keys.empty());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(GameDataLoading, FileNamePart) {
    // A backslash takes precedence: the name starts after it even if a slash follows, so "a\b/c"
    // gives "b/c". Slashes count when there is no backslash, and a bare name comes back whole.
    const char* cases[][2] = {
        {"a/b\\c.ked", "c.ked"}, {"a/b/c.ked", "c.ked"}, {"c.ked", "c.ked"}, {"a\\b/c", "b/c"}};
    for (auto& c : cases)
        EXPECT_EQ(GetFileNamePart(wxString::FromCStr(c[0])).ToUtf8(), c[1]) << c[0];
}

TEST_F(GameDataLoading, SavegameIsReadFromTheEntryWrittenFirst) {
    TXMLStringWriter data;
    ASSERT_TRUE(WriteSavegameData(&source, data));
    // A thumbnail whose name hashes below the saved data's, so the index
    // lists it first.
    std::string thumbName;
    // Tries numbered names until one hashes below the saved data's name. The folder's name is part
    // of the hashed path, so the number that fits can differ from run to run.
    for (int i = 0; thumbName.empty(); ++i) {
        std::string name = folder.Path("thumb" + std::to_string(i) + ".webp");
        if (ComposedNameHash(wxString::FromStdString(name)) < ComposedNameHash(wxString(L"ktp_savedata.xml")))
            thumbName = name;
    }
    WriteBytes(thumbName, "RIFF....WEBPVP8 not really a picture");
    TComposedFile container;
    container.ResetIndex(-1, kComposedSavegame, true);
    wxString first, second;
    FileEntryMap paths;
    // The saved data is added first and so takes position 0, although the index, sorted by hash,
    // lists the thumbnail ahead of it. A loader that took the first row of the index would read
    // the picture.
    ASSERT_TRUE(container.AddBuffer(data.GetBuffer(), wxString(L"ktp_savedata.xml"), first, 0));
    ASSERT_TRUE(container.AddFile(wxString::FromStdString(thumbName), second, paths, 0));
    wxString password(L"save password");
    ASSERT_TRUE(container.Write(true, folder.WxPath("savegame1.dat"), password, nullptr, nullptr, nullptr));

    TTessarlineGame game;
    LoadGame(game);
    ASSERT_TRUE(LoadSavegame(&game, folder.WxPath("savegame1.dat"), password));
    // An empty text from DiffRoots means that it found no difference.
    EXPECT_EQ(DiffRoots(source, game, true, false), "");
}

TEST_F(GameDataLoading, SavegameFormOfTheXmlWalk) {
    TXMLStringWriter writer;
    writer.SetFlag(1);
    ASSERT_TRUE(WriteProject(&source, writer, nullptr, true));
    std::string xml(reinterpret_cast<const char*>(writer.GetBuffer()->GetData()),
                    writer.GetBuffer()->GetSize());
    // The savegame form has SaveGame as its root element, Windows line ends and one tab before the
    // first child.
    EXPECT_NE(xml.find("\r\n<SaveGame version=\"209\">\r\n\t<Game "), std::string::npos)
        << xml.substr(0, 200);
    WriteBytes(folder.Path("save.xml"), xml);
    TTessarlineGame game;
    LoadGame(game);
    // LoadSavegame also reads a bare XML file, without a container around it.
    ASSERT_TRUE(LoadSavegame(&game, folder.WxPath("save.xml"), wxString()));
    EXPECT_EQ(DiffRoots(source, game, true, false), "");
}

} // namespace

namespace {

TEST(ProjectFormatHooksTest, StoreForwardsToTheInstalledFormats) {
    TempFolder folder;
    TTessarlineGame root;
    // A copy of the installed hooks, taken before they are emptied and written back in the last
    // line.
    TProjectFormatHooks saved = ProjectFormatHooks();
    ProjectFormatHooks() = TProjectFormatHooks();
    {
        // The block ends the capture before the hooks are installed and the save is tried again.
        LogCapture log;
        EXPECT_FALSE(root.Save(folder.WxPath("h.ked"), nullptr));
        EXPECT_TRUE(log.Contains("No project format is installed"));
    }
    // The same call on the same root now succeeds, so the hooks alone make the difference.
    InstallProjectFormatHooks();
    EXPECT_TRUE(root.Save(folder.WxPath("h.ked"), nullptr));
    TTessarlineGame loaded;
    int32_t version = -1;
    EXPECT_TRUE(loaded.LoadProject(folder.WxPath("h.ked"), wxString(), 0, 2, &version, nullptr, nullptr));
    EXPECT_EQ(version, 209);
    EXPECT_FALSE(root.SaveToXmlString().IsEmpty());
    // Put back for the tests that run later. The checks above use EXPECT, which carries on after a
    // failure, so this line is still reached.
    ProjectFormatHooks() = saved;
}

} // namespace
