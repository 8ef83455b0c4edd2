/*
 * Numbers a dialog part by climbing its parent links through the enclosing dialogs, then joins
 * that number with the part's text. The climb alternates between parts and dialogs, and each
 * dialog supplies one position. It ends at an empty parent, at an object of another table or at
 * the nesting limit.
 */
#include "data/schema/TSDialog.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "platform/wxString.h"

namespace {

constexpr int kLabelTextLimit = 80;
constexpr int kLabelTextCut = 77;
// Dialogs nest through their parts; a chain deeper than this is broken data.
constexpr int kMaxNesting = 1000;

// Counts from 1; 0 means the part is not listed, and the caller then adds no number for that
// dialog.
int PositionInDialog(const TTesObjRef& dialog, const TTesObjRef& part) {
    TObjectVector parts;
    dialog.GetLinkedObjects(xn::DialogDialogParts, parts);
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].GetRef() == part.GetRef()) return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

wxString GetDialogPartNumber(const TTesObjRef& dialogPart) {
    wxString label;
    TTesObjRef current = dialogPart;
    TTesObjRef container = dialogPart.GetParent();
    for (int depth = 0; depth < kMaxNesting && !container.IsEmpty(); ++depth) {
        int32_t table = container.GetRef().tableIndex;
        if (table == eDialogParts) {
            // Remembered as the part to look up in the next dialog outward.
            current = container;
        } else if (table == eDialogs) {
            int position = PositionInDialog(container, current);
            // Inner positions are found first, so prepending turns "1." and then "2." into "2.1.".
            if (position > 0) label.Prepend(wxString::Format(L"%d.", position));
        } else {
            break;
        }
        container = container.GetParent();
    }
    return label;
}

wxString GetDialogPartLabel(const TTesObjRef& dialogPart) {
    const wxString label = GetDialogPartNumber(dialogPart);
    wxString text = GetTextInCurrentLanguage(dialogPart.GetLink(xn::DialogPartText));
    if (static_cast<int>(text.Len()) > kLabelTextLimit) text = text.Left(kLabelTextCut) + L"...";
    return label + L" " + text;
}
