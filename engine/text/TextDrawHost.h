#pragma once

// What drawing text needs of the 2D renderer: its view-projection and view
// offset, the shared quad indices, the size of the render target and of the
// window's viewport, the saved transform, its built-in shaders and its
// batch, and the bitmap fonts' pictures (TPictureIO pictures drawn through
// it). While a renderer with its device objects exists, text draws through
// it; without one (tools, tests of the text alone) a stand-in serves the
// same from the graphics back end. Tests register hosts of their own.

#include <cstdint>
#include <memory>
#include <vector>

class TRect;
class TShader;
class TSprite;

// A bitmap font's picture: decoded pixels (RGBA, 4 bytes a pixel, row 0
// first) that can become a texture, and cells of it drawn into the batch.
class TFontPicture {
public:
    virtual ~TFontPicture();
    virtual bool HasTexture() const = 0;
    // Decodes the picture's file; false leaves it empty.
    virtual bool LoadPixels() = 0;
    virtual const uint8_t* GetPixels() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Takes the pixels over and makes the texture from them.
    virtual void SetPixelsAndCreateTexture(std::vector<uint8_t> pixels, int32_t width, int32_t height) = 0;
    // Draws the rectangle of the picture at (x, y) at its own size, tinted.
    virtual void DrawInRect(const TRect& rect, int32_t x, int32_t y, uint32_t tint, float alpha) = 0;
};

class TTextDrawHost {
public:
    virtual ~TTextDrawHost();

    // The current view-projection, 16 floats column-major.
    virtual const float* GetViewProjection() = 0;
    // Moves the view so that (0, 0) lands on (x, y); (0, 0) restores it.
    virtual void SetupProjection(float x, float y) = 0;
    // Makes the shared quad index buffer cover that many quads and binds it.
    virtual void EnsureQuadIndices(int32_t quads) = 0;
    virtual int32_t TargetWidth() = 0;
    virtual int32_t TargetHeight() = 0;
    // Entry 0 of the renderer's viewports and the width of its main target.
    virtual TRect GetWindowViewport() = 0;
    virtual int32_t GetMainTargetWidth() = 0;
    virtual void GetTransform(float out[16]) = 0;
    virtual void SetTransform(const float transform[16]) = 0;

    // A built-in shader by name ("text.bin", "outline.bin", "textfx.bin"),
    // loaded on first use; null when it cannot be loaded.
    virtual TShader* BuiltinShader(const char* name) = 0;

    virtual std::unique_ptr<TFontPicture> CreateFontPicture(const TSprite& sprite) = 0;
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
};

// The registered host; else the renderer's while it has its device objects;
// else the back end's stand-in.
TTextDrawHost& GetTextDrawHost();
// The back end's stand-in, for hosts that serve only part of the seam themselves.
TTextDrawHost& DefaultTextDrawHost();
// Borrowed; null goes back to the renderer or the stand-in.
void SetTextDrawHost(TTextDrawHost* host);
// Frees the device objects of the text code: the stand-in's shaders and
// index buffer and the shared vertex ring. Call before the back end goes.
void ReleaseTextDeviceObjects();
