#pragma once

// Whether the importer's glTF 2 reader takes a file named .gltf or .glb. The
// importer has two readers of those names; when both turn a file down it
// guesses the format from the bytes and hands the file to whichever reader
// claims them, which opens a game's model files to every format it knows
// (and to those readers' faults). A file this check passes is one the glTF 2
// reader accepts, so that guess never happens; anything else is refused
// before the import.

#include <cstddef>
#include <cstdint>

// binary: the .glb container (header, JSON chunk, an optional BIN chunk);
// else glTF text. Strict as that reader is: a byte order mark, trailing text
// or a version other than 2 fail.
bool GltfVersionTwoFile(const uint8_t* data, size_t size, bool binary);
