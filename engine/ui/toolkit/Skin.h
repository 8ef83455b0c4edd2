#pragma once

// The one skin object: the skin folder, the picture cache and the named
// colour tables, plus the loader that makes a folder's "skin.css" the
// toolkit's look. The size scale is the toolkit's UI scale (UiScale.h).
// UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class CssStyleSheet;
class TFreetypeFont;
class TPictureIO;

class Skin {
public:
    Skin();
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // The skin folder; picture and font names are appended to it.
    std::string directory;
    // Skin pictures by name; entries are never removed.
    std::unordered_map<std::string, std::unique_ptr<TPictureIO>> pictures;
    std::unordered_map<std::string, uint32_t> actionPartColors;
    std::unordered_map<std::string, uint32_t> scriptColors;
    // The "colors" block of the sheet: colours that widgets draw by name.
    std::unordered_map<std::string, uint32_t> namedColors;
    // Read by text boxes; nothing in the toolkit assigns it.
    int32_t textColor = 0;

    float GetScale() const;
    void SetScale(float scale);
    // The picture loaded from directory + name; null when it cannot be drawn
    // (it stays in the cache and is tried again next time).
    TPictureIO* GetPicture(const std::string& name);
    // Draws the picture at its own size × the scale, tinted (0xBBGGRR).
    bool DrawPicture(float x, float y, const std::string& name, uint32_t tint);
    uint32_t GetStyleColor(const std::string& name) const;
    void SetStyleColor(const std::string& name, uint32_t color);
    uint32_t GetActionPartColor(const std::string& name) const;
    // "#rgb", "#rrggbb" (as 0x00BBGGRR) or a name of actionPartColors.
    uint32_t ParseColor(const std::string& text, uint32_t fallback) const;
    int32_t GetTextColor() const { return textColor; }

    // The bitmaps' pictures of files in the skin folder, by path: a panel
    // of fields opened again finds its icons decoded instead of loading
    // them anew. Null when none is kept for the path at that scale.
    std::shared_ptr<TPictureIO> FindSharedPicture(const std::string& path, float scale) const;
    // Keeps the picture for the path at the scale while the skin lives, or
    // until the next LoadSkin; a path outside the skin folder is not kept
    // (a project's pictures come and go with the project).
    void KeepSharedPicture(const std::string& path, float scale, std::shared_ptr<TPictureIO> picture);
    void ForgetSharedPictures() { sharedPictures.clear(); }

private:
    struct SharedPicture {
        float scale = 1.0f;
        std::shared_ptr<TPictureIO> picture;
    };
    std::unordered_map<std::string, SharedPicture> sharedPictures;
    // The skin folder without dots, as of directoryOfFolder.
    std::string folder;
    std::string directoryOfFolder;

    TPictureIO* LoadedPicture(const std::string& name, bool scaled);
    bool InFolder(const std::string& path);
};

// Reads directory + "/skin.css" into a new current style sheet, scales and
// recolours it, fills the colour tables and loads the UI font. Widgets that
// resolved against the previous sheet keep it alive.
void LoadSkin(Skin& skin);

// The skin of the last LoadSkin while it lives, else null: widgets draw the
// skin folder's pictures through it.
Skin* CurrentSkin();

// A colour of the current skin's "colors" block (0x00BBGGRR); 0 for a
// name it lacks or without a skin.
uint32_t SkinColor(const std::string& name);

// The sheet that widgets resolve against; never null.
std::shared_ptr<CssStyleSheet> CurrentStyleSheet();
// The folder of the last LoadSkin; skin fonts are looked up there.
const std::string& CurrentSkinDirectory();
// "skin0" until a host picks another colour theme.
std::string& RootPartName();
// The toolkit's font as the last LoadSkin loaded it; each font is kept for
// the whole process.
TFreetypeFont* UIFont();
// The font file a skin family names: the skin folder's file for a ".ttf"
// name, else the system font.
std::string SkinFontPath(const std::string& directory, const std::string& family);
// Readies a skin font just loaded: sub-pixel glyphs over white, the common
// letters made ready in its atlas, then its line height and ascent fixed by
// them, so that later glyphs do not move the lines.
void PrepareSkinFont(TFreetypeFont& font);
// Milliseconds an animation step advances; 16 unless the host measures.
int32_t& UiFrameInterval();
