// 100 downloads of 1 MiB each (10 of 64 KiB in the quick run) from a local
// server at the same time, into memory, through the engine's downloads
// pumped as the main loop pumps them, against the same transfers on libcurl's multi interface alone
// (the same options, bodies appended to strings, performed in a loop).
// Goal: at most 1.2 ×.

#include "PairedBench.h"

#include "lua/NetworkDownloads.h"
#include "lua/tests/LocalHttpServer.h"
#include "platform/Log.h"

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The quick run's smaller transfers still overlap on the one multi handle.
const int kDownloads = QuickSize(100, 10);
const size_t kBodySize = QuickSize<size_t>(1 << 20, 1 << 16);

size_t Append(char* bytes, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(bytes, size * count);
    return size * count;
}

bool PlainMulti(const std::string& url) {
    CURLM* multi = curl_multi_init();
    std::vector<std::string> bodies(kDownloads);
    std::vector<CURL*> handles;
    for (std::string& body : bodies) {
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_USERAGENT, "Tessarline");
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Append);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, 3000L);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 5L);
        curl_multi_add_handle(multi, handle);
        handles.push_back(handle);
    }
    int running = 1;
    while (running > 0)
        curl_multi_perform(multi, &running);
    bool whole = true;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK) whole = false;
    for (CURL* handle : handles) {
        curl_multi_remove_handle(multi, handle);
        curl_easy_cleanup(handle);
    }
    curl_multi_cleanup(multi);
    for (const std::string& body : bodies)
        whole = whole && body.size() == kBodySize;
    return whole;
}

bool EngineDownloads(const std::string& url) {
    int whole = 0;
    for (int i = 0; i < kDownloads; ++i)
        DownloadMemory(url, [&whole](const TDownloadResult& r) {
            whole += r.success && r.size == static_cast<int64_t>(kBodySize);
        });
    while (RunningDownloadCount() > 0)
        PumpNetworkDownloads();
    return whole == kDownloads;
}

void BM_DownloadsAgainstPlainCurlMulti(benchmark::State& state) {
    const int32_t level = GetLogLevel();
    SetLogLevel(-1);
    {
        LocalHttpServer server;
        const std::string url = server.Url("/ok/" + std::to_string(kBodySize));
        for (auto _ : state)
            ComparePaired(state, "downloads / plain curl multi", {"downloads", [&] { return EngineDownloads(url); }},
                          {"plain", [&] { return PlainMulti(url); }});
    }
    SetLogLevel(level);
}
BENCHMARK(BM_DownloadsAgainstPlainCurlMulti)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
