/*
 * Runs whole game builds on a small project in a scratch folder and checks what comes out: the
 * files in the output folder, the report, the logged progress messages and the build context. A
 * test first fills the project with scenes, scripts or actions, then sets the build rules, then
 * calls the build, because the build reads all of that from the object tree. Afterwards it reads
 * the results back from disk, from the log or from the game object, which the build also changes.
 * A few tests skip the build and call the scaling or packing step directly. The last one compares
 * a complete demo build with stored digests.
 */
#include "build/GameBuild.h"

#include "build/ContainerMap.h"
#include "build/FieldTexts.h"
#include "build/PlatformExporter.h"
#include "build/ResolutionScaling.h"
#include "build/ResourcePacking.h"
#include "build/tests/BuildFixture.h"
#include "files/ComposedFileFormat.h"
#include "files/ContainerPasswords.h"
#include "files/ProjectFiles.h"
#include "files/TFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace buildtest;

namespace {

// Holds what one build call needs besides the project itself. GoogleTest makes a new fixture
// object for each test, so the context and settings start fresh there, but they carry over between
// two builds inside one test.
class GameBuildTest : public ProjectFixture {
protected:
    // The build records its results here, such as the produced files and the outside files. A test
    // that builds twice and checks these lists has to assign a new context in between.
    BuildContext context;
    TesPlatformExporter exporter;
    // Empty unless a test fills it; the build then writes its containers with the default game
    // data password.
    BuildSettingsList settings;

    // Builds to Demo.tes in the output folder, so "Main.tes" in a rule turns up there as
    // "Demo.tes". The default size asks for no scaling. The return value is the build's own
    // verdict, and the messages go to the fixture's log.
    bool Build(BuildTargetSize size = {}) {
        return BuildGameData(context, &root, Wx(Out("Demo.tes")), &exporter, wxString(), &settings, size,
                             false, false, &log);
    }
    // Reads the container list that the build stored in the game object, in stored order, so a
    // test can check the order as well as the names.
    std::vector<std::string> Containers() {
        TStringList list;
        Game().GetStrings(xn::GameContainers, list);
        std::vector<std::string> names;
        for (const TUtf8String& name : list)
            names.push_back(TextOf(name));
        return names;
    }
    // Compares whole messages, not parts of them: "Missing: extra" is not found by a log line that
    // merely contains it. It looks at all events since the log was last cleared.
    bool Logged(const std::string& text) {
        const auto messages = log.Messages();
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }
};

TEST_F(GameBuildTest, WritesTheContainersTheRulesChooseWithReportAndConfig) {
    WritePicture(home / "pics/a.png", 4, 4);
    WritePicture(home / "pics/b.png", 4, 4);
    AddScene("Garden", "pics/a.png");
    AddScene("Hall", "pics/b.png");
    // The second garden picture is the first one again: stored once.
    AddScene("Garden2", "pics/a.png");
    Put("data/readme.txt", "read me");
    // A script reaches the packer through the "tespath:" mark in its text. The build packs the
    // file behind the mark and then rewrites the script without it, which is checked further down.
    TTesObjRef script = root.CreateObject(eScripts, Game(), xn::GameScriptLinks, true);
    script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr("x = \"tespath:data/readme.txt\""),
                         kSetQuiet);
    SetRules(DefaultBuildRules());
    AddMainFile();
    ASSERT_TRUE(Build());
    for (const char* name : {"Demo.tes", "Scene000.ks", "Scene001.ks", "report.txt", "config.ini"})
        EXPECT_TRUE(std::filesystem::exists(Out(name))) << name;
    // The name with -1 belongs to a container that got no entries. It must neither be written nor
    // be listed in the report.
    EXPECT_FALSE(std::filesystem::exists(Out("Scene-1.ks")));
    EXPECT_FALSE(std::filesystem::exists(Out("Scene002.ks"))) << "a picture already stored adds no container";
    EXPECT_EQ(Containers(), (std::vector<std::string>{"Scene000.ks", "Scene001.ks", "Demo.tes"}))
        << "only written containers are listed, the main one last";
    // The context names files in the order they were produced: the picture containers, the main
    // container, then the config file. The report is not among them.
    EXPECT_EQ(context.producedFiles, (std::vector<wxString>{Wx("Scene000.ks"), Wx("Scene001.ks"),
                                                            Wx("Demo.tes"), Wx("config.ini")}));
    const std::string report = Read(Out("report.txt"));
    // The searches below start at this heading, so a container name that appears earlier in the
    // report cannot satisfy them.
    const size_t heading = report.find("\nContainers:\n\n");
    ASSERT_NE(heading, std::string::npos) << report;
    // In the report the main container comes first, while in the game's own list it comes last.
    const size_t first = report.find("Demo.tes 0 ", heading);
    const size_t second = report.find("Scene000.ks ", heading);
    const size_t third = report.find("Scene001.ks ", heading);
    EXPECT_TRUE(first < second && second < third) << report;
    EXPECT_EQ(report.find("Scene-1.ks", heading), std::string::npos)
        << "a container without entries is not listed";
    EXPECT_EQ(report.find("Missing:"), std::string::npos) << report;
    // A search backwards from position 0 can only match at the very start, so this checks that the
    // config file begins with the main container's name.
    EXPECT_EQ(Read(Out("config.ini")).rfind("FILE = Demo.tes\r\n", 0), 0u);
    EXPECT_EQ(TextOf(script.GetString(xn::ScriptScript)), "x = \"data/readme.txt\"");
    EXPECT_TRUE(Logged("Doing rule 0"));
    EXPECT_TRUE(Logged("Finished"));
    EXPECT_TRUE(log.Has(kBuildFinished));
    EXPECT_TRUE(std::filesystem::exists(home / "tmp/game.kxx"))
        << "the project data is saved beside the project";
    // The bar's last steps pass the throttle at once: the build does not wait it out.
    std::vector<int32_t> steps;
    // Only the sub-step positions are collected; the other events in the log have positions of
    // their own that would mix into the sequence.
    for (const BuildProgressEvent& e : log.events)
        if (e.step == kBuildSubPosition) steps.push_back(e.position);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>(steps.end() - 2, steps.end()), (std::vector<int32_t>{1, 2}));
}

// Rule numbers are positions in the full list, starting at 0. The two comments take 0 and 1, so
// the real rules are logged as 2 and 3.
TEST_F(GameBuildTest, RulesCountCommentLinesAndReplaceOnlyTheWholeMainField) {
    WritePicture(home / "pics/a.png", 4, 4);
    AddScene("Garden", "pics/a.png");
    // Only a field that is exactly "<Main.tes>" stands for the main container. In "x<Main.tes>"
    // the bracket is read as a placeholder instead: "<M" drops out and "xain.tes>" remains as the
    // file name.
    SetRules({"# first", "# second", "\\eScenes;x<Main.tes>", "\\eGame;<Main.tes>"});
    AddMainFile();
    ASSERT_TRUE(Build());
    EXPECT_TRUE(Logged("Doing rule 2")) << "the first real rule counts the comments before it";
    EXPECT_TRUE(Logged("Doing rule 3"));
    EXPECT_TRUE(std::filesystem::exists(Out("xain.tes>")))
        << "a field with text around the placeholder is no main file";
    EXPECT_TRUE(std::filesystem::exists(Out("Demo.tes")));
}

// Three failures in the order in which a build can meet them. The log is cleared between them,
// since a message left from an earlier build would otherwise satisfy a later check. The first
// build must run before any rules are set.
TEST_F(GameBuildTest, FailuresStopWithTheirMessage) {
    // No rules at all.
    EXPECT_FALSE(Build());
    EXPECT_TRUE(Logged("Missing build rules. Build stopped."));
    // The finished event is posted for a failed build too; it tells that the build is over, not
    // that it worked.
    EXPECT_TRUE(log.Has(kBuildFinished));
    EXPECT_FALSE(std::filesystem::exists(Out("Demo.tes")));
    // Rules that fill no main container: only comments.
    log.events.clear();
    SetRules({"# only a comment"});
    EXPECT_FALSE(Build());
    EXPECT_TRUE(Logged("Main container 'Main.tes' received no files. Build stopped."));
    // The report's folder is a file.
    log.events.clear();
    Put("blocked", "a file");
    SetRules(DefaultBuildRules());
    EXPECT_FALSE(BuildGameData(context, &root, Wx(home / "blocked/Demo.tes"), &exporter, wxString(),
                               &settings, {}, false, false, &log));
    EXPECT_TRUE(Logged("Failed to create report file."));
}

// A picture that does not exist costs only its own entry: the build still returns true. The report
// ends the line with a carriage return and line feed, the log message has no line end.
TEST_F(GameBuildTest, AMissingFileIsReportedAndTheBuildGoesOn) {
    AddScene("Garden", "pics/gone.png");
    SetRules(DefaultBuildRules());
    AddMainFile();
    ASSERT_TRUE(Build());
    EXPECT_NE(Read(Out("report.txt")).find("Missing: pics/gone.png\r\n"), std::string::npos);
    EXPECT_TRUE(Logged("Missing: pics/gone.png"));
}

// An additional folder is no file to pack: the build adds the files in it
// to the main container, and says nothing is missing; a file that is
// missing still is named.
TEST_F(GameBuildTest, AnAdditionalFolderIsPackedWithoutAMissingLine) {
    // The file lies one level below the folder that is registered, so only the build's own walk
    // through the folder can find it.
    Put("extra/a.txt", "extra bytes");
    TStringList folders;
    folders.push_back(TUtf8String::FromCStr("extra"));
    // The folder path is relative to the project, like the other resource paths.
    Game().SetPaths(xn::GameAdditionalFolders, folders, kSetQuiet);
    // A file that really is missing is added as a counter-check: without it, a build that stopped
    // reporting missing files altogether would pass as well.
    AddScene("Garden", "pics/gone.png");
    SetRules(DefaultBuildRules());
    AddMainFile();
    ASSERT_TRUE(Build());
    const std::string report = Read(Out("report.txt"));
    EXPECT_EQ(report.find("Missing: extra"), std::string::npos) << report;
    EXPECT_NE(report.find("Missing: pics/gone.png\r\n"), std::string::npos) << report;
    EXPECT_FALSE(Logged("Missing: extra"));
    // Opens the written container again with the default password, which fits because this test
    // sets no password of its own. Init has to run before the hashes are read.
    TComposedFile main;
    main.Setup(Wx(Out("Demo.tes")), GetGameDataPassword(), -1);
    main.Init();
    // The container's index is searched by name hashes, so the test hashes the project-relative
    // path and looks for that number.
    const uint32_t added = ComposedNameHash(Wx("extra/a.txt"));
    EXPECT_NE(std::find(main.GetHashes().begin(), main.GetHashes().end(), added), main.GetHashes().end())
        << "the folder's file in the main container";
}

// Every input from outside the project folder is named under one heading
// in the progress log and the report, whichever way it leaves: an absolute
// system path, ".." or a link. Allowed, they are packed; not allowed, the
// build stops before it writes a container.
TEST_F(GameBuildTest, FilesFromOutsideTheProjectAreNamedAndStopABuildNotAllowedThem) {
    // A second scratch folder beside the project's. The climbing path goes up one level and down
    // by folder name, so it works only while both folders have the same parent.
    ScratchDir outside;
    outside.Write("id_rsa", "secret");
    outside.Write("linked.txt", "secret too");
    Put("data/readme.txt", "read me");
    std::filesystem::create_symlink(outside / "linked.txt", home / "data/linked.txt");
    const std::string climbed = "../" + std::filesystem::path(outside.Path()).filename().string() + "/id_rsa";
    // The path is the text that is put into the script, and "named" tells whether it must be
    // listed as an outside file. The linked file has a path that looks local, so only following
    // the link reveals it.
    const struct {
        const char* what;
        std::string path;
        bool named;
    } cases[] = {
        {"inside", "data/readme.txt", false},
        {"an absolute system font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", true},
        {"out of the folder by ..", climbed, true},
        {"a link out of the folder", "data/linked.txt", true},
    };
    SetRules(DefaultBuildRules());
    AddMainFile();
    // The allowed build runs first and rewrites its scripts. The second round therefore adds four
    // new scripts with the "tespath:" mark still in place.
    for (const bool allowed : {true, false}) {
        // A build rewrites the paths it packs: each build gets its own.
        for (const auto& c : cases) {
            TTesObjRef script = root.CreateObject(eScripts, Game(), xn::GameScriptLinks, true);
            const std::string text = "x = \"tespath:" + c.path + "\"";
            script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr(text.c_str()), kSetQuiet);
        }
        // Log, output folder and context are all reset, because the checks below ask for absence:
        // a Demo.tes or a message left from the allowed build would make the second round fail.
        log.events.clear();
        std::filesystem::remove_all(Out(""));
        context = BuildContext();
        context.allowOutsideFiles = allowed;
        EXPECT_EQ(Build(), allowed);
        // Sorted by their names as the project gives them.
        std::string listed = "\r\nFiles from outside the project folder:\r\n";
        // Byte order of the paths: "." comes before "/", and "/" before "d", so the order is
        // "../", "/usr", "data/". The paths are listed as written in the project, not as resolved.
        for (const auto* c : {&cases[2], &cases[1], &cases[3]})
            listed += c->path + "\r\n";
        // The report exists even when the build was stopped, so the list can be read in both
        // rounds.
        const std::string report = Read(Out("report.txt"));
        EXPECT_NE(report.find(listed), std::string::npos) << report;
        EXPECT_TRUE(Logged("Files from outside the project folder:"));
        // Each outside path is a log message of its own. The inside file must not be logged by its
        // bare path.
        for (const auto& c : cases)
            EXPECT_EQ(Logged(c.path), c.named) << c.what;
        EXPECT_EQ(std::filesystem::exists(Out("Demo.tes")), allowed);
        EXPECT_EQ(context.stoppedForOutsideFiles, !allowed);
        // Three of the four files count in both rounds, so the list is complete even when the
        // build stops because of it.
        EXPECT_EQ(context.outsideFiles.size(), 3u);
        EXPECT_EQ(Logged("The build takes files from outside the project folder. Build stopped."), !allowed);
    }
}

// A folder with the container's name makes opening the file for writing fail. The build must
// return false, name the container in log and report, and stop before the export step, so there is
// no config file either.
TEST_F(GameBuildTest, AContainerThatCannotBeWrittenFailsTheBuildWithoutExport) {
    WritePicture(home / "pics/a.png", 4, 4);
    AddScene("Garden", "pics/a.png");
    SetRules(DefaultBuildRules());
    AddMainFile();
    // The scene's container path is taken by a folder.
    std::filesystem::create_directories(Out("Scene000.ks"));
    EXPECT_FALSE(Build());
    EXPECT_TRUE(Logged("Failed to write Scene000.ks"));
    EXPECT_NE(Read(Out("report.txt")).find("Failed to write Scene000.ks"), std::string::npos);
    EXPECT_FALSE(Logged("Platform Export"));
    EXPECT_FALSE(std::filesystem::exists(Out("config.ini")));
}

// An export whose archive could not be written; the exporter has said so.
class FailingExporter : public TesPlatformExporter {
public:
    // Fails without logging anything, so every message the test sees comes from the build itself.
    bool Export(BuildContext&) override { return false; }
};

// The containers are written normally and only the last step fails. The export heading shows that
// the build got that far.
TEST_F(GameBuildTest, AFailedExportFailsTheBuild) {
    WritePicture(home / "pics/a.png", 4, 4);
    AddScene("Garden", "pics/a.png");
    SetRules(DefaultBuildRules());
    AddMainFile();
    FailingExporter failing;
    EXPECT_FALSE(BuildGameData(context, &root, Wx(Out("Demo.tes")), &failing, wxString(), &settings, {},
                               false, false, &log));
    EXPECT_TRUE(Logged("Platform Export"));
    // The message and the event are separate: the text "Finished" stands for success, while the
    // event below is posted either way. The text is checked both as plain words and as its "#"
    // key.
    EXPECT_FALSE(Logged("Finished")) << "a failed build does not say it finished";
    EXPECT_FALSE(Logged("#ProgressFinished"));
    EXPECT_TRUE(log.Has(kBuildFinished)) << "the dialog still learns the build is over";
}

// A name with a slash, a backslash or ".." is refused, and only the rule that carries it is
// skipped. The rule for the main container still runs, so each build succeeds.
TEST_F(GameBuildTest, ContainerNamesLeavingTheOutputFolderSkipTheirRule) {
    WritePicture(home / "pics/a.png", 4, 4);
    AddScene("Garden", "pics/a.png");
    AddMainFile();
    for (const char* bad : {"../Scene<3c>.ks", "sub/Scene.ks", "sub\\Scene.ks"}) {
        log.events.clear();
        SetRules({std::string("\\eScenes;") + bad, "\\eGame;<Main.tes>"});
        ASSERT_TRUE(Build()) << bad;
        const auto messages = log.Messages();
        // Matches by the start of the message, because the refused name follows the quote and
        // differs from case to case.
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
            return m.rfind("Invalid container name '", 0) == 0;
        })) << bad;
    }
    // This is where the first bad name would have ended up: "<3c>" gives a three-digit counter, so
    // "../Scene<3c>.ks" would become Scene000.ks one level above the output folder.
    EXPECT_FALSE(std::filesystem::exists(home / "Scene000.ks"));
    EXPECT_FALSE(std::filesystem::exists(Out("sub")));
}

// A cancelled build returns false and posts the cancelled event in place of the finished one, so a
// listener gets one or the other.
TEST_F(GameBuildTest, ACancelPostsTheCancelledEventAndFails) {
    WritePicture(home / "pics/a.png", 4, 4);
    AddScene("Garden", "pics/a.png");
    SetRules(DefaultBuildRules());
    // The dialog's Cancel, pressed while the build posts its first steps.
    SetPostedEventWaker(+[] { RequestBuildCancel(); });
    const bool built = Build();
    // The waker is global and would cancel later builds too. It is removed before the first check,
    // so that nothing after the build can trigger it.
    SetPostedEventWaker(nullptr);
    EXPECT_FALSE(built);
    EXPECT_TRUE(log.Has(kBuildCancelled));
    EXPECT_FALSE(log.Has(kBuildFinished));
    EXPECT_FALSE(std::filesystem::exists(Out("Demo.tes")));
    // The cancel request is a global flag that outlives the fixture, so the test clears it for the
    // ones that follow.
    BuildCancelRequested.store(false);
}

// The game is 1920 by 1080 and the target 1280 by 720, a factor of two thirds in both directions.
// The build changes the objects in place, so the same references show the scaled values
// afterwards.
TEST_F(GameBuildTest, ScalingToAnotherResolutionMovesPositionsAndRectangles) {
    WritePicture(home / "pics/a.png", 4, 4);
    AddScene("Garden", "pics/a.png");
    AddMainFile();
    SetRules(DefaultBuildRules());
    Game().SetPoint(xn::GameWindowResolution, wxPoint(1920, 1080), kSetQuiet);
    TTesObjRef action = root.CreateObject(eActions, Game(), xn::GameActions, true);
    TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
    part.SetInt(xn::ActionPartCommand, 47, kSetQuiet);
    part.SetInt(xn::ActionPartInt, 1000, kSetQuiet);
    part.SetInt(xn::ActionPartAltInt, 540, kSetQuiet);
    ASSERT_TRUE(Build({1280, 720}));
    // 1000 * 1280 / 1920 is 666.67 and becomes 666: the fraction is cut off, not rounded. The y
    // value comes out even, 540 * 720 / 1080 = 360.
    EXPECT_EQ(part.GetInt(xn::ActionPartInt), 666);
    EXPECT_EQ(part.GetInt(xn::ActionPartAltInt), 360);
    EXPECT_TRUE(Logged("#ProgressRatio"));
    // The picture is converted (scaled) to WebP under tmp/.
    EXPECT_TRUE(std::filesystem::exists(home / "tmp/pics/a_png.webp"));
}

// When the target equals the game's window resolution there is no ratio to apply: no ratio message
// appears, and the rectangle keeps its width of 100.
TEST_F(GameBuildTest, TheGamesOwnResolutionChangesNothing) {
    WritePicture(home / "pics/a.png", 4, 4);
    AddScene("Garden", "pics/a.png");
    SetRules(DefaultBuildRules());
    Game().SetPoint(xn::GameWindowResolution, wxPoint(1280, 720), kSetQuiet);
    AddMainFile();
    Game().SetRect(xn::GameActionTextRect, TRect(10, 10, 100, 50), kSetQuiet);
    ASSERT_TRUE(Build({1280, 720}));
    EXPECT_FALSE(Logged("#ProgressRatio"));
    EXPECT_EQ(Game().GetRect(xn::GameActionTextRect).width, 100);
}

// Calls the scaling step directly, with no build around it. At 0.5, the edges 10 and 110 land on 5
// and 55, which gives the width 50. A rectangle of width 1 and one with -1 throughout stay as they
// are, position included.
TEST_F(GameBuildTest, RectanglesScaleByTheirEdgesAndNarrowOnesStay) {
    struct Case {
        TRect before;
        TRect after;
    } cases[] = {
        {TRect(10, 10, 100, 50), TRect(5, 5, 50, 25)},
        {TRect(10, 10, 1, 5), TRect(10, 10, 1, 5)},
        {TRect(-1, -1, -1, -1), TRect(-1, -1, -1, -1)},
    };
    for (const Case& c : cases) {
        TTesObjRef game = Game();
        // Scaling overwrites the rectangle in the game object, so each case has to set its own
        // start values first.
        game.SetRect(xn::GameActionTextRect, c.before, kSetQuiet);
        ScaleObjectGeometry(*root.GetTableSchema(eGameObject), game, 0.5f, 0.5f);
        const TRect r = game.GetRect(xn::GameActionTextRect);
        // Compared as lists of four numbers, so that a failure prints all of them at once.
        EXPECT_EQ(std::vector<int>({r.x, r.y, r.width, r.height}),
                  std::vector<int>({c.after.x, c.after.y, c.after.width, c.after.height}))
            << c.before.x << "," << c.before.width;
    }
}

// Packs one text object directly and looks into the container map, without running a build. Both
// sounds belong to the same language, so they must share one container.
TEST_F(GameBuildTest, SpeechWithALipSyncFileGoesPerLanguageWithItsCompanion) {
    TTesObjRef language = root.CreateObject(eLanguages, Game(), xn::GameLanguages, true);
    language.SetName(TUtf8String::FromCStr("Deutsch (DE)"));
    TTesObjRef character = root.CreateObject(eCharacters, Game(), xn::GameCharacterLinks, true);
    TTesObjRef text = root.CreateObject(eTexts, character, xn::CharacterTexts, true);
    Put("speech/a.ogg", "ogg bytes");
    // The companion is found by its name: the sound's full file name with ".tsv" added. Only the
    // first sound has one.
    Put("speech/a.ogg.tsv", "0\tA");
    Put("speech/b.ogg", "ogg bytes");
    TRecordList records(2);
    records[0].sound = TUtf8String::FromCStr("speech/a.ogg");
    // A record refers to its language by object id; the map handed to the job turns that id into
    // the name used for the container.
    records[0].language = language->GetObjectId();
    records[1].sound = TUtf8String::FromCStr("speech/b.ogg");
    records[1].language = language->GetObjectId();
    text.SetRecordList(xn::TextTextLanguages, records, kSetQuiet);
    ContainerMap containers(Wx(Out("Demo.tes")));
    FileEntryMap entries;
    const std::map<int32_t, std::string> languages{{language->GetObjectId(), "Deutsch (DE)"}};
    PackingJob job;
    // The job keeps plain pointers to the locals above, so these must outlive the packing call.
    job.containers = &containers;
    job.entries = &entries;
    job.languages = &languages;
    job.nameTemplate = "Lang_<n>.kt";
    job.containerName = "Lang_.kt";
    job.textsRule = true;
    PackObjectResources(job, text);
    // The language name loses its space and brackets on the way into the file name: "Deutsch (DE)"
    // becomes "DeutschDE" in place of "<n>".
    TComposedFile* container = containers.Find("Lang_DeutschDE.kt");
    ASSERT_NE(container, nullptr);
    // Two entries for three files: the lip-sync file gets no entry of its own but is marked by a
    // flag on its sound.
    ASSERT_EQ(container->GetEntries().size(), 2u);
    EXPECT_EQ(container->GetEntries()[0].flags, int64_t(kEntryWithCompanion));
    EXPECT_EQ(container->GetEntries()[1].flags, 0);
}

} // namespace

namespace {

// Each video gets its own numbered container, in the order of the action parts that play them.
TEST_F(GameBuildTest, PlayVideosGetAContainerEachUnderTheVideoRule) {
    AddMainFile();
    Put("videos/a.ogv", "video a");
    Put("videos/b.ogv", "video b");
    TTesObjRef action = root.CreateObject(eActions, Game(), xn::GameActions, true);
    for (const char* video : {"videos/a.ogv", "videos/b.ogv"}) {
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, 66, kSetQuiet);
        part.SetStringWx(xn::ActionPartPath, Wx(video), kSetQuiet);
    }
    SetRules(DefaultBuildRules());
    ASSERT_TRUE(Build());
    // The container's bytes equal the video's bytes, so a video container is the plain file under
    // another name, with no header or index around it.
    EXPECT_EQ(Read(Out("Video000.kv")), "video a");
    EXPECT_EQ(Read(Out("Video001.kv")), "video b");
}

TEST_F(GameBuildTest, ContainersAreWrittenWithTheGamePasswordSetting) {
    AddMainFile();
    SetRules(DefaultBuildRules());
    // The build takes the password from this setting when it is present, in place of the default
    // one.
    settings = {{"general/password", "another secret"}};
    ASSERT_TRUE(Build());
    // Two readers on the same file that differ only in the password. Testing the wrong one as well
    // proves that the setting really was used.
    TComposedFile withSetting, withDefault;
    withSetting.Setup(Wx(Out("Demo.tes")), Wx("another secret"), -1);
    withDefault.Setup(Wx(Out("Demo.tes")), GetGameDataPassword(), -1);
    withSetting.Init();
    withDefault.Init();
    const uint32_t project = ComposedNameHash(Wx("game.kxx"));
    // Tells whether the project data is in the reader's index. With the wrong password its hash
    // does not show up there.
    const auto holds = [project](const TComposedFile& c) {
        return std::find(c.GetHashes().begin(), c.GetHashes().end(), project) != c.GetHashes().end();
    };
    EXPECT_TRUE(holds(withSetting));
    EXPECT_FALSE(holds(withDefault)) << "the default password does not read its index";
}

} // namespace

namespace {

// A file's bytes as a 64-bit FNV-1a digest, in hex.
std::string Digest(const std::string& bytes) {
    // The FNV-1a starting value. The product below overflows on purpose: unsigned arithmetic wraps
    // at 64 bits, and the digest relies on that.
    uint64_t hash = 14695981039346656037ull;
    // The bytes must be unsigned: a signed char from 0x80 up would be extended with ones and
    // change the upper bits of the hash.
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    // Sixteen hex digits and the closing zero. The format pads with zeros, so a small hash still
    // gives sixteen digits.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

// The demo's build: every file of the output folder has the bytes the build
// has always written for it (names, sizes and digests); the report, which
// holds the build's times, by its name.
TEST_F(GameBuildTest, TheDemoBuildsToTheSameBytes) {
    // Works on a copy in the scratch folder, because a build writes output and temporary files
    // beside the project. Files the fixture already put there are overwritten.
    std::filesystem::copy(std::string(TES_SOURCE_DIR) + "/data/demo", home.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(LoadProject(&root, Wx(home / "game.ked"), wxString(), 0, 2, nullptr, nullptr, nullptr));
    // Points the project at the copy's own file.
    root.SetProjectPath(Wx(home / "game.ked"));
    // The demo keeps no rules of its own: the editor's defaults.
    SetRules(DefaultBuildRules());
    ASSERT_TRUE(Build());
    std::vector<std::string> files;
    // Walks subfolders too, so an unexpected extra file anywhere below the output folder makes the
    // comparison fail.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home / "out"))
        if (entry.is_regular_file()) {
            const std::string name = std::filesystem::relative(entry.path(), home / "out").string();
            const std::string bytes = Read(entry.path().string());
            files.push_back(name == "report.txt"
                                ? name
                                : name + " " + std::to_string(bytes.size()) + " " + Digest(bytes));
        }
    // Directory order is not defined, so the list is sorted. Sorting goes by byte value, which
    // puts capitals before small letters: "Video000.kv" comes before "config.ini".
    std::sort(files.begin(), files.end());
    // Each line is name, size in bytes and digest. A deliberate change to a container's format or
    // to the demo data needs new values here; any other difference means the output has changed.
    const std::vector<std::string> expected = {"Character000.kc 222 2e08827829377d55",
                                               "Character001.kc 3679 1718858c45782cdd",
                                               "Demo.tes 1134135 89c3569a826d8c6f",
                                               "Interfaces.ki 1183 2d224c8c4c9cb4dc",
                                               "Scene000.ks 14392 fdba2f983139dac1",
                                               "Scene001.ks 4606 ac1809005e5533ea",
                                               "Video000.kv 32462 4794af46bb715e48",
                                               "config.ini 638 190a8f7edbc892bd",
                                               "report.txt"};
    EXPECT_EQ(files, expected);
}
