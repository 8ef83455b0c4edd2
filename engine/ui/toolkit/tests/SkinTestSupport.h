#pragma once

// Skin fixtures: a skin folder in a temporary directory holding a given
// "skin.css", and a skinned widget with a chosen skin name to resolve
// against it below a root container.

#include "ToolkitTestSupport.h"

#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Skin.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

// A declaration's values as a list, so that a test reads them checked.
inline std::vector<CssValue> ValuesOf(const CssStyleSheet& sheet, const CssDeclaration& declaration) {
    const std::span<const CssValue> values = sheet.Values(declaration);
    return {values.begin(), values.end()};
}

class SkinnedProbe : public Component, public CssSkinnedObject {
public:
    explicit SkinnedProbe(const char* skinName) : Component(skinName), CssSkinnedObject(this) {}
};

class SkinFolder {
public:
    SkinFolder() {
        char pattern[] = "/tmp/tes-skin-XXXXXX";
        const char* made = mkdtemp(pattern);
        directory = made != nullptr ? made : "/tmp";
    }
    ~SkinFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    void Write(const std::string& css) const {
        std::ofstream(directory + "/skin.css", std::ios::binary) << css;
    }

    std::string directory;
};

// Loads css as the current skin at a scale; the root part name is "skin0".
inline void LoadSkinText(Skin& skin, const SkinFolder& folder, const std::string& css, float scale = 1.0f) {
    folder.Write(css);
    RootPartName() = "skin0";
    skin.directory = folder.directory;
    skin.SetScale(scale);
    LoadSkin(skin);
}

// Leaves an empty sheet current, so that later tests see no skin.
inline void LoadEmptySkin(Skin& skin) {
    const SkinFolder empty;
    LoadSkinText(skin, empty, "");
}
