#pragma once

// What the renderer's own files (and the vector shapes, which draw through
// it) share and nothing else includes: the page lock, the upload scratch
// buffer and pending uploads, the render depth, and small vertex helpers.

#include <cstdint>

class TBuffer;
class TGraphicsSubSystem;
class TMutex;
struct TPixelPool;
class TShader;

// Held while parts are placed on pages.
TMutex& PageLock();

// Stages texture uploads; made by the renderer's graphics start, grown in
// 1 MiB steps.
TPixelPool& UploadScratch();
void DropPendingUploads();

// A rectangle of source pixels less the border pixels its flags mark.
class TRect;
TRect TrimBorders(TRect rect, uint8_t borderFlags);

// Reset to 0 by every BeginFrame.
float& RenderDepth();

// The vertex layouts of the renderer: (x, y, u, v) floats; (x, y) floats;
// (x, y) floats with four colour bytes.
void SetQuadLayout(TGraphicsSubSystem& graphics, TShader& shader);
void SetPositionLayout(TGraphicsSubSystem& graphics, int32_t location);
void SetColorLayout(TGraphicsSubSystem& graphics, TShader& shader);

// 0x00BBGGRR and an alpha to the four floats a "color" uniform takes.
void PremultipliedColor(uint32_t color, float alpha, float out[4]);
// The four colour bytes of a line vertex: red, green, blue and 255, each
// times alpha, truncated.
uint32_t PackedVertexColor(uint32_t color, float alpha);

// Orthographic projection with left, right, bottom and top; the back end's
// half-pixel or flip-y orientation applied.
void OrthoMatrix(float out[16], float left, float right, float bottom, float top);
