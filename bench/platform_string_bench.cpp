// wxString against std::u32string (the same 32-bit units) for the two things
// the engine does most with strings: pass copies around and build texts piece
// by piece. A wxString copy shares the buffer while a u32string copy makes a
// full one: that pair is named so, and a second pair copies both in full.
// Below 1: wxString is faster.

#include "PairedBench.h"

#include "platform/wxString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kCopiesPerRun = 100000;

wxString WxText(size_t length) {
    wxString text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<wchar_t>(L'a' + i % 26);
    return text;
}

std::u32string U32Text(size_t length) {
    std::u32string text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char32_t>(U'a' + i % 26);
    return text;
}

size_t Units(const wxString& text) {
    return text.Len();
}
size_t Units(const std::u32string& text) {
    return text.size();
}

// Copies kept alive in a small array as the engine's value passing does (a
// copy made, then released when the next one replaces it). The targets are
// released before each run, so each starts alike.
template <typename Text, typename Copy> TPairSide CopySide(const char* name, Text (&copies)[8], Copy copy) {
    return {name,
            [&copies, copy] {
                for (int i = 0; i < kCopiesPerRun; ++i) {
                    copies[i & 7] = copy();
                    benchmark::DoNotOptimize(copies[i & 7]);
                }
                return copies[7] == copy();
            },
            [&copies] {
                for (Text& text : copies)
                    text = Text();
            }};
}

// The wxString side either copies as the engine does (sharing the buffer)
// or makes a full copy as u32string always does.
void CompareCopies(benchmark::State& state, bool shared) {
    const size_t length = static_cast<size_t>(state.range(0));
    const wxString wx = WxText(length);
    const std::u32string u32 = U32Text(length);
    wxString wxCopies[8];
    std::u32string u32Copies[8];
    const std::string label = std::string(shared ? "wxString shared copy" : "wxString full copy") +
                              " / u32string full copy, " + std::to_string(length) + " units";
    for (auto _ : state)
        ComparePaired(state, label,
                      CopySide("wx", wxCopies, [&] { return shared ? wx : wxString(wx.wc_str(), wx.Len()); }),
                      CopySide("u32", u32Copies, [&] { return u32; }));
}

void BM_StringSharedCopyAgainstFullCopy(benchmark::State& state) {
    CompareCopies(state, true);
}
BENCHMARK(BM_StringSharedCopyAgainstFullCopy)->Arg(8)->Arg(64)->Arg(1024)->Iterations(1);

void BM_StringFullCopy(benchmark::State& state) {
    CompareCopies(state, false);
}
BENCHMARK(BM_StringFullCopy)->Arg(8)->Arg(64)->Arg(1024)->Iterations(1);

// Building a text of range(0) units by appending pieces of range(1) units,
// as many times as make about a million units in one run.
template <typename Text> TPairSide AppendSide(const char* name, const Text& piece, int pieces) {
    const int texts = std::max(1, (1 << 20) / (pieces * static_cast<int>(Units(piece))));
    return {name, [&piece, pieces, texts] {
                bool whole = true;
                for (int t = 0; t < texts; ++t) {
                    Text text;
                    for (int i = 0; i < pieces; ++i)
                        text += piece;
                    benchmark::DoNotOptimize(text);
                    whole = whole && Units(text) == Units(piece) * static_cast<size_t>(pieces);
                }
                return whole;
            }};
}

void BM_StringAppend(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    const int pieceLength = static_cast<int>(state.range(1));
    const int pieces = total / pieceLength;
    const wxString wxPiece = WxText(static_cast<size_t>(pieceLength));
    const std::u32string u32Piece = U32Text(static_cast<size_t>(pieceLength));
    for (auto _ : state)
        ComparePaired(state,
                      "wxString / u32string append, " + std::to_string(total) + " units in pieces of " +
                          std::to_string(pieceLength),
                      AppendSide("wx", wxPiece, pieces), AppendSide("u32", u32Piece, pieces));
}
BENCHMARK(BM_StringAppend)->Args({1024, 1})->Args({1024, 16})->Args({65536, 64})->Iterations(1);

} // namespace
