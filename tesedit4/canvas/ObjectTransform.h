// How the scene canvas shows a listed object: the transform from the
// object's own coordinates (where its polygon is stored) to canvas points,
// and its inverse for the pointer.
#pragma once

#include "data/store/TTesObjRef.h"
#include "paintbox/IPaintBox.h"

// The identity for every object the scene shows as stored; for a scene
// object scaled or turned, the transform the player draws it with: scaled
// and turned about its rotation centre (the middle of its polygon when the
// centre is unset), then moved by its offset.
TMatrix3 SceneObjectTransform(const TTesObjRef& object);
// p through the transform, truncated.
wxPoint TransformPoint(const TMatrix3& transform, const wxPoint& p);
// The canvas point through the inverse transform, truncated.
wxPoint InverseTransformPoint(const TMatrix3& transform, float x, float y);
bool IsIdentity(const TMatrix3& transform);
