// Where the editor's texts stand in the project: the order in which the text
// export lists them, and the outline number a dialog part has in its dialogs.
#pragma once

#include <cstdint>

#include "platform/wxString.h"

class TObjectVector;
class TTesObjRef;
class TTessarline;

// For eTexts the texts the project's structure reaches, lists walked in
// ordering-number order (a text reached twice is listed twice); for every
// other table the same as TTessarline::GetObjects.
bool GetObjectsInProjectOrder(const TTessarline& root, int32_t tableIndex, TObjectVector& out, bool sorted);

// "2.1." for the first part of the sub-dialog under a dialog's second part:
// one 1-based position per dialog level, the outermost first.
wxString GetDialogPartOutlineNumber(const TTesObjRef& part);
