// The CSV import's clean-up of its header row, which drops the pairs of
// quotes and the byte-order marks, against one copy of the same 4 MiB row: a
// row of nothing but pairs of apostrophes (goal 3), which took the import
// minutes when each pair was erased in place, and for comparison a row with
// none, where the clean-up is three scans of the row and a copy of it.

#include "PairedBench.h"

#include "texts/TextImport.h"

#include <string>

namespace {

void CompareCleanUp(benchmark::State& state, const std::string& label, const std::string& header,
                    size_t cleanedSize) {
    for (auto _ : state)
        ComparePaired(state, label,
                      {"clean-up", [&] { return CleanedCsvHeader(header).size() == cleanedSize; }},
                      {"copy", [&] {
                           std::string copy(header);
                           benchmark::DoNotOptimize(copy.data());
                           return copy.size() == header.size();
                       }});
}

void BM_CsvHeaderCleanUpOfPairsAgainstCopy(benchmark::State& state) {
    const std::string header(QuickSize<size_t>(4 << 20, 64 << 10), '\'');
    CompareCleanUp(state, "CSV header clean-up of 4 MiB of '' / one copy (goal 3)", header, 0);
}
BENCHMARK(BM_CsvHeaderCleanUpOfPairsAgainstCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CsvHeaderCleanUpOfPlainTextAgainstCopy(benchmark::State& state) {
    std::string header;
    while (header.size() < QuickSize<size_t>(4 << 20, 64 << 10))
        header += "\"Original text\";\"Translated text\";";
    CompareCleanUp(state, "CSV header clean-up of 4 MiB without pairs / one copy (three scans and a copy)",
                   header, header.size());
}
BENCHMARK(BM_CsvHeaderCleanUpOfPlainTextAgainstCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
