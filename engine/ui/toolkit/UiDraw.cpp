/*
 * Holds the toolkit's shared drawing state in function-local statics and forwards rectangles and
 * debug text to the current renderer. The accessors return references, so callers change the state
 * in place. The renderer is fetched anew on each call, which lets drawing begin as soon as one
 * exists.
 */
#include "ui/toolkit/UiDraw.h"

#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "text/TextHooks.h"

namespace {

constexpr float kDebugFontSize = 12.0f;
constexpr uint32_t kDebugOutlineColor = 65535; // yellow: red and green
constexpr float kDebugOutlineAlpha = 0.7f;

} // namespace

UiPoint& DrawOrigin() {
    static UiPoint offset;
    return offset;
}

const BaseContainer*& RootDrawingAreas() {
    static const BaseContainer* root = nullptr;
    return root;
}

// Kept for the whole process, like the toolkit's other fonts: its glyph
// atlas lives as long as the renderer's device.
TFreetypeFont* DebugFont() {
    // The initialiser runs once, so a failed load is remembered as null: it is logged at most once
    // and not tried again.
    static TFreetypeFont* font = [] {
        auto* loaded = new TFreetypeFont;
        const wxString path = wxString::FromStdString(GetSystemFontPath("debug"));
        if (loaded->Load(path, 0xFFFFFF, false, 0, false, kDebugFontSize, 0, wxPoint(), 0)) return loaded;
        if (GetLogLevel() >= 1) Log(1, L"The debug font %s could not be loaded", path.wc_str());
        delete loaded;
        return static_cast<TFreetypeFont*>(nullptr);
    }();
    return font;
}

void UiFillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, float alpha) {
    if (TRenderer* renderer = GetRenderer()) renderer->FillRect(TRect(x, y, width, height), color, alpha);
}

void UiOutlineRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, float alpha) {
    if (TRenderer* renderer = GetRenderer())
        renderer->DrawRectOutline(TRect(x, y, width, height), color, alpha);
}

void UiDebugOutline(float width, float height) {
    const UiPoint& offset = DrawOrigin();
    // The size loses 2 pixels and is then truncated, so a width of 100.5 gives an outline width of
    // 98.
    UiOutlineRect(int32_t(offset.x), int32_t(offset.y), int32_t(width - 2), int32_t(height - 2),
                  kDebugOutlineColor, kDebugOutlineAlpha);
}

void UiDebugText(float x, float y, const std::string& text) {
    // Tested before DebugFont, so that without a renderer the font is not loaded.
    if (GetRenderer() == nullptr) return;
    TFreetypeFont* font = DebugFont();
    if (font == nullptr) return;
    // x and y go through as given; the draw offset is not added here.
    font->RenderString(x, y, text, 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
}
