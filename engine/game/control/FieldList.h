#pragma once

// The developer's field list ("doc" option): every table of the game data
// with the numbers of each field's descriptor and its XML name.

#include "platform/wxString.h"

class TTessarline;

// "Table: <index> <name>" and one line per field, for the game object (index
// -1) and the tables 0 to 43.
wxString FieldListText(const TTessarline& root);

// Writes the running game's list to "fields.lst" in the working directory;
// nothing when the file cannot be made.
void WriteFieldList();
