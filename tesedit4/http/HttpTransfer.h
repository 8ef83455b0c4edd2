#pragma once

// One request slot of the editor's HTTP requests: a libcurl multi handle
// driven for the slot's whole life by its own "curl update" thread. The UI
// thread starts requests and polls for their end; a result is never handed
// over on the worker. Every libcurl call of every slot runs under the one
// recursive TransferMutex, so a completion handler (called by Poll with the
// mutex held) may start the next request on its own slot. A slot must not
// be destroyed by a thread holding the mutex: the destructor waits for the
// worker, which may be waiting for it.
//
// A request fails (failed set when done) when it was cancelled, when the
// announced length did not arrive, when libcurl ended it with an error
// (no connection, a write that did not fit) or when the server answered
// with an error status: an error page never passes for the reply.
// Redirects are followed at most ten times and only to http or https.
// libcurl is opened when the first slot is made; where it cannot be, every
// request is refused (its call returns false).
// UI thread only, apart from the worker.

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TMutex;
struct SDL_Thread;

using HttpFormFields = std::vector<std::pair<std::string, std::string>>;
using HttpReplyHandler = std::function<void(std::string&)>;

class HttpTransfer {
public:
    HttpTransfer();
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // A POST of the body as JSON, or a GET when the body is empty; the
    // handler hears the reply once the request is over, failed or not.
    bool RequestJson(const std::string& url, const std::string& body,
                     const std::vector<std::string>& extraHeaders, HttpReplyHandler handler);
    // The reply goes to GetResponse; the fields, when any, are posted as a
    // multipart form in their order, else the request is a GET.
    bool Request(const std::string& url, const HttpFormFields& formFields);
    // The reply goes into the file; false (and nothing started) when the
    // file cannot be opened for writing.
    bool Download(const std::string& url, const std::string& targetPath, const HttpFormFields& formFields);
    // Notices the end of the running request: sets done (and failed), closes
    // the target file and calls the completion handler.
    void Poll();
    // Ends a running request as done and failed; nothing without one.
    void Cancel();

    bool IsDone() const { return done; }
    bool IsFailed() const { return failed; }
    void ClearDone() { done = false; }
    // A request started and not yet seen to end.
    bool IsBusy() const { return busy; }
    std::string& GetResponse() { return response; }
    const std::string& GetUrl() const { return url; }
    // libcurl's last progress report; all -1 before the first.
    double GetDownloadTotal() const { return downloadTotal; }
    double GetDownloadNow() const { return downloadNow; }
    double GetUploadTotal() const { return uploadTotal; }
    double GetUploadNow() const { return uploadNow; }
    // The HTTP status of the finished request (0 without an answer).
    long GetResponseCode() const { return responseCode; }

private:
    SDL_Thread* thread = nullptr;
    std::atomic<bool> running{true};
    void* multi = nullptr;
    void* easy = nullptr;
    void* headers = nullptr;
    void* form = nullptr;
    FILE* targetFile = nullptr;
    std::string url;
    std::string body;
    std::string response;
    bool done = false;
    bool failed = false;
    bool writeFailed = false;
    bool busy = false;
    long responseCode = 0;
    // Written by the worker, read for display by the UI thread.
    std::atomic<double> downloadTotal{-1};
    std::atomic<double> downloadNow{-1};
    std::atomic<double> uploadTotal{-1};
    std::atomic<double> uploadNow{-1};
    HttpReplyHandler completionHandler;

    friend struct HttpTransferCallbacks;

    void Begin(const std::string& address);
    void ReleaseRequest();
    void SetCommonOptions(long timeoutSeconds);
    void SetForm(const HttpFormFields& formFields);
    void Start();
    void CloseTargetFile();
    void Finish(int result);
    void WorkerLoop();
};

// Every live transfer, in creation order; UI thread only.
std::vector<HttpTransfer*>& ActiveTransfers();
// Held around every libcurl call of every transfer.
TMutex& TransferMutex();
// The window loop's idle pass: polls every live transfer. True when one of
// them is still busy or one ended now, so its owner has something to show.
bool PollActiveDownloads();
// A live transfer's request is running.
bool AnyTransferBusy();
