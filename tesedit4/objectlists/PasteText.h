#pragma once

// A serialised object text as the paste commands take it: every "]]"
// written "_\]\]_", in a Lua long bracket whose level the text cannot close,
// so a text ending in "]" arrives whole too.

#include "platform/wxString.h"

wxString PasteTextLiteral(const wxString& text);
