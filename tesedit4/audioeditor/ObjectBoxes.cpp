#include "audioeditor/ObjectBoxes.h"

#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "window/TesObjComboBox.h"

bool ListObjects(TesObjComboBox& box, const char* path) {
    TTesObjFilter filter;
    if (GetTessarline() == nullptr || !filter.Parse(GetTessarline(), path)) return false;
    box.SetObjFilter(&filter, 1, TTesObjRef(), false, false, false, std::string());
    return true;
}

TTesObjRef ChosenObject(TesObjComboBox& box) {
    TTesObjRef chosen;
    if (!box.GetSelectionContext().GetCurrent(chosen)) return TTesObjRef();
    return chosen;
}

void ChooseObject(TesObjComboBox& box, const TTesObjRef& object) {
    if (!object.IsEmpty()) box.GetSelectionContext().Select(object);
}
