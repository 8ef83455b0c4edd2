#pragma once

// The data object shown at a point of the editor's window: the widget under
// the point, or the nearest of its ancestors that shows objects (lists,
// trees, combos, link fields), names it and the rectangle of the row or
// widget that shows it.

#include "data/store/TTesObjRef.h"

class BaseContainer;

// Root coordinates; an empty handle and a zero rectangle when there is
// nothing.
TTesObjRef FindObjectAtPoint(BaseContainer* root, float x, float y, float rect[4]);
