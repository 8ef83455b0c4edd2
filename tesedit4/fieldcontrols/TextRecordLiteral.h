#pragma once

// The Lua table literal with which an edit command writes one text record as
// an element of a text-record list field:
// {text='...',sound='...',language=N}. Backslashes and apostrophes of the
// text are escaped; the sound path gets "/" for every "\" first.

#include "data/store/FieldValue.h"
#include "platform/wxString.h"

wxString FormatTextRecord(const TTextRecord& record);
