#pragma once

// Network.DownloadMemory and Network.DownloadFile of compiled scripts, over
// the downloads of the running game, which hands them over at start; without
// them a download does nothing. The function value is held until its
// transfer ends and is then called under its own guard, a download into
// memory with the body. Main thread only.

#include <functional>
#include <string>

struct TScriptDownloads {
    // done gets the body (empty for a file, or after a failure).
    using TDone = std::function<void(const std::string& body)>;
    void (*memory)(const std::string& url, TDone done) = nullptr;
    void (*file)(const std::string& url, const std::string& path, TDone done) = nullptr;
};
void SetScriptDownloads(const TScriptDownloads& downloads);

// The natives: strings by their value word (null reads as "").
void NetworkDownloadMemory(const std::string* url, void* callback);
void NetworkDownloadFile(const std::string* url, const std::string* file, void* callback);
