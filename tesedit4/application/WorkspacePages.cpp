/*
 * Keeps the registered factory in one function-local static, which page requests consult;
 * registering again replaces the factory for later requests.
 */
#include "application/WorkspacePages.h"

namespace {

WorkspacePageFactory& Factory() {
    static WorkspacePageFactory factory;
    return factory;
}

} // namespace

void SetWorkspacePageFactory(WorkspacePageFactory factory) {
    Factory() = std::move(factory);
}

Component* MakeWorkspacePage(int32_t workspace, ShowObjectsFunction& search) {
    search = nullptr;
    return Factory() ? Factory()(workspace, search) : nullptr;
}
