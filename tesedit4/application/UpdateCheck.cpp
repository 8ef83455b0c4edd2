// rapidjson comes first: clang ignores its sanitizer attribute on functions
// that headers included before it already defined.
#include "platform/RapidJson.h"

#include "application/UpdateCheck.h"

#include "http/DownloadDialog.h"
#include "http/ServiceAddress.h"

#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/wxString.h"

#include <cstdio>

#ifndef TES_BUILD_TIME
// With this fallback, an offer dated any day after it counts as newer.
#define TES_BUILD_TIME "1970-01-01T00:00:00Z"
#endif

namespace {

constexpr int kMinutesBetweenChecks = 60;

struct CheckTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// Expects the form UpdateCheckTimeText writes, with a hyphen between hour and minute. Only the
// five numbers are counted; their ranges are not checked, and text after the minute is ignored.
bool ReadCheckTime(const std::string& text, CheckTime& t) {
    return std::sscanf(text.c_str(), "%d-%d-%d %d-%d", &t.year, &t.month, &t.day, &t.hour, &t.minute) == 5;
}

// Null stands for a missing member and for one that is not a string. The pointer belongs to the
// JSON document and must not be used after that is gone.
const char* StringMember(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsString()) return nullptr;
    return found->value.GetString();
}

UpdateRequester& Requester() {
    static UpdateRequester requester;
    return requester;
}

} // namespace

// UTC keeps a stored time comparable with a later one when the time zone or daylight saving
// changes in between.
std::string UpdateCheckTimeText(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M", &utc);
    return text;
}

bool IsUpdateCheckDue(const std::string& stored, const std::string& now) {
    CheckTime last;
    CheckTime current;
    // The stop word never parses as a time, so this is the one place that has to know it.
    if (!ReadCheckTime(stored, last)) return stored != kNeverCheck;
    if (!ReadCheckTime(now, current)) return false;
    // The first field that differs decides alone: after a check at 23:50 the next is due at 00:05,
    // though only 15 minutes have passed.
    if (last.year != current.year) return last.year < current.year;
    if (last.month != current.month) return last.month < current.month;
    if (last.day != current.day) return last.day < current.day;
    // Minutes of the same day: a check at 10:15 gives 615 + 60 = 675, so 11:15 (675) is not yet
    // due and 11:16 (676) is.
    return last.hour * 60 + last.minute + kMinutesBetweenChecks < current.hour * 60 + current.minute;
}

// Iterative: a reply nested a million deep must not use up the stack.
bool IsJsonReply(const std::string& body) {
    // A bare number or string is accepted too, so true does not mean that the reply is an object;
    // NewerUpdateOffer tests that for itself.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
    return !document.HasParseError();
}

std::optional<UpdateOffer> NewerUpdateOffer(const std::string& body, const std::string& buildTime) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
    if (document.HasParseError() || !document.IsObject()) return std::nullopt;
    const rapidjson::Document& reply = document;
    const auto info = reply.FindMember("UpdateInfo");
    // Compared as a double, so 1 and 1.0 both pass, while the string "1" does not.
    if (info == reply.MemberEnd() || !info->value.IsNumber() || info->value.GetDouble() != 1) return std::nullopt;
    const auto platform = reply.FindMember("Linux");
    if (platform == reply.MemberEnd() || !platform->value.IsObject()) return std::nullopt;
    const rapidjson::Value& offered = platform->value;
    // These point into the document, which ends with this function; the offer returned below
    // copies them into strings of its own. One missing member drops the whole offer.
    const char* members[5] = {StringMember(offered, "date"), StringMember(offered, "version"),
                              StringMember(offered, "changes"), StringMember(offered, "file"),
                              StringMember(offered, "hash")};
    for (const char* member : members)
        if (member == nullptr) return std::nullopt;
    int y = 0, m = 0, d = 0;
    int by = 0, bm = 0, bd = 0, bh = 0, bmin = 0, bs = 0;
    // The result counts converted numbers only, so a date with no time behind it is accepted too.
    if (std::sscanf(members[0], "%d-%d-%dT", &y, &m, &d) != 3) return std::nullopt;
    if (std::sscanf(buildTime.c_str(), "%d-%d-%dT%d:%d:%dZ", &by, &bm, &bd, &bh, &bmin, &bs) != 6) return std::nullopt;
    // Only the day counts: a build of the same day is the running one.
    const bool newer = y != by ? y > by : m != bm ? m > bm : d > bd;
    if (!newer) return std::nullopt;
    return UpdateOffer{members[0], members[1], members[2], members[3], members[4]};
}

std::string UpdateOfferMessage(const UpdateOffer& offer) {
    return "New Version " + offer.version + "\n" + offer.changes;
}

const char* EditorBuildTime() {
    return TES_BUILD_TIME;
}

std::string& UpdateServerReply() {
    static std::string reply;
    return reply;
}

std::string UpdateServiceUrl(const TConfigFile* settings) {
    return ServiceUrlFromSettings(settings, "/download/json.php");
}

void SetUpdateRequester(UpdateRequester requester) {
    Requester() = std::move(requester);
}

void SendUpdateRequest(BaseContainer* root, const std::string& url, std::function<void(const std::string&)> done,
                       std::function<void()> failed) {
    // A registered requester takes over the whole request and needs no root. The dialog does need
    // one: without it the call returns and runs neither done nor failed.
    if (Requester()) {
        Requester()(url, std::move(done), std::move(failed));
        return;
    }
    if (root == nullptr) return;
    // A failed request closes the dialog without calling the handler.
    auto* dialog = new DownloadDialog("Downloading");
    dialog->responseHandler = [done = std::move(done)](std::string& reply) { done(reply); };
    dialog->Request(url);
    // The failure handler is optional, hence the test before the call; an empty std::function
    // would throw.
    dialog->ShowModal(root, [failed = std::move(failed)](char result) {
        if (result == 0 && failed) failed();
    });
}
