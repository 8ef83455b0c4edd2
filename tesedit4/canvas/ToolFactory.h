// Tools by name: the factory every page, dialog and objects tool calls, and
// the name=value parameter texts they configure tools with.
#pragma once

#include <vector>

#include "platform/TUtf8String.h"
#include "platform/wxString.h"

class IPaintBox;
class TTool;

// A new tool of the exactly named class, or null: "ParticleSystemTool"
// silently, any other name with the warning "Unknown tool \"%s\"".
TTool* CreateTool(const wxString& name, IPaintBox* paintBox);

// Applies each text split at "=" as SetParameter(name, value); a text of any
// other shape is skipped with a warning naming toolName.
void ApplyToolParameters(TTool& tool, const wxString& toolName, const std::vector<TUtf8String>& parameters);
