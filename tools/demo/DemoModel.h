#pragma once

// The demo's 3D model, written by code like its pictures: a glTF text with
// its buffer inline.

#include <string>

// A cube of side 2 standing on the origin (y from 0 to 2), four vertices a
// side with normals and texture coordinates, every vertex weighed fully to
// the one bone "Spin"; the animation "spin" turns the bone once around the
// vertical axis over two seconds, a quarter turn a key. One default
// material, which the outfit's texture dresses.
std::string SpinningCubeGltf();
