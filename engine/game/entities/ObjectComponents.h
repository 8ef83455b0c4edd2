#pragma once

// The shared operations that build and read the drawing and interaction
// components of an entity from its runtime object's data: the data object,
// alpha fades, the transform and shader
// components, interaction polygons, and script behaviours made from
// component settings.

#include "data/store/FieldValue.h"
#include "platform/Geometry.h"

#include <cstdint>

class ObjectBehaviour;
class TCAnimation;
class TShader;
class TTesObjRef;
struct TScriptClass;
class TTessarlineObject;

// The entity's data object, or null.
TTessarlineObject* GetEntityDataObject(uint32_t entity);
// Drops the entity's snoop record when it shows that animation, which is
// going away; true when it did.
bool ReleaseSnoopAnimation(uint32_t entity, const TCAnimation* animation);
// The alpha goes to percent / 100 (clamped) at once for a time below 1 ms,
// else over the time.
void FadeEntityAlpha(uint32_t entity, int32_t percent, int32_t milliseconds);
// Rebuilds RTransforms and TShader* from the object's fields; -1 for a field
// the kind of object lacks.
void UpdateEntityTransform(const TTesObjRef& object, uint32_t entity, int32_t rotationField,
                           int32_t centerField, int32_t scaleXField, int32_t scaleYField, int32_t offsetField,
                           int32_t shaderSetField, TShader* ownShader);
// An empty list changes nothing; an illegal border is kept with a warning.
void SetInteractionPolygons(uint32_t entity, const TTesObjRef& object, const TPointList& points);
// The behaviour a script-behaviour component (type 8) names in its settings,
// with one reference; null when the settings do not parse, the type differs
// or the class is unknown. entity -1: none. made, when given, receives the
// class of the behaviour made.
ObjectBehaviour* CreateScriptBehaviour(const TTesObjRef& owner, const TTesObjRef& component, int64_t entity,
                                       const TScriptClass** made = nullptr);
