/*
 * Holds one program-wide scale that the setter replaces and both readers use.
 */
#include "ui/toolkit/UiScale.h"

namespace {
float g_uiScale = 1.0f;
}

float UiScale() {
    return g_uiScale;
}

void SetUiScale(float scale) {
    g_uiScale = scale;
}

float ScaleUnlessUnset(float size) {
    return size == kUnsetSize ? size : size * g_uiScale;
}
