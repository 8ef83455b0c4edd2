/*
 * Keeps one process-wide maker of component list editors: SetComponentControlFactory replaces it
 * and NewComponentControl calls it.
 */
#include "workspaces/ComponentControls.h"

#include "platform/Log.h"

namespace {

// The function-local static is built on first use, so registering during static initialisation
// still finds it constructed.
ComponentControlFactory& Factory() {
    static ComponentControlFactory factory;
    return factory;
}

} // namespace

void SetComponentControlFactory(ComponentControlFactory factory) {
    Factory() = std::move(factory);
}

TesEditor* NewComponentControl(int32_t fieldId, const std::string& baseClass, TToolBox* toolBox,
                               SelectOwnerFunction selectOwner, bool scrollable) {
    if (Factory()) return Factory()(fieldId, baseClass, toolBox, std::move(selectOwner), scrollable);
    Log(0, L"No component control is registered");
    return nullptr;
}
