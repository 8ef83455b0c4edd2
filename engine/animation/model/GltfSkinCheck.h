#pragma once

// A glTF file the importer would crash on, found before it reads the file:
// its glTF 2 reader takes every skin's inverse bind matrices as given and
// reads through a null accessor when a skin leaves them out, which the
// format allows. Such a file is refused instead.

#include <cstddef>
#include <cstdint>

// True for glTF text, or binary glTF, with a skin that names no inverse bind
// matrices; false for anything else, other model formats and JSON that does
// not parse included.
bool GltfSkinLacksBindMatrices(const uint8_t* data, size_t size);
