#pragma once

// The icon sets the editor's trees and lists show, described in the
// image-list file "xml/images.xml": one list per name and variant ("small"),
// loaded once at start-up and emptied at the teardown. Windows borrow a list
// by its two names; the registry keeps ownership. UI thread only.

#include "window/TreeView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Pictures of one size, drawn by their position; each file is read the first
// time it is drawn.
class ImageList : public TreeImageList {
public:
    ImageList(int32_t width, int32_t height);
    ~ImageList() override;
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    void Add(const std::string& path);
    void Draw(int32_t index, float x, float y) override;
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    size_t Count() const { return paths.size(); }
    const std::string& PathAt(size_t index) const { return paths[index]; }

private:
    int32_t width;
    int32_t height;
    std::vector<std::string> paths;
    struct Loaded;
    std::vector<std::unique_ptr<Loaded>> loaded;
};

// Adds the lists the file describes; false (logged) for an unreadable file, a
// wrong root or a missing attribute. Lists read before a failure stay.
bool LoadImageLists(const std::wstring& path);
// Null when the name or the variant is not registered.
ImageList* FindImageList(const std::wstring& name, const std::wstring& which);
// The image's position in its list, or -1.
int32_t FindImageIndex(const std::wstring& name, const std::wstring& which, const std::wstring& image);
void ClearImageLists();
