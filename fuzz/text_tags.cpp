// Untrusted markup through the text code: the input's first bytes choose a
// tag's range and the draw's shape, the rest is the tag text. The tag is
// made, parsed, applied, grouped and written like a drawn text's tags; the
// text also goes through the direction runs, the value references and the
// pause durations. Checks: the groups never cover more quads than there are
// and nothing reads or writes out of bounds.

#include "text/DirectionRuns.h"
#include "text/EffectGroups.h"
#include "text/FXTag.h"
#include "text/TSText.h"
#include "text/TextRegion.h"

#include "FuzzInputSupport.h"

#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 4096) return 0;
    static const bool quiet = (SetLogLevel(-1), true);
    (void)quiet;
    const int32_t start = data[0] % 16;
    const int32_t length = data[1] % 32;
    const int32_t drawStart = data[2] % 24;
    const int32_t quads = 1 + data[3] % 48;
    const wxString text = wxString::FromUtf8(reinterpret_cast<const char*>(data + 4), size - 4);

    std::vector<uint8_t> drawn(size_t(quads) + size_t(data[3] % 5));
    for (size_t i = 0; i < drawn.size(); ++i)
        drawn[i] = i < size - 4 ? data[4 + i] & 1 : 1;
    int32_t drawnQuads = 0;
    for (uint8_t flag : drawn)
        drawnQuads += flag;

    std::unique_ptr<FXTag> tag = CreateTextTag(text);
    if (tag) {
        tag->startIndex = start;
        tag->endIndex = start + length;
        tag->coveredText = text.Left(length);
        tag->Parse(SplitTagWords(text));
        tag->Advance(float(data[0]) / 16.0f);
        std::vector<region> regions(1);
        regions[0].start = start;
        regions[0].end = start + length;
        tag->Apply(regions[0]);
        regions[0].tag = tag.get();
        std::vector<int32_t> sizes;
        BuildEffectGroups(regions, int32_t(drawn.size()), drawnQuads, drawStart, drawn, sizes);
        int32_t total = 0;
        for (int32_t s : sizes)
            total += s;
        Check(drawnQuads == 0 ? sizes.empty() : total == drawnQuads);
        std::vector<int32_t> groupIndex;
        for (size_t g = 0; g < sizes.size(); ++g)
            groupIndex.insert(groupIndex.end(), size_t(sizes[g]), int32_t(g));
        std::vector<shaderfxoptions> records(sizes.size());
        std::vector<float> positions(size_t(drawnQuads) * 8, 1.0f);
        ApplyTagEffects(20.0f, drawStart, int32_t(drawn.size()), regions, records, groupIndex, drawn,
                        positions.data(), TPointTransform());
        auto copy = tag->Clone();
        copy->Advance(1.0f);
    }

    const std::u32string codes =
        CodePointsOfUtf8(reinterpret_cast<const char*>(data + 4), reinterpret_cast<const char*>(data + size));
    size_t runCharacters = 0;
    for (const DirectionRun& run : SplitDirectionRuns(codes.c_str()))
        runCharacters += run.text.size();
    Check(runCharacters == codes.size() || codes.find(U'\0') != std::u32string::npos);

    wxString resolved = text;
    TSText::ResolveText(resolved, &FuzzRoot());
    int32_t milliseconds = 0;
    ParsePauseDuration(text, milliseconds);
    Check(milliseconds >= 0);
    return 0;
}
