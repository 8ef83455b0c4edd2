#pragma once

// The drawing record hung on an atlas page (atlas mode) or on an attachment
// (picture mode): the picture drawn and the mesh buffer pairs, which only
// grow and are reused frame after frame.

#include <memory>
#include <vector>

class TBuffer;
class TPictureIO;

struct SpineRenderObject {
    SpineRenderObject();
    explicit SpineRenderObject(std::unique_ptr<TPictureIO> picture);
    ~SpineRenderObject();

    std::unique_ptr<TPictureIO> picture;
    std::vector<std::unique_ptr<TBuffer>> vertexBuffers;
    std::vector<std::unique_ptr<TBuffer>> indexBuffers;
};

// The disposer registered with the record: deletes the picture, the buffers
// and the record.
void DisposeSpineRenderObject(void* record);
