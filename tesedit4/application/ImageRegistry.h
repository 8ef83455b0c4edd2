#pragma once

// The icon sets the editor's trees and lists show, described in the
// image-list file "xml/images.xml": one list per name and variant ("small"),
// loaded once at start-up and emptied at the teardown. Windows borrow a list
// by its two names; the registry keeps ownership. UI thread only.

#include "window/PictureIconList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Pictures of one size, drawn by their position; each file is read the first
// time it is drawn.
class ImageList : public PictureIconList {
public:
    ImageList(int32_t listWidth, int32_t listHeight) : width(listWidth), height(listHeight) {}

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }

private:
    int32_t width;
    int32_t height;
};

// Adds the lists the file describes; false (logged) for an unreadable file, a
// wrong root or a missing attribute. Lists read before a failure stay.
bool LoadImageLists(const std::wstring& path);
// Null when the name or the variant is not registered.
ImageList* FindImageList(const std::wstring& name, const std::wstring& which);
// The image's position in its list, or -1.
int32_t FindImageIndex(const std::wstring& name, const std::wstring& which, const std::wstring& image);
void ClearImageLists();
