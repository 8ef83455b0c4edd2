#pragma once

// The editor's question to its update service whether a newer build exists:
// when a check is due, what a reply offers, and the service's address. The
// service is ours and optional: while "General/UpdateHost" names none, no
// check is ever sent. A newer build is installed only when its signature
// verifies (UpdateInstall.h). UI thread only.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

class BaseContainer;
class TConfigFile;

struct UpdateOffer {
    std::string date;
    std::string version;
    std::string changes;
    std::string file;
    std::string hash;
};

// The last-check setting's key and the word that stops the automatic check.
inline constexpr const wchar_t* kLastUpdateCheckKey = L"General/LastUpdateCheck";
inline constexpr const char* kNeverCheck = "never";

// "%Y-%m-%d %H-%M" of a UTC time.
std::string UpdateCheckTimeText(std::time_t when);
// Due more than an hour after the stored time, or on a later day; never
// for "never" or a stored time after now; always for any other text.
bool IsUpdateCheckDue(const std::string& stored, const std::string& now);
// Whether the body is one JSON value with nothing but white space around it.
bool IsJsonReply(const std::string& body);
// The offer of a reply whose "UpdateInfo" is 1, when its build is dated on a
// later day than the build time ("%d-%d-%dT%d:%d:%dZ"); none otherwise.
std::optional<UpdateOffer> NewerUpdateOffer(const std::string& body, const std::string& buildTime);
// "New Version %s\n%s" of the offer's version and changes.
std::string UpdateOfferMessage(const UpdateOffer& offer);
// The running editor's build time, "year-month-dayThour:minute:secondZ".
const char* EditorBuildTime();
// The last reply that parsed as JSON; empty until one arrives.
std::string& UpdateServerReply();

// The service's JSON endpoint, "https://<host>/download/json.php"; empty
// while the setting names no host or one with other characters than
// letters, digits, '.', '-' and a ':' before a port.
std::string UpdateServiceUrl(const TConfigFile* settings);

// Sends a request and hands the reply body to the completion on the UI
// thread; a failed transfer never calls it, but the failure when one is
// given.
using UpdateRequester = std::function<void(const std::string& url, std::function<void(const std::string&)> done,
                                           std::function<void()> failed)>;
// Tests put their own in place; null goes back to the download dialog.
void SetUpdateRequester(UpdateRequester requester);
// Behind a download dialog "Downloading" over the root.
void SendUpdateRequest(BaseContainer* root, const std::string& url, std::function<void(const std::string&)> done,
                       std::function<void()> failed = nullptr);
