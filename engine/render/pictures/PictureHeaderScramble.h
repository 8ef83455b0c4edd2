#pragma once

// PNG and WebP pictures stored in a composed file with the picture-size flag
// have the eight bytes at offsets 16 to 23 scrambled (the PNG header's width
// and height), keyed by the picture's name without directory and extension.
// Readers restore them on whatever they read of that range.

#include <cstdint>

class TFile;

// Restores the scrambled bytes among length bytes that were read from the
// file at offset; nothing for files without the flag.
void RestorePictureHeader(const TFile& file, uint8_t* data, int64_t length, int64_t offset);
