#pragma once

// The script class Picture: a picture loaded by path with the transform
// scripts draw it with (scale, rotation about a centre, a shader of the
// run-time list).

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/runtime/VectorNatives.h"
#include "render/pictures/TPictureIO.h"

#include <cstdint>
#include <string>


struct or_Picture {
    ScriptObjectHeader header;
    TPictureIO picture;
    float xScale = 1.0f;
    float yScale = 1.0f;
    float rotation = 0.0f;
    int32_t centerX = -1; // -1: not set
    int32_t centerY = -1;
    int32_t shaderSet = 0; // 1-based into the run-time shader list; 0 none
};

// "tespath:" in front of a game-data path is dropped and backslashes read
// as slashes. Null when the picture cannot be loaded.
or_Picture* GraphicsLoadFromFile(const std::string* file);
// With the picture's own transform; a shader number outside the list, or
// one that did not load, draws without a shader.
void PictureDraw(or_Picture* self, float alpha, int32_t color);
// Through the script's 3 × 3 transform (column-major), without a shader.
void PictureDrawTransformed(or_Picture* self, const ScriptMat3* transform, float alpha, int32_t color);
// The first sprite part at the picture's position through the script's
// 4 × 4 matrix (column-major) in place of the view's, with the built-in
// shader.
void PictureDrawMatrix4(or_Picture* self, const ScriptMat4* matrix, float alpha, int32_t color);

void PictureGetSize(ScriptPoint* result, or_Picture* self);
void PictureGetPosition(ScriptPoint* result, or_Picture* self);
void PictureSetPosition(or_Picture* self, const ScriptPoint* position);
float PictureGetScaleX(or_Picture* self);
void PictureSetScaleX(or_Picture* self, float scale);
float PictureGetScaleY(or_Picture* self);
void PictureSetScaleY(or_Picture* self, float scale);
// Reads the horizontal scale; writing sets both.
float PictureGetScale(or_Picture* self);
void PictureSetScale(or_Picture* self, float scale);
float PictureGetRotation(or_Picture* self);
void PictureSetRotation(or_Picture* self, float rotation);
void PictureGetRotationCenter(ScriptPoint* result, or_Picture* self);
void PictureSetRotationCenter(or_Picture* self, const ScriptPoint* center);
int32_t PictureGetShaderSet(or_Picture* self);
void PictureSetShaderSet(or_Picture* self, int32_t shaderSet);
