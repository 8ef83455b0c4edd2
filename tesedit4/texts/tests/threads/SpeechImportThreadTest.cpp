// The speech-file scan on a worker while the UI thread reads the texts it
// matches, as drawing them does: the worker only reads, the UI thread writes
// the result afterwards. Run under ThreadSanitizer by the test command.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/wxFileName.h"
#include "texts/SpeechImport.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Ties one file to each of 200 texts by the id in its name, scans on a worker while this thread
// keeps reading the same texts, and applies the result after the worker has ended.
TEST(SpeechImportThreads, TheScanOnAWorkerOnlyReadsWhileTheUiThreadDraws) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tes-speech-threads-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "speech");
    // The import directory is given as a relative path, so the test moves into its own folder and
    // later goes back before deleting it.
    const wxString previous = GetCwd();
    SetWorkingDirectory(wxString::FromStdString(dir.string()));

    TTessarlineGame root;
    TTesObjRef language = root.CreateObject(eLanguages, TTesObjRef(), -1, false);
    language.SetName(TUtf8String::FromCStr("English"));
    std::vector<TTesObjRef> texts;
    for (int i = 0; i < 200; ++i) {
        TTesObjRef text = root.CreateObject(eTexts, TTesObjRef(), -1, false);
        texts.push_back(text);
        std::ofstream(dir / "speech" / ("line_" + std::to_string(text.GetRef().objectId) + ".ogg")) << "x";
    }
    TSpeechImportChoices choices;
    choices.importDirectory = L"speech";
    choices.targetLanguage = L"English";
    choices.referenceLanguage = L"English";

    // Tells the reading loop when to stop. The result itself is read only after join, which orders
    // the worker's writes before the reads here.
    std::atomic<bool> done{false};
    TSpeechImportResult result;
    std::thread worker([&] {
        result = CollectSpeechImports(root, choices, GetCwd());
        done = true;
    });
    size_t drawn = 0;
    while (!done)
        for (const TTesObjRef& text : texts) {
            const TRecordList* records = nullptr;
            text.GetRecordListRef(xn::TextTextLanguages, records);
            // The texts start without language entries, so the sum stays 0 unless the scan writes
            // some.
            drawn += records != nullptr ? records->size() : 0;
        }
    worker.join();
    EXPECT_EQ(drawn, 0u) << "nothing is written before the result is applied";
    // The first write to the texts, made when no other thread is running.
    ApplySpeechImports(root, result.assignments);
    EXPECT_EQ(result.imported, 200);
    const TRecordList* records = nullptr;
    texts.front().GetRecordListRef(xn::TextTextLanguages, records);
    // Stops the test on null, since the next line reads through the pointer.
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->size(), 1u);

    SetWorkingDirectory(previous);
    std::filesystem::remove_all(dir);
}

} // namespace
