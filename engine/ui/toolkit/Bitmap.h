#pragma once

// One picture file as a widget, sized to the picture, that doubles as an
// image button: click handlers run on a left click or on Space released.
// While disabled it shows a second picture, or the first one greyed at half
// opacity. SVG files are rasterised at the UI scale. A picture of the
// current skin's folder is loaded once and shared through the skin.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Tooltip.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPictureIO;

class Bitmap : public Component, public CssSkinnedObject, public TooltipHolder {
public:
    Bitmap();
    Bitmap(const std::string& path, const std::string& disabledPath);
    ~Bitmap() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override;

    // Replaces both pictures; a file that cannot be loaded logs
    // "couldn't load %s" and leaves a zero-sized bitmap.
    void LoadImage(const std::string& path, const std::string& disabledPath);
    void SetChecked(bool on) { checked = on; }
    int32_t GetImageWidth() const { return int32_t(imageWidth); }
    int32_t GetImageHeight() const { return int32_t(imageHeight); }
    // The destination rectangle of the picture at the draw offset.
    UiRect ImageRect() const;
    // The picture drawn into another rectangle (screen coordinates), as a
    // list draws a panel's picture in its row; nothing without a picture.
    void DrawImageIn(const UiRect& dest);

    std::vector<std::function<void()>> clickHandlers;
    std::function<bool()> enableCondition;
    bool hasEnableCondition = false;

private:
    // Shared with the other bitmaps of the same skin picture.
    std::shared_ptr<TPictureIO> image;
    std::shared_ptr<TPictureIO> disabledImage;
    UiPoint imageOrigin;
    float imageWidth = 0;
    float imageHeight = 0;
    bool hovered = false;
    bool checked = false;

    void DrawPicture(TPictureIO& picture, const UiRect& dest, TShader* shader, float alpha);
};
