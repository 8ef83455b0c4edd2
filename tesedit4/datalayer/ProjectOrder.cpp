/*
 * Both functions only forward to the schema code; project order means its walk with lists taken by
 * ordering number.
 */
#include "datalayer/ProjectOrder.h"

#include "data/schema/GameOrderTexts.h"
#include "data/schema/TSDialog.h"

bool GetObjectsInProjectOrder(const TTessarline& root, int32_t tableIndex, TObjectVector& out, bool sorted) {
    return GetObjectsInWalkOrder(root, tableIndex, out, sorted, TTextWalkOrder::kByOrderingNumber);
}

wxString GetDialogPartOutlineNumber(const TTesObjRef& part) { return GetDialogPartNumber(part); }
