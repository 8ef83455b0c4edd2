/*
 * Runs the downloads of scripts as libcurl transfers on one shared multi handle. DownloadFile and
 * DownloadMemory build a request with MakeRequest, and Start adds it to the multi handle and to
 * the list behind Requests(). PumpNetworkDownloads moves the transfers on, during which WriteBody
 * stores the bytes, then takes ended requests off the list, settles them in Finish and calls their
 * callbacks. A NetworkRequest owns its curl handle, open file and temporary path, so dropping one
 * on an error path also cleans up. The shared state sits in function statics without a lock.
 */
#include "lua/NetworkDownloads.h"

#include "platform/LibraryFunctions.h"
#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/wxString.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// clang-format off
#define TES_CURL_FUNCTIONS(X)   \
    X(curl_global_init)         \
    X(curl_easy_init)           \
    X(curl_easy_setopt)         \
    X(curl_easy_getinfo)        \
    X(curl_easy_strerror)       \
    X(curl_easy_cleanup)        \
    X(curl_multi_init)          \
    X(curl_multi_add_handle)    \
    X(curl_multi_perform)       \
    X(curl_multi_info_read)     \
    X(curl_multi_remove_handle)
// clang-format on

struct TCurlFunctions {
    // The same list makes the pointers here and the slots that Curl() has filled, so a function
    // added to TES_CURL_FUNCTIONS reaches both.
    TES_CURL_FUNCTIONS(TES_FUNCTION_POINTER)
};

// libcurl, opened for the first download (platform/LibraryFunctions.h); null
// when it cannot be. A request has a handle only with the library open.
const TCurlFunctions* Curl() {
    static TCurlFunctions table;
    // A static initialiser runs once, so a failed opening is remembered and not tried again in
    // this run.
    static const bool opened =
        OpenLibraryFunctions({"libcurl.so.4"}, "download files", {TES_CURL_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}

// Covers the whole transfer, body included: a file still arriving after 50 minutes is cut off and
// fails.
constexpr long kTotalTimeoutSeconds = 3000;
constexpr long kConnectTimeoutSeconds = 5;
// To curl a 404 answer is a completed transfer with CURLE_OK; Finish uses this limit to make it a
// failure.
constexpr long kFirstFailingStatus = 400;
// A redirect loop would otherwise run until the time-out.
constexpr long kMaxRedirects = 10;

// Held by unique_ptr because curl keeps a raw pointer to it for WriteBody: the address must not
// change when the list grows or the request moves to another owner.
struct NetworkRequest {
    CURL* handle = nullptr;
    FILE* file = nullptr;     // the temporary file beside the target; null in memory
    std::string temporary;    // its path
    std::string target;       // where the whole body goes at the end
    std::string url;
    std::string data;         // the body of a download into memory
    int64_t size = 0;
    bool tooLarge = false;    // a body into memory went past kMaxMemoryDownload
    TDownloadCallback callback;

    // A temporary path still set here means that the file never replaced its target, so it is
    // deleted. The handle must have left the multi handle before; PumpNetworkDownloads sees to
    // that for ended transfers.
    ~NetworkRequest() {
        if (file) std::fclose(file);
        if (!temporary.empty()) std::remove(temporary.c_str());
        if (handle) Curl()->curl_easy_cleanup(handle);
    }
};

std::vector<std::unique_ptr<NetworkRequest>>& Requests() {
    static std::vector<std::unique_ptr<NetworkRequest>> requests;
    return requests;
}

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

// Needs the library open. Start tests the request's handle first and the pump returns on an empty
// list, so neither gets here with a null Curl().
CURLM* MultiHandle() {
    static CURLM* multi = [] {
        Curl()->curl_global_init(CURL_GLOBAL_DEFAULT);
        return Curl()->curl_multi_init();
    }();
    return multi;
}

wxString Wide(const std::string& text) {
    return wxString::FromStdString(text);
}

// Called by curl for each piece of a body as it arrives. Any return value other than the byte
// count makes curl abort the transfer with a write error.
size_t WriteBody(char* bytes, size_t size, size_t count, void* user) {
    auto* request = static_cast<NetworkRequest*>(user);
    const size_t total = size * count;
    if (request->file) {
        if (std::fwrite(bytes, 1, total, request->file) != total) return 0; // ends the transfer as failed
    } else {
        // Subtracting cannot wrap, as data never grows past the limit. With 33554000 of the
        // 33554432 bytes held, a piece of 432 still fits and one of 433 ends the transfer.
        if (total > kMaxMemoryDownload - request->data.size()) {
            // Lets Finish name the real reason in place of curl's general write error.
            request->tooLarge = true;
            return 0; // ends the transfer as failed
        }
        request->data.append(bytes, total);
    }
    request->size += static_cast<int64_t>(total);
    return total;
}

// A relative path below the folder: no leading "/", no ".." part.
bool IsInsideFolder(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // Looks at one part between slashes per round. "a/../b" fails at its second part, while "a..b"
    // passes because only a part of exactly two dots counts. Without a further slash, end is the
    // path's size and start moves past it, which ends the loop.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string DownloadFolder() {
    // The slash is needed because DownloadFile joins folder and path as plain text.
    if (!FolderOverride().empty()) return FolderOverride() + "/";
    return TStandardPaths().GetUserDataDir().ToUtf8();
}

// The folder the file of a relative path would be written in, its links
// resolved, lies inside the download folder: a link below the folder could
// otherwise lead the file anywhere. The file itself is replaced, never
// followed.
bool ResolvesInsideFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // canonical fails for a path that does not exist, so a download into a missing subfolder is
    // refused; no folder is created for it.
    const fs::path folder = fs::canonical(DownloadFolder(), error);
    if (error) return false;
    const fs::path parent = fs::canonical((fs::path(DownloadFolder()) / path).parent_path(), error);
    if (error) return false;
    // Compares whole path parts, not characters: for the folder /data/dl the parent /data/dl2
    // differs at its second name and is refused, though its text begins the same.
    return std::mismatch(folder.begin(), folder.end(), parent.begin(), parent.end()).first == folder.end();
}

// Without the library the request comes back with a null handle but with its url and callback set;
// Start then logs it.
std::unique_ptr<NetworkRequest> MakeRequest(const std::string& url, TDownloadCallback callback) {
    auto request = std::make_unique<NetworkRequest>();
    const TCurlFunctions* curl = Curl();
    request->handle = curl != nullptr ? curl->curl_easy_init() : nullptr;
    request->url = url;
    request->callback = std::move(callback);
    CURL* handle = request->handle;
    if (!handle) return request;
    curl->curl_easy_setopt(handle, CURLOPT_USERAGENT, "Tessarline");
    curl->curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
    curl->curl_easy_setopt(handle, CURLOPT_WRITEDATA, request.get());
    curl->curl_easy_setopt(handle, CURLOPT_URL, request->url.c_str());
    curl->curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl->curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    // A script's address reaches the web and nothing else (no file:, no
    // other schemes), also through redirects.
    curl->curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl->curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    return request;
}

// Takes the request over. If it cannot start, it is destroyed on return, and its temporary file
// goes with it.
void Start(std::unique_ptr<NetworkRequest> request) {
    // The handle is tested first because Curl() may be null when there is none.
    if (!request->handle || Curl()->curl_multi_add_handle(MultiHandle(), request->handle) != CURLM_OK) {
        if (GetLogLevel() >= 0) Log(0, L"Download of %s could not start", Wide(request->url).wc_str());
        return;
    }
    Requests().push_back(std::move(request));
}

// The transfer's outcome; the file of a good one replaces the target.
TDownloadResult Finish(NetworkRequest& request, CURLcode code) {
    // The first error found is kept. The size limit comes before curl's code, because exceeding it
    // also shows up there as a write error.
    TDownloadResult result;
    result.size = request.size;
    Curl()->curl_easy_getinfo(request.handle, CURLINFO_RESPONSE_CODE, &result.status);
    if (request.tooLarge)
        result.error = "the body is larger than " + std::to_string(kMaxMemoryDownload) + " bytes";
    else if (code != CURLE_OK)
        result.error = Curl()->curl_easy_strerror(code);
    else if (result.status >= kFirstFailingStatus)
        result.error = "HTTP status " + std::to_string(result.status);
    if (request.file) {
        // Closing writes out what is still buffered, so a full disk may show only now; hence the
        // check before the rename.
        const bool closed = std::fclose(request.file) == 0;
        // Keeps the destructor from closing the file a second time.
        request.file = nullptr;
        if (result.error.empty() && !closed) result.error = "the file could not be written";
        // Both paths are in one folder and so on one file system, where rename swaps the file in a
        // single step.
        if (result.error.empty() && std::rename(request.temporary.c_str(), request.target.c_str()) != 0)
            result.error = "the file could not be replaced";
        // Only a successful rename clears the path; otherwise the destructor deletes the temporary
        // file.
        if (result.error.empty()) request.temporary.clear();
    }
    result.success = result.error.empty();
    if (!result.success && GetLogLevel() >= 0)
        Log(0, L"Download of %s failed: %s", Wide(request.url).wc_str(), Wide(result.error).wc_str());
    // Handed over for failures too: a 404 into memory gives the callback the error page's body.
    result.data = std::move(request.data);
    return result;
}

} // namespace

bool DownloadFile(const std::string& url, const std::string& path, TDownloadCallback callback) {
    if (!IsInsideFolder(path)) {
        if (GetLogLevel() >= 0)
            Log(0, L"Download refused: %s is not a file of the download folder", Wide(path).wc_str());
        return false;
    }
    if (!ResolvesInsideFolder(path)) {
        if (GetLogLevel() >= 0)
            Log(0, L"Download refused: %s leads out of the download folder or into no folder", Wide(path).wc_str());
        return false;
    }
    std::unique_ptr<NetworkRequest> request = MakeRequest(url, std::move(callback));
    request->target = DownloadFolder() + path;
    std::string temporary = request->target + ".XXXXXX";
    // mkstemp replaces the six X in place and creates a new file, so two downloads to one target
    // never share a temporary; the one that finishes last wins.
    const int descriptor = mkstemp(temporary.data());
    if (descriptor >= 0) {
        // Set only once the file exists, and before fdopen, so that the destructor also removes it
        // if fdopen fails.
        request->temporary = temporary;
        request->file = fdopen(descriptor, "wb");
        if (!request->file) close(descriptor);
    }
    if (!request->file) {
        if (GetLogLevel() >= 0)
            Log(0, L"Download of %s: cannot create %s", Wide(url).wc_str(), Wide(request->target).wc_str());
        return false;
    }
    Start(std::move(request));
    return true;
}

// With file left null, WriteBody collects the body in data.
void DownloadMemory(const std::string& url, TDownloadCallback callback) {
    Start(MakeRequest(url, std::move(callback)));
}

void PumpNetworkDownloads() {
    // Keeps frames without downloads from opening libcurl at all.
    if (Requests().empty()) return;
    CURLM* multi = MultiHandle();
    int running = 0;
    CURLMcode code;
    do {
        code = Curl()->curl_multi_perform(multi, &running);
    } while (code == CURLM_CALL_MULTI_PERFORM);
    // Not a reason to stop: transfers that have ended are still collected below.
    if (code != CURLM_OK && GetLogLevel() > 1) Log(2, L"Curl error: #%d", static_cast<int>(code));
    // The finished requests leave the list before any callback runs: a
    // callback may start new downloads.
    std::vector<std::pair<std::unique_ptr<NetworkRequest>, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = Curl()->curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto& requests = Requests();
        const auto found = std::find_if(requests.begin(), requests.end(),
                                        [message](const auto& r) { return r->handle == message->easy_handle; });
        if (found == requests.end()) continue;
        Curl()->curl_multi_remove_handle(multi, (*found)->handle);
        done.emplace_back(std::move(*found), message->data.result);
        // The slot is empty after the move and must go before the next search, which dereferences
        // every entry.
        requests.erase(found);
    }
    for (auto& [request, result] : done) {
        // Finish runs before the callback, so the callback already finds the new file at its
        // target.
        const TDownloadResult outcome = Finish(*request, result);
        if (request->callback) request->callback(outcome);
    }
}

size_t RunningDownloadCount() {
    return Requests().size();
}

// Affects later calls of DownloadFile only; a running download keeps the target it was given at
// its start.
void SetDownloadFolder(const std::string& folder) {
    FolderOverride() = folder;
}
