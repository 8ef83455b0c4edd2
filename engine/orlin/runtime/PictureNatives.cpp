/*
 * Loads pictures for scripts and draws them, either with the scale, rotation, centre and shader
 * kept in the object or through a matrix the script supplies. The setters only store values;
 * PictureDraw builds its matrix from them afresh each time, so a change shows at the next draw.
 * Size and position belong to the inner picture and are passed through to it.
 */
#include "orlin/runtime/PictureNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix3.h"
#include "render/renderer/RenderOptions.h"

#include <cstring>

namespace {

constexpr const char* kGameDataPrefix = "tespath:";

// Dropped only at the very start and in this exact case: "tespath:a/b.jpg" becomes "a/b.jpg",
// while other text passes unchanged.
std::string PicturePath(const std::string& file) {
    const std::string prefix = kGameDataPrefix;
    return file.compare(0, prefix.size(), prefix) == 0 ? file.substr(prefix.size()) : file;
}

// M = step × M.
void Then(float m[9], const float step[9]) { Matrix3Multiply(m, m, step); }

// Number 1 is index 0; with three shaders in the list, 0 and 4 both give null. The lookup runs at
// each draw because the setter stores any number unchecked.
TShader* ShaderOf(int32_t shaderSet) {
    const std::vector<TShader*>& shaders = RuntimeShaderList();
    if (shaderSet < 1 || static_cast<size_t>(shaderSet) > shaders.size()) return nullptr;
    TShader* shader = shaders[static_cast<size_t>(shaderSet) - 1];
    return shader != nullptr && shader->IsValid() ? shader : nullptr;
}

} // namespace

or_Picture* GraphicsLoadFromFile(const std::string* file) {
    const std::string path = PicturePath(ScriptText(file));
    wxString wide = wxString::FromUtf8(path.data(), path.size());
    NormalizePath(wide);
    or_Picture* self = NewNativeObject<or_Picture>();
    if (self == nullptr) return nullptr;
    if (self->picture.LoadFile(wide, 0)) return self;
    // Gives up the new object, which would otherwise leak when its file does not load.
    ScriptObjectRelease(self);
    return nullptr;
}

void PictureDraw(or_Picture* self, float alpha, int32_t color) {
    if (!self->picture.EnsureLoaded(false)) return;
    // Each coordinate is tested by itself, so a centre of (-1, 40) is used as (0, 40).
    const float cx = self->centerX == -1 ? 0.0f : static_cast<float>(self->centerX);
    const float cy = self->centerY == -1 ? 0.0f : static_cast<float>(self->centerY);
    float m[9], step[9];
    Matrix3Identity(m);
    Matrix3Translation(step, cx, cy);
    Then(m, step);
    if (self->rotation != 0.0f) {
        Matrix3Rotation(step, self->rotation);
        Then(m, step);
    }
    if (self->xScale != 1.0f || self->yScale != 1.0f) {
        Matrix3Scale(step, self->xScale, self->yScale);
        Then(m, step);
    }
    // Undoes the first translation. With no rotation and both scales 1, a centre of (100, 50) adds
    // and then removes the same offset, leaving the identity. Rotation stays ahead of scaling, as
    // swapping them changes the result when the two scales differ.
    Matrix3Translation(step, -cx, -cy);
    Then(m, step);
    self->picture.Draw(m, color, ShaderOf(self->shaderSet), alpha, 1.0f);
}

// The script's value may lie unaligned: it is copied, not read in place.
void PictureDrawTransformed(or_Picture* self, const ScriptMat3* transform, float alpha, int32_t color) {
    if (transform == nullptr || !self->picture.EnsureLoaded(false)) return;
    float m[9];
    std::memcpy(m, transform, sizeof m);
    self->picture.Draw(m, color, nullptr, alpha, 1.0f);
}

void PictureDrawMatrix4(or_Picture* self, const ScriptMat4* matrix, float alpha, int32_t color) {
    if (matrix == nullptr) return;
    float m[16];
    std::memcpy(m, matrix, sizeof m);
    // Colour comes before alpha here, the reverse of this function's own parameters; swapped
    // arguments would still compile through implicit conversion.
    self->picture.DrawMatrix4(m, color, alpha);
}

void PictureGetSize(ScriptPoint* result, or_Picture* self) {
    *result = ScriptPoint{self->picture.GetWidth(), self->picture.GetHeight()};
}

void PictureGetPosition(ScriptPoint* result, or_Picture* self) {
    const wxPoint position = self->picture.GetPosition();
    *result = ScriptPoint{position.x, position.y};
}

void PictureSetPosition(or_Picture* self, const ScriptPoint* position) {
    self->picture.SetPosition(wxPoint(position->x, position->y));
}

float PictureGetScaleX(or_Picture* self) { return self->xScale; }
void PictureSetScaleX(or_Picture* self, float scale) { self->xScale = scale; }
float PictureGetScaleY(or_Picture* self) { return self->yScale; }
void PictureSetScaleY(or_Picture* self, float scale) { self->yScale = scale; }
// With scales 2 and 3 this reads 2, so writing the value back would turn the vertical scale into 2
// as well.
float PictureGetScale(or_Picture* self) { return self->xScale; }
void PictureSetScale(or_Picture* self, float scale) { self->xScale = self->yScale = scale; }
float PictureGetRotation(or_Picture* self) { return self->rotation; }
void PictureSetRotation(or_Picture* self, float rotation) { self->rotation = rotation; }

// Returns the stored values, so an unset centre reads (-1, -1) although drawing uses (0, 0).
// Setting (-1, -1) makes it unset again.
void PictureGetRotationCenter(ScriptPoint* result, or_Picture* self) {
    *result = ScriptPoint{self->centerX, self->centerY};
}

void PictureSetRotationCenter(or_Picture* self, const ScriptPoint* center) {
    self->centerX = center->x;
    self->centerY = center->y;
}

int32_t PictureGetShaderSet(or_Picture* self) { return self->shaderSet; }
void PictureSetShaderSet(or_Picture* self, int32_t shaderSet) { self->shaderSet = shaderSet; }
