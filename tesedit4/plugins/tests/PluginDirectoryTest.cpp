// The directory service's reply read into offers, the service's addresses
// from the settings, and the picture cache's day of freshness.

#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"
#include "plugins/PluginDirectoryReply.h"
#include "plugins/PluginPictureCache.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <utime.h>

namespace {

// Covers the way from a directory reply to offers, from settings to request addresses, and from
// picture bytes to a dated cache file. Replies are parsed from literal text and nothing is
// fetched. The address functions take the settings and return an empty string where no request may
// be made, which the URL builders pass on. The picture tests set file times by hand, because
// freshness compares the file's local day with the given one. Names joins the offers in reply
// order, so one string shows which entries were kept.
std::string Names(const PluginDirectoryReply& reply) {
    std::string names;
    for (const PluginOffer& offer : reply.offers)
        names += offer.name.ToUtf8() + ";";
    return names;
}

TEST(PluginDirectoryReplyTest, OnlyJsonIsKeptAndOnlyAnObjectWithAPluginsArrayLists) {
    struct Case {
        const char* text;
        bool parsed;
        bool listed;
    };
    // The two flags part in the middle rows: "[1, 2]" is valid JSON, so it parses, but it has no
    // plugins array to list. An empty array does list, with no offers, which keeps an empty
    // directory apart from a wrong reply.
    const Case cases[] = {
        {"", false, false},
        {"<html>busy</html>", false, false},
        {"{\"plugins\": [", false, false},
        {"[1, 2]", true, false},
        {"{\"other\": []}", true, false},
        {"{\"plugins\": {}}", true, false},
        {"{\"plugins\": []}", true, true},
    };
    for (const Case& c : cases) {
        const PluginDirectoryReply reply = ParsePluginDirectoryReply(c.text);
        EXPECT_EQ(reply.parsed, c.parsed) << c.text;
        EXPECT_EQ(reply.listed, c.listed) << c.text;
        EXPECT_TRUE(reply.offers.empty()) << c.text;
    }
}

TEST(PluginDirectoryReplyTest, AnOfferReadsItsMembersAndMissingOrMistypedOnesReadEmpty) {
    // Entries that are no objects are passed over without ending the list, so Big is still read
    // after 5, "text" and null. The ID 4000000000 is too large for a signed 32-bit integer but
    // fits an unsigned one.
    const PluginDirectoryReply reply = ParsePluginDirectoryReply(R"({"plugins": [
        {"ID": 7, "Name": "Sparkle", "Description": "d", "Version": 3, "Link": "https://l", "Author": "a",
         "Date": "2026-12-01"},
        {"Name": "Bare", "ID": "7", "Version": 2.5},
        5, "text", null,
        {"Name": "Big", "ID": 4000000000, "Version": -2}
    ]})");
    // The indexed reads below rely on exactly these three offers.
    ASSERT_EQ(Names(reply), "Sparkle;Bare;Big;");
    const PluginOffer& full = reply.offers[0];
    EXPECT_EQ(full.idText, "7");
    EXPECT_EQ(full.version, 3);
    EXPECT_EQ(full.description.ToUtf8(), "d");
    EXPECT_EQ(full.link.ToUtf8(), "https://l");
    EXPECT_EQ(full.author.ToUtf8(), "a");
    EXPECT_EQ(full.date.ToUtf8(), "2026-12-01");
    const PluginOffer& bare = reply.offers[1];
    EXPECT_EQ(bare.idText, "0") << "an ID must be an integer";
    EXPECT_EQ(bare.version, 0) << "a Version must be an integer";
    EXPECT_TRUE(bare.description.IsEmpty());
    EXPECT_EQ(reply.offers[2].idText, "4000000000") << "an ID above 2^31 stays unsigned";
    EXPECT_EQ(reply.offers[2].version, -2);
}

TEST(PluginDirectoryReplyTest, ANameThatIsNoSingleFolderIsSkipped) {
    // The raw literal hands both backslashes to the JSON parser, which turns them into one, so
    // that name is a\b. Two dots inside a longer name do no harm: ok..fine is still a single
    // folder.
    const PluginDirectoryReply reply = ParsePluginDirectoryReply(R"({"plugins": [
        {"ID": 1, "Name": ""}, {"ID": 2, "Name": "."}, {"ID": 3, "Name": ".."}, {"ID": 4, "Name": "../up"},
        {"ID": 5, "Name": "a/b"}, {"ID": 6, "Name": "a\\b"}, {"ID": 7, "Name": "/abs"}, {"ID": 8},
        {"ID": 9, "Name": "ok..fine"}
    ]})");
    EXPECT_EQ(Names(reply), "ok..fine;");
}

TEST(PluginDirectoryReplyTest, TheDirectoryIsAskedOverHttpsOrOnThisMachineOnly) {
    ScratchDir dir;
    TConfigFile settings(wxString::FromStdString(dir / "settings.ini"), true);
    struct Case {
        const wchar_t* address;
        const char* used;
    };
    // Plain http passes for a loopback host alone, with or without a port, and the whole host must
    // match: 127.0.0.1.example.org and localhostile.example merely begin like one. A closing slash
    // is dropped, so paths can be added directly.
    const Case cases[] = {
        {L"https://plugins.example", "https://plugins.example"},
        {L"http://127.0.0.1:8000", "http://127.0.0.1:8000"},
        {L"http://localhost/", "http://localhost"},
        {L"http://[::1]:81", "http://[::1]:81"},
        {L"http://plugins.example", ""},
        {L"http://127.0.0.1.example.org", ""},
        {L"http://localhostile.example", ""},
        {L"ftp://127.0.0.1", ""},
    };
    for (const Case& c : cases) {
        settings.SetString(L"Plugins/DirectoryAddress", c.address);
        EXPECT_EQ(PluginDirectoryAddress(&settings), c.used) << wxString(c.address).ToUtf8();
    }
    settings.SetString(L"Plugins/ImageAddress", L"http://images.example");
    EXPECT_EQ(PluginImageAddress(&settings), "http://images.example") << "pictures are no code";
}

TEST(PluginDirectoryReplyTest, AddressesComeFromTheSettingsAndNoneMeansNoRequest) {
    ScratchDir dir;
    TConfigFile settings(wxString::FromStdString(dir / "settings.ini"), true);
    // Nothing has been set yet, so a missing key and null settings give the same empty address.
    EXPECT_EQ(PluginDirectoryAddress(&settings), "");
    EXPECT_EQ(PluginDirectoryAddress(nullptr), "");
    EXPECT_EQ(PluginDirectoryListUrl(""), "");
    EXPECT_EQ(PluginPictureUrl("", "7"), "");
    EXPECT_EQ(PluginArchiveUrl("", "7"), "");
    // The closing slash is there on purpose: the URLs expected below have a single slash after the
    // port.
    settings.SetString(L"Plugins/DirectoryAddress", L"http://127.0.0.1:8000/");
    settings.SetString(L"Plugins/ImageAddress", L"http://images.example");
    EXPECT_EQ(PluginDirectoryListUrl(PluginDirectoryAddress(&settings)),
              "http://127.0.0.1:8000/plugindir/?buildnr=1251");
    EXPECT_EQ(PluginArchiveUrl(PluginDirectoryAddress(&settings), "7"),
              "http://127.0.0.1:8000/plugindir/download/?id=7");
    EXPECT_EQ(PluginPictureUrl(PluginImageAddress(&settings), "4000000000"),
              "http://images.example/quorvel/plugins/4000000000.png");
}

class PluginPictureCacheTest : public ::testing::Test {
protected:
    ScratchDir dir;

    wxString File(const std::string& name) const { return wxString::FromStdString(dir / name); }

    // Gives the file a chosen access and modification time. The assertion ends just this helper,
    // so a test goes on after a failure here.
    void Touch(const std::string& name, const std::string& bytes, std::time_t when) const {
        dir.Write(name, bytes);
        const utimbuf times{when, when};
        ASSERT_EQ(utime((dir / name).c_str(), &times), 0);
    }
};

// Noon keeps a day's step clear of any time zone's offset.
std::time_t LocalNoon(int daysBack) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    parts.tm_hour = 12;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    // The day may drop to zero or below; mktime carries it into the month before, so day 1 less
    // one day becomes the last day of the previous month.
    parts.tm_mday -= daysBack;
    // A negative value lets mktime work out whether summer time holds on the new date, which may
    // differ from today.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST_F(PluginPictureCacheTest, APictureIsFreshOnTheLocalDayItWasWrittenAndNotAfter) {
    Touch("today.png", "png", LocalNoon(0));
    Touch("yesterday.png", "png", LocalNoon(1));
    Touch("empty.png", "", LocalNoon(0));
    // Using noon instead of the clock makes the outcome independent of the hour at which the test
    // runs.
    const std::time_t now = LocalNoon(0);
    EXPECT_TRUE(IsPluginPictureFresh(File("today.png"), now));
    EXPECT_FALSE(IsPluginPictureFresh(File("yesterday.png"), now));
    EXPECT_FALSE(IsPluginPictureFresh(File("empty.png"), now)) << "an empty file is no picture";
    EXPECT_FALSE(IsPluginPictureFresh(File("missing.png"), now));
    // Just before local midnight and just after it are two days, whatever
    // the offset to UTC.
    std::tm late{};
    const std::time_t noon = LocalNoon(1);
    localtime_r(&noon, &late);
    late.tm_hour = 23;
    late.tm_min = 59;
    late.tm_isdst = -1;
    const std::time_t beforeMidnight = std::mktime(&late);
    Touch("late.png", "png", beforeMidnight);
    EXPECT_TRUE(IsPluginPictureFresh(File("late.png"), beforeMidnight));
    // The seconds are zero from LocalNoon, so 23:59:00 plus 120 seconds is 00:01:00 on the next
    // day: two minutes are enough to make the picture stale.
    EXPECT_FALSE(IsPluginPictureFresh(File("late.png"), beforeMidnight + 120));
}

TEST_F(PluginPictureCacheTest, OnlyAReplyWithBytesIsStored) {
    EXPECT_FALSE(StorePluginPicture(File("7.png"), ""));
    EXPECT_FALSE(std::filesystem::exists(dir / "7.png"));
    // The old file is there so that an empty reply has something to lose.
    Touch("8.png", "old", LocalNoon(1));
    EXPECT_FALSE(StorePluginPicture(File("8.png"), ""));
    EXPECT_EQ(dir.Read("8.png"), "old") << "a failed fetch keeps the last good picture";
    ASSERT_TRUE(StorePluginPicture(File("7.png"), "new"));
    EXPECT_EQ(dir.Read("7.png"), "new");
    // The store stamps the file with the real time, so the real clock is used here and not noon.
    EXPECT_TRUE(IsPluginPictureFresh(File("7.png"), std::time(nullptr)));
}

TEST_F(PluginPictureCacheTest, CacheFilesResolveDotSegments) {
    // Neither logs nor cache is created, so the path must resolve without those folders existing.
    EXPECT_EQ(PluginCacheFile(wxString::FromStdString(dir / "logs/../cache/"), "7", L".zip").ToUtf8(),
              dir / "cache/7.zip");
}

} // namespace
