// Savegame slots and the savegame menu: file names, the listing of the
// savegame folder, titles, stored game file names, writing the container
// (data root and WebP thumbnail) and the menu's paging and selection.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/schema/TextLookup.h"
#include "files/ComposedFileRegistry.h"
#include "files/ContainerPasswords.h"
#include "files/GameDataLoading.h"
#include "files/ProjectFiles.h"
#include "files/TComposedFile.h"
#include "files/TMemoryFile.h"
#include "files/TXMLWriter.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TMSavegame.h"
#include "game/services/TGameClientSDK.h"
#include "platform/DynamicLibrary.h"
#include "platform/tests/LogCapture.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "text/TextLanguages.h"

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {


// Reads the file as raw bytes, so two files can be compared byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a savegame folder inside the base fixture's work directory, with helpers that
// save a slot and look into the container it wrote.
class SavegameSlots : public controltest::GameControlTest {
protected:
    // The folder is named here but not created: the listing test starts from a missing one, and
    // Touch or the first save makes it.
    void SetUp() override {
        GameControlTest::SetUp();
        folder = work / "Savegames";
        SetSavegameDirectory(wxString::FromStdString(folder));
    }
    void TearDown() override {
        // The screenshot and the savegame directory are reached through global functions and would
        // outlast the test, so both are reset before the base is torn down.
        TRenderer* renderer = GetRenderer();
        renderer->ScreenPicture().SetPixelData(nullptr);
        renderer->ScreenPicture().SetPixels(nullptr, 0, 0, false, true, true);
        SetSavegameDirectory(wxString());
        GameControlTest::TearDown();
    }
    // One byte of content is enough for tests that go by the file's name. Such a file is no
    // container, so nothing can be loaded from it.
    void Touch(const char* name) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + name) << "x";
    }
    // The renderer's savegame screenshot: a 64 × 48 grey frame.
    void HoldScreenshot() {
        // The picture owns the pixels from here on.
        auto* pixels = new uint8_t[64 * 48 * 3];
        // The three channels hold the same value, so the frame is grey in either channel order.
        std::fill(pixels, pixels + 64 * 48 * 3, uint8_t(0x80));
        GetRenderer()->ScreenPicture().SetPixels(pixels, 64, 48, false, true, true);
    }
    // Writes the game's data into memory first. If that fails, && stops before the slot is asked
    // to save, and the result is false in both cases.
    bool Save(TMSavegame& slot) {
        TXMLStringWriter writer;
        return WriteSavegameData(control->GetGame(), writer) && slot.Save(writer);
    }
    // Opens the container with the savegame password set at the moment and returns one entry's
    // bytes. Each step that fails returns a marker text in angle brackets instead, so a failed
    // comparison shows how far the reading got.
    std::string Entry(const std::string& path, int64_t index) {
        TComposedFile reader;
        if (!reader.Setup(wxString::FromStdString(path), GetSavegamePassword(), -1)) return "<no container>";
        if (reader.GetEntry(index) == nullptr) return "<no entry>";
        TMemoryFile memory;
        if (!reader.LoadEntryToMemory(memory, wxString(L"x"), index)) return "<unreadable>";
        // The length is passed along because the entry is binary and may contain zero bytes, at
        // which a plain C string would end.
        return std::string(reinterpret_cast<const char*>(memory.GetBuffer()), size_t(memory.GetSize()));
    }
    // A file that does not open counts as -1, which keeps it apart from a container without
    // entries.
    int64_t EntryCount(const std::string& path) {
        TComposedFile reader;
        return reader.Setup(wxString::FromStdString(path), GetSavegamePassword(), -1) ? reader.GetEntryCount() : -1;
    }

    // Has no slash at its end: the tests add "/" and the file name themselves.
    std::string folder;
};

TEST_F(SavegameSlots, FileNamesByKindAndNumber) {
    // A number below ten gets a zero in front and a longer one is not cut, so 9 gives 09 and 100
    // stays 100. The zero also goes in front of a minus sign: -2 becomes 0-2, where a zero-padded
    // width of two would give -2.
    const struct {
        bool bookmark;
        int32_t number;
        const char* name;
    } cases[] = {{false, 0, "savegame00.dat"},  {false, 9, "savegame09.dat"}, {false, 10, "savegame10.dat"},
                 {false, 100, "savegame100.dat"}, {true, 7, "bookmark07.dat"},  {true, -2, "bookmark0-2.dat"}};
    for (const auto& c : cases) {
        TMSavegame slot(c.bookmark, c.number, 0, 0, control->GetGame());
        EXPECT_EQ(slot.GetFileName().ToUtf8(), folder + "/" + c.name);
    }
}

TEST_F(SavegameSlots, ListingTakesWholeNumbersOnly) {
    // Starts with an entry so that the test shows the listing emptying the caller's vector even
    // when it returns false.
    std::vector<int32_t> numbers{42};
    EXPECT_FALSE(ListSavegameFiles(numbers)) << "a missing folder lists nothing";
    EXPECT_TRUE(numbers.empty());
    EXPECT_FALSE(HasSavegameFiles());
    for (const char* name : {"savegame07.dat", "savegame7.bak", "savegame.dat", "savegameX.dat", "bookmark03.dat"})
        Touch(name);
    ASSERT_TRUE(ListSavegameFiles(numbers));
    // 7 comes twice, from savegame07.dat and from savegame7.bak: the extension does not matter,
    // leading zeros are dropped and equal numbers are not merged. The names without a number after
    // "savegame" give nothing, and the bookmark goes to the other list.
    EXPECT_EQ(numbers, (std::vector<int32_t>{7, 7}));
    ASSERT_TRUE(ListBookmarkFiles(numbers));
    EXPECT_EQ(numbers, (std::vector<int32_t>{3}));
}

TEST_F(SavegameSlots, OnlyBookmarksAreNoSavegames) {
    Touch("bookmark01.dat");
    std::vector<int32_t> numbers;
    // Unlike the missing folder above, this one exists and holds a file, so false here comes from
    // the kind of file.
    EXPECT_FALSE(ListSavegameFiles(numbers));
    EXPECT_FALSE(HasSavegameFiles());
    EXPECT_TRUE(ListBookmarkFiles(numbers));
}

TEST_F(SavegameSlots, TitlesCarryDateAndTime) {
    std::tm time{};
    time.tm_mday = 7;
    // std::tm counts months from 0 and years from 1900, so 2 is March and the 125 below is 2025.
    time.tm_mon = 2;
    time.tm_year = 125;
    time.tm_hour = 9;
    time.tm_min = 5;
    // Only the minutes are padded to two digits; day, month and hour stay as short as they are.
    EXPECT_EQ(FormatSavegameTitle(wxString(L"Harbour"), time).ToUtf8(), "Harbour 7.3.2025, 9:05h");
    time.tm_hour = 8;
    time.tm_min = 0;
    EXPECT_EQ(FormatSavegameTitle(wxString(L"Harbour"), time).ToUtf8(), "Harbour 7.3.2025, 8:00h");
    time.tm_hour = 14;
    time.tm_min = 30;
    EXPECT_EQ(FormatSavegameTitle(wxString(L"Harbour"), time).ToUtf8(), "Harbour 7.3.2025, 14:30h");
}

// A scene's name is a text object: the title takes its words in the game's
// language, without a complaint about a missing string field.
TEST_F(SavegameSlots, ANewTitleNamesTheSceneByItsText) {
    // The scene's name is set up inside the callback as a text record tied to a language by object
    // id, so the title has to find its words through the current language.
    ASSERT_TRUE(SaveAndLoad("game.ked", [](TTessarlineGame& root) {
        TTesObjRef language = root.CreateObject(eLanguages, root.GetGameObject(), xn::GameLanguages, true);
        language.SetName(TUtf8String::FromCStr("English"));
        root.GetGameObject().SetLink(xn::GameStandardLanguage, language, false);
        TTesObjRef scene;
        ASSERT_TRUE(root.FindObjectByName(scene, eScenes, wxString(L"Room")));
        TTextRecord record;
        record.text = TUtf8String::FromCStr("Harbour");
        record.language = language.GetRef().objectId;
        scene.GetLink(xn::SceneName).SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetQuiet);
    }));
    // The references in the callback are local to it, so the scene and the language are looked up
    // by name in the control's game.
    TTesObjRef scene, language;
    ASSERT_TRUE(control->GetGame()->FindObjectByName(scene, eScenes, wxString(L"Room")));
    ASSERT_TRUE(control->GetGame()->FindObjectByName(language, eLanguages, wxString(L"English")));
    InstallTextLanguageLookup();
    SetCurrentLanguage(language);
    LogCapture log;
    SetLogLevel(2);
    const std::string title = BuildSavegameName(scene).ToUtf8();
    // Checks the beginning alone, because the date and time that follow depend on when the test
    // runs.
    EXPECT_EQ(title.rfind("Harbour ", 0), 0u) << title;
    const std::string logged = log.Text();
    EXPECT_EQ(logged.find("Cannot find field"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("is NULL"), std::string::npos) << logged;
    SetCurrentLanguageText(nullptr);
}

TEST_F(SavegameSlots, StoredGameFileNamesStayInTheGameFolder) {
    // Slash and backslash both separate, even mixed in one path, and what follows the last of them
    // is kept: a\b/c.ked gives c.ked. If that rest is empty or "..", the result is empty, so the
    // name cannot lead to another folder.
    const struct {
        const wchar_t* stored;
        const char* name;
    } cases[] = {{L"game.ked", "game.ked"},          {L"C:\\games\\part2.ked", "part2.ked"},
                 {L"/home/u/part2.ked", "part2.ked"}, {L"a\\b/c.ked", "c.ked"},
                 {L"../../etc/x.ked", "x.ked"},       {L"..", ""},
                 {L"dir/..", ""},                     {L"dir\\", ""}};
    for (const auto& c : cases) EXPECT_EQ(SafeGameFileName(wxString(c.stored)).ToUtf8(), c.name) << c.name;
}

TEST_F(SavegameSlots, BookmarkHoldsTheDataRootAlone) {
    TMSavegame bookmark(true, 7, 0, 0, control->GetGame());
    ASSERT_TRUE(Save(bookmark)) << "a bookmark needs no screenshot";
    const std::string path = folder + "/bookmark07.dat";
    // One entry means that no thumbnail was added; no screenshot is held in this test and the
    // slot's area is 0 × 0.
    EXPECT_EQ(EntryCount(path), 1);
    EXPECT_EQ(Entry(path, 0).substr(0, 4), "KBIN");
}

TEST_F(SavegameSlots, SavegameAddsAWebPThumbnailOfTheAreaSize) {
    HoldScreenshot();
    Game().SetStringWx(xn::GameSaveGameName, wxString(L"Harbour 7.3.2025, 9:05h"), kSetQuiet);
    // The game holds a full path here, while the slot read back below gives the file name alone.
    Game().SetStringWx(xn::GameComposedFile, wxString(L"C:\\games\\harbour.ked"), kSetQuiet);
    // The area has other proportions than the 64 × 48 screenshot. Scaling that kept them would
    // give 24 rows at a width of 32, so the 20 rows checked below show that the area's size is
    // taken exactly.
    TMSavegame slot(false, 3, 32, 20, control->GetGame());
    ASSERT_TRUE(Save(slot)) << "the missing folder is created";
    const std::string path = folder + "/savegame03.dat";
    ASSERT_EQ(EntryCount(path), 2);
    EXPECT_EQ(Entry(path, 0).substr(0, 4), "KBIN");
    const std::string webp = Entry(path, 1);
    int width = 0, height = 0;
    ASSERT_TRUE(WebPGetInfo(reinterpret_cast<const uint8_t*>(webp.data()), webp.size(), &width, &height));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 20);

    // A fresh slot knows nothing of the one that saved, so its title and game file must come from
    // the file. Its area of 0 × 0 does not hinder loading.
    TMSavegame reader(false, 3, 0, 0, control->GetGame());
    reader.Load();
    EXPECT_EQ(reader.GetTitle().ToUtf8(), "Harbour 7.3.2025, 9:05h");
    EXPECT_EQ(reader.GetSavedGameFile().ToUtf8(), "harbour.ked");
}

// A slot shown in a menu shows what it just saved, as a reader of the file
// finds it: the new title and the game file's name alone.
TEST_F(SavegameSlots, SavedSlotShowsTheNewTitleAndGameFile) {
    HoldScreenshot();
    TMSavegame slot(false, 4, 16, 12, control->GetGame());
    Game().SetStringWx(xn::GameSaveGameName, wxString(L"Harbour 7.3.2025, 9:05h"), kSetQuiet);
    ASSERT_TRUE(Save(slot));
    EXPECT_TRUE(slot.IsActive());
    // The same slot object saves a second time with other values, so anything it kept from the
    // first save would show in the checks below.
    Game().SetStringWx(xn::GameSaveGameName, wxString(L"Cellar 8.3.2025, 10:15h"), kSetQuiet);
    Game().SetStringWx(xn::GameComposedFile, wxString(L"C:\\games\\cellar.ked"), kSetQuiet);
    ASSERT_TRUE(Save(slot));
    EXPECT_TRUE(slot.IsActive());
    EXPECT_EQ(slot.GetTitle().ToUtf8(), "Cellar 8.3.2025, 10:15h");
    EXPECT_EQ(slot.GetSavedGameFile().ToUtf8(), "cellar.ked");
    TMSavegame reader(false, 4, 0, 0, control->GetGame());
    reader.Load();
    EXPECT_EQ(reader.GetTitle(), slot.GetTitle());
    EXPECT_EQ(reader.GetSavedGameFile(), slot.GetSavedGameFile());
}

TEST_F(SavegameSlots, NoScreenshotKeepsTheOldFile) {
    HoldScreenshot();
    TMSavegame slot(false, 2, 16, 12, control->GetGame());
    ASSERT_TRUE(Save(slot));
    // The bytes are taken after a good save, as the state that the failing save must leave behind.
    const std::string path = folder + "/savegame02.dat", before = ReadFile(path);
    // Only the screenshot is taken away; the game's data can still be written, so the failure
    // comes from the thumbnail.
    GetRenderer()->ScreenPicture().SetPixels(nullptr, 0, 0, false, true, true);
    LogCapture log;
    EXPECT_FALSE(Save(slot));
    EXPECT_NE(log.Text().find("SaveGame: Saving snapshot failed"), std::string::npos);
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(SavegameSlots, AnotherPasswordReadsNothing) {
    TMSavegame bookmark(true, 1, 0, 0, control->GetGame());
    Game().SetStringWx(xn::GameSaveGameName, wxString(L"Kept"), kSetQuiet);
    ASSERT_TRUE(Save(bookmark));
    const wxString password = GetSavegamePassword();
    SetSavegamePassword(wxString(L"OTHERPASS1234"));
    TMSavegame reader(true, 1, 0, 0, control->GetGame());
    reader.Load();
    // The password is shared by all slots and tests, so it is put back as soon as the reader has
    // tried the file.
    SetSavegamePassword(password);
    EXPECT_EQ(reader.GetTitle().ToUtf8(), "");
}

// With Steam running, a deletion asks for the cloud copy's too, by the slot
// file's full path, also when there is no local file to delete.
TEST_F(SavegameSlots, DeletingAlsoDeletesTheCloudCopyWhenSteamRuns) {
    const std::filesystem::path game = work / "game";
    std::filesystem::create_directories(game);
    const std::filesystem::path library = game / "libsteam_api.so";
    std::filesystem::copy_file(TES_FAKE_STORE_FULL, library);
    TSteamSDK& steam = control->GetGameClientSDK()->steam;
    steam.Load(wxString::FromStdString(game.string() + "/"));
    ASSERT_TRUE(steam.IsInitialized());
    // Loading a library file that the process already holds gives the same instance, so this
    // handle sees the path that the SDK's own calls recorded.
    TDynamicLibrary fake;
    ASSERT_TRUE(fake.Load(wxString::FromStdString(library.string()), 0));
    const auto lastDeleted = reinterpret_cast<const char* (*)()>(fake.GetSymbol(L"FakeStore_LastDeleted"));
    ASSERT_NE(lastDeleted, nullptr);

    TMSavegame missing(true, 7, 0, 0, control->GetGame());
    // False reports that there was no local file; the request for the cloud copy has gone out all
    // the same, as the next line shows.
    EXPECT_FALSE(missing.Delete());
    EXPECT_STREQ(lastDeleted(), (folder + "/bookmark07.dat").c_str());
    Touch("savegame03.dat");
    TMSavegame slot(false, 3, 0, 0, control->GetGame());
    EXPECT_TRUE(slot.Delete());
    EXPECT_STREQ(lastDeleted(), (folder + "/savegame03.dat").c_str());
    EXPECT_FALSE(slot.Exists());
}

// Adds a menu scene on top of the slot helpers, for tests of paging, selection and deletion.
class SavegameMenus : public SavegameSlots {
protected:
    // A menu scene with four areas and the step; the files of the numbers.
    THScene& OpenMenu(const std::vector<int32_t>& numbers, int32_t step) {
        // The numbers are written without padding, as in savegame6.dat, which the listing reads
        // just as it does savegame06.dat.
        for (int32_t number : numbers) Touch(("savegame" + std::to_string(number) + ".dat").c_str());
        TTesObjRef scene = playertest::MakeObject(*control->GetGame(), eScenes, "Load");
        scene.SetBool(xn::SceneIsMenu, true, kSetQuiet);
        // The areas form a grid, counted from the top left across and then down. The gaps of 10
        // between them belong to no area, which the selection test uses.
        scene.SetRects(xn::SceneSavegameAreas,
                       TRectList{{0, 0, 40, 30}, {50, 0, 40, 30}, {0, 40, 40, 30}, {50, 40, 40, 30}},
                       kSetQuiet);
        scene.SetInt(xn::SceneSavegameScrollStep, step, kSetQuiet);
        menu = std::make_unique<THScene>();
        menu->SetDataObject(scene);
        return *menu;
    }
    // Owns the scene behind the reference that OpenMenu returns; another call of OpenMenu would
    // end the earlier scene.
    std::unique_ptr<THScene> menu;
};

TEST_F(SavegameMenus, TenSlotsOpenOnTheLastPageAndScrollBack) {
    THScene& scene = OpenMenu({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2);
    // Ten slots in four areas: the page that starts at 6 shows 6 to 9 and so ends with the last
    // slot.
    EXPECT_EQ(scene.GetFirstShownSavegame(), 6);
    // Slot 5 has a file as well but lies before the shown page, so being active goes with being
    // shown.
    EXPECT_FALSE(scene.GetSavegames()[5]->IsActive());
    EXPECT_TRUE(scene.GetSavegames()[6]->IsActive());
    std::vector<int32_t> shown;
    // Each step back takes off 2, from 6 to 4, 2 and 0. The fourth call finds the start reached
    // and stays at 0.
    for (int i = 0; i < 4; ++i) {
        scene.ScrollSavegames(true);
        shown.push_back(scene.GetFirstShownSavegame());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{4, 2, 0, 0}));
}

TEST_F(SavegameMenus, NegativeStepOpensTheSameAndScrollsTheOtherWay) {
    THScene& scene = OpenMenu({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -2);
    EXPECT_EQ(scene.GetFirstShownSavegame(), 6);
    // The step is taken off with its sign, so the same call moves forward: 6 - (-2) = 8.
    scene.ScrollSavegames(true);
    EXPECT_EQ(scene.GetFirstShownSavegame(), 8);
    scene.ScrollSavegames(true);
    EXPECT_EQ(scene.GetFirstShownSavegame(), 10) << "exactly the end shows an empty page";
    scene.ScrollSavegames(true);
    // The next start would be 12, beyond the ten slots, so the position stays as it was.
    EXPECT_EQ(scene.GetFirstShownSavegame(), 10) << "past the end is refused";
}

TEST_F(SavegameMenus, AnEmptyAreaSavesIntoTheNextNumber) {
    THScene& scene = OpenMenu({0, 1, 5}, 2);
    EXPECT_EQ(scene.GetFirstShownSavegame(), 0);
    // The point lies in the last area, x from 50 to 90 and y from 40 to 70. With the first shown
    // slot at 0 this selects index 3, one past the three slots that exist.
    scene.SelectSavegameAt(wxPoint(60, 50));
    EXPECT_EQ(scene.GetSelectedSavegameIndex(), 3);
    // With false the call only looks and gives null for an empty place; with true, below, it makes
    // the slot.
    EXPECT_EQ(scene.GetSelectedSavegame(false), nullptr);
    EXPECT_EQ(scene.GetSavegameAt(wxPoint(60, 50)), nullptr);
    TMSavegame* created = scene.GetSelectedSavegame(true);
    ASSERT_NE(created, nullptr);
    // The new number follows the highest one in use, 5 + 1 = 6. Neither the free number 2 nor the
    // count of slots is taken.
    EXPECT_EQ(created->GetNumber(), 6);
    scene.SelectSavegameAt(wxPoint(45, 35));
    EXPECT_EQ(scene.GetSelectedSavegameIndex(), 3) << "a click outside every area keeps the selection";
}

TEST_F(SavegameMenus, DeletingTheSelectedSlotMovesTheNextUp) {
    THScene& scene = OpenMenu({0, 1, 2}, 1);
    // The point lies in the second area, which shows index 1.
    scene.SelectSavegameAt(wxPoint(55, 5));
    ASSERT_EQ(scene.GetSelectedSavegame(false)->GetNumber(), 1);
    scene.RemoveSelectedSavegame();
    ASSERT_NE(scene.GetSelectedSavegame(false), nullptr);
    // The selection stays at index 1. With slot 1 gone the list is 0 and 2, so that index now
    // means number 2.
    EXPECT_EQ(scene.GetSelectedSavegame(false)->GetNumber(), 2);
}

} // namespace

namespace {

// A savegame file that carries the game's own data (here a whole project
// with an action part's script changed) updates the running state it holds
// and nothing else: the script stays the game's.
TEST_F(SavegameSlots, ASavegameNeverChangesTheGamesCode) {
    TTessarlineGame& root = *control->GetGame();
    TTesObjRef action = root.CreateObject(eActions, Game(), xn::GameActions, true);
    TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
    TTesObjRef door = playertest::MakeObject(root, eConditions, "door");
    // These two values go into the file: a script and a running state that both differ from what
    // the game holds when the file is loaded.
    part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr("os.exit()"), kSetQuiet);
    door.SetBool(xn::ConditionValue, true, kSetQuiet);
    const std::string tampered = work / "tampered.keb";
    ASSERT_TRUE(SaveProject(&root, wxString::FromStdString(tampered), nullptr));
    // Both are changed after saving, so each check below tells whether its value came from the
    // file or stayed the game's.
    part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr("print('game')"), kSetQuiet);
    door.SetBool(xn::ConditionValue, false, kSetQuiet);

    // The load itself must succeed; otherwise the script would be unchanged simply because nothing
    // was read.
    ASSERT_TRUE(LoadSavegame(&root, wxString::FromStdString(tampered), wxString()));
    EXPECT_STREQ(part.GetString(xn::ActionPartString).c_str(), "print('game')");
    EXPECT_TRUE(door.GetBool(xn::ConditionValue)) << "running state is loaded";
}

} // namespace
