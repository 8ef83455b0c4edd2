// Model files the 3D model tests write for themselves: a textured cube as
// OBJ text and a glTF of two bones whose second turns, with its buffer
// inline, plus the outfit whose fields configure the model.
#pragma once

#include <string>

#include "data/store/TTesObjRef.h"

class TTessarlineGame;

namespace modeltest {

// 24 vertices (four per side, with normals and texture coordinates), 12
// triangles, one default material; the cube spans −1 … 1.
std::string CubeObj();
// A strip of four quads up the y axis, skinned to "Root" (lower half) and
// "Arm" (upper half); the animation "wave" turns "Arm" a quarter about z
// over 30 ticks at 30 ticks per second. With scale keys, a second channel
// keys "Arm"'s scale at the same three times (1 % larger in the middle: the
// import drops keys equal to their neighbours), so that the frame an animator
// reports is the key reached: 0, 1, 2.
std::string TwoBoneGltf(bool scaleKeys = false);
// The same model with a second animation, "bow", that turns "Arm" a quarter
// the other way over two seconds.
std::string TwoAnimationGltf();
// The same model with its buffer apart: as the file the JSON names by uri,
// or, with no uri, as the BIN chunk of a binary glTF.
struct TGltfFiles {
    std::string json;
    std::string buffer;
};
TGltfFiles TwoBoneGltfFiles(const std::string& uri);
// A binary glTF (.glb) of the JSON and its BIN chunk.
std::string Glb(const TGltfFiles& files);
// The glTF with its skins' inverse bind matrices left out, as the format
// allows and the importer cannot read.
std::string WithoutBindMatrices(const std::string& gltf);
// An outfit lit only by white ambient light, with every effect off.
TTesObjRef PlainOutfit(TTessarlineGame& root);

} // namespace modeltest
