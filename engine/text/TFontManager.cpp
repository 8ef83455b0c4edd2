#include "text/TFontManager.h"

bool SceneDrawingActive = false;
