#pragma once

// One picture field of an object: its path above and the picture below on
// a scrollable, zoomable canvas. Each panel keeps its own preview, so two on
// one page (a button's active and inactive picture) never share a texture.
// UI thread only.

#include "render/pictures/TPictureIO.h"
#include "window/TesEditor.h"

#include <cstdint>

class TScrolledPaintBox;
class TesPathCtrl;

class EditorSprite : public TesEditor {
public:
    explicit EditorSprite(int32_t field);

    // Loads the field's picture and sizes the canvas to it; with no object
    // only the texture goes, so the last picture shows again when drawn.
    void UpdateControls() override;
    // Added and deleted links of the field refresh the preview.
    bool HandleEvent(Event* event) override;

    static void DrawPreview(void* panel);
    static void OnPathChanged(void* panel);

    TesPathCtrl* GetPath() const { return path; }
    TScrolledPaintBox* GetCanvas() const { return canvas; }
    const TPictureIO& GetPreview() const { return preview; }

private:
    TPictureIO preview;
    TesPathCtrl* path = nullptr;
    TScrolledPaintBox* canvas = nullptr;
};
