#include "files/Base64.h"

#include <array>

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A character's six bits, or 64 for one outside the alphabet.
constexpr std::array<uint8_t, 256> kBase64Values = [] {
    std::array<uint8_t, 256> values{};
    values.fill(64);
    for (uint8_t i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
    return values;
}();

} // namespace

std::string Base64Encode(const void* bytes, uint32_t length) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    std::string out;
    out.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
    uint32_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t group = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out += kBase64Alphabet[(group >> shift) & 63];
    }
    const uint32_t rest = length - i;
    if (rest == 0) return out;
    uint32_t group = uint32_t{in[i]} << 16;
    if (rest == 2) group |= uint32_t{in[i + 1]} << 8;
    out += kBase64Alphabet[(group >> 18) & 63];
    out += kBase64Alphabet[(group >> 12) & 63];
    out += rest == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=';
    out += '=';
    return out;
}

// The stored scripts of a game and of the built-in library are decoded as
// they load: one table lookup per character, into an output sized once.
std::string Base64Decode(std::string_view text) {
    const auto value = [&text](size_t at) { return uint32_t{kBase64Values[static_cast<unsigned char>(text[at])]}; };
    size_t valid = 0;
    while (valid < text.size() && value(valid) < 64)
        ++valid;
    // A final group of 2 or 3 characters carries 1 or 2 bytes; a single one nothing.
    const size_t rest = valid % 4;
    std::string out(valid / 4 * 3 + (rest > 1 ? rest - 1 : 0), '\0');
    char* to = out.data();
    size_t at = 0;
    for (; at + 4 <= valid; at += 4) {
        const uint32_t group = value(at) << 18 | value(at + 1) << 12 | value(at + 2) << 6 | value(at + 3);
        *to++ = static_cast<char>(group >> 16);
        *to++ = static_cast<char>(group >> 8);
        *to++ = static_cast<char>(group);
    }
    if (rest < 2) return out;
    const uint32_t group = value(at) << 18 | value(at + 1) << 12 | (rest == 3 ? value(at + 2) << 6 : 0);
    *to++ = static_cast<char>(group >> 16);
    if (rest == 3) *to = static_cast<char>(group >> 8);
    return out;
}
