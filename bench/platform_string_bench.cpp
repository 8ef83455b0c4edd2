// wxString against std::u32string (the same 32-bit units, no sharing) for the
// two things the engine does most with strings: pass copies around and build
// texts piece by piece. Each benchmark times both in the same run and reports
// wx_ns and u32_ns per operation and their ratio (below 1: wxString is faster).

#include "platform/wxString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work> double NanosecondsPerOp(Work work, int ops) {
    Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / ops;
}

void Report(benchmark::State& state, double wxTotal, double u32Total) {
    double rounds = static_cast<double>(state.iterations());
    state.counters["wx_ns"] = wxTotal / rounds;
    state.counters["u32_ns"] = u32Total / rounds;
    state.counters["ratio"] = u32Total > 0 ? wxTotal / u32Total : 0;
}

// Copies of one text, kept alive in a small array as the engine's value
// passing does (a copy made, then released when the next one replaces it).
void BM_StringCopy(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const int ops = 1000;
    wxString wx;
    std::u32string u32;
    for (int i = 0; i < length; ++i) {
        wx += static_cast<wchar_t>(L'a' + i % 26);
        u32 += static_cast<char32_t>(U'a' + i % 26);
    }
    wxString wxCopies[8];
    std::u32string u32Copies[8];
    double wxTotal = 0;
    double u32Total = 0;
    for (auto _ : state) {
        wxTotal += NanosecondsPerOp(
            [&] {
                for (int i = 0; i < ops; ++i) {
                    wxCopies[i & 7] = wx;
                    benchmark::DoNotOptimize(wxCopies[i & 7].wc_str());
                }
            },
            ops);
        u32Total += NanosecondsPerOp(
            [&] {
                for (int i = 0; i < ops; ++i) {
                    u32Copies[i & 7] = u32;
                    benchmark::DoNotOptimize(u32Copies[i & 7].data());
                }
            },
            ops);
        // Assignment into a string that still owns a block would reuse it:
        // release the targets so each round starts alike.
        for (int i = 0; i < 8; ++i) {
            wxCopies[i] = wxString();
            u32Copies[i] = std::u32string();
        }
    }
    Report(state, wxTotal, u32Total);
}
BENCHMARK(BM_StringCopy)->Arg(8)->Arg(64)->Arg(1024);

// Building a text of range(0) units by appending pieces of range(1) units.
void BM_StringAppend(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    const int pieceLength = static_cast<int>(state.range(1));
    const int pieces = total / pieceLength;
    wxString wxPiece;
    std::u32string u32Piece;
    for (int i = 0; i < pieceLength; ++i) {
        wxPiece += L'x';
        u32Piece += U'x';
    }
    double wxTotal = 0;
    double u32Total = 0;
    for (auto _ : state) {
        wxTotal += NanosecondsPerOp(
            [&] {
                wxString text;
                for (int i = 0; i < pieces; ++i)
                    text += wxPiece;
                benchmark::DoNotOptimize(text.wc_str());
            },
            pieces);
        u32Total += NanosecondsPerOp(
            [&] {
                std::u32string text;
                for (int i = 0; i < pieces; ++i)
                    text += u32Piece;
                benchmark::DoNotOptimize(text.data());
            },
            pieces);
    }
    Report(state, wxTotal, u32Total);
}
BENCHMARK(BM_StringAppend)->Args({1024, 1})->Args({1024, 16})->Args({65536, 64});

} // namespace
