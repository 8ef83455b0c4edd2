#include "debug/SceneDebugOverlay.h"

#include "render/renderer/TRenderer.h"

#include <cstdlib>
#include <string_view>

namespace {

WayBordersSource wayBorders = nullptr;

// Whether the start-up variable names the switch's check box.
bool PresetOn(std::string_view checkBox) {
    const char* value = std::getenv(kDebugDisplayVariable);
    if (value == nullptr) return false;
    for (std::string_view rest = value; !rest.empty();) {
        const size_t comma = rest.find(',');
        std::string_view name = rest.substr(0, comma);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        if (name == checkBox) return true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

void DrawWaySystem(TRenderer& renderer) {
    const TPtrList* borders = wayBorders != nullptr ? wayBorders() : nullptr;
    if (borders == nullptr) return;
    renderer.SetupProjection(0.0f, 0.0f);
    for (const TPointList* polygon : *borders)
        renderer.DrawPolygonOutline(*polygon);
}

} // namespace

bool& ShowWaySystem() {
    static bool on = PresetOn("display waysystem");
    return on;
}

void SetWayBordersSource(WayBordersSource source) {
    wayBorders = source;
}

void DrawSceneDebugOverlay() {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    if (ShowWaySystem()) DrawWaySystem(*renderer);
}
