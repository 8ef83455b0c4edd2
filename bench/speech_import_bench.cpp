// The speech-file import over a folder of recorded files, each named by its
// text's id, kept where it is (nothing copied), against the plainest scan:
// list the folder and look each id up in a map of the texts. And the
// numbered batches of a machine translation over many texts, against
// joining their strings.

#include "PairedBench.h"
#include "ScratchFolder.h"

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/TDir.h"
#include "platform/wxFileName.h"
#include "texts/SpeechImport.h"
#include "workspaces/TranslationBatch.h"

#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace {

// Builds two timed comparisons whose sides must reach the same count, so neither can win by doing
// less. For the import, a scratch project gets text objects and one tiny file per text, and both
// sides then have to find as many files as were written. For the batches, numbered wordings go
// once through the batch builder and once through plain string joining, checked by texts and by
// bytes. The import pair reads the folder by relative path, so it depends on the process's working
// directory, which is switched before the pair and put back after it.
struct SpeechFolder {
    std::string folder = MakeScratchFolder("tes-speech-bench");
    TTessarlineGame root;
    size_t files = 0;

    explicit SpeechFolder(size_t count) : files(count) {
        std::filesystem::create_directories(folder + "/speech");
        for (size_t i = 0; i < count; ++i) {
            // The file name carries the id the store just gave out, so both sides can trace a file
            // back to its text: id 12 gives line_12.ogg.
            const TTesObjRef text = root.CreateObject(eTexts, TTesObjRef(), -1, false);
            std::ofstream(folder + "/speech/line_" + std::to_string(text.GetRef().objectId) + ".ogg") << "x";
        }
    }
    ~SpeechFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void BM_SpeechImportKeepKeepAgainstListingAndMap(benchmark::State& state) {
    SpeechFolder project(QuickSize<size_t>(5000, 50));
    // Kept so it can be restored before project is destroyed at the end of the function, which
    // deletes the folder the process would otherwise still be in.
    const wxString previous = GetCwd();
    SetWorkingDirectory(wxString::FromStdString(project.folder));
    TSpeechImportChoices choices;
    choices.importDirectory = L"speech";
    for (auto _ : state)
        ComparePaired(state, "speech import / listing and map",
                      {"import",
                       [&] {
                           const TSpeechImportResult result =
                               CollectSpeechImports(project.root, choices, GetCwd());
                           return size_t(result.imported) == project.files;
                       }},
                      {"listing and map", [&] {
                           TObjectVector texts;
                           project.root.GetObjects(eTexts, texts, false);
                           std::unordered_map<int32_t, TTesObjRef> byId;
                           // The map is rebuilt inside the timed side, so its cost counts as part
                           // of the plain scan.
                           for (const TTesObjRef& text : texts)
                               byId.emplace(text.GetRef().objectId, text);
                           TDir listing;
                           wxString name;
                           std::vector<std::pair<TTesObjRef, wxString>> found;
                           // If the folder can't be opened or holds no file, found stays empty and
                           // the count check below fails. GetFirst already delivers a name, hence
                           // the do-while.
                           if (listing.Open(L"speech") && listing.GetFirst(name, wxString(), TDir::kFiles)) {
                               do {
                                   const std::string utf8 = name.ToUtf8();
                                   // The argument is a set of characters, not a suffix: the search
                                   // runs backwards over digits, dots, o and g. In line_12.ogg it
                                   // stops at the underscore, index 4, so digits is 5 and atoi
                                   // reads 12, ending at the dot. If no other character exists,
                                   // npos + 1 wraps to 0 and the name is parsed from its start.
                                   const size_t digits = utf8.find_last_not_of("0123456789.ogg") + 1;
                                   const auto text = byId.find(std::atoi(utf8.c_str() + digits));
                                   if (text != byId.end())
                                       found.emplace_back(text->second, L"speech/" + name);
                               } while (listing.GetNext(name));
                           }
                           return found.size() == project.files;
                       }});
    SetWorkingDirectory(previous);
}
BENCHMARK(BM_SpeechImportKeepKeepAgainstListingAndMap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TranslationBatchesAgainstJoining(benchmark::State& state) {
    const size_t count = QuickSize<size_t>(10000, 100);
    std::vector<std::string> wordings;
    for (size_t i = 0; i < count; ++i)
        wordings.push_back("The text number " + std::to_string(i) + " of the game<br/>on two lines.");
    size_t expectedBytes = 0;
    for (const std::string& wording : wordings)
        expectedBytes += wording.size();
    for (auto _ : state)
        ComparePaired(state, "translation batches / joining",
                      {"batches",
                       [&] {
                           size_t texts = 0;
                           // Each batch says where the following one starts, so the loop ends only
                           // if next keeps moving forward up to the number of wordings.
                           for (int32_t next = 0; size_t(next) < wordings.size();) {
                               const TTranslationBatch batch = BuildTranslationBatch(wordings, next);
                               texts += batch.positions.size();
                               next = batch.next;
                           }
                           return texts == wordings.size();
                       }},
                      {"joining", [&] {
                           std::string joined;
                           size_t bytes = 0;
                           for (const std::string& wording : wordings) {
                               // The size is tested before appending, so a joined string may pass
                               // the limit by its last wording before it is cleared.
                               if (joined.size() > kTranslateBatchBytes) joined.clear();
                               if (!joined.empty()) joined += '\n';
                               joined += wording;
                               // Separators are not counted, to match expectedBytes. Wordings 0
                               // and 1 have 47 bytes each: bytes is 94, while joined holds 95.
                               bytes += wording.size();
                           }
                           return bytes == expectedBytes;
                       }});
}
BENCHMARK(BM_TranslationBatchesAgainstJoining)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
