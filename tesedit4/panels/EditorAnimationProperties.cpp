#include "panels/EditorAnimationProperties.h"

#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"

int32_t AnimationNameList::Find(const std::string& text) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return int32_t(i);
    return -1;
}

EditorAnimationProperties::EditorAnimationProperties() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    caption = new Label(tr("AnimationPropertiesTip"));
    column->Add(caption, -1, 0);
}

void EditorAnimationProperties::UpdateControls() {
    const TTesObjRef object = GetObject();
    caption->SetText(object.IsEmpty() ? tr("AnimationPropertiesTip") : std::string(object.GetName().c_str()));
}
