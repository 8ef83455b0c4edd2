// The data wrapper of dialogs (eDialogs) and the numbered label of a dialog
// part ("2.1. text"), which the data upgrade also uses as the part's name.
#pragma once

#include "data/store/TTesObjRef.h"

class wxString;

class TSDialog : public TTesObjRef {
public:
    explicit TSDialog(const TTesObjRef& object) : TTesObjRef(object) {}
};

// Position numbers of the part in its dialog and in every enclosing dialog,
// outermost first, then " " and the part's text in the current language
// (longer than 80 characters: the first 77 and "...").
wxString GetDialogPartLabel(const TTesObjRef& dialogPart);
// The position numbers alone ("2.1."), each dialog's parts counted in
// ordering-number order.
wxString GetDialogPartNumber(const TTesObjRef& dialogPart);
