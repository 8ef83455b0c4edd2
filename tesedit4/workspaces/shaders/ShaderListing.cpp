/*
 * Strips a listing down to its visible text while recording which byte ranges are coloured. Font
 * tags drive a stack of colours, and each tag ends the current run and may begin another, so
 * nested colours become flat neighbouring runs.
 */
#include "workspaces/shaders/ShaderListing.h"

#include <cstdint>
#include <cstdlib>
#include <regex>

namespace {

constexpr size_t kHeaderLength = 29;
constexpr size_t kTrailerLength = 5;

// A colour written red, green, blue in hexadecimal after its mark, as
// 0xbbggrr.
uint32_t SwappedColour(const std::string& hex) {
    // Skips the leading mark: "#FF8000" is read as 0xFF8000 and returned as 0x0080FF.
    const uint32_t rgb = uint32_t(std::strtoul(hex.c_str() + 1, nullptr, 16));
    return (rgb & 0x00FF00) | (rgb >> 16 & 0xFF) | (rgb & 0xFF) << 16;
}

} // namespace

std::string ShaderListingDisplay(const std::string& listing, std::vector<StyleRegion>& runs) {
    runs.clear();
    if (listing.size() < kHeaderLength) return std::string();
    std::string body = listing.substr(kHeaderLength);
    // A body of fewer than five characters stays whole, which keeps the subtraction from wrapping.
    if (body.size() > kTrailerLength - 1) body.resize(body.size() - kTrailerLength);
    body = std::regex_replace(body, std::regex(R"(<\!\-\-[^-]*\-\->)"), "");
    static const std::regex tag(R"x(</font>|<font color = "(#[a-fA-F0-9]*)">)x");
    std::string kept;
    std::vector<uint32_t> colours;
    size_t from = 0;
    const auto closeRun = [&] {
        if (!colours.empty() && !runs.empty()) runs.back().end = kept.size();
    };
    for (auto it = std::sregex_iterator(body.begin(), body.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        kept += body.substr(from, size_t(match.position()) - from);
        from = size_t(match.position() + match.length());
        // Must precede the stack change, because closeRun tests whether a colour was active before
        // this tag.
        closeRun();
        if (match[1].matched) {
            colours.push_back(SwappedColour(match[1].str()));
        } else if (!colours.empty()) {
            colours.pop_back();
        }
        // After a closing tag this resumes the outer colour: red "ab", blue "c" nested inside,
        // then red "d" give runs 0-2, 2-3 and 3-4.
        if (!colours.empty()) runs.push_back({kept.size(), kept.size(), colours.back()});
    }
    kept += body.substr(from);
    closeRun();
    // Adjacent tags leave runs with no text between them.
    std::erase_if(runs, [](const StyleRegion& run) { return run.end <= run.start; });
    return kept;
}
