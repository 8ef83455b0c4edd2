/*
 * Turns presses and drags into picked values; PicksPosition filters the events, and each tool
 * reports them as handled whether it took a position or not.
 */
#include "componenteditors/ComponentTools.h"

bool PicksPosition(const Event& event, int32_t& x, int32_t& y) {
    if (event.type != kEventLeftDown && !(event.type == kEventMove && event.leftDown)) return false;
    x = event.x;
    y = event.y;
    return true;
}

bool TCPosTool::HandleEvent(Event* event) {
    int32_t x = 0, y = 0;
    if (!PicksPosition(*event, x, y)) return true;
    last = wxPoint(x, y);
    if (callback) callback(last);
    return true;
}

bool TCBoxTool::HandleEvent(Event* event) {
    int32_t x = 0, y = 0;
    if (!PicksPosition(*event, x, y)) return true;
    if (event->type == kEventLeftDown) {
        rect.x = x;
        rect.y = y;
    }
    // Both end pixels count: a press at 10 gives width 1, a drag to 14 gives 5 and one to 9 gives
    // 0.
    rect.width = x - rect.x + 1;
    rect.height = y - rect.y + 1;
    if (callback) callback();
    return true;
}

bool TCPolygonTool::HandleEvent(Event* event) {
    int32_t x = 0, y = 0;
    if (!PicksPosition(*event, x, y)) return true;
    points.emplace_back(x, y);
    if (callback) callback();
    return true;
}
