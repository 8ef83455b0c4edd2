#pragma once

// glTF files the importer would crash on, found before it reads the file, so
// that they are refused instead. Each check reads the text the importer's
// glTF 2 reader reads: glTF text up to a NUL, or the JSON chunk of binary
// glTF. Anything else (other model formats, JSON that does not parse) has
// none of these.

#include <cstddef>
#include <cstdint>

// A skin that names no inverse bind matrices, which the format allows: the
// reader takes every skin's matrices as given and reads through a null
// accessor.
bool GltfSkinLacksBindMatrices(const uint8_t* data, size_t size);

// An animation channel whose target names no node, which the format allows
// (such a channel is to be ignored): the reader takes it as animating node
// 0, and looks that node up in its list of read nodes even when it read
// none.
bool GltfChannelLacksTargetNode(const uint8_t* data, size_t size);
