#include "datalayer/ProjectOrder.h"

#include <algorithm>

#include "data/schema/GameOrderTexts.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"

bool GetObjectsInProjectOrder(const TTessarline& root, int32_t tableIndex, TObjectVector& out, bool sorted) {
    return GetObjectsInWalkOrder(root, tableIndex, out, sorted, TTextWalkOrder::kByOrderingNumber);
}

namespace {

int32_t TableOf(const TTesObjRef& object) { return object.IsEmpty() ? -2 : object.GetRef().tableIndex; }

// The 1-based place of the part among the dialog's parts by ordering number;
// 0 when the dialog does not list it.
int32_t PlaceInDialog(const TTesObjRef& dialog, const TTesObjRef& part) {
    TObjectVector parts;
    dialog.GetLinkedObjects(xn::DialogDialogParts, parts);
    std::stable_sort(parts.begin(), parts.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
        return CompareObjectsBySortIndex(a.Get(), b.Get());
    });
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == part) return static_cast<int32_t>(i) + 1;
    return 0;
}

} // namespace

wxString GetDialogPartOutlineNumber(const TTesObjRef& part) {
    wxString number;
    TTesObjRef below = part;
    TTesObjRef above = part.GetParent();
    // A part's parent is its dialog; a sub-dialog's parent is the part that
    // holds it. The walk ends at the first object that is neither.
    while (TableOf(above) == eDialogs || TableOf(above) == eDialogParts) {
        if (TableOf(above) == eDialogs && TableOf(below) == eDialogParts)
            number.Prepend(wxString::Format(L"%d.", PlaceInDialog(above, below)));
        below = above;
        above = above.GetParent();
    }
    return number;
}
