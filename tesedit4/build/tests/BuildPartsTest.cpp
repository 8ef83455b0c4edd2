/*
 * Checks the smaller pieces of a build one at a time: the stored form of the settings, container
 * names made from templates, the player's config.ini and the posted progress events. Container
 * counters and the progress target are shared state, so tests reset them before use. The config
 * tests write real files, and the progress tests wait in real time for the throttle.
 */
#include "build/BuildProgress.h"
#include "build/BuildSettings.h"
#include "build/ContainerNames.h"
#include "build/PlayerConfigFile.h"
#include "build/tests/BuildFixture.h"
#include "platform/Clock.h"

#include <thread>

using namespace buildtest;

namespace {

TEST(BuildSettings, StoreAsLengthPrefixedPairsAndReadBack) {
    BuildSettingsList list{{"a", "xy"}, {"gamename", "Spiel \xC3\xBC"}};
    const wxString stored = SerializeBuildSettings(list);
    // Each length counts UTF-8 bytes, not characters: the last value has 7 characters but takes 8
    // bytes, since the u with dots needs two.
    EXPECT_EQ(stored.ToUtf8(), "1;a;2;xy;8;gamename;8;Spiel \xC3\xBC;");
    BuildSettingsList back;
    ParseBuildSettings(back, stored.ToUtf8());
    EXPECT_EQ(back, list);
    BuildSettingsList empty{{"k", ""}};
    EXPECT_EQ(SerializeBuildSettings(empty).ToUtf8(), "1;k;0;;");
}

TEST(BuildSettings, ParsingStopsAtTextThatIsNotAStoredPair) {
    // Pairs read before the fault are kept, as in the fourth case, where "x" is no length. The
    // others break off early, claim 99 bytes where few are left, have a "z" where the closing
    // semicolon belongs, or give a negative or huge length.
    struct Case {
        const char* text;
        size_t pairs;
    } cases[] = {
        {"", 0},           {"1", 0},         {"1;a;2;xy;", 1},  {"1;a;2;xy;x;b;1;c;", 1},
        {"1;a;99;xy;", 0}, {"1;a;2;xyz", 0}, {"-1;a;2;xy;", 0}, {"99999999999;a;", 0},
    };
    for (const Case& c : cases) {
        BuildSettingsList list;
        ParseBuildSettings(list, c.text);
        EXPECT_EQ(list.size(), c.pairs) << c.text;
    }
}

TEST(BuildSettings, SettingAKeyKeepsItsPlace) {
    BuildSettingsList list{{"a", "1"}, {"b", "2"}};
    SetBuildSetting(list, "a", "3");
    SetBuildSetting(list, "c", "4");
    EXPECT_EQ(list, (BuildSettingsList{{"a", "3"}, {"b", "2"}, {"c", "4"}}));
    EXPECT_EQ(GetBuildSetting(list, "missing"), "");
    // The value is compared exactly, so "True" with a capital does not switch a setting on.
    EXPECT_FALSE(IsBuildSettingOn({{"general/webp", "True"}}, "general/webp"));
    EXPECT_TRUE(IsBuildSettingOn({{"general/webp", "true"}}, "general/webp"));
}

TEST(ContainerNames, TemplatesExpandPerObject) {
    ResetContainerNames();
    // Id 0 stands for no object: it gives -1 without padding and uses up no number, so Garden
    // still gets 000 and Hall 001.
    EXPECT_EQ(ExpandContainerName("Scene<3c>.ks", "", 0), "Scene-1.ks");
    EXPECT_EQ(ExpandContainerName("Scene<3c>.ks", "Garden", 7), "Scene000.ks");
    EXPECT_EQ(ExpandContainerName("Scene<3c>.ks", "Hall", 8), "Scene001.ks");
    // A number before the letter pads with zeros up to that width and does not cut: 123456 stays
    // whole at width 5. Names lose spaces and brackets and are not padded. An unknown letter is
    // swallowed with its digits while the ">" stays, and a template that ends inside a mark just
    // stops there.
    struct Case {
        const char* pattern;
        const char* name;
        int32_t id;
        const char* expanded;
    } cases[] = {
        {"Lang_<n>.kt", "Deutsch (DE)", 3, "Lang_DeutschDE.kt"},
        {"<5i>", "", 42, "00042"},
        {"<5i>", "", 0, "00000"},
        {"<5i>", "", 123456, "123456"},
        {"<0i>", "", 42, "42"},
        {"<i>-<2n>", "a b", 5, "5-ab"},
        {"plain.ks", "x", 1, "plain.ks"},
        {"a<x>b", "", 1, "a>b"},
        {"a<1x>b", "", 1, "a>b"},
        {"end<", "", 1, "end"},
        {"end<3", "", 1, "end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandContainerName(c.pattern, c.name, c.id), c.expanded) << c.pattern;
}

TEST(ContainerNames, TheRegistryKeepsTheFirstObjectOfAName) {
    ResetContainerNames();
    ExpandContainerName("Shared.ks", "First", 1);
    ExpandContainerName("Shared.ks", "Second", 2);
    // Expanding a template also registers the result, as the id, a space and the object's name.
    // The second object with the same result does not overwrite it.
    EXPECT_EQ(ContainerNameRegistry().at("Shared.ks"), "1 First");
}

TEST(ContainerNames, OnlyPlainFileNamesAreSafe) {
    // Two dots in a row are refused anywhere in the name, even in "x..ks", and so are both kinds
    // of slash.
    for (const char* bad : {"", "..", "../x.ks", "a/b.ks", "a\\b.ks", "x..ks"})
        EXPECT_FALSE(IsSafeContainerName(bad)) << bad;
    for (const char* good : {"Scene000.ks", "Lang_DE.kt", "Demo.tes"})
        EXPECT_TRUE(IsSafeContainerName(good)) << good;
}

class PlayerConfigTest : public ::testing::Test {
protected:
    ScratchDir home;
    std::string Config() { return Read(home / "config.ini"); }
};

TEST_F(PlayerConfigTest, ANewFileNamesTheGameAndHoldsTheTemplate) {
    WritePlayerConfig(Wx(home / "Demo.tes"), Wx("Demo.tes"));
    const std::string config = Config();
    // rfind with position 0 can match only at the very start, so this tests how the file begins.
    EXPECT_EQ(config.rfind("FILE = Demo.tes\r\n# \r\n# FULLSCREEN = {yes|no}\r\n", 0), 0u) << config;
    EXPECT_NE(config.find("\r\nRESOLUTION = desktop\r\n"), std::string::npos);
    EXPECT_EQ(std::count(config.begin(), config.end(), '\n'), 21);
    EXPECT_TRUE(config.size() > 17 && config.substr(config.size() - 17) == "LOGLEVEL = info\r\n");
    WritePlayerConfig(Wx(home / "My Game.tes"), Wx("My Game.tes"));
    // A name with a space is put in quotes. The file exists by now, so this also shows the first
    // line being replaced.
    EXPECT_EQ(Config().rfind("FILE = \"My Game.tes\"\r\n", 0), 0u);
}

TEST_F(PlayerConfigTest, ARebuildKeepsTheUsersLinesAndDropsEveryOldGameLine) {
    home.Write("config.ini",
               "FILE = Old.tes\r\n# mine\r\nLANGUAGE = German\r\n\r\nFile = game.ked\nfile=x\n");
    WritePlayerConfig(Wx(home / "Demo.tes"), Wx("Demo.tes"));
    EXPECT_EQ(Config(), "FILE = Demo.tes\r\n# mine\r\nLANGUAGE = German\r\n\r\n");
    EXPECT_EQ(Read(home / "config.ini.bak"),
              "FILE = Old.tes\r\n# mine\r\nLANGUAGE = German\r\n\r\nFile = game.ked\nfile=x\n");
}

class ProgressTest : public ::testing::Test {
protected:
    EventLog log;
    void SetUp() override {
        DispatchPostedEvents();
        // Connected only after the queue has been emptied, so the log starts with this test's own
        // events.
        BuildProgressEventTarget.store(&log);
        ResetBuildSubPositionTick();
        // The tick counter starts at its first reading: the throttle needs
        // it past its first 16 ms.
        GetTicksMs();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void TearDown() override {
        // Disconnected before the log is destroyed, so later posts have no dead object to reach.
        BuildProgressEventTarget.store(nullptr);
        DispatchPostedEvents();
    }
    // Counts everything since the start of the test, not since the last call.
    int Count(int32_t kind) {
        DispatchPostedEvents();
        return int(std::count_if(log.events.begin(), log.events.end(),
                                 [kind](const BuildProgressEvent& e) { return e.step == kind; }));
    }
};

TEST_F(ProgressTest, SubPositionsAreThrottledTo16Ms) {
    PostBuildSubPosition(1);
    PostBuildSubPosition(2);
    // The second position came within the 16 ms and is dropped, not delayed: after the pause the
    // total is 2 and the last event carries 3.
    EXPECT_EQ(Count(kBuildSubPosition), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(17));
    PostBuildSubPosition(3);
    EXPECT_EQ(Count(kBuildSubPosition), 2);
    EXPECT_EQ(log.events.back().position, 3);
}

TEST_F(ProgressTest, MainPositionsCarryTheirRangeAndMessagesStayAsWritten) {
    PostBuildMainRange(50);
    PostBuildMainPosition(85);
    PostBuildMessage(wxString(L"100 % done"));
    DispatchPostedEvents();
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[1].extra, kBuildMainRangeTotal);
    // The percent sign must come through unchanged, so the text is not taken as a format.
    EXPECT_EQ(log.events[2].text.ToUtf8(), "100 % done");
    BuildProgressEventTarget.store(nullptr);
    PostBuildFinished();
    EXPECT_EQ(Count(kBuildFinished), 0) << "without a target nothing is posted";
}

} // namespace
