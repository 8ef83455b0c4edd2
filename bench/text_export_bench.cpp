// The text exchange with translators on a project of 20,000 texts: the PO
// export against writing the same strings with fwrite, and the PO import of
// that file against reading it into lines with TTextFile::Load (goal: both
// within 3 times their baseline).

#include "PairedBench.h"
#include "ScratchFolder.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/Log.h"
#include "platform/TTextFile.h"
#include "texts/TextExporterPO.h"
#include "texts/TextImport.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A project with two languages and the given number of texts, each with one record per language.
// Both benchmarks build it before timing; the export reads the records, while the fwrite baseline
// writes the kept wordings, so the two handle the same English strings.
struct TTextProject {
    TTessarlineGame root;
    TTesObjRef english;
    TTesObjRef german;
    std::vector<std::string> wordings;

    explicit TTextProject(int count) {
        english = root.CreateObject(eLanguages, TTesObjRef(), -1, true);
        english.SetName(TUtf8String::FromCStr("English"));
        german = root.CreateObject(eLanguages, TTesObjRef(), -1, true);
        german.SetName(TUtf8String::FromCStr("German"));
        for (int i = 0; i < count; ++i) {
            TTesObjRef text = root.CreateObject(eTexts, TTesObjRef(), -1, true);
            // The quotes inside the wording have to be escaped in a PO string, so the exporter
            // cannot just copy the bytes. Text 7 reads: The text number 7 of the "game".
            wordings.push_back("The text number " + std::to_string(i) + " of the \"game\".");
            TRecordList records(2);
            records[0].text = TUtf8String::FromCStr(wordings.back().c_str());
            // A record names its language by object id, so both languages have to exist before the
            // first text is made.
            records[0].language = english.GetRef().objectId;
            records[1].text = TUtf8String::FromCStr(("Der Text " + std::to_string(i)).c_str());
            records[1].language = german.GetRef().objectId;
            text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
        }
    }
};

void BM_PoExportAgainstFwrite(benchmark::State& state) {
    const int count = QuickSize(20000, 200);
    TTextProject project(count);
    const std::string folder = MakeScratchFolder("tes-text-export");
    const std::string po = folder + "/texts.po";
    const std::string plain = folder + "/plain.txt";
    for (auto _ : state)
        ComparePaired(
            state, "PO export / fwrite",
            {"export",
             [&] {
                 // A new exporter for each run keeps one run's state out of the next.
                 TextExporterPO exporter;
                 // Filter 3 takes the whole table: no project structure to walk.
                 return exporter.Export(project.root, wxString::FromStdString(po), project.english, project.german,
                                        true, false, 3, L';') == count;
             }},
            {"fwrite", [&] {
                 // Mode "wb" empties the file, so repeated runs write the same amount instead of
                 // growing it.
                 FILE* file = std::fopen(plain.c_str(), "wb");
                 if (!file) return false;
                 int id = 0;
                 for (const std::string& wording : project.wordings) {
                     // One reference line per text goes with the wording, so this side writes the
                     // ids as well. They are simply counted up from 0.
                     const std::string ids = "#: id:" + std::to_string(id++) + "\n";
                     std::fwrite(ids.data(), 1, ids.size(), file);
                     std::fwrite(wording.data(), 1, wording.size(), file);
                     std::fwrite("\n", 1, 1, file);
                 }
                 // Closing flushes what stdio still buffers, so it belongs in the timed part, and
                 // its result also reports a write that fails this late.
                 return std::fclose(file) == 0;
             }});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PoExportAgainstFwrite)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PoImportAgainstTextFileLoad(benchmark::State& state) {
    const int count = QuickSize(20000, 200);
    // The import goes back into the project the file came from, so every message has its text
    // there, and the import must report exactly this count.
    TTextProject project(count);
    const std::string folder = MakeScratchFolder("tes-text-import");
    const wxString po = wxString::FromStdString(folder + "/texts.po");
    TextExporterPO exporter;
    // The file has to be written before the comparison, since both sides read it.
    exporter.Export(project.root, po, project.english, project.german, true, false, 3, L';');
    // Every message of the file is the import's; its warnings are not timed.
    const int oldLevel = GetLogLevel();
    SetLogLevel(0);
    for (auto _ : state)
        ComparePaired(state, "PO import / TTextFile::Load",
                      {"import", [&] { return ImportTextsFromPO(project.root, po, true, true) == count; }},
                      {"load", [&] {
                           TTextFile file;
                           // A message takes at least one line and the file has more besides, so a
                           // line count no higher than the number of texts means a failed load.
                           return file.Load(po) && file.GetLineCount() > count;
                       }});
    // The log level is global and has to be restored for the benchmarks that run later.
    SetLogLevel(oldLevel);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PoImportAgainstTextFileLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
