#pragma once

// Icons of a tree or list drawn by their position from picture files, each
// file read the first time its icon is drawn.

#include "window/TreeView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PictureIconList : public TreeImageList {
public:
    PictureIconList();
    ~PictureIconList() override;
    PictureIconList(const PictureIconList&) = delete;
    PictureIconList& operator=(const PictureIconList&) = delete;

    void Add(const std::string& path) { paths.push_back(path); }
    void Draw(int32_t index, float x, float y) override;
    size_t Count() const { return paths.size(); }
    const std::string& PathAt(size_t index) const { return paths[index]; }

private:
    std::vector<std::string> paths;
    struct Loaded;
    std::vector<std::unique_ptr<Loaded>> loaded;
};
