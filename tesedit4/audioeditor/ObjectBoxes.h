#pragma once

// The object choosers of the audio editor's rows: listing what a path
// reaches from the game object, and reading or setting the chosen object.

#include "data/store/TTesObjRef.h"

class TesObjComboBox;

// False, with the box left as it was, when the path does not parse.
bool ListObjects(TesObjComboBox& box, const char* path);
TTesObjRef ChosenObject(TesObjComboBox& box);
void ChooseObject(TesObjComboBox& box, const TTesObjRef& object);
