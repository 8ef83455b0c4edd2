#pragma once

// The UI scale: the factor every size setter and pixel constant of the
// toolkit is multiplied by (1.0 unless the host sets another). The skin
// holds it; the skin loader and the hosts set it.

float UiScale();
void SetUiScale(float scale);

// The value that stands for "not set" in every minimum size and size hint;
// it is never scaled.
constexpr float kUnsetSize = 10000.0f;

// size × the UI scale, leaving kUnsetSize alone.
float ScaleUnlessUnset(float size);
