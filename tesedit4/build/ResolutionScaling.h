#pragma once

// A build for another resolution scales every coordinate and length the
// project stores, driven by the object's schema: points, rectangles, sprite
// positions and their lists by type, a few font and outfit values by name.
// Values go back without change notification (the build's own copy).

#include <cstdint>

class TTesObjRef;
class TTypeGroup;

void ScaleObjectGeometry(const TTypeGroup& schema, TTesObjRef& object, float ratioX, float ratioY);
// Action parts whose integer and alternative integer hold a screen position.
bool IsPositionActionPart(int32_t command);
void ScaleActionPartPosition(TTesObjRef& part, float ratioX, float ratioY);
