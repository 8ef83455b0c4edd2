/*
 * Converts colours between packed integers, hexadecimal text and hue, saturation and value, and
 * builds a swatch and its popup on those conversions. Opening the popup copies the picker's colour
 * into it; a drag or a six-digit text changes that copy, and Publish hands it back through
 * SetHsva, which runs the change handlers. The picker's hue runs against the degrees, so 0 is 360
 * degrees and 1 is 0 degrees, both red. Losing the focus closes the popup and takes it off the
 * root's overlays, but the picker keeps the object for the next opening.
 */
#include "ui/toolkit/ColorPicker.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kHueTo255 = 0.7083333f; // 255 / 360
constexpr float k255ToHue = 1.4117647f; // 360 / 255
// PickerToRgb turns this into 255 - 255 * 1.0027778, about -0.708, which HsvToRgb255 reads as -1
// degree and so as a grey.
constexpr float kNoHue = 1.0027778f;    // 1 + 1/360: a grey
constexpr uint32_t kPopupGrey = 0xCCCCCC;
constexpr uint32_t kPickerBlack = 0;
constexpr uint32_t kPickerWhite = 0xFFFFFF;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Red goes in the low byte. Fractions are cut, not rounded (127.5 packs as 127), and nothing is
// masked, so each component must already lie in 0..255.
uint32_t Packed(const RgbColor& rgb) {
    return uint32_t(int32_t(rgb.red)) | uint32_t(int32_t(rgb.green)) << 8 | uint32_t(int32_t(rgb.blue)) << 16;
}

// The hue strip's six gradients, top colour first.
constexpr uint32_t kStrip[6][2] = {{0x0000FF, 0xFF00FF}, {0xFF00FF, 0xFF0000}, {0xFF0000, 0xFFFF00},
                                   {0xFFFF00, 0x00FF00}, {0x00FF00, 0x00FFFF}, {0x00FFFF, 0x0000FF}};

} // namespace

HsvColor RgbToHsv255(float r, float g, float b) {
    r /= 255;
    g /= 255;
    b /= 255;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    HsvColor out;
    out.value = max * 255;
    if (max == 0) {
        out.hue = -kHueTo255;
        return out;
    }
    const float saturation = (max - min) / max;
    out.saturation = saturation * 255;
    // Equal components leave a range of 0, which the hue formula divides by, so greys leave here
    // with the "no hue" mark.
    if (saturation == 0) {
        out.hue = -kHueTo255;
        return out;
    }
    const float range = max - min;
    float h = 0;
    if (r == max)
        h = (g - b) / range;
    else if (g == max)
        h = (b - r) / range + 2;
    else
        h = (r - g) / range + 4;
    // For (255, 0, 255) red counts as the maximum, h is (0 - 1) / 1 = -1, and -60 degrees wraps to
    // 300, stored as 212.5.
    float degrees = 60 * h;
    if (degrees < 0) degrees += 360;
    out.hue = degrees * kHueTo255;
    return out;
}

RgbColor HsvToRgb255(float hue, float saturation, float value) {
    const float v = value / 255;
    const float s = saturation / 255;
    const float degrees = hue * k255ToHue;
    // "No hue" is -1 degree; after the float round trip it may land a hair
    // beside it, so any negative hue is a grey.
    if (s == 0 || degrees < 0) return {v * 255, v * 255, v * 255};
    const float p = v * (1 - s);
    if (degrees == 360) return {v * 255, p * 255, p * 255};
    const int sector = std::min(5, int(std::floor(degrees / 60)));
    // f is the way through the sector: at 90 degrees the sector is 1 and f is 0.5, so with full
    // saturation and value q is 0.5 and the result is (127.5, 255, 0).
    const float f = degrees / 60 - float(sector);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    RgbColor rgb;
    switch (sector) {
    case 0:
        rgb = {v, t, p};
        break;
    case 1:
        rgb = {q, v, p};
        break;
    case 2:
        rgb = {p, v, t};
        break;
    case 3:
        rgb = {p, q, v};
        break;
    case 4:
        rgb = {t, p, v};
        break;
    default:
        rgb = {v, p, q};
        break;
    }
    return {rgb.red * 255, rgb.green * 255, rgb.blue * 255};
}

// The strip starts with red at the top and runs through magenta to blue, so the hue is mirrored: a
// third of the way down gives 170, or 240 degrees, which is blue.
RgbColor PickerToRgb(float hue, float saturation, float brightness) {
    return HsvToRgb255(255 - 255 * hue, saturation * 255, brightness * 255);
}

std::string ColorHexText(const RgbColor& rgb, int32_t alpha, bool withAlpha) {
    char text[16];
    const auto byte = [](float v) { return unsigned(int32_t(v)) & 0xFFu; };
    if (withAlpha)
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x", unsigned(alpha) & 0xFFu, byte(rgb.red),
                      byte(rgb.green), byte(rgb.blue));
    else
        std::snprintf(text, sizeof text, "%02x%02x%02x", byte(rgb.red), byte(rgb.green), byte(rgb.blue));
    return text;
}

// --- ColorPickerPopup ---

ColorPickerPopup::ColorPickerPopup()
    : Container("colorpickerpopup"), squareSize(int32_t(200 * UiScale())),
      stripWidth(int32_t(20 * UiScale())), segment(squareSize / 6), textBox(new TextBox) {
    textBox->SetSingleLine(true);
    textBox->SetRect({0, 200 * UiScale(), 200 * UiScale(), 30 * UiScale()});
    textBox->changeListeners.push_back([this] { ApplyHexText(); });
    AddChild(textBox);
}

void ColorPickerPopup::UpdateHueColor() {
    hueColor = Packed(PickerToRgb(hue, 1, 1));
}

void ColorPickerPopup::ShowText() {
    textBox->SetText(ColorHexText(PickerToRgb(hue, saturation, brightness), int32_t(alpha * 255), showAlpha));
}

// Keeps a plain pointer to the owner, which Publish and the closing code use later. showAlpha is
// taken over before ShowText, which picks six or eight digits by it.
void ColorPickerPopup::Open(ColorPicker& owner) {
    picker = &owner;
    showAlpha = owner.showAlpha;
    alpha = float(owner.alpha) / 255;
    hue = owner.hue;
    saturation = owner.saturation;
    brightness = owner.brightness;
    UpdateHueColor();
    ShowText();
}

void ColorPickerPopup::Publish() {
    if (picker != nullptr) picker->SetHsva(hue, saturation, brightness, alpha);
}

void ColorPickerPopup::ApplyHexText() {
    std::string digits = textBox->GetText();
    // Text still being typed, and the eight-digit form with alpha, leave the colour alone.
    if (digits.size() != 6) return;
    // Swapping the outer pairs turns "ff8000" into "0080ff", so the parsed number has red in its
    // low byte like the other packed colours.
    std::swap(digits[0], digits[4]);
    std::swap(digits[1], digits[5]);
    const unsigned long bgr = std::strtoul(digits.c_str(), nullptr, 16);
    const HsvColor hsv = RgbToHsv255(float(bgr & 0xFF), float((bgr >> 8) & 0xFF), float((bgr >> 16) & 0xFF));
    // A grey comes back with a hue of about -0.708, so this gives 1.0027778, the same mark as
    // kNoHue, without a special case.
    hue = 1 - hsv.hue / 255;
    saturation = hsv.saturation / 255;
    brightness = hsv.value / 255;
    Publish();
    UpdateHueColor();
}

// Positions are clamped, so a drag that runs past an edge sticks to that edge. With neither drag
// flag set, the pointer changes the hue.
void ColorPickerPopup::PointerAt(int32_t px, int32_t py) {
    const float side = float(squareSize);
    if (draggingSquare) {
        // A grey's hue lies just above 1 and would stay grey at any saturation; clamping it to 1
        // makes it red, so that moving right brings in colour.
        hue = Clamp01(hue);
        saturation = Clamp01(float(px) / side);
        brightness = 1 - Clamp01(float(py) / side);
    } else if (draggingAlpha) {
        alpha = Clamp01(float(py) / side);
    } else {
        hue = Clamp01(float(py) / side);
    }
    UpdateHueColor();
    ShowText();
    Publish();
}

bool ColorPickerPopup::HandleEvent(Event* event) {
    // Children go first, so a press that the text box takes never starts a drag.
    if (Container::HandleEvent(event)) return true;
    switch (event->type) {
    case kEventFocusLost:
        if (picker != nullptr) picker->PopupClosed();
        if (auto* root = dynamic_cast<BaseContainer*>(parent)) root->RemoveOverlay(this);
        break;
    case kEventLeftDown:
        // At scale 1, x up to 200 picks the square and x from 220 the alpha strip if it is shown;
        // other presses set no flag and so change the hue.
        if (event->x <= squareSize) draggingSquare = true;
        if (event->x >= squareSize + stripWidth && showAlpha) draggingAlpha = true;
        // The capture is meant to last for the whole drag; the release of the button gives it
        // back.
        CaptureMouse();
        PointerAt(event->x, event->y);
        break;
    case kEventLeftUp:
        draggingSquare = false;
        draggingAlpha = false;
        ReleaseMouse();
        break;
    case kEventMove:
        if (event->leftDown) PointerAt(event->x, event->y);
        break;
    default:
        break;
    }
    return true;
}

void ColorPickerPopup::DrawSquare(float x0, float y0) {
    TRenderer* renderer = GetRenderer();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    TShader* shader = SharedToolkitShader("colorinterpolate.bin");
    if (renderer == nullptr || graphics == nullptr || shader == nullptr) return;
    const float side = float(squareSize);
    const TRect square(int32_t(x0), int32_t(y0), squareSize, squareSize);
    // The built-in shader scales its colour by the first interpolated
    // value: over white, that blends from white on the left to the hue on
    // the right; a black gradient over it takes the value down.
    renderer->FillRect(square, kPickerWhite, 1.0f);
    // Batched rectangles, the white one included, must be drawn before this direct draw, or they
    // would land on top of it later.
    if (renderer->IsBatching()) renderer->FlushBatch();
    shader->Use();
    shader->SetVec4("color", float(hueColor & 0xFF) / 255, float((hueColor >> 8) & 0xFF) / 255,
                    float((hueColor >> 16) & 0xFF) / 255, 1.0f);
    shader->SetMat4B("mvp_mat", renderer->MvpMatrix());
    // Two triangles with four floats a vertex: the position, then the interpolation pair from 0 to
    // 1. Hence the stride of 16 bytes and the offset of 8 below.
    const float vertices[24] = {x0, y0, 0, 0, x0 + side, y0,        1, 0, x0 + side, y0 + side, 1, 1,
                                x0, y0, 0, 0, x0 + side, y0 + side, 1, 1, x0,        y0 + side, 0, 1};
    TBuffer* buffer = renderer->NextVertexBuffer();
    graphics->BindVertexBuffer(buffer);
    buffer->Upload(int32_t(sizeof vertices), vertices);
    TVertexAttribute position;
    position.index = shader->GetAttribLocation("position");
    position.stride = 16;
    position.components = 2;
    TVertexAttribute interpolate;
    interpolate.index = shader->GetAttribLocation("interpolate");
    interpolate.offset = 8;
    interpolate.stride = 16;
    interpolate.components = 2;
    graphics->SetVertexLayout2(position, interpolate);
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    graphics->DrawTriangles(0, 6);
    renderer->FillRectVertexColor(square, kPickerBlack, kPickerBlack, 0.0f, 1.0f);
}

void ColorPickerPopup::DrawStrips(float x0, float y0) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    const float side = float(squareSize);
    const int32_t stripX = int32_t(x0 + side);
    for (int32_t k = 0; k < 6; ++k)
        renderer->FillRectVertexColor(TRect(stripX, int32_t(y0 + float(k * segment)), stripWidth, segment),
                                      kStrip[k][0], kStrip[k][1], 1.0f, 1.0f);
    // The marker takes the opposite shade to stay visible: white in the dark lower half, black
    // above.
    const uint32_t marker = brightness < 0.5f ? kPickerWhite : kPickerBlack;
    renderer->DrawRectOutline(
        TRect(int32_t(x0 + side * saturation - 1), int32_t(y0 + side * (1 - brightness) - 1), 3, 3), marker,
        1.0f);
    renderer->DrawRectOutline(TRect(int32_t(x0 + side - 1), int32_t(y0 + side * hue - 1), stripWidth + 2, 3),
                              kPickerBlack, 1.0f);
    if (!showAlpha) return;
    renderer->FillRectVertexColor(TRect(stripX + stripWidth, int32_t(y0), stripWidth, squareSize),
                                  kPickerBlack, kPickerWhite, 1.0f, 1.0f);
    renderer->DrawRectOutline(
        TRect(stripX + stripWidth - 1, int32_t(y0 + side * alpha - 1), stripWidth + 2, 3), kPickerBlack,
        1.0f);
}

void ColorPickerPopup::Draw() {
    const UiPoint& offset = DrawOrigin();
    UiFillRect(int32_t(offset.x), int32_t(offset.y), int32_t(width), int32_t(height), kPopupGrey, 1.0f);
    DrawSquare(offset.x, offset.y);
    DrawStrips(offset.x, offset.y);
    Container::Draw();
}

// --- ColorPicker ---

ColorPicker::ColorPicker() : Component("colorpicker"), CssSkinnedObject(this) {
    SetMinSize(30, 20);
}

ColorPicker::~ColorPicker() {
    if (popup == nullptr) return;
    // A root that went first has dropped its reference and the popup's
    // parent with it; only a live root still lists the popup.
    if (auto* root = dynamic_cast<BaseContainer*>(popup->GetParent())) root->RemoveOverlay(popup);
    // Drops the picker's own reference, the one the popup was created with.
    popup->Release();
}

void ColorPicker::SetColor(uint32_t color) {
    const HsvColor hsv =
        RgbToHsv255(float(color & 0xFF), float((color >> 8) & 0xFF), float((color >> 16) & 0xFF));
    // Pure green gives a hue of 85 and so 1 - 85 / 255 = 0.667, two thirds of the way down the
    // strip.
    hue = hsv.hue < 0 ? kNoHue : 1 - hsv.hue / 255;
    saturation = hsv.saturation / 255;
    brightness = hsv.value / 255;
}

uint32_t ColorPicker::GetColor() const {
    return Packed(PickerToRgb(hue, saturation, brightness)) | uint32_t(alpha & 0xFF) << 24;
}

void ColorPicker::SetHsva(float h, float s, float v, float a) {
    hue = h;
    saturation = s;
    brightness = v;
    alpha = int32_t(a * 255);
    // Handlers run last, so GetColor already answers with the new colour inside them.
    RunCallables(changeHandlers);
}

void ColorPicker::Draw() {
    const UiPoint& offset = DrawOrigin();
    const float scale = UiScale();
    UiFillRect(int32_t(offset.x), int32_t(offset.y), int32_t(30 * scale), int32_t(20 * scale),
               Packed(PickerToRgb(hue, saturation, brightness)), 1.0f);
}

void ColorPicker::PopupClosed() {
    popupOpen = false;
    RunCallables(closeHandlers);
}

void ColorPicker::OpenPopup() {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    // Set only once a root is found; otherwise the flag would stay on with no popup and block
    // later clicks in HandleEvent.
    popupOpen = true;
    if (popup == nullptr) popup = new ColorPickerPopup;
    popup->Open(*this);
    int32_t sx = 0, sy = 20;
    LocalToScreen(sx, sy, false);
    const float scale = UiScale();
    popup->SetRect({float(sx), float(sy), (showAlpha ? 260 : 230) * scale, 230 * scale});
    root->AddOverlay(popup);
    // The request goes through the popup's parent, so it follows AddOverlay; losing this focus
    // later is what closes the popup.
    popup->RequestFocus();
}

bool ColorPicker::HandleEvent(Event* event) {
    if (event->type == kEventLeftUp && !popupOpen) OpenPopup();
    return true;
}
