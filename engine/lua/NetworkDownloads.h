#pragma once

// HTTP downloads of game scripts, over libcurl's multi interface without a
// thread of their own: every transfer moves on inside PumpNetworkDownloads,
// which the main loop calls first thing in every frame (also while the game
// is paused). A download into a file goes to a file of the user-data folder
// the script names by a relative path; it is written beside the target and
// moved over it only once the whole body has arrived with a good HTTP
// status, so a failed or cut transfer leaves the old file (or none) in place.
// Only http and https are fetched. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct TDownloadResult {
    bool success = false; // transfer complete and an HTTP status below 400
    int64_t size = 0;     // bytes of the body received
    long status = 0;      // the HTTP status; 0 without an answer
    std::string data;     // the body, for downloads into memory
    std::string error;    // why it failed, for the log
};

using TDownloadCallback = std::function<void(const TDownloadResult&)>;

// The largest body a download into memory takes; a longer one fails.
inline constexpr size_t kMaxMemoryDownload = size_t{32} << 20;

// Starts a download into the file at the path relative to the download
// folder; false (logged, and the callback is never called) for an absolute
// path, a path with "..", a path whose folder a link leads out of the
// download folder, or a file that cannot be created. At most 10 redirects
// are followed, for both kinds of download.
bool DownloadFile(const std::string& url, const std::string& path, TDownloadCallback callback);
// Starts a download into memory; the callback gets the body, at most
// kMaxMemoryDownload bytes of it.
void DownloadMemory(const std::string& url, TDownloadCallback callback);
// Moves every transfer on and calls the callbacks of those that ended.
void PumpNetworkDownloads();
// Transfers still running.
size_t RunningDownloadCount();

// The folder file downloads go into: the user-data folder unless a test
// sets another (an empty text goes back to it).
void SetDownloadFolder(const std::string& folder);
