/*
 * Runs the exporters that turn a finished build into a download for each platform, along with the
 * helpers they use. The settings, plist, icon, project and page tests call functions directly on
 * text or bytes. The PlatformExport tests write a small player package into a scratch data folder,
 * call Export with a BuildContext and read the resulting archive or files. FakeTools adds shell
 * scripts in place of the signing programs, so signing can be followed by the calls they record.
 * Several tests set process-wide targets, such as the settings, report or event target, and clear
 * them before the objects behind them go away.
 */
#include "build/exporters/AndroidPlaformExporter.h"
#include "build/exporters/AndroidProjectPlaformExporter.h"
#include "build/exporters/ApkSigning.h"
#include "build/exporters/HTML5PlaformExporter.h"
#include "build/exporters/IOSPlaformExporter.h"
#include "build/exporters/LinuxPlaformExporter.h"
#include "build/exporters/MacPlaformExporter.h"
#include "build/exporters/PlatformExporterFactory.h"
#include "build/exporters/WindowsPlaformExporter.h"
#include "build/exporters/tests/ExportFixture.h"
#include "build/tests/BuildFixture.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "platform/Clock.h"
#include "platform/TConfigFile.h"
#include "platform/TFileStream.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using exporttest::ReadZip;
using exporttest::Wide;
using exporttest::WriteZip;

struct SettingCase {
    BuildSettingsList settings;
    const char* message; // empty: passes
};

// The message starts as "kept", so a check that passes must leave it alone and one that fails must
// replace it.
void ExpectChecks(PlatformExporter& exporter, const std::vector<SettingCase>& cases) {
    for (const SettingCase& c : cases) {
        std::string message = "kept";
        const bool pass = exporter.CheckSettings(c.settings, message);
        // On a mismatch the first setting's value is printed to tell the case; an empty list has
        // none, hence the test for it.
        EXPECT_EQ(pass, std::string(c.message).empty()) << (c.settings.empty() ? "" : c.settings[0].second);
        EXPECT_EQ(message, pass ? "kept" : c.message);
    }
}

// The expansion file is off by default, so cases about the other values need not give its version.
BuildSettingsList Android(const std::string& package, const std::string& code, const std::string& name,
                          const std::string& obb = "false", const std::string& obbVersion = "") {
    return {{"android/package", package}, {"android/versionCode", code}, {"android/versionName", name},
            {"android/obb", obb}, {"android/obbVersion", obbVersion}};
}

// Values must match from end to end. The package name takes three parts here, as two and four both
// fail, and a trailing line break is enough to refuse it. A version code may not be 0 or begin
// with 0. In a version name the first number has one digit, so 2.10.3 passes and 10.0 does not.
// The expansion version may be empty as long as the expansion file is off.
TEST(AndroidSettings, EachValueIsCheckedWhole) {
    AndroidPlaformExporter exporter;
    ExpectChecks(exporter, {
                               {Android("com.acme.game", "1", "1.0"), ""},
                               {Android("com.acme.game", "1200", "2.10.3"), ""},
                               {Android("com.acme", "1", "1.0"), "invalid package name"},
                               {Android("com.acme.game.x", "1", "1.0"), "invalid package name"},
                               {Android("com.Acme.game", "1", "1.0"), "invalid package name"},
                               {Android("com.acme-x.game", "1", "1.0"), "invalid package name"},
                               {Android("com.acme.game\n", "1", "1.0"), "invalid package name"},
                               {Android("com.acme.game", "0", "1.0"), "invalid version code"},
                               {Android("com.acme.game", "012", "1.0"), "invalid version code"},
                               {Android("com.acme.game", "1", "1"), "invalid version name"},
                               {Android("com.acme.game", "1", "10.0"), "invalid version name"},
                               {Android("com.acme.game", "1", "1."), "invalid version name"},
                               {Android("com.acme.game", "1", "1.0", "false", ""), ""},
                               {Android("com.acme.game", "1", "1.0", "true", ""), "invalid obb version"},
                               {Android("com.acme.game", "1", "1.0", "true", "3"), ""},
                           });
}

// Three parts are the least and not the exact number, so a.b fails and com.acme.game.x passes,
// unlike an Android package name. A hyphen is allowed, an underscore is not, and a list without
// the setting fails like an empty value.
TEST(MacSettings, TheIdentifierNeedsThreeParts) {
    MacPlaformExporter exporter;
    auto id = [](const char* value) { return BuildSettingsList{{"mac/identifier", value}}; };
    ExpectChecks(exporter, {{id("a.b-2.c"), ""},
                            {id("com.acme.game.x"), ""},
                            {id("a.b"), "identifier invalid"},
                            {id(""), "identifier invalid"},
                            {id("a.b_c.d"), "identifier invalid"},
                            {id("a.b.c."), "identifier invalid"},
                            {{}, "identifier invalid"}});
}

TEST(ExporterFactory, EachNumberGivesItsExporter) {
    struct Case {
        uint32_t platform;
        // A type_info object lives as long as the program, so holding a reference to it is enough.
        const std::type_info& type;
    };
    // The numbers 0 to 7 have exporters of their own choosing; 8 and 255 lie outside and fall back
    // to the Windows one.
    const Case cases[] = {{0, typeid(WindowsPlaformExporter)},        {1, typeid(MacPlaformExporter)},
                          {2, typeid(LinuxPlaformExporter)},          {3, typeid(AndroidPlaformExporter)},
                          {4, typeid(AndroidProjectPlaformExporter)}, {5, typeid(IOSPlaformExporter)},
                          {6, typeid(HTML5PlaformExporter)},          {7, typeid(TesPlatformExporter)},
                          {8, typeid(WindowsPlaformExporter)},        {255, typeid(WindowsPlaformExporter)}};
    for (const Case& c : cases) {
        // The caller owns the exporter it gets, so it goes straight into a unique_ptr.
        std::unique_ptr<PlatformExporter> exporter(CreatePlatformExporter(c.platform));
        // Through a reference to a polymorphic object typeid gives the type that was really made,
        // not PlatformExporter.
        const PlatformExporter& made = *exporter;
        EXPECT_EQ(typeid(made), c.type) << c.platform;
    }
    std::unique_ptr<PlatformExporter> android(CreatePlatformExporter(3));
    const BuildSettingDef* table = android->GetSettingsTable();
    EXPECT_STREQ(table[0].key, "android/package");
    // The table ends with an entry whose key is null. Here that is index 6, behind six settings,
    // and the loop below stops at it.
    EXPECT_EQ(table[6].key, nullptr);
    std::string message;
    BuildSettingsList defaults;
    for (const BuildSettingDef* d = table; d->key != nullptr; ++d) defaults.push_back({d->key, d->defaultValue});
    EXPECT_TRUE(android->CheckSettings(defaults, message)) << "the defaults pass";
}

std::string Year() {
    // The C library counts tm_year from 1900, so 100 stands for 2000.
    return std::to_string(GetLocalTimeNow().tm_year + 1900);
}

TEST(MacInfoPlist, TheThreeKeysTakeTheGamesValues) {
    // The list has a comment and a document type in front, a key that is not to change, and a
    // nested CFBundleName. Together they show what a rewrite must leave as it is.
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<!-- the player -->\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>CFBundleIdentifier</key>\n\t<string>com.tessarline.player</string>\n"
        "\t<key>CFBundleName</key>\n\t<string>Tessarline Player</string>\n"
        "\t<key>NSHumanReadableCopyright</key>\n\t<string></string>\n"
        "\t<key>LSMinimumSystemVersion</key>\n\t<string>10.13</string>\n"
        "\t<key>Nested</key>\n\t<dict><key>CFBundleName</key><string>inner</string></dict>\n"
        "</dict>\n</plist>\n";
    const std::string out =
        RewriteMacInfoPlist(plist, {{"mac/identifier", "com.acme.game"}, {"gamename", "Tom & Jerry"}});
    const size_t head = plist.find("<plist");
    // The text before the plist element is compared byte for byte, so it may not be lost or laid
    // out anew.
    EXPECT_EQ(out.substr(0, head), plist.substr(0, head)) << "declaration, document type and comment stay";
    EXPECT_NE(out.find("<string>com.acme.game</string>"), std::string::npos) << out;
    // The ampersand of the game's name must be escaped, or the result would no longer be XML.
    EXPECT_NE(out.find("<string>Tom &amp; Jerry</string>"), std::string::npos);
    EXPECT_NE(out.find("<string>Copyright (c) " + Year() + "</string>"), std::string::npos);
    EXPECT_NE(out.find("<string>10.13</string>"), std::string::npos);
    EXPECT_NE(out.find("<string>inner</string>"), std::string::npos) << "nested keys are not visited";
    EXPECT_NE(out.find("<plist version=\"1.0\">"), std::string::npos);
    // The process number in the name keeps test programs that run side by side out of each other's
    // file.
    const std::string path =
        std::filesystem::temp_directory_path() / ("tes-info-" + std::to_string(getpid()) + ".plist");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when Python opens it.
    std::ofstream(path, std::ios::binary) << out;
    std::string output;
    // Python's plistlib reads the result as an independent check, and there the name has its plain
    // ampersand again.
    EXPECT_TRUE(
        RunTool({"python3", "-c",
                 "import plistlib, sys\n"
                 "p = plistlib.load(open(sys.argv[1], 'rb'))\n"
                 "assert p['CFBundleName'] == 'Tom & Jerry' and p['LSMinimumSystemVersion'] == '10.13', p",
                 path},
                &output))
        << output;
    std::filesystem::remove(path);
}

TEST(MacInfoPlist, AListThatDoesNotParseStaysUnchanged) {
    // Cut off XML, plain text, a plist without a dictionary and an empty string each come back
    // exactly as they went in.
    for (const std::string in : {"<plist><dict><key>", "no xml at all", "<plist></plist>", ""})
        EXPECT_EQ(RewriteMacInfoPlist(in, {{"gamename", "G"}}), in);
}

TEST(MacIcons, TheIcnsFileListsSevenEntries) {
    // Seven pictures in the fixed order of the icon types. The second is empty, as for a picture
    // that could not be read.
    const std::string icns = BuildIcnsFile({"AAAA", "", "B", "C", "D", "E", "F"});
    EXPECT_EQ(icns.substr(0, 4), "icns");
    // Bytes 4 to 7 hold the length of the whole file, this header included.
    EXPECT_EQ(exporttest::ReadU32BigEndian(icns, 4), icns.size());
    EXPECT_EQ(icns.substr(8, 4), "ic10");
    // An entry's length counts its own eight bytes of type and length: 8 + 4 for "AAAA" gives 12.
    // The next entry therefore starts at 8 + 12 = 20.
    EXPECT_EQ(exporttest::ReadU32BigEndian(icns, 12), 12u);
    EXPECT_EQ(icns.substr(20, 4), "ic09");
    EXPECT_EQ(exporttest::ReadU32BigEndian(icns, 24), 8u) << "an unreadable picture leaves the bare entry";
    // Eight bytes of file header, eight for each of the seven entries and 4 + 5 bytes of pictures
    // make 73.
    EXPECT_EQ(icns.size(), 8 + 7 * 8 + 9u);
    // A slash in the game's name would open another folder inside the archive, so it becomes an
    // underscore. The result ends in a slash, ready for a path to follow.
    EXPECT_EQ(BundleFolderName("AC/DC"), "AC_DC.app/");
    EXPECT_EQ(BundleFolderName(""), ".app/");
}

TEST(XcodeProject, GameFilesAreListedBesideTheMarkers) {
    // The two marker ids appear in indented definitions and in deeper indented lists. One more
    // stands at the very start of a line, where it must add nothing, and the last line has no line
    // break.
    const std::string project = "// !$*UTF8*$!\n"
                                "\t\tF483A4E3238C4CBA00543C42 /* a in Resources */ = {isa = PBXBuildFile; };\n"
                                "\t\tF483A4E1238C4CBA00543C42 /* a */ = {isa = PBXFileReference; };\n"
                                "\t\t\t\tF483A4E1238C4CBA00543C42 /* a */,\n"
                                "\t\t\t\tF483A4E3238C4CBA00543C42 /* a in Resources */,\n"
                                "F483A4E3238C4CBA00543C42 at the start\n"
                                "last line";
    // An id is a fixed start of 19 characters and five more that count up. Each call uses one up,
    // so this call also shifts the ids in the rewrite below.
    const std::string first = MakeXcodeObjectId();
    EXPECT_EQ(first.size(), 24u);
    EXPECT_EQ(first.substr(0, 19), "F483A4E4239C4CBA005");
    const std::string out =
        RewriteXcodeProjectFiles(project, {Wide("game.kxx"), Wide("parts\\part 1.kxp"), Wide("config.ini")});
    // The unfinished last line gets its line break.
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.find("config.ini"), std::string::npos);
    // Counts the ids by their fixed start. Each file accounts for five: its build definition has
    // two, its own and that of the reference, and the reference definition and the two list lines
    // have one each. Two files make 10, since config.ini is not listed and the marker at the start
    // of a line adds none.
    size_t ids = 0;
    for (size_t at = out.find("F483A4E4239C4CBA005"); at != std::string::npos;
         at = out.find("F483A4E4239C4CBA005", at + 1))
        ++ids;
    EXPECT_EQ(ids, 10u) << "a definition with its reference, a list line and a reference line for each file";
    EXPECT_NE(out.find("name = game.kxx; path = \"TessarlinePlayer/game.kxx\""), std::string::npos) << out;
    // The name is the part behind the last backslash and is quoted because of its space, while
    // game.kxx above needs no quotes. The path is quoted in both, and its backslash is doubled
    // inside them.
    EXPECT_NE(out.find("name = \"part 1.kxp\"; path = \"TessarlinePlayer/parts\\\\part 1.kxp\""),
              std::string::npos)
        << out;
    EXPECT_NE(MakeXcodeObjectId(), first) << "the counter goes on";
    // The tail is compared as text to show that nothing was put in after the marker at the start
    // of a line.
    EXPECT_EQ(out.substr(out.size() - std::string("at the start\nlast line\n").size()),
              "at the start\nlast line\n");
    EXPECT_EQ(XcodeQuoted("a\"b"), "\"a\\\"b\"");
}

// The reference marker comes before the build marker here, the other way round from the test
// above. Both lines must still agree on the id of the file.
TEST(XcodeProject, AFileReferenceMarkerFirstStillGetsItsIds) {
    const std::string project = "\t\tF483A4E1238C4CBA00543C42 /* a */ = {};\n"
                                "\t\tF483A4E3238C4CBA00543C42 /* a */ = {};\n";
    const std::string out = RewriteXcodeProjectFiles(project, {Wide("g.kxx")});
    const size_t reference = out.find("isa = PBXFileReference");
    const size_t build = out.find("fileRef = ");
    ASSERT_NE(reference, std::string::npos);
    ASSERT_NE(build, std::string::npos);
    // The reference definition is written first, so the first id in the text is its own.
    const std::string referenceId = out.substr(out.find("F483A4E4239C4CBA005"), 24);
    // "fileRef = " has ten characters, and the 24 behind it are the id the build definition points
    // to.
    EXPECT_EQ(out.substr(build + 10, 24), referenceId);
}

TEST(HTML5Page, TheFileListIsQuotedJson) {
    std::string page = "var files = [\"config.ini\", \"game.kxx\", \"a\"];\nrest";
    // The names come out in the order given, whatever the old list held, with quotes and
    // backslashes escaped so that the page still has a valid list.
    ASSERT_TRUE(ReplacePageFileList(page, {Wide("game.kxx"), Wide("a\"b\\c.kxp"), Wide("config.ini")}));
    EXPECT_EQ(page, "var files = [\"game.kxx\",\"a\\\"b\\\\c.kxp\",\"config.ini\"];\nrest");
    std::string empty = "[\"config.ini\", \"game.kxx\", \"a\"]";
    ASSERT_TRUE(ReplacePageFileList(empty, {}));
    // Without files the list becomes an empty one and the call still counts as a success.
    EXPECT_EQ(empty, "[]");
    std::string none = "<html></html>";
    // A page without a list gives false and is not touched, which lets the HTML5 export fail on
    // it.
    EXPECT_FALSE(ReplacePageFileList(none, {Wide("a")}));
    EXPECT_EQ(none, "<html></html>");
}

TEST(ApkSigningPaths, KeytoolAndTheAlignedFileSitBesideTheirs) {
    // The tool's name is exchanged and the rest kept, so an .exe ending carries over to keytool.
    EXPECT_EQ(KeytoolBesideJarsigner("/jdk/bin/jarsigner.exe"), "/jdk/bin/keytool.exe");
    EXPECT_EQ(KeytoolBesideJarsigner("/usr/bin/jarsigner"), "/usr/bin/keytool");
    // The addition goes between the name and .apk, so the file keeps its type.
    EXPECT_EQ(AlignedPackagePath(Wide("/o/MyGame_android.apk")), Wide("/o/MyGame_android_aligned.apk"));
    EXPECT_EQ(UnsignedPackagePath(Wide("/o/MyGame_android.apk")), Wide("/o/MyGame_android_unsigned.apk"));
}

// The signing keys are read from teseditor.ini for each build as it is
// then: the author adds them by hand, also while the editor runs, and each
// is the text written there, a password of digits and a dot too.
TEST(ApkSigningSetup, IsReadFromTheSettingsFileAsItIsForTheBuild) {
    ScratchDir home;
    home.Write("teseditor.ini", "[General]\r\nDPI=96\r\n");
    // The settings object is made while the file has no Export section; the keys are added to the
    // file afterwards. Finding them below means that the file was read again.
    TConfigFile settings(Wide(home / "teseditor.ini"), false);
    SetEditorSettings(&settings);
    home.Write("teseditor.ini", "[Export]\nApkSigner=/sdk/apksigner\nKeystorePassword=42.10\n");
    const ApkSigningSettings read = ReadApkSigningSettings();
    // The settings are a local of this test, so the global pointer to them is taken back before
    // they go.
    SetEditorSettings(nullptr);
    EXPECT_EQ(read.apkSigner, "/sdk/apksigner");
    // Read as a number, 42.10 would come back as 42.1 and no longer be the password.
    EXPECT_EQ(read.password, "42.10");
    // A key that is not in the file gives an empty string, which later counts as not set up.
    EXPECT_EQ(read.jarSigner, "");
    EXPECT_EQ(read.subject.rfind("CN=", 0), 0u) << "the default subject";
}

// Builds in a scratch home: the package folder under it, the game's files
// in "out", the temporary project in "project/tmp".
class PlatformExport : public ::testing::Test {
protected:
    ScratchDir home;
    // The context keeps a pointer to this list, so a test can assign it after SetUp and the
    // exporter sees the new values.
    BuildSettingsList settings;
    BuildContext context;

    void SetUp() override {
        // Set before the call of PlayerPackageFolder below, so that the packages are looked for in
        // this test's scratch folder and not in the user's own.
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        std::filesystem::create_directories(home / "out");
        std::filesystem::create_directories(home / "project/tmp");
        home.Write("out/MyGame.kxx", "main game");
        home.Write("out/MyGame.kxp", "part file");
        home.Write("out/config.ini", "[config]");
        context.outputFile = Wide(home / "out/MyGame.kxx");
        // These are bare names beside the output file. The exporters read the files from disk, and
        // a test that removes one makes the export fail.
        context.producedFiles = {Wide("MyGame.kxp"), Wide("MyGame.kxx"), Wide("config.ini")};
        // The project file itself is not created; its folder is where scaled icons and other
        // temporary files go.
        context.tempProjectPath = Wide(home / "project/tmp/game.tes");
        context.settings = &settings;
        context.packageFolder = PlayerPackageFolder();
    }
    // The name is joined on without a separator, so the package folder's path has to end in one.
    std::string Package(const char* file) { return (PlayerPackageFolder() + wxString::FromCStr(file)).ToUtf8(); }
    // The Android export without the signing tools set up: it fails and
    // leaves the package it made unsigned; its path.
    std::string UnsignedExport() {
        EXPECT_FALSE(AndroidPlaformExporter().Export(context)) << "an unsigned package is no finished build";
        EXPECT_FALSE(home.Exists("out/MyGame_android.apk"));
        return home / "out/MyGame_android_unsigned.apk";
    }
};

TEST_F(PlatformExport, WindowsRenamesThePlayerAndRewritesItOnlyWhenAsked) {
    // A real image with sections and overlay is needed, since the rewrite has to find its way
    // through the headers.
    const std::string exe = exporttest::PeImage().Bytes();
    WriteZip(Package(WindowsPlaformExporter::kPackageFile), {{"tesplayer.exe", exe}, {"SDL2.dll", "dll"}});
    WindowsPlaformExporter exporter;
    struct Case {
        BuildSettingsList settings;
        bool rewritten;
    };
    // The icon setting alone changes nothing because the context names no icon file. The value
    // must be "true" exactly, so "True" leaves the player as it was too. A changed manifest needs
    // no icon and does rewrite it.
    const Case cases[] = {{{{"windows/changeIcon", "true"}}, false},
                          {{{"windows/changeManifest", "True"}}, false},
                          {{{"windows/changeManifest", "true"}}, true}};
    for (const Case& c : cases) {
        settings = c.settings;
        // The three rounds write the same archive name, so each also replaces the result of the
        // one before.
        EXPECT_TRUE(exporter.Export(context));
        auto entries = ReadZip(home / "out/MyGame_win32.zip");
        EXPECT_EQ(entries["MyGame.exe"].bytes != exe, c.rewritten) << c.settings[0].second;
        EXPECT_EQ(entries["MyGame.exe"].stored, c.rewritten) << "a rewritten entry is stored";
        EXPECT_EQ(entries.count("tesplayer.exe"), 0u);
        EXPECT_EQ(entries["MyGame.kxx"].bytes, "main game");
        EXPECT_EQ(entries["SDL2.dll"].bytes, "dll");
    }
    // The icon needs both the setting and a file; the manifest needs the exact value "true", and
    // having an icon does not make up for it.
    EXPECT_FALSE(WantsResourceRewrite({{"windows/changeIcon", "true"}}, wxString()));
    EXPECT_TRUE(WantsResourceRewrite({{"windows/changeIcon", "true"}}, Wide("icon.png")));
    EXPECT_FALSE(WantsResourceRewrite({{"windows/changeManifest", "yes"}}, Wide("icon.png")));
}

// No package, no game for the platform: each exporter fails, names the
// platform in the progress, the report and the log, and writes nothing.
TEST_F(PlatformExport, MissingPackagesFailTheExport) {
    // One key gets an English sentence with a place for the platform's name; other keys come back
    // as they are. The expected messages then do not depend on a language file.
    SetTextLookup([](const std::string& key) {
        return key == "#PlatformNotAvailable%s" ? std::string("The player package for %s is not available.")
                                                : key;
    });
    buildtest::EventLog events;
    BuildProgressEventTarget.store(&events);
    std::FILE* report = std::fopen((home / "report.txt").c_str(), "wb");
    SetBuildReport(report);
    LogCapture log;
    struct Case {
        std::unique_ptr<PlatformExporter> exporter;
        const char* name;
    } cases[] = {
        {std::make_unique<WindowsPlaformExporter>(), "Windows"},
        {std::make_unique<LinuxPlaformExporter>(), "Linux"},
        {std::make_unique<MacPlaformExporter>(), "Mac"},
        {std::make_unique<IOSPlaformExporter>(), "iOS"},
        {std::make_unique<AndroidPlaformExporter>(), "Android"},
        {std::make_unique<AndroidProjectPlaformExporter>(), "Android Project"},
        {std::make_unique<HTML5PlaformExporter>(), "HTML5"},
    };
    // With these settings the Android exporter would write an expansion file if it went on, so
    // they make the file count below tell more.
    settings = {{"android/obb", "true"}, {"android/package", "com.acme.game"}, {"android/obbVersion", "3"}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared for each exporter, or one platform's text could still be there from
        // an earlier round.
        events.events.clear();
        EXPECT_EQ(c.exporter->GetPackageState(), PackageNotAvailable);
        EXPECT_FALSE(c.exporter->Export(context));
        const std::string text = std::string("The player package for ") + c.name + " is not available.";
        const auto messages = events.Messages();
        // The messages are compared by their beginning, because more text follows the sentence, as
        // the bracket in the report shows.
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [&](const std::string& m) { return m.rfind(text, 0) == 0; }));
        EXPECT_NE(log.Text().find(text), std::string::npos) << log.Text();
    }
    // The report is detached before the file is closed, so nothing can write to a closed file.
    SetBuildReport(nullptr);
    std::fclose(report);
    EXPECT_NE(home.Read("report.txt").find("The player package for HTML5 is not available. ("),
              std::string::npos);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home / "out")) files += entry.is_regular_file();
    // The three files from SetUp are still the only ones in the folder.
    EXPECT_EQ(files, 3u);
    // The event log is a local of this test. It is taken out of the global target and waiting
    // events are dispatched while it still exists.
    BuildProgressEventTarget.store(nullptr);
    DispatchPostedEvents();
    SetTextLookup(nullptr);
}

// A package the build made beside the programs serves when the per-user
// folder has none; the per-user one wins when both are there.
TEST_F(PlatformExport, APackageBesideTheProgramsServesWhenTheUsersIsMissing) {
    ScratchDir bundled;
    // The slash at the end is part of the folder's path, as the file name is added directly.
    context.bundledPackageFolder = Wide(bundled.Path() + "/");
    WriteZip(bundled / LinuxPlaformExporter::kPackageFile,
             {{"tesplayer", "bundled"}, {"start", "#!/bin/sh\n"}});
    EXPECT_TRUE(LinuxPlaformExporter().Export(context));
    EXPECT_EQ(ReadZip(home / "out/MyGame_linux.zip")["tesplayer"].bytes, "bundled");
    // Now both packages are there, and a second export must take the user's one and replace the
    // archive of the first.
    WriteZip(Package(LinuxPlaformExporter::kPackageFile), {{"tesplayer", "own"}, {"start", "#!/bin/sh\n"}});
    EXPECT_TRUE(LinuxPlaformExporter().Export(context));
    EXPECT_EQ(ReadZip(home / "out/MyGame_linux.zip")["tesplayer"].bytes, "own");
}

// The page is the game: a package that does not unpack or a page without
// the file list fails the export.
TEST_F(PlatformExport, HTML5FailsWhenThePageCannotBeMade) {
    LogCapture log;
    // The file exists but is no archive, so the export gets past the search for a package and
    // fails while unpacking.
    std::ofstream(Package(HTML5PlaformExporter::kPackageFile), std::ios::binary) << "not a zip";
    EXPECT_FALSE(HTML5PlaformExporter().Export(context));
    EXPECT_NE(log.Text().find("Failed to extract"), std::string::npos) << log.Text();
    // This package unpacks without trouble; the export fails later because the page has no list to
    // replace.
    WriteZip(Package(HTML5PlaformExporter::kPackageFile), {{"index.html", "<html>no list</html>"}});
    EXPECT_FALSE(HTML5PlaformExporter().Export(context));
    EXPECT_NE(log.Text().find("has no file list to fill in"), std::string::npos) << log.Text();
    // The failed exports leave the game's own files as they were.
    EXPECT_EQ(home.Read("out/config.ini"), "[config]");
}

// The build's log gets the one line of the archive that failed.
TEST_F(PlatformExport, AnArchiveThatCannotBeWrittenFailsTheExport) {
    buildtest::EventLog log;
    BuildProgressEventTarget.store(&log);
    // True when the message about this archive was given exactly once; none and two both count as
    // wrong.
    const auto failed = [&](const std::string& archive) {
        const auto messages = log.Messages();
        return std::count(messages.begin(), messages.end(), "Failed to write " + home / archive) == 1;
    };
    settings = {{"android/package", "com.acme.game"}, {"android/obb", "true"}, {"android/obbVersion", "3"}};
    WriteZip(Package(AndroidPlaformExporter::kPackageFile), {{"classes.dex", "dex"}});
    // A folder that bears the expansion file's name makes writing that file impossible, without
    // any need for special rights.
    std::filesystem::create_directories(home / "out/com.acme.game.3.obb");
    EXPECT_FALSE(AndroidPlaformExporter().Export(context)) << "a folder has the expansion file's name";
    EXPECT_TRUE(failed("out/com.acme.game.3.obb"));
    for (const char* apk : {"out/MyGame_android.apk", "out/MyGame_android_unsigned.apk"})
        EXPECT_FALSE(std::filesystem::exists(home / apk)) << "no package without its expansion";
    // Without settings Android makes no expansion file, so the game goes into the package and the
    // loop below tests the package itself.
    settings.clear();
    // The context still names this file among the produced ones, so each exporter below meets a
    // file it cannot read. HTML5 is not in the table, as it unpacks into the folder and makes no
    // archive.
    std::filesystem::remove(home / "out/MyGame.kxp");
    struct Case {
        std::unique_ptr<PlatformExporter> exporter;
        const char* package;
        const char* archive;
    } cases[] = {
        {std::make_unique<WindowsPlaformExporter>(), WindowsPlaformExporter::kPackageFile,
         "out/MyGame_win32.zip"},
        {std::make_unique<LinuxPlaformExporter>(), LinuxPlaformExporter::kPackageFile,
         "out/MyGame_linux.zip"},
        {std::make_unique<MacPlaformExporter>(), MacPlaformExporter::kPackageFile, "out/MyGame_macos.zip"},
        {std::make_unique<IOSPlaformExporter>(), IOSPlaformExporter::kPackageFile, "out/MyGame_iOS.zip"},
        {std::make_unique<AndroidPlaformExporter>(), AndroidPlaformExporter::kPackageFile,
         "out/MyGame_android_unsigned.apk"},
        {std::make_unique<AndroidProjectPlaformExporter>(), AndroidProjectPlaformExporter::kPackageFile,
         "out/MyGame_androidp.zip"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.archive);
        WriteZip(Package(c.package), {{"player", "bin"}});
        // Emptied for each exporter, since failed counts the messages of one export.
        log.events.clear();
        EXPECT_FALSE(c.exporter->Export(context)) << "a produced file is missing";
        EXPECT_TRUE(failed(c.archive));
        // A half-written archive under the finished name would look like a good one, so nothing
        // may be there.
        EXPECT_FALSE(std::filesystem::exists(home / c.archive));
    }
    BuildProgressEventTarget.store(nullptr);
    DispatchPostedEvents();
}

TEST_F(PlatformExport, MacRenamesTheBundleAndDropsTheSignature) {
    // The icon is not square, so the Mac icon has to be made from a picture that does not fit its
    // sizes.
    exporttest::WriteIcon(home / "icon.png", 64, 32);
    context.iconFile = Wide(home / "icon.png");
    settings = {{"gamename", "Tom & Jerry"}, {"mac/identifier", "com.acme.game"}};
    WriteZip(Package(MacPlaformExporter::kPackageFile),
             {{"Tessarline Player.app/Contents/Info.plist",
               "<plist><dict><key>CFBundleName</key><string>x</string></dict></plist>"},
              {"Tessarline Player.app/Contents/_CodeSignature/CodeResources", "sig"},
              {"Tessarline Player.app/Contents/Resources/tesplayer.icns", "old icon"},
              {"Tessarline Player.app/Contents/MacOS/tesplayer", "binary"}});
    EXPECT_TRUE(MacPlaformExporter().Export(context));
    auto entries = ReadZip(home / "out/MyGame_macos.zip");
    for (const auto& [name, entry] : entries) {
        EXPECT_EQ(name.rfind("Tom & Jerry.app/", 0), 0u) << name;
        EXPECT_EQ(name.find("_CodeSignature"), std::string::npos);
        // The bundle's folder name already ends in a slash; a second one added while joining would
        // show up here.
        EXPECT_EQ(name.find("//"), std::string::npos) << name;
    }
    EXPECT_EQ(entries["Tom & Jerry.app/Contents/Resources/MyGame.kxx"].bytes, "main game");
    EXPECT_EQ(entries["Tom & Jerry.app/Contents/MacOS/tesplayer"].bytes, "binary");
    const std::string icns = entries["Tom & Jerry.app/Contents/Resources/tesplayer.icns"].bytes;
    ASSERT_GT(icns.size(), 8u);
    EXPECT_EQ(icns.substr(0, 4), "icns");
    // The icon set is built in the temporary folder, and the same bytes replace the player's icon
    // in the bundle.
    EXPECT_EQ(icns, home.Read("project/tmp/icon.icns"));
    EXPECT_TRUE(home.Exists("project/tmp/1024.png"));
    // Python needs a file to open, so the list from the archive is written out first.
    home.Write("Info.plist", entries["Tom & Jerry.app/Contents/Info.plist"].bytes);
    std::string output;
    EXPECT_TRUE(RunTool({"python3", "-c",
                         "import plistlib, sys\n"
                         "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                         "assert d['CFBundleName'] == 'Tom & Jerry', d",
                         home / "Info.plist"},
                        &output))
        << output;
}

TEST_F(PlatformExport, IOSListsTheGameInTheProjectAndMovesTheBundle) {
    settings = {{"gamename", "My Game"}};
    WriteZip(Package(IOSPlaformExporter::kPackageFile),
             {{"TessarlinePlayer.xcodeproj/project.pbxproj", "\t\tF483A4E3238C4CBA00543C42 = {};\n"},
              {"Tessarline Player.app/Info.plist", "plist"}});
    EXPECT_TRUE(IOSPlaformExporter().Export(context));
    auto entries = ReadZip(home / "out/MyGame_iOS.zip");
    // The bundle moves below Payload under the game's name, and its old path is gone, as the last
    // check confirms.
    EXPECT_EQ(entries["Payload/My Game.app/Info.plist"].bytes, "plist");
    EXPECT_EQ(entries["TessarlinePlayer/MyGame.kxx"].bytes, "main game");
    EXPECT_EQ(entries["TessarlinePlayer/config.ini"].bytes, "[config]");
    const std::string project = entries["TessarlinePlayer.xcodeproj/project.pbxproj"].bytes;
    EXPECT_NE(project.find("PBXBuildFile"), std::string::npos);
    EXPECT_EQ(entries.count("Tessarline Player.app/Info.plist"), 0u);
}

TEST_F(PlatformExport, TheAndroidProjectStoresTheGameAsAssets) {
    WriteZip(Package(AndroidProjectPlaformExporter::kPackageFile), {{"app/build.gradle", "gradle"}});
    EXPECT_TRUE(AndroidProjectPlaformExporter().Export(context));
    auto entries = ReadZip(home / "out/MyGame_androidp.zip");
    EXPECT_EQ(entries["app/build.gradle"].bytes, "gradle");
    EXPECT_EQ(entries["app/src/main/assets/MyGame.kxx"].bytes, "main game");
    // The game's files are stored uncompressed in the project's assets folder.
    EXPECT_TRUE(entries["app/src/main/assets/MyGame.kxx"].stored);
    // One entry from the package and the three produced files, nothing more.
    EXPECT_EQ(entries.size(), 4u);
}

TEST_F(PlatformExport, HTML5UnpacksThePageAndListsTheFiles) {
    WriteZip(Package(HTML5PlaformExporter::kPackageFile),
             {{"index.html", "<script>var f=[\"config.ini\",\"main_games.kxx\"];</script>"}, {"player.js", "js"}});
    EXPECT_TRUE(HTML5PlaformExporter().Export(context));
    // The package's page had no line break at its end; the written page ends with one of the
    // carriage return kind.
    EXPECT_EQ(home.Read("out/index.html"),
              "<script>var f=[\"MyGame.kxp\",\"MyGame.kxx\",\"config.ini\"];</script>\r\n");
    EXPECT_EQ(home.Read("out/player.js"), "js");
    std::string output;
    // The list is cut out of the page and parsed as JSON, so its quoting is checked by something
    // other than the code that wrote it.
    EXPECT_TRUE(RunTool({"python3", "-c",
                         "import json, re, sys\n"
                         "page = open(sys.argv[1]).read()\n"
                         "files = json.loads(re.search(r'\\[.*\\]', page).group(0))\n"
                         "assert files == ['MyGame.kxp', 'MyGame.kxx', 'config.ini'], files",
                         home / "out/index.html"},
                        &output))
        << output;
    EXPECT_TRUE(RunTool({"xmllint", "--html", "--noout", home / "out/index.html"}, &output)) << output;
}

TEST_F(PlatformExport, AndroidWithAnExpansionFileCarriesOnlyItsInformation) {
    settings = {{"android/package", "com.acme.game"}, {"android/obb", "true"}, {"android/obbVersion", "3"}};
    WriteZip(Package(AndroidPlaformExporter::kPackageFile),
             {{"META-INF/CERT.RSA", "old signature"},
              {"res/drawable-mdpi-v11/ic_list.png", "player icon"},
              {"classes.dex", "dex"}});
    // Icons are scaled into this folder, and 32.png is the one for the list icon, as the next test
    // shows. With no icon set, a file left there must not get into the package.
    home.Write("project/tmp/32.png", "stale icon of another game");
    auto entries = ReadZip(UnsignedExport());
    // The old signature would not fit the changed package, so its entries are left out.
    EXPECT_EQ(entries.count("META-INF/CERT.RSA"), 0u);
    EXPECT_EQ(entries["res/drawable-mdpi-v11/ic_list.png"].bytes, "player icon") << "no icon: the package's own";
    // The game's files are in the expansion file, and the package carries just its version and
    // size.
    EXPECT_EQ(entries.count("assets/MyGame.kxx"), 0u);
    const std::string info = entries["assets/expansions.ini"].bytes;
    const auto obb = ReadZip(home / "out/com.acme.game.3.obb");
    EXPECT_EQ(obb.at("assets/MyGame.kxx").bytes, "main game");
    EXPECT_TRUE(obb.at("assets/MyGame.kxx").stored);
    // The size is taken from the file on disk, so it has to be written to the package after the
    // expansion file is finished.
    EXPECT_EQ(info, "ExpansionFileVersion=3\r\nExpansionFileSize=" +
                        std::to_string(std::filesystem::file_size(home / "out/com.acme.game.3.obb")) + "\r\n");
}

TEST_F(PlatformExport, AndroidIconsReplaceThePackagesOwn) {
    exporttest::WriteIcon(home / "icon.png", 20, 20);
    context.iconFile = Wide(home / "icon.png");
    WriteZip(Package(AndroidPlaformExporter::kPackageFile),
             {{"res/drawable-mdpi-v11/ic_list.png", "player icon"}, {"res/drawable-xhdpi-v11/ic_launcher.png", "p"}});
    auto entries = ReadZip(UnsignedExport());
    // The folder and the icon's name together decide the size: the mdpi list icon takes the
    // picture of 32 pixels, the xhdpi launcher icon the one of 96.
    EXPECT_EQ(entries["res/drawable-mdpi-v11/ic_list.png"].bytes, home.Read("project/tmp/32.png"));
    EXPECT_EQ(entries["res/drawable-xhdpi-v11/ic_launcher.png"].bytes, home.Read("project/tmp/96.png"));
    EXPECT_EQ(entries["assets/MyGame.kxx"].bytes, "main game");
    EXPECT_EQ(entries.count("res/drawable-hdpi-v11/ic_tab.png"), 0u) << "entries the package lacks are not added";
    // Scaling does not look at the package: these sizes are made as well, though no entry here
    // uses them.
    for (int size : {18, 24, 36, 48, 64, 72}) EXPECT_TRUE(home.Exists("project/tmp/" + std::to_string(size) + ".png"));
}

// Stand-in tools that record their arguments and the password they were
// given through the environment. The signer appends a line to the package
// it signs, or fails when its body says so.
class FakeTools : public PlatformExport {
protected:
    // No such package is ever written by these tests; its path matters because the keystore lies
    // beside it under the same name with .keystore added. The initialisers can use home because it
    // belongs to the base class, which is constructed first.
    const wxString player = Wide(home / "platform.zip");
    const std::string keystore = home / "platform.zip.keystore";
    const wxString unsignedApk = Wide(home / "out/MyGame_android_unsigned.apk");
    const wxString apk = Wide(home / "out/MyGame_android.apk");

    // Writes a shell script that adds its path and arguments, then the password it sees, to
    // tools/calls, and then runs body. The last command of body gives the exit status.
    std::string Tool(const std::string& name, const std::string& body) {
        const std::string path = home / ("tools/" + name);
        std::filesystem::create_directories(home / "tools");
        // The stream is closed at the end of this statement; a script still open for writing could
        // not be run.
        std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" >> " << (home / "tools/calls") << "\n"
                            << "echo \"pw=$TES_KEYSTORE_PASSWORD\" >> " << (home / "tools/calls") << "\n"
                            << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }
    // The scripts pick their files by position: $8 is the package for the signer and the keystore
    // for keytool, and zipalign copies $2 to $3. A change to the order of arguments in
    // SignAndAlignApk has to be followed here.
    ApkSigningSettings Tools(const std::string& signer = "echo signed >> \"$8\"") {
        ApkSigningSettings s;
        s.jarSigner = Tool("jarsigner", "");
        // Its path is put in no setting: keytool is looked for beside jarsigner, so it must have
        // this name and folder.
        Tool("keytool", "touch \"$8\"\necho made a key\nexit 0");
        s.zipAlign = Tool("zipalign", "cp \"$2\" \"$3\"\necho aligned");
        s.apkSigner = Tool("apksigner", signer);
        s.password = "secret-word";
        s.subject = "CN=Test";
        return s;
    }
    // Without a calls file no tool has run, and the answer is an empty string.
    std::string Calls() { return home.Exists("tools/calls") ? home.Read("tools/calls") : std::string(); }
};

TEST_F(FakeTools, ThePasswordTravelsInTheEnvironmentAndTheSignedPackageTakesTheFinishedName) {
    const ApkSigningSettings tools = Tools();
    home.Write("out/MyGame_android_unsigned.apk", "apk\n");
    // A file of this name from before must neither stop the export nor end up in the result.
    home.Write("out/MyGame_android_aligned.apk", "left by an earlier export");
    EXPECT_TRUE(SignAndAlignApk(context, player, unsignedApk, apk, tools));
    const std::string calls = Calls();
    // The space behind the password matters: the line for the environment ends right after it, so
    // just a password among the arguments would match.
    EXPECT_EQ(calls.find("secret-word "), std::string::npos) << "never an argument: " << calls;
    EXPECT_NE(calls.find("pw=secret-word"), std::string::npos);
    EXPECT_NE(calls.find("-storepass:env TES_KEYSTORE_PASSWORD"), std::string::npos) << calls;
    EXPECT_NE(calls.find("--ks-pass env:TES_KEYSTORE_PASSWORD"), std::string::npos);
    EXPECT_NE(calls.find("-alias apk_sign_key -keyalg RSA -keysize 2048 -validity 10000"), std::string::npos);
    // Alignment reads the unsigned package and writes the aligned one, in this order, and both
    // paths are full ones.
    EXPECT_NE(calls.find(" 4 " + home / "out/MyGame_android_unsigned.apk " +
                         home / "out/MyGame_android_aligned.apk"),
              std::string::npos)
        << calls;
    EXPECT_TRUE(std::filesystem::exists(keystore));
    // No keystore may be left under the temporary name once the finished one is there.
    EXPECT_FALSE(std::filesystem::exists(keystore + ".new"));
    // One "signed" line behind the old content shows the route: copied by zipalign, signed once,
    // then given the finished name.
    EXPECT_EQ(home.Read("out/MyGame_android.apk"), "apk\nsigned\n");
    EXPECT_FALSE(home.Exists("out/MyGame_android_aligned.apk"));
    EXPECT_FALSE(home.Exists("out/MyGame_android_unsigned.apk"));

    // The keystore is made once.
    std::filesystem::remove(home / "tools/calls");
    // The first run has used up the unsigned package, so the second needs a new one. It finds the
    // keystore, and keytool must not be called again.
    home.Write("out/MyGame_android_unsigned.apk", "apk\n");
    EXPECT_TRUE(SignAndAlignApk(context, player, unsignedApk, apk, tools));
    EXPECT_EQ(Calls().find("keytool"), std::string::npos);
}

// A tool that fails, or cannot be started, fails the export with a reason
// that names its setting; the package stays unsigned under its own name,
// nothing is left under the finished one, and the keystore is as it was:
// none when there was none, the same bytes when there was one. The fault is
// logged once, the tool's lines apart in it.
TEST_F(FakeTools, AFailedStepLeavesTheUnsignedPackageAndTheKeystoreAsTheyWere) {
    struct Case {
        const char* name;
        bool keystoreBefore;
        bool missingZipalign;
        const char* reason;
    };
    // The first two cases differ in whether a keystore was there before. The third fails one step
    // earlier, at the alignment.
    const Case cases[] = {
        {"the signer fails, new key", false, false, "The Android package could not be signed: "},
        {"the signer fails, old key", true, false, "The Android package could not be signed: "},
        {"no zipalign there", false, true, "The Android package could not be aligned: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also removes the record of calls, so each case sees just its own; Tools writes the
        // scripts anew below.
        std::filesystem::remove_all(home / "tools");
        std::filesystem::remove(keystore);
        ApkSigningSettings tools = Tools("echo one\necho two\necho three\nexit 1");
        if (c.missingZipalign) tools.zipAlign = home / "nowhere/zipalign";
        if (c.keystoreBefore) home.Write("platform.zip.keystore", "the author's key");
        home.Write("out/MyGame_android_unsigned.apk", "apk\n");
        std::FILE* report = std::fopen((home / "report.txt").c_str(), "wb");
        // The report is given both to the context and as the build's report, and both are cleared
        // before the file is closed.
        context.report = report;
        SetBuildReport(report);
        // Drops a fault still held from an earlier round, so that the one taken after the call
        // belongs to this case.
        TakeBuildFault();
        LogCapture log;
        EXPECT_FALSE(SignAndAlignApk(context, player, unsignedApk, apk, tools));
        SetBuildReport(nullptr);
        context.report = nullptr;
        std::fclose(report);
        const std::string fault = TakeBuildFault().ToUtf8();
        EXPECT_EQ(fault.rfind(c.reason, 0), 0u) << fault;
        const std::string logged = log.Text();
        const size_t first = logged.find(fault);
        // Looking again from one character further on finds a second copy, if there is one.
        EXPECT_NE(first, std::string::npos) << logged;
        EXPECT_EQ(logged.find(fault, first + 1), std::string::npos) << "logged once: " << logged;
        EXPECT_NE(home.Read("report.txt").find(fault), std::string::npos);
        if (c.missingZipalign) {
            EXPECT_NE(
                fault.find("nowhere/zipalign could not be started: check Export/ZipAlign in teseditor.ini."),
                std::string::npos)
                << fault;
            // The alignment comes before the signing, so without zipalign the signer must not have
            // been started.
            EXPECT_EQ(Calls().find("apksigner"), std::string::npos) << "nothing is signed unaligned";
        } else {
            // The tool's lines stand apart in the one line of the fault.
            EXPECT_NE(fault.find("apksigner failed: one two three exit status 1."), std::string::npos) << fault;
            // The report keeps the tool's output on separate lines, while the fault joins it with
            // spaces into one.
            EXPECT_NE(home.Read("report.txt").find("one\ntwo\nthree\nexit status 1"), std::string::npos);
        }
        EXPECT_EQ(home.Read("out/MyGame_android_unsigned.apk"), "apk\n");
        EXPECT_FALSE(home.Exists("out/MyGame_android.apk"));
        EXPECT_FALSE(home.Exists("out/MyGame_android_aligned.apk"));
        EXPECT_FALSE(std::filesystem::exists(keystore + ".new"));
        // A key made during a failed export has to go again, and one that was there has to stay.
        EXPECT_EQ(std::filesystem::exists(keystore), c.keystoreBefore);
        if (c.keystoreBefore) EXPECT_EQ(home.Read("platform.zip.keystore"), "the author's key");
    }
}

// Without a signer, keytool's jarsigner or a password keytool takes, no
// tool runs and the export fails with one message that names exactly the
// settings to fill in.
TEST_F(FakeTools, SigningNotSetUpNamesTheMissingSettings) {
    // A complete set of working tools; each case takes some away, so a refusal comes from what is
    // missing and nothing else.
    const ApkSigningSettings all = Tools();
    struct Case {
        std::string apkSigner, jarSigner, password;
        const char* keys;
    };
    // The rows run from nothing set to one or two settings missing, and the message joins the
    // names with commas and "and". The password 12345 has five characters, one too few, and is
    // reported just like an empty one.
    const Case cases[] = {
        {"", "", "",
         "Export/ApkSigner, Export/JDKJarSigner and Export/KeystorePassword (at least six characters)"},
        {all.apkSigner, all.jarSigner, "12345", "Export/KeystorePassword (at least six characters)"},
        {all.apkSigner, "", all.password, "Export/JDKJarSigner"},
        {"", all.jarSigner, "", "Export/ApkSigner and Export/KeystorePassword (at least six characters)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ApkSigningSettings s = all;
        s.apkSigner = c.apkSigner;
        s.jarSigner = c.jarSigner;
        s.password = c.password;
        home.Write("out/MyGame_android_unsigned.apk", "apk");
        TakeBuildFault();
        EXPECT_FALSE(SignAndAlignApk(context, player, unsignedApk, apk, s));
        // The whole sentence is compared, so a setting that is in order may not be named either.
        EXPECT_EQ(TakeBuildFault().ToUtf8(),
                  std::string("The Android package is not signed and cannot be installed: set ") + c.keys +
                      " in teseditor.ini.");
        EXPECT_EQ(home.Read("out/MyGame_android_unsigned.apk"), "apk");
        EXPECT_FALSE(home.Exists("out/MyGame_android.apk"));
    }
    // Checked once after the loop, so it covers all the cases: no script ran, and no key was made.
    EXPECT_EQ(Calls(), "");
    EXPECT_FALSE(std::filesystem::exists(keystore));
}

// Without a zipalign program the package is aligned here: the signer gets
// a whole archive with the same entries.
TEST_F(FakeTools, WithoutZipalignThePackageIsAlignedHere) {
    // This signer does nothing and succeeds. The usual one would add a line of text to the archive
    // that is read back below.
    ApkSigningSettings tools = Tools("true");
    // An empty setting asks for the built-in alignment; a path that leads nowhere is a failure, as
    // the test above shows.
    tools.zipAlign.clear();
    // The names differ in length, so the data of the two entries does not start at regular
    // distances.
    WriteZip(home / "out/MyGame_android_unsigned.apk", {{"a", "first"}, {"assets/bc", "second"}});
    EXPECT_TRUE(SignAndAlignApk(context, player, unsignedApk, apk, tools));
    const auto entries = ReadZip(home / "out/MyGame_android.apk");
    // Fatal on purpose, since at() below would throw if the entry were missing.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("assets/bc").bytes, "second");
    // The signer is still called, so the built-in alignment replaces just the one step.
    EXPECT_NE(Calls().find("apksigner sign"), std::string::npos);
}

} // namespace
