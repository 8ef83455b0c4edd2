#include "componenteditors/TesComponentControl.h"

#include <utility>

TesComponentControl::TesComponentControl(int32_t fieldId, std::string baseClass, TToolBox* toolBox,
                                         SelectOwnerFunction selectOwner, bool scrollable)
    : fieldId(fieldId), baseClass(std::move(baseClass)), toolBox(toolBox), selectOwner(std::move(selectOwner)),
      scrollable(scrollable) {}

void RegisterComponentEditors() {
    SetComponentControlFactory([](int32_t fieldId, const std::string& baseClass, TToolBox* toolBox,
                                  SelectOwnerFunction selectOwner, bool scrollable) -> TesEditor* {
        return new TesComponentControl(fieldId, baseClass, toolBox, std::move(selectOwner), scrollable);
    });
}
