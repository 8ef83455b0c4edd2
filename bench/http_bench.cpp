// A 256 MiB download (1 MiB in the quick run) from a local server into a
// file through the editor's HttpTransfer, polled as the UI thread polls it,
// against the same transfer by curl_easy_perform into a file (the same
// options). Goal: at most 1.3 ×.

#include "PairedBench.h"

#include "ScratchFolder.h"
#include "jobs/http/HttpTransfer.h"
#include "lua/tests/LocalHttpServer.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const size_t kBodySize = QuickSize<size_t>(size_t(256) << 20, size_t(1) << 20);

size_t WriteToFile(char* bytes, size_t size, size_t count, void* file) {
    return std::fwrite(bytes, size, count, static_cast<FILE*>(file)) * size;
}

bool HasWholeFile(const std::string& path) {
    std::error_code failed;
    return std::filesystem::file_size(path, failed) == kBodySize && !failed;
}

bool PlainEasy(const std::string& url, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Tessarline Editor");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 3000L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 5L);
    const bool ok = curl_easy_perform(handle) == CURLE_OK;
    curl_easy_cleanup(handle);
    std::fclose(file);
    return ok && HasWholeFile(path);
}

bool TransferDownload(HttpTransfer& transfer, const std::string& url, const std::string& path) {
    if (!transfer.Download(url, path, {})) return false;
    while (!transfer.IsDone()) {
        transfer.Poll();
        SleepMs(1);
    }
    return !transfer.IsFailed() && HasWholeFile(path);
}

void BM_HttpTransferDownloadAgainstCurlEasy(benchmark::State& state) {
    const int32_t level = GetLogLevel();
    SetLogLevel(-1);
    {
        const std::string folder = MakeScratchFolder("http-bench");
        LocalHttpServer server;
        HttpTransfer transfer;
        const std::string url = server.Url("/ok/" + std::to_string(kBodySize));
        const std::string ours = folder + "/transfer.bin";
        const std::string plain = folder + "/easy.bin";
        for (auto _ : state)
            ComparePaired(state, "HttpTransfer / curl_easy_perform",
                          {"transfer", [&] { return TransferDownload(transfer, url, ours); }},
                          {"easy", [&] { return PlainEasy(url, plain); }});
        std::error_code ignored;
        if (folder != "/tmp") std::filesystem::remove_all(folder, ignored);
    }
    SetLogLevel(level);
}
BENCHMARK(BM_HttpTransferDownloadAgainstCurlEasy)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
