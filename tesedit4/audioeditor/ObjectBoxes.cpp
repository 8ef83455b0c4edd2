/*
 * Links object combo boxes to the game data: a path is parsed into a filter that fills the box,
 * and the chosen entry is read or set as an object reference.
 */
#include "audioeditor/ObjectBoxes.h"

#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"

bool ListObjects(TesObjComboBox& box, const char* path) {
    TTesObjFilter filter;
    // A null GetTessarline() fails like a bad path, and the short circuit keeps it from Parse.
    if (GetTessarline() == nullptr || !filter.Parse(GetTessarline(), path)) return false;
    box.SetObjFilter(&filter, 1, TTesObjRef(), false, false, false, std::string());
    return true;
}

TTesObjRef ChosenObject(TesObjComboBox& box) {
    if (box.GetSelection() >= 0) return ComboBoxGetSelectedObject(box);
    // A box just filled has chosen nothing yet: its first object counts.
    return box.GetCount() > 0 ? ObjectOfItem(box, 0) : TTesObjRef();
}

void ChooseObject(TesObjComboBox& box, const TTesObjRef& object) {
    // An empty reference leaves the present selection alone.
    if (!object.IsEmpty()) ComboBoxSelectRef(box, object);
}
