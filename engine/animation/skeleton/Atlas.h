#pragma once

// A texture atlas read from its text: pages (one picture each) and the
// named regions packed on them. Both the 3.x layout (indented region keys,
// "xy"/"size"/"orig"/"offset") and the 4.x layout ("bounds"/"offsets") are
// read; page pictures are never opened here.

#include "animation/skeleton/HasRendererObject.h"

#include <memory>
#include <string>
#include <vector>

namespace spine {

class AtlasPage {
public:
    std::string name;
    int width = 0, height = 0;
    bool pma = false;
    HasRendererObject rendererObject;
};

class AtlasRegion {
public:
    std::string name;
    AtlasPage* page = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;
    float offsetX = 0, offsetY = 0;
    int degrees = 0;
    int index = -1;
    // Texture coordinates of the packed rectangle on its page.
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

class Atlas {
public:
    // Reads the text; on failure Error() says why and the atlas is empty.
    Atlas(const char* text, int length, const std::string& directory);

    const std::string& Error() const { return error; }
    const std::string& Directory() const { return directory; }
    const std::vector<std::unique_ptr<AtlasPage>>& Pages() const { return pages; }
    const std::vector<std::unique_ptr<AtlasRegion>>& Regions() const { return regions; }
    const AtlasRegion* FindRegion(const std::string& name) const;

private:
    bool Parse(const std::string& text);
    bool FinishRegion(int line);

    std::string directory;
    std::string error;
    std::vector<std::unique_ptr<AtlasPage>> pages;
    std::vector<std::unique_ptr<AtlasRegion>> regions;
};

} // namespace spine
