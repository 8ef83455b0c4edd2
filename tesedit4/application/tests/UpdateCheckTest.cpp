// The update check's decisions: when a check is due, which replies offer a
// newer build, and which configured hosts make an address.

#include "application/UpdateCheck.h"
#include "platform/TConfigFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// On the same day more than 60 minutes must have passed: 10-00 to 11-00 is not due, 11-01 is.
// Across midnight a single minute is enough, as 23-59 to 00-00 shows. The word "never" switches
// the check off, while an empty or unreadable time counts as due.
TEST(UpdateCheck, ACheckIsDueAnHourAfterTheLastOneOrOnALaterDay) {
    struct Case {
        const char* stored;
        const char* now;
        bool due;
    };
    const Case cases[] = {
        {"2026-12-19 10-00", "2026-12-19 11-00", false},
        {"2026-12-19 10-00", "2026-12-19 11-01", true},
        {"2026-12-18 23-59", "2026-12-19 00-00", true},
        {"2026-11-30 12-00", "2026-12-01 00-00", true},
        {"2025-12-31 23-59", "2026-01-01 00-00", true},
        // A stored time later than now (a clock set back) is not due.
        {"2026-12-19 12-00", "2026-12-19 11-00", false},
        {"2027-01-01 00-00", "2026-12-19 11-00", false},
        {"never", "2026-12-19 11-00", false},
        {"", "2026-12-19 11-00", true},
        {"garbage", "2026-12-19 11-00", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUpdateCheckDue(c.stored, c.now), c.due) << "'" << c.stored << "' at " << c.now;
}

TEST(UpdateCheck, TheTimeTextIsUtcWithAHyphenBetweenHourAndMinute) {
    // 2026-12-19 22:05:30 UTC.
    EXPECT_EQ(UpdateCheckTimeText(1797717930), "2026-12-19 22-05");
}

// Builds a service reply with one Linux offer. The info text goes in without quotes of its own, so
// 1 arrives as a number and a text with quotes as a JSON string; the extra text lands inside the
// Linux object, after the hash.
std::string Reply(const std::string& info, const std::string& date, const std::string& extra = "") {
    return "{\"UpdateInfo\":" + info + ",\"Linux\":{\"date\":\"" + date +
           "\",\"version\":\"2.1\",\"changes\":\"Faster\",\"file\":\"builds/tesedit-2.1.tar.gz\",\"hash\":\"" +
           std::string(40, 'a') + "\"" + extra + "}}";
}

// Days are compared, not times. The build is from 22:00 on the 19th: an offer from 01:00 on the
// 20th is three hours younger and counts, while one from 23:59 on the 19th does not.
TEST(UpdateCheck, OnlyAnOfferDatedOnALaterDayThanTheBuildIsNewer) {
    const std::string build = "2026-12-19T22:00:00Z";
    struct Case {
        std::string body;
        bool offered;
    };
    const Case cases[] = {
        {Reply("1", "2026-12-20T01:00:00Z"), true},
        {Reply("1", "2027-01-01T00:00:00Z"), true},
        // The build's own day, whatever the time.
        {Reply("1", "2026-12-19T23:59:00Z"), false},
        {Reply("1", "2026-11-30T00:00:00Z"), false},
        {Reply("0", "2027-01-01T00:00:00Z"), false},
        {Reply("\"1\"", "2027-01-01T00:00:00Z"), false},
        {Reply("1", "soon"), false},
        {"{\"UpdateInfo\":1,\"Linux\":{\"date\":\"2027-01-01T\",\"version\":2}}", false},
        {"{\"UpdateInfo\":1}", false},
        {"[1,2]", false},
        {"not json", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewerUpdateOffer(c.body, build).has_value(), c.offered) << c.body;
    // The first row's reply again, now for the contents: version and changes make up the message,
    // and the file is passed on as the reply gave it.
    const auto offer = NewerUpdateOffer(Reply("1", "2026-12-20T01:00:00Z"), build);
    ASSERT_TRUE(offer);
    EXPECT_EQ(UpdateOfferMessage(*offer), "New Version 2.1\nFaster");
    EXPECT_EQ(offer->file, "builds/tesedit-2.1.tar.gz");
    EXPECT_FALSE(NewerUpdateOffer(Reply("1", "2027-01-01T00:00:00Z"), "unknown")) << "an unreadable build time";
}

TEST(UpdateCheck, JsonRepliesMayHaveWhiteSpaceAroundThemButNothingElse) {
    EXPECT_TRUE(IsJsonReply(" {\"UpdateInfo\":0}\n"));
    EXPECT_FALSE(IsJsonReply("{\"UpdateInfo\":0} trailing"));
    EXPECT_FALSE(IsJsonReply("<html>"));
    EXPECT_FALSE(IsJsonReply(""));
    // A reply from the network nested far deeper than any stack.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_TRUE(IsJsonReply(deep));
    EXPECT_FALSE(NewerUpdateOffer(deep, "2026-12-19T22:00:00Z"));
}

// A host may carry a port, as localhost:8443 does. Characters that would end the host part or turn
// it into something else, such as "/", "?" or "@", give an empty address, and the text is not
// trimmed to a usable host.
TEST(UpdateCheck, OnlyAHostNameMakesTheServiceAddress) {
    struct Case {
        const char* host;
        const char* url;
    };
    const Case cases[] = {
        {"updates.example.org", "https://updates.example.org/download/json.php"},
        {"localhost:8443", "https://localhost:8443/download/json.php"},
        {"", ""},
        {"evil.org/x?y=", ""},
        {"user@host", ""},
    };
    for (const Case& c : cases) {
        TConfigFile settings = TConfigFile::ParseText("", 0, false);
        // The key is set directly, so the host reaches the function exactly as written in the
        // table.
        settings.SetString(L"General/UpdateHost", wxString::FromCStr(c.host));
        EXPECT_EQ(UpdateServiceUrl(&settings), c.url) << c.host;
    }
    TConfigFile none = TConfigFile::ParseText("", 0, false);
    EXPECT_EQ(UpdateServiceUrl(&none), "") << "off without a host";
    // Null settings are allowed and mean the same as no host.
    EXPECT_EQ(UpdateServiceUrl(nullptr), "");
}

TEST(UpdateCheck, TheBuildTimeReadsAsSixNumbers) {
    int y = 0, m = 0, d = 0, h = 0, min = 0, s = 0;
    // sscanf returns the number of values it read, so 6 means that year, month, day, hour, minute
    // and second were all found in this order.
    EXPECT_EQ(std::sscanf(EditorBuildTime(), "%d-%d-%dT%d:%d:%dZ", &y, &m, &d, &h, &min, &s), 6) << EditorBuildTime();
}

} // namespace
