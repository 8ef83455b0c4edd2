#pragma once

// The editor of an owner's component list belongs to a library above the
// workspaces; it registers its maker at start-up. A page asks for one here
// and, without a registered maker, logs and leaves its components window
// out. UI thread only.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <functional>
#include <string>

class TToolBox;
class TesEditor;

// Told which owner a component's panel wants shown.
using SelectOwnerFunction = std::function<void(const TTesObjRef& owner)>;

// The owner's component list field, the script class whose subclasses are
// offered as behaviours, the page's canvas (or null), the select-owner
// callback, and whether the list scrolls. The page gives the control its
// owner through TesEditor::SetObject.
using ComponentControlFactory = std::function<TesEditor*(int32_t fieldId, const std::string& baseClass,
                                                        TToolBox* toolBox, SelectOwnerFunction selectOwner,
                                                        bool scrollable)>;

// An empty factory restores "none".
void SetComponentControlFactory(ComponentControlFactory factory);
// Null, with a log line, when no maker is registered.
TesEditor* NewComponentControl(int32_t fieldId, const std::string& baseClass, TToolBox* toolBox,
                               SelectOwnerFunction selectOwner, bool scrollable);
