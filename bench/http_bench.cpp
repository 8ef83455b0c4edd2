// A 256 MiB download (1 MiB in the quick run) from a local server into a
// file through the editor's HttpTransfer, polled as the UI thread polls it,
// against the same transfer by curl_easy_perform into a file (the same
// options). Goal: at most 1.3 ×.
// An object archive of 1,000 scenes, each with a picture file of 64 KiB of
// its own (50 in the quick run), written by SavePackedObjects against the
// same entries (the template text and the files) added with libzip
// directly. Goal: at most 1.2 ×.

#include "PairedBench.h"

#include "ScratchFolder.h"
#include "build/exporters/PackedObjects.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TSprite.h"
#include "files/ProjectFiles.h"
#include "http/HttpTransfer.h"
#include "lua/tests/LocalHttpServer.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <curl/curl.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int kArchiveFiles = QuickSize(1000, 50);
constexpr size_t kArchiveFileSize = 64 << 10;
// 256 MiB is 268,435,456 bytes. The same constant goes into the requested URL and into
// HasWholeFile, so the two must stay in step.
const size_t kBodySize = QuickSize<size_t>(size_t(256) << 20, size_t(1) << 20);

// libcurl compares the result with the bytes it handed over and fails the transfer when they
// differ, so a short write on a full disk is reported as an error. fwrite counts items, hence the
// multiplication.
size_t WriteToFile(char* bytes, size_t size, size_t count, void* file) {
    return std::fwrite(bytes, size, count, static_cast<FILE*>(file)) * size;
}

bool HasWholeFile(const std::string& path) {
    // With an error code file_size does not throw: a missing file gives the largest value and sets
    // failed, so the answer is false.
    std::error_code failed;
    return std::filesystem::file_size(path, failed) == kBodySize && !failed;
}

bool PlainEasy(const std::string& url, const std::string& path) {
    // Opening with "wb" empties the file left by an earlier round, so the size check judges this
    // download alone.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Tessarline Editor");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // curl_easy_setopt is variadic and reads numeric options as long, so the L suffixes are
    // required.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 3000L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 5L);
    const bool ok = curl_easy_perform(handle) == CURLE_OK;
    curl_easy_cleanup(handle);
    // The file is closed before its size is checked, because the last bytes may still be in the
    // stdio buffer. The size check also matters when curl reports success: an HTTP error page is
    // CURLE_OK too, but has another length.
    std::fclose(file);
    return ok && HasWholeFile(path);
}

bool TransferDownload(HttpTransfer& transfer, const std::string& url, const std::string& path) {
    if (!transfer.Download(url, path, {})) return false;
    // Done covers failure as well, so IsFailed is asked after the loop. The sleep follows every
    // Poll, even the one that finishes the transfer, so about a millisecond of waiting can be part
    // of the measured time.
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
        // Declared after the server, so it is destroyed first, while the server still exists. The
        // enclosing block ends both before the log level is restored.
        HttpTransfer transfer;
        const std::string url = server.Url("/ok/" + std::to_string(kBodySize));
        const std::string ours = folder + "/transfer.bin";
        const std::string plain = folder + "/easy.bin";
        for (auto _ : state)
            ComparePaired(state, "HttpTransfer / curl_easy_perform",
                          {"transfer", [&] { return TransferDownload(transfer, url, ours); }},
                          {"easy", [&] { return PlainEasy(url, plain); }});
        std::error_code ignored;
        // Keeps remove_all from emptying the shared temporary folder should the scratch folder be
        // that folder itself.
        if (folder != "/tmp") std::filesystem::remove_all(folder, ignored);
    }
    SetLogLevel(level);
}
BENCHMARK(BM_HttpTransferDownloadAgainstCurlEasy)->Iterations(1)->Unit(benchmark::kMillisecond);

wxString Wide(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

// The same entries as the archive: the template and every picture.
bool PlainZip(const std::string& archivePath, const std::string& templateText,
              const std::vector<std::string>& files) {
    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive each round, where ZIP_CREATE alone would open the
    // one written before.
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) return false;
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // templateText must live until then.
    zip_source_t* text = zip_source_buffer(archive, templateText.data(), templateText.size(), 0);
    bool ok = text != nullptr && zip_file_add(archive, "tmpl.xml", text, ZIP_FL_OVERWRITE) >= 0;
    for (const std::string& file : files) {
        // One string serves as the path on disk and as the entry name. The path is relative, so
        // the working folder must stay the scratch folder until zip_close has read the file; 0 and
        // -1 take it from start to end.
        zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
        ok = ok && source != nullptr && zip_file_add(archive, file.c_str(), source, ZIP_FL_OVERWRITE) >= 0;
    }
    // zip_close does the reading, compressing and writing, so most of this side's work is here. It
    // stands before ok so that it runs even after an entry failed.
    return zip_close(archive) == 0 && ok;
}

void BM_SavePackedObjectsAgainstLibzip(benchmark::State& state) {
    const int32_t level = GetLogLevel();
    SetLogLevel(-1);
    InstallProjectFormatHooks();
    const std::string folder = MakeScratchFolder("kzp-bench");
    const std::filesystem::path before = std::filesystem::current_path();
    // The picture names are relative ("graphics/p0.png"), so this comes before the folder and
    // files are made and holds through both timed sides.
    std::filesystem::current_path(folder);
    std::filesystem::create_directories("graphics");
    {
        TTessarlineGame root;
        root.SetProjectPath(Wide(folder + "/game.ked"));
        std::vector<TTesObjRef> scenes;
        std::vector<std::string> files;
        std::string bytes(kArchiveFileSize, '\0');
        for (int i = 0; i < kArchiveFiles; ++i) {
            const std::string name = "graphics/p" + std::to_string(i) + ".png";
            // Picture i starts at i % 251 and each byte is 31 further on, modulo 251: picture 3
            // begins 3, 34, 65. The pattern repeats every 251 bytes, so the data compresses well.
            for (size_t at = 0; at < bytes.size(); ++at)
                bytes[at] = char((at * 31 + size_t(i)) % 251);
            FILE* file = std::fopen(name.c_str(), "wb");
            if (file != nullptr) {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
            TTesObjRef scene = root.CreateObject(eScenes, root.GetGameObject(), xn::GameSceneLinks, true);
            scene.SetSprite(xn::SceneSprite, TSprite(Wide(name)), kSetQuiet);
            scenes.push_back(scene);
            files.push_back(name);
        }
        const std::string ours = folder + "/objects.kzp";
        const std::string plain = folder + "/plain.zip";
        PackedArchiveContents contents;
        std::string error;
        // One untimed save, read back, before the comparison. It checks the number of files and
        // supplies the template text that PlainZip adds, so both sides carry the same text.
        const bool written = SavePackedObjects(Wide(ours), scenes) &&
                             ReadPackedArchive(Wide(ours), contents, error) &&
                             contents.files.size() == files.size();
        for (auto _ : state) {
            if (!written) {
                // SkipWithError only marks the run; the break is what leaves the loop.
                state.SkipWithError("the object archive was not written whole");
                break;
            }
            ComparePaired(state, "SavePackedObjects / libzip",
                          {"archive", [&] { return SavePackedObjects(Wide(ours), scenes); }},
                          {"libzip", [&] { return PlainZip(plain, contents.templateText, files); }});
        }
    }
    // The working folder is put back before the scratch folder is deleted, so the process is not
    // left in a folder that no longer exists.
    std::filesystem::current_path(before);
    std::error_code ignored;
    if (folder != "/tmp") std::filesystem::remove_all(folder, ignored);
    SetLogLevel(level);
}
BENCHMARK(BM_SavePackedObjectsAgainstLibzip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
