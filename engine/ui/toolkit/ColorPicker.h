#pragma once

// The colour picker: a swatch that opens, on a click, a popup with a
// saturation-value square, a hue strip, an optional alpha strip and a text
// box with the colour as hexadecimal text. The picker keeps its colour as
// hue (0 at the top of the strip to 1 at the bottom, 1 + 1/360 for a grey),
// saturation, value and alpha, and runs its change handlers after every
// change made in the popup. Colours as integers are 0xAABBGGRR.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ColorPicker;
class TextBox;

struct HsvColor {
    float hue = 0;
    float saturation = 0;
    float value = 0;
};

struct RgbColor {
    float red = 0;
    float green = 0;
    float blue = 0;
};

// Both on a 0..255 scale; a hue of -255/360 (-1 degree) means "no hue".
HsvColor RgbToHsv255(float r, float g, float b);
RgbColor HsvToRgb255(float hue, float saturation, float value);

// The picker's hue, saturation and value to 0..255 components.
RgbColor PickerToRgb(float hue, float saturation, float brightness);
// "rrggbb", or "aarrggbb" with alpha: two lowercase digits each.
std::string ColorHexText(const RgbColor& rgb, int32_t alpha, bool withAlpha);

class ColorPickerPopup : public Container {
public:
    ColorPickerPopup();

    bool HandleEvent(Event* event) override;
    void Draw() override;

    // The text box's change handler: a six-digit text becomes the colour.
    void ApplyHexText();
    // Takes the picker's colour and shows it in the text box.
    void Open(ColorPicker& owner);
    TextBox& GetTextBox() { return *textBox; }

    int32_t squareSize;
    int32_t stripWidth;
    int32_t segment;
    uint32_t hueColor = 255;
    float hue = 0;
    float saturation = 0;
    float brightness = 1;
    float alpha = 1;
    bool draggingSquare = false;
    bool draggingAlpha = false;
    bool showAlpha = false;

private:
    TextBox* textBox; // a child
    ColorPicker* picker = nullptr;

    void PointerAt(int32_t px, int32_t py);
    void ShowText();
    void UpdateHueColor();
    // Hands the working colour to the picker and runs its handlers.
    void Publish();
    void DrawSquare(float x0, float y0);
    void DrawStrips(float x0, float y0);
};

class ColorPicker : public Component, public CssSkinnedObject {
public:
    ColorPicker();
    ~ColorPicker() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;

    // Red, green and blue become hue, saturation and value; alpha stays and
    // no handler runs.
    void SetColor(uint32_t color);
    uint32_t GetColor() const;
    // alpha 0..1; runs the change handlers.
    void SetHsva(float h, float s, float v, float a);
    bool IsPopupOpen() const { return popupOpen; }
    ColorPickerPopup* GetPopup() const { return popup; }
    // Called by the popup when it loses the focus; runs the close handlers.
    void PopupClosed();

    float hue = 0;
    float saturation = 0;
    float brightness = 1;
    int32_t alpha = 255;
    bool showAlpha = false;
    std::vector<std::function<void()>> changeHandlers;
    // Run when the popup closes: the changes made in it are done.
    std::vector<std::function<void()>> closeHandlers;

private:
    bool popupOpen = false;
    ColorPickerPopup* popup = nullptr; // owned, kept for reuse

    void OpenPopup();
};
