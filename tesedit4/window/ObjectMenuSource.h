#pragma once

// What a widget that shows data objects puts on the main frame's context
// menu: its own entries for the object under the pointer, between the
// object's disabled name and the entries every object gets, and the entries
// of its empty place. Lists and trees answer it; the frame, which sits below
// them, builds the menu around what they add.

#include "data/store/TTesObjRef.h"

class Menu;

class ObjectMenuSource {
public:
    virtual ~ObjectMenuSource() = default;
    // May point object at the one the entries act on (a list's current row
    // in place of the pointed one); the common entries then act on it too.
    virtual void AddObjectMenuEntries(Menu& menu, TTesObjRef& object) = 0;
    virtual void AddEmptyPlaceMenuEntries(Menu& menu) = 0;
};
