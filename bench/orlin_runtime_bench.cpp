// The run-time routines of compiled scripts against the standard library:
// 1,000,000 add-reference/release pairs on one script object against as
// many copies and drops of a std::shared_ptr (both atomic; goal 1.2), and
// IndexOf of a needle at the end of a 1 MiB string against memmem (goal
// 1.5).

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/StringNatives.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kPairs = 1000000;

// Fills the destructor's place in the hand-made table; the bare header has no fields to destroy.
void NoDestructor(void*) {}

void BM_ScriptReferencesAgainstSharedPtr(benchmark::State& state) {
    // The object is given the address of the second entry, so the destructor is its entry 0 and
    // the null lies just before it.
    void* table[2] = {nullptr, reinterpret_cast<void*>(&NoDestructor)};
    auto* object = static_cast<ScriptObjectHeader*>(std::calloc(1, sizeof(ScriptObjectHeader)));
    object->table = &table[1];
    // The benchmark's own reference: each pair takes the count from 1 to 2 and back, so no
    // destruction falls within the timing.
    object->count = 1;
    auto shared = std::make_shared<int>(1);
    for (auto _ : state)
        ComparePaired(state, "script add-reference/release / shared_ptr copy and drop (goal 1.2)",
                      {"script object",
                       [&] {
                           for (int i = 0; i < kPairs; ++i) {
                               ScriptObjectAddRef(object);
                               // Keeps the compiler from treating the pair as work without effect;
                               // the shared_ptr loop does the same with its copy.
                               benchmark::DoNotOptimize(object);
                               ScriptObjectRelease(object);
                           }
                           return object->count.load() == 1;
                       }},
                      {"shared_ptr",
                       [&] {
                           for (int i = 0; i < kPairs; ++i) {
                               // The copy dies at the end of each pass, which is the drop that
                               // matches ScriptObjectRelease.
                               std::shared_ptr<int> copy = shared;
                               benchmark::DoNotOptimize(copy);
                           }
                           return shared.use_count() == 1;
                       }});
    // Drops the last reference, from 1 to 0, after the timing.
    ScriptObjectRelease(object);
}
BENCHMARK(BM_ScriptReferencesAgainstSharedPtr)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StringIndexOfAgainstMemmem(benchmark::State& state) {
    // Every place in the run of a's matches the needle's first two letters and fails at the third,
    // so a search gets no help from a rare first letter. The only match is at 1048576 - 3 =
    // 1048573.
    std::string text(1 << 20, 'a');
    const std::string needle = "aab";
    text.replace(text.size() - needle.size(), needle.size(), needle);
    const int32_t expected = static_cast<int32_t>(text.size() - needle.size());
    for (auto _ : state)
        ComparePaired(state, "string IndexOf in 1 MiB / memmem (goal 1.5)",
                      {"IndexOf", [&] { return StringNatives::IndexOf(text, needle) == expected; }},
                      {"memmem", [&] {
                           const void* at = memmem(text.data(), text.size(), needle.data(), needle.size());
                           return at != nullptr && static_cast<const char*>(at) - text.data() == expected;
                       }});
}
BENCHMARK(BM_StringIndexOfAgainstMemmem)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
