/*
 * Carries out web requests with libcurl, one at a time per transfer, each with its own multi
 * handle and worker thread. A request method resets the state, sets up an easy handle and adds it
 * to the multi handle; the worker then moves the bytes into memory or a file. The worker never
 * ends a request: Poll, called from outside, reads the completion, settles success or failure and
 * runs the handler. One mutex shared by all transfers guards the libcurl handles between the
 * worker and these calls.
 */
#include "http/HttpTransfer.h"

#include "platform/Clock.h"
#include "platform/LibraryFunctions.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"

#include <SDL.h>
#include <curl/curl.h>

#include <algorithm>

namespace {

constexpr const char* kUserAgent = "Tessarline Editor";
constexpr long kJsonTimeoutSeconds = 300000;
// This limit covers the whole transfer, body included: 3000 seconds are 50 minutes. Connecting has
// its own, much shorter limit below.
constexpr long kTimeoutSeconds = 3000;
constexpr long kConnectTimeoutSeconds = 5;
// A redirect loop would otherwise run until the time-out.
constexpr long kMaxRedirects = 10;
// Status 399 still passes, 400 and above fail the request even though libcurl itself reports
// success for them.
constexpr long kFirstErrorStatus = 400;

// clang-format off
#define TES_HTTP_CURL_FUNCTIONS(X) \
    X(curl_global_init)            \
    X(curl_easy_init)              \
    X(curl_easy_setopt)            \
    X(curl_easy_getinfo)           \
    X(curl_easy_strerror)          \
    X(curl_easy_cleanup)           \
    X(curl_multi_init)             \
    X(curl_multi_cleanup)          \
    X(curl_multi_add_handle)       \
    X(curl_multi_perform)          \
    X(curl_multi_info_read)        \
    X(curl_multi_remove_handle)    \
    X(curl_slist_append)           \
    X(curl_slist_free_all)         \
    X(curl_mime_init)              \
    X(curl_mime_addpart)           \
    X(curl_mime_name)              \
    X(curl_mime_data)              \
    X(curl_mime_free)
// clang-format on

struct THttpCurlFunctions {
    // The list is expanded here for the pointers and again in Curl() for the slots that fill them,
    // so a further libcurl function needs only one new entry in the list.
    TES_HTTP_CURL_FUNCTIONS(TES_FUNCTION_POINTER)
};

// libcurl, opened when the first request slot is made
// (platform/LibraryFunctions.h): mapped at the start with all it pulls in,
// it held up the editor's first frame. Null when it cannot be opened; a
// slot then has no multi handle and refuses every request.
const THttpCurlFunctions* Curl() {
    // Both statics are set up at the first call and kept: a failed opening is not tried again.
    static THttpCurlFunctions table;
    static const bool opened = OpenLibraryFunctions({"libcurl.so.4"}, "send web requests",
                                                    {TES_HTTP_CURL_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}

CURL* Easy(void* handle) {
    return static_cast<CURL*>(handle);
}

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

wxString Wide(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

// Needs a non-null Curl(). The static makes the global initialisation run once per process,
// however many transfers are made.
void InitCurlOnce() {
    static const bool initialised = Curl()->curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

} // namespace

// The plain functions that SDL and libcurl call back; self is the transfer given at registration.
// WorkerLoop's curl_multi_perform calls Write and Progress, so they run on the worker thread with
// the mutex already held.
struct HttpTransferCallbacks {
    static int ThreadMain(void* self) {
        static_cast<HttpTransfer*>(self)->WorkerLoop();
        return 0;
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<HttpTransfer*>(self);
        const size_t bytes = size * count;
        // The target file alone decides where the bytes go, which is why Request and RequestJson
        // close any earlier one before they start.
        if (transfer->targetFile == nullptr) {
            transfer->response.append(data, bytes);
            return bytes;
        }
        const size_t written = std::fwrite(data, 1, bytes, transfer->targetFile);
        // A short write ends the request with a write error: a file cut by
        // a full disk must not pass for the download.
        if (written != bytes) transfer->writeFailed = true;
        return written;
    }

    static int Progress(void* self, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                        curl_off_t uploadNow) {
        auto* transfer = static_cast<HttpTransfer*>(self);
        transfer->downloadTotal = double(downloadTotal);
        transfer->downloadNow = double(downloadNow);
        transfer->uploadTotal = double(uploadTotal);
        transfer->uploadNow = double(uploadNow);
        // Zero lets the transfer go on; another value would make libcurl abort it.
        return 0;
    }
};

// The constructor adds a transfer and the destructor removes it. No user of the list takes a lock
// for it, so transfers must be made, polled and destroyed on one thread.
std::vector<HttpTransfer*>& ActiveTransfers() {
    static std::vector<HttpTransfer*> transfers;
    return transfers;
}

TMutex& TransferMutex() {
    static TMutex mutex;
    return mutex;
}

bool PollActiveDownloads() {
    bool news = false;
    // A completion handler may create or destroy other transfers: walk a copy
    // and skip those gone meanwhile.
    const std::vector<HttpTransfer*> transfers = ActiveTransfers();
    for (HttpTransfer* transfer : transfers) {
        const auto& live = ActiveTransfers();
        if (std::find(live.begin(), live.end(), transfer) == live.end()) continue;
        // Read before Poll, which clears busy when the request ends: the poll that finishes a
        // request still counts as news.
        const bool wasBusy = transfer->IsBusy();
        transfer->Poll();
        if (wasBusy || transfer->IsBusy()) news = true;
    }
    return news;
}

// Asks without polling: a request whose bytes have all arrived still counts as busy until a Poll
// takes its completion.
bool AnyTransferBusy() {
    const auto& transfers = ActiveTransfers();
    return std::any_of(transfers.begin(), transfers.end(), [](const HttpTransfer* t) { return t->IsBusy(); });
}

HttpTransfer::HttpTransfer() {
    ActiveTransfers().push_back(this);
    if (Curl() == nullptr) return;
    InitCurlOnce();
    // The multi handle must exist before the thread starts, since WorkerLoop uses it without a
    // check.
    multi = Curl()->curl_multi_init();
    thread = SDL_CreateThread(HttpTransferCallbacks::ThreadMain, "curl update", this);
    if (thread == nullptr && GetLogLevel() >= 0)
        Log(0, L"the download thread could not start: %s", Wide(SDL_GetError()).wc_str());
}

HttpTransfer::~HttpTransfer() {
    auto& transfers = ActiveTransfers();
    transfers.erase(std::remove(transfers.begin(), transfers.end(), this), transfers.end());
    running = false;
    // The worker is waited for before the mutex is taken: it needs the mutex to finish its current
    // round, so holding it here would block both threads for good.
    if (thread != nullptr) SDL_WaitThread(thread, nullptr);
    TMutexLocker hold(&TransferMutex());
    // The easy handle has to leave the multi handle before that is cleaned up below.
    ReleaseRequest();
    CloseTargetFile();
    if (multi != nullptr) Curl()->curl_multi_cleanup(Multi(multi));
}

void HttpTransfer::WorkerLoop() {
    while (running) {
        {
            TMutexLocker hold(&TransferMutex());
            int active = 0;
            // This start value only lets the loop run its first round; libcurl returns it to ask
            // for another call at once.
            CURLMcode code = CURLM_CALL_MULTI_PERFORM;
            while (code == CURLM_CALL_MULTI_PERFORM)
                code = Curl()->curl_multi_perform(Multi(multi), &active);
            if (code != CURLM_OK && GetLogLevel() >= 2) Log(2, L"Curl error: #%d", int(code));
        }
        // Sleeps outside the locked block, so that Poll, Start and Cancel get their turn at the
        // mutex between two rounds.
        SleepMs(1);
    }
}

// The caller holds the mutex, as the worker may otherwise be using the handle. The easy handle
// goes first because it still points to the header list and the form. The pointers are cleared, so
// a second call does nothing.
void HttpTransfer::ReleaseRequest() {
    if (easy != nullptr) {
        Curl()->curl_multi_remove_handle(Multi(multi), Easy(easy));
        Curl()->curl_easy_cleanup(Easy(easy));
        easy = nullptr;
    }
    if (headers != nullptr) Curl()->curl_slist_free_all(static_cast<curl_slist*>(headers));
    headers = nullptr;
    if (form != nullptr) Curl()->curl_mime_free(static_cast<curl_mime*>(form));
    form = nullptr;
}

void HttpTransfer::CloseTargetFile() {
    if (targetFile == nullptr) return;
    // fclose writes out what is still buffered, so a full disk may show up only here, after every
    // fwrite has succeeded.
    if (std::fclose(targetFile) != 0) writeFailed = true;
    targetFile = nullptr;
}

// Drops the previous request and resets the state for a new one. The easy handle stays null
// without a multi handle, and the request methods then return false.
void HttpTransfer::Begin(const std::string& address) {
    TMutexLocker hold(&TransferMutex());
    ReleaseRequest();
    response.clear();
    done = false;
    failed = false;
    writeFailed = false;
    busy = false;
    responseCode = 0;
    // -1 means that no progress has been reported yet; Progress overwrites it.
    downloadTotal = downloadNow = uploadTotal = uploadNow = -1;
    url = address;
    if (multi != nullptr) easy = Curl()->curl_easy_init();
}

void HttpTransfer::SetCommonOptions(long timeoutSeconds) {
    CURL* handle = Easy(easy);
    Curl()->curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    Curl()->curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, HttpTransferCallbacks::Write);
    Curl()->curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    Curl()->curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, HttpTransferCallbacks::Progress);
    Curl()->curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    // libcurl calls the progress function only when this option is off.
    Curl()->curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    Curl()->curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    Curl()->curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    Curl()->curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    Curl()->curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so their schemes are limited just like that of the first address.
    Curl()->curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl()->curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeoutSeconds);
    Curl()->curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
}

// Without fields the request stays a plain GET; with them it becomes a multipart POST. The form
// must outlive the transfer, so ReleaseRequest frees it later. Values are passed with their length
// and may contain zero bytes.
void HttpTransfer::SetForm(const HttpFormFields& formFields) {
    if (formFields.empty()) return;
    curl_mime* parts = Curl()->curl_mime_init(Easy(easy));
    for (const auto& [name, value] : formFields) {
        curl_mimepart* part = Curl()->curl_mime_addpart(parts);
        Curl()->curl_mime_name(part, name.c_str());
        Curl()->curl_mime_data(part, value.data(), value.size());
    }
    form = parts;
    Curl()->curl_easy_setopt(Easy(easy), CURLOPT_MIMEPOST, parts);
}

void HttpTransfer::Start() {
    // The worker may be inside curl_multi_perform on the same multi handle, so adding to it needs
    // the lock.
    TMutexLocker hold(&TransferMutex());
    busy = Curl()->curl_multi_add_handle(Multi(multi), Easy(easy)) == CURLM_OK;
    if (busy) return;
    // Nothing will ever answer: the request ends at the next poll.
    CloseTargetFile();
    done = failed = true;
}

bool HttpTransfer::RequestJson(const std::string& address, const std::string& text,
                               const std::vector<std::string>& extraHeaders, HttpReplyHandler handler) {
    CloseTargetFile();
    Begin(address);
    // libcurl does not copy the posted text, so it is kept in a member until the request is over.
    // It is replaced only after Begin has released the old handle, which may still point to the
    // former text.
    body = text;
    completionHandler = std::move(handler);
    if (easy == nullptr) return false;
    SetCommonOptions(kJsonTimeoutSeconds);
    curl_slist* lines = Curl()->curl_slist_append(nullptr, "Accept: application/json");
    // An empty text sends a GET; otherwise setting the post fields turns the request into a POST.
    if (!body.empty()) {
        Curl()->curl_easy_setopt(Easy(easy), CURLOPT_POSTFIELDS, body.c_str());
        Curl()->curl_easy_setopt(Easy(easy), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        lines = Curl()->curl_slist_append(lines, "Content-Type: application/json");
    }
    lines = Curl()->curl_slist_append(lines, "Charset: UTF-8");
    for (const std::string& line : extraHeaders)
        lines = Curl()->curl_slist_append(lines, line.c_str());
    // libcurl keeps only the pointer to the list, so the member owns it until ReleaseRequest.
    headers = lines;
    Curl()->curl_easy_setopt(Easy(easy), CURLOPT_HTTPHEADER, lines);
    Start();
    return true;
}

bool HttpTransfer::Request(const std::string& address, const HttpFormFields& formFields) {
    CloseTargetFile();
    Begin(address);
    if (easy == nullptr) return false;
    SetCommonOptions(kTimeoutSeconds);
    SetForm(formFields);
    Start();
    return true;
}

bool HttpTransfer::Download(const std::string& address, const std::string& targetPath,
                            const HttpFormFields& formFields) {
    // Opened before anything else changes: if this fails, an earlier request of this transfer goes
    // on undisturbed. Opening empties an existing file at once, before the first byte arrives.
    FILE* file = std::fopen(targetPath.c_str(), "wb");
    if (file == nullptr) {
        if (GetLogLevel() >= 1)
            Log(1, L"the download target '%s' cannot be written", Wide(targetPath).wc_str());
        return false;
    }
    CloseTargetFile();
    Begin(address);
    // Stored only now, because the CloseTargetFile call above would have closed it.
    targetFile = file;
    if (easy == nullptr) {
        CloseTargetFile();
        return false;
    }
    SetCommonOptions(kTimeoutSeconds);
    SetForm(formFields);
    Start();
    return true;
}

// Settles a request that libcurl has ended; Poll calls it with the mutex held. The easy handle is
// only taken out of the multi handle here and is freed by the next Begin or the destructor.
void HttpTransfer::Finish(int result) {
    curl_off_t announced = -1;
    curl_off_t received = 0;
    Curl()->curl_easy_getinfo(Easy(easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    Curl()->curl_easy_getinfo(Easy(easy), CURLINFO_SIZE_DOWNLOAD_T, &received);
    Curl()->curl_easy_getinfo(Easy(easy), CURLINFO_RESPONSE_CODE, &responseCode);
    // The announced length is -1 when the server gave none, and then nothing is compared. With
    // 1000 bytes announced and 600 received the request fails.
    if (announced != -1 && announced != received) failed = true;
    if (result != CURLE_OK || responseCode >= kFirstErrorStatus) failed = true;
    if (failed && GetLogLevel() >= 1)
        Log(1, L"the request of '%s' failed: %s, status %ld, %lld of %lld bytes", Wide(url).wc_str(),
            Wide(Curl()->curl_easy_strerror(CURLcode(result))).wc_str(), responseCode, (long long)received,
            (long long)announced);
    // Closed before writeFailed is read, since closing can set it, and before done is set, so that
    // whoever sees done finds the complete file on disk.
    CloseTargetFile();
    if (writeFailed) failed = true;
    done = true;
    busy = false;
    Curl()->curl_multi_remove_handle(Multi(multi), Easy(easy));
}

void HttpTransfer::Poll() {
    TMutexLocker hold(&TransferMutex());
    // A finished or cancelled request is no longer busy, so further polls neither finish it twice
    // nor repeat its handler.
    if (!busy) return;
    int waiting = 0;
    // The multi handle carries one request at a time, so a single message per poll is enough.
    CURLMsg* message = Curl()->curl_multi_info_read(Multi(multi), &waiting);
    if (message == nullptr || message->msg != CURLMSG_DONE) return;
    // The result is passed by value because Finish removes the handle, after which libcurl no
    // longer guarantees the message.
    Finish(message->data.result);
    if (!completionHandler) return;
    // Taken out first: the handler may start the next request, which
    // installs its own handler and clears the reply.
    HttpReplyHandler handler = std::move(completionHandler);
    completionHandler = nullptr;
    // Failed requests reach the handler too, with whatever text had arrived by then.
    handler(response);
}

// Does nothing when no request is running, so a reply already received is kept. Otherwise the
// request ends as done and failed, its text is dropped and this call runs no handler.
void HttpTransfer::Cancel() {
    TMutexLocker hold(&TransferMutex());
    if (!busy) return;
    ReleaseRequest();
    CloseTargetFile();
    busy = false;
    done = true;
    failed = true;
    response.clear();
}
