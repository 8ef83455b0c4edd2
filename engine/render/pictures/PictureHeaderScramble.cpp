#include "render/pictures/PictureHeaderScramble.h"

#include "files/PasswordScrambler.h"
#include "files/TFile.h"
#include "platform/wxFileName.h"

#include <algorithm>

namespace {

constexpr int64_t kFirst = 16;
constexpr int64_t kCount = 8;

} // namespace

void RestorePictureHeader(const TFile& file, uint8_t* data, int64_t length, int64_t offset) {
    if (!file.HasScrambledPictureSize()) return;
    const int64_t begin = std::max(offset, kFirst), end = std::min(offset + length, kFirst + kCount);
    if (begin >= end) return;
    // The scrambler XORs byte i of a stream with key character i, so a part
    // of the eight bytes is restored by XOR with its part of the key.
    uint8_t key[kCount] = {};
    ScrambleBytes(key, kCount, wxFileName::GetNameOnly(file.GetNameRef()));
    for (int64_t i = begin; i < end; ++i)
        data[i - offset] ^= key[i - kFirst];
}
