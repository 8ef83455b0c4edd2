#include "workspaces/StandInPages.h"

#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"

namespace {

struct StandIn {
    int32_t workspace;
    const char* name;
};

constexpr StandIn kStandIns[] = {
    {36, "#Shaders"},
    {40, "#Block"},
};

} // namespace

Component* MakeStandInPage(int32_t workspace) {
    for (const StandIn& standIn : kStandIns) {
        if (standIn.workspace != workspace) continue;
        auto* page = new Container("");
        auto* rows = new AlignSizer(1);
        page->SetSizer(rows);
        rows->Add(new Label(tr(standIn.name)), -1, 0);
        return page;
    }
    return nullptr;
}
