#pragma once

// The settings of a scene object's component: a JSON object stored in the
// single-quoted form, read with RapidJSON.

#include "platform/JsonParse.h"

class TTesObjRef;

// False when the component's ComponentData is no JSON object.
bool ParseComponentSettings(const TTesObjRef& component, rapidjson::Document& settings);
