// The undo list's caption of a step that names what it changed.
#pragma once

#include "platform/wxString.h"

// The key's translation with its one "%s" filled with the value; the
// translation as it stands when it has none.
wxString FilledCaption(const char* key, const wxString& value);
