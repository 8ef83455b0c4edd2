#pragma once

// The writing side of composed-file containers (TComposedFile's writing
// members are defined with it): collect entries (files on
// disk or byte buffers), hand out their entry names, and write the container
// in the TES5 layout with its scrambled index, the stored bytes of every entry,
// an optional listing and progress events. Savegames and built games are
// written with it.
//
// A container is only written whole: an entry that cannot be stored, a write
// that fails, or two entries whose paths share one hash (a reader could serve
// the wrong one) fail the write, and the file at the path keeps what it held
// before (FileReplacement.h): a failed savegame never costs the last one.

#include "platform/wxString.h"

// A path with its extension replaced; one without an extension gets it.
wxString ReplaceExtension(const wxString& text, const wxString& extension);
