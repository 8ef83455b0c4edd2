/*
 * Checks both directions of the packed objects archive: saving objects with the files they use,
 * and importing such an archive into a project folder. A saved archive holds the objects as text
 * in tmpl.xml and the files under their project paths. The import hands that text to a callback,
 * and the callback's answer decides whether the files are written, so the tests look at what was
 * pasted and at what is on disk. Sources and results live in the fixture's scratch folder home,
 * with home/project as the folder imported into.
 */
#include "build/exporters/PackedObjects.h"

#include "../../tests/BuildFixture.h"
#include "data/schema/ClipboardOperations.h"
#include "ExportFixture.h"
#include "files/ProjectFiles.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/UiScale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

wxString PackWx(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

class PackedObjectsTest : public buildtest::ProjectFixture {
protected:
    // Overriding SetUp hides the base version, so it is called by hand, and before the hooks are
    // installed.
    void SetUp() override {
        ProjectFixture::SetUp();
        InstallProjectFormatHooks();
    }

    TTesObjRef AddAction(const std::string& name) {
        TTesObjRef action = root.CreateObject(eActions, Game(), xn::GameActions, true);
        action.SetName(TUtf8String::FromCStr(name.c_str()));
        return action;
    }

    // Command and text are separate arguments because the same kind of text counts as a file path
    // under one command and not under another, as the test with 138 and 137 shows.
    TTesObjRef AddPart(TTesObjRef& action, int32_t command, const std::string& text) {
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
        part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(text.c_str()), kSetQuiet);
        return part;
    }

    // Just the path; the file is there once SavePackedObjects has written it.
    std::string Archive() const { return home / "out.kzp"; }

    // A hand-made archive in the scratch folder, outside the project below.
    std::string Made(const std::vector<exporttest::Entry>& entries) const {
        // The name is the same for each call, so a second archive in one test takes the place of
        // the first.
        const std::string path = home / "made.kzp";
        exporttest::WriteZip(path, entries);
        return path;
    }

    // Creates the folder on each call, which does nothing when it is there. A test that removes
    // the folder gets it back by calling this again.
    std::string Target() const {
        std::filesystem::create_directories(home / "project");
        return home / "project";
    }
};

TEST_F(PackedObjectsTest, SavedArchiveHoldsTheTemplateAndEveryUsedFile) {
    // The picture has to exist before the save, because a file that is missing is left out without
    // an error.
    buildtest::WritePicture(home / "graphics/room.png", 4, 4);
    TTesObjRef scene = AddScene("Room", "graphics/room.png");
    ASSERT_TRUE(SavePackedObjects(PackWx(Archive()), {scene}));
    const auto entries = exporttest::ReadZip(Archive());
    ASSERT_EQ(entries.count("tmpl.xml"), 1u);
    // The scene's name in the text shows that the template describes this object.
    EXPECT_NE(entries.at("tmpl.xml").bytes.find("Room"), std::string::npos);
    ASSERT_EQ(entries.count("graphics/room.png"), 1u);
    EXPECT_EQ(entries.at("graphics/room.png").bytes, buildtest::Read(home / "graphics/room.png"));
}

TEST_F(PackedObjectsTest, TesPathsOfAnActionPartCountOnlyForItsPathCommand) {
    TTesObjRef action = AddAction("Walk");
    AddPart(action, 138, "x='tespath:sounds/a.ogg'");
    AddPart(action, 137, "x='tespath:sounds/b.ogg'");
    PackedPathSet paths;
    CollectObjectFiles(action, paths);
    // The whole set is compared, so the path from the part with command 137 would fail the test as
    // surely as a missing one from 138.
    EXPECT_EQ(paths, PackedPathSet{"sounds/a.ogg"});
}

TEST_F(PackedObjectsTest, ComposedFilesAndTheIconAreNeverCollected) {
    Game().SetStringWx(xn::GameIconFile, PackWx("icon.png"), kSetQuiet);
    Game().SetStringWx(xn::GameComposedFile, PackWx("data.kco"), kSetQuiet);
    // The intro is the control: its path is found, so the zero counts of the other two come from
    // being skipped and not from a game that was not looked at.
    Game().SetStringWx(xn::GameIntro, PackWx("videos/intro.ogv"), kSetQuiet);
    PackedPathSet paths;
    CollectObjectFiles(Game(), paths);
    EXPECT_EQ(paths.count("icon.png"), 0u);
    EXPECT_EQ(paths.count("data.kco"), 0u);
    EXPECT_EQ(paths.count("videos/intro.ogv"), 1u);
}

TEST_F(PackedObjectsTest, AMissingFileIsLeftOutAndTheArchiveStillWritten) {
    TTesObjRef scene = AddScene("Room", "graphics/missing.png");
    // The save returns true although the picture is not there; the archive then holds the template
    // without it.
    ASSERT_TRUE(SavePackedObjects(PackWx(Archive()), {scene}));
    const auto entries = exporttest::ReadZip(Archive());
    EXPECT_EQ(entries.count("tmpl.xml"), 1u);
    EXPECT_EQ(entries.count("graphics/missing.png"), 0u);
}

TEST_F(PackedObjectsTest, AFileOutsideTheProjectStaysOutOfTheArchive) {
    Put("inside.ogg", "in");
    std::filesystem::create_directories(home / "project");
    TTesObjRef scene = AddScene("Room", "../outside.png");
    // A file inside the project goes along in the same save, which shows that leaving one path out
    // does not stop the others.
    Game().SetStringWx(xn::GameIntro, PackWx("inside.ogg"), kSetQuiet);
    ASSERT_TRUE(SavePackedObjects(PackWx(Archive()), {scene, Game()}));
    const auto entries = exporttest::ReadZip(Archive());
    EXPECT_EQ(entries.count("../outside.png"), 0u);
    EXPECT_EQ(entries.count("inside.ogg"), 1u);
    // Reading the archive back applies the import's check of entry names, so what the save writes
    // must be acceptable to the import.
    PackedArchiveContents contents;
    std::string error;
    EXPECT_TRUE(ReadPackedArchive(PackWx(Archive()), contents, error)) << error;
}

TEST_F(PackedObjectsTest, ImportPastesTheTemplateThenWritesTheFiles) {
    // The entry graphics/ is a folder without bytes. Written as a file of that name, it would
    // stand in the way of graphics/a.png.
    const std::string archive = Made({{"tmpl.xml", "<objects/>"}, {"graphics/", ""}, {"graphics/a.png", "png"}});
    const std::string target = Target();
    std::string pasted;
    // There is no window to ask in, but the target holds no file of these names, so no question is
    // needed and the import runs to its end.
    ImportFromZip(nullptr, PackWx(archive), PackWx(target), [&](const wxString& text) {
        pasted = text.ToUtf8();
        return true;
    });
    EXPECT_EQ(pasted, "<objects/>");
    EXPECT_EQ(buildtest::Read(target + "/graphics/a.png"), "png");
}

TEST_F(PackedObjectsTest, ARefusedPasteWritesNoFile) {
    const std::string archive = Made({{"tmpl.xml", "<objects/>"}, {"a.png", "png"}});
    const std::string target = Target();
    // The callback answers false, as when the text cannot be pasted. The files come after the
    // paste, so none may be there.
    ImportFromZip(nullptr, PackWx(archive), PackWx(target), [](const wxString&) { return false; });
    EXPECT_FALSE(std::filesystem::exists(target + "/a.png"));
}

TEST_F(PackedObjectsTest, WithoutATemplateNothingIsPastedOrWritten) {
    // Two archives that must behave alike: one has no tmpl.xml, the other has an empty one.
    for (const std::vector<exporttest::Entry>& entries :
         {std::vector<exporttest::Entry>{{"a.png", "png"}}, {{"tmpl.xml", ""}, {"a.png", "png"}}}) {
        const std::string archive = Made(entries);
        const std::string target = Target();
        bool called = false;
        // The assignment is also the return value: the callback records the call and accepts the
        // paste, so a wrong call would go on to write a.png and fail both checks.
        ImportFromZip(nullptr, PackWx(archive), PackWx(target), [&](const wxString&) { return called = true; });
        EXPECT_FALSE(called);
        EXPECT_FALSE(std::filesystem::exists(target + "/a.png"));
    }
}

TEST_F(PackedObjectsTest, HostileNamesAreRefusedBeforeAnythingIsWritten) {
    // Names that leave the target folder or are not plain relative paths: a leading step up, an
    // absolute path, a step up hidden behind a folder, a backslash and a drive letter.
    const std::vector<std::string> names = {"../escape.txt", "/tmp/abs.txt", "a/../../escape.txt", "a\\b.txt",
                                            "C:/x.txt"};
    for (const std::string& name : names) {
        // The bad name stands last on purpose. An import that checked each entry just before
        // writing it would already have left first.txt behind.
        const std::string archive = Made({{"tmpl.xml", "<objects/>"}, {"first.txt", "1"}, {name, "bad"}});
        const std::string target = Target();
        PackedArchiveContents contents;
        std::string error;
        EXPECT_FALSE(ReadPackedArchive(PackWx(archive), contents, error)) << name;
        EXPECT_NE(error.find("unsafe"), std::string::npos) << name;
        bool called = false;
        // The same archive goes through the import too, which must stop before the paste and not
        // just before the files.
        ImportFromZip(nullptr, PackWx(archive), PackWx(target), [&](const wxString&) { return called = true; });
        EXPECT_FALSE(called) << name;
        EXPECT_FALSE(std::filesystem::exists(target + "/first.txt")) << name;
        // From home/project both ../escape.txt and a/../../escape.txt end at home/escape.txt.
        EXPECT_FALSE(std::filesystem::exists(home / "escape.txt")) << name;
    }
}

TEST_F(PackedObjectsTest, ATruncatedArchiveIsAClearError) {
    const std::string archive = Made({{"tmpl.xml", std::string(5000, 'x')}, {"a.png", std::string(5000, 'y')}});
    const std::string bytes = buildtest::Read(archive);
    // A zip keeps its directory at the end, so the first half of the bytes has lost it.
    Put("cut.kzp", bytes.substr(0, bytes.size() / 2));
    PackedArchiveContents contents;
    std::string error;
    EXPECT_FALSE(ReadPackedArchive(PackWx(home / "cut.kzp"), contents, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PackedObjectsTest, ExistingFilesAreFoundAndReplacedWhole) {
    const std::string archive = Made({{"tmpl.xml", "<objects/>"}, {"a.png", std::string(200000, 'n')}});
    const std::string target = Target();
    // Put takes paths below home, so this is a.png in the target folder.
    Put("project/a.png", "old");
    PackedArchiveContents contents;
    std::string error;
    ASSERT_TRUE(ReadPackedArchive(PackWx(archive), contents, error)) << error;
    // The answer lists the archive's names and not full paths.
    EXPECT_EQ(ExistingPackedFiles(contents, PackWx(target)), std::vector<std::string>{"a.png"});
    // Without a window to ask in, nothing is replaced.
    bool called = false;
    ImportFromZip(nullptr, PackWx(archive), PackWx(target), [&](const wxString&) { return called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(buildtest::Read(target + "/a.png"), "old");
    // Extraction by itself asks nothing and replaces the old file, unlike the import above.
    ASSERT_TRUE(ExtractPackedFiles(PackWx(archive), PackWx(target), error)) << error;
    // The new content is far longer than the three old bytes, and the comparison covers its full
    // length.
    EXPECT_EQ(buildtest::Read(target + "/a.png"), std::string(200000, 'n'));
    // No partly written file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(target + "/a.png.part"));
}

// Yes replaces the files after the paste; No and Cancel import nothing.
TEST_F(PackedObjectsTest, TheOverwriteQuestionDecidesTheImport) {
    // a.png meets an old file and b.png does not. That b.png is missing after No or Cancel shows
    // that the whole import was dropped and not just the replacement.
    const std::string archive = Made({{"tmpl.xml", "<objects/>"}, {"a.png", "new"}, {"b.png", "b"}});
    for (const auto& [button, imports] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, false}}) {
        SCOPED_TRACE(button);
        // Each round starts from an empty folder, or the b.png written in the Yes round would
        // still be there in the next.
        std::filesystem::remove_all(home / "project");
        const std::string target = Target();
        Put("project/a.png", "old");
        SetUiScale(1.0f);
        // This root is the window the dialog opens in; inside the loop it hides the fixture's
        // object root.
        BaseContainer root;
        root.SetRect({0, 0, 1024, 600});
        bool called = false;
        ImportFromZip(&root, PackWx(archive), PackWx(target), [&](const wxString&) { return called = true; });
        // The import returns while its question is still open and goes on from the button's click.
        // Whatever the callback refers to has to live until then, as called does here.
        EXPECT_FALSE(called) << "nothing before the answer";
        OptionDialog* question = nullptr;
        // The dialog is not handed back, so it is looked up among the overlays by its type.
        for (Component* overlay : root.GetOverlays())
            if (auto* dialog = dynamic_cast<OptionDialog*>(overlay)) question = dialog;
        ASSERT_NE(question, nullptr);
        // The buttons are gathered in the order of the content's children: 0 is Yes, 1 is No and 2
        // is Cancel, the numbers used in the table above.
        std::vector<Button*> buttons;
        for (Component* c : question->GetContent()->GetChildren())
            if (auto* b = dynamic_cast<Button*>(c)) buttons.push_back(b);
        ASSERT_EQ(buttons.size(), 3u);
        // A release of the left button at a point near the button's corner is enough to press it.
        Event click(kEventLeftUp, nullptr);
        click.x = 1;
        click.y = 1;
        buttons[size_t(button)]->ProcessEvent(&click);
        EXPECT_EQ(called, imports);
        EXPECT_EQ(buildtest::Read(target + "/a.png"), imports ? "new" : "old");
        EXPECT_EQ(std::filesystem::exists(target + "/b.png"), imports);
    }
}

TEST_F(PackedObjectsTest, SavedObjectsComeBackThroughTheImport) {
    buildtest::WritePicture(home / "graphics/room.png", 4, 4);
    TTesObjRef scene = AddScene("Room", "graphics/room.png");
    ASSERT_TRUE(SavePackedObjects(PackWx(Archive()), {scene}));
    // The target is a folder apart from the one saved from, so the picture found there must have
    // come out of the archive.
    const std::string target = Target();
    wxString pasted;
    ImportFromZip(nullptr, PackWx(Archive()), PackWx(target), [&](const wxString& text) {
        pasted = text;
        return true;
    });
    // The expected text is made from the same scene with the clipboard's own function, so a
    // template has to be the very text that copying the object gives.
    TObjectVector list;
    list.push_back(scene);
    EXPECT_EQ(pasted, CopyObjectsToText(list));
    EXPECT_EQ(buildtest::Read(target + "/graphics/room.png"), buildtest::Read(home / "graphics/room.png"));
}

} // namespace
