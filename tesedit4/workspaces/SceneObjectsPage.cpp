#include "workspaces/SceneObjectsPage.h"

#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TTesObjDataProvider.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"

namespace {

constexpr const char* kSceneObjects = "\\eScenes\\VSceneObjects\\eObjects";

TTesObjRef FirstScene() {
    TTessarline* data = GetTessarline();
    TObjectVector scenes;
    if (data == nullptr || !data->GetObjects(eScenes, scenes, true) || scenes.empty()) return TTesObjRef();
    return scenes.front();
}

// A newly opened project roots the rows at its own first scene.
class SceneObjectsProvider : public TTesObjDataProvider {
public:
    void RootAtFirstScene() {
        TTesObjFilter filter;
        if (GetTessarline() == nullptr || !filter.Parse(GetTessarline(), kSceneObjects)) return;
        SetFilter(filter, 1, FirstScene());
    }

    bool HandleEvent(Event* event) override {
        if (event != nullptr && event->type == kEventTesLink &&
            static_cast<TesLinkEvent*>(event)->kind == ON_NEWGAME) {
            RootAtFirstScene();
            return true;
        }
        return TTesObjDataProvider::HandleEvent(event);
    }
};

// Owns the provider, which outlives nothing it serves: members go before
// the children, and the provider tells its list when it goes.
class SceneObjectsPage : public Container {
public:
    SceneObjectsPage() : Container("") {
        auto* rows = new AlignSizer(1);
        SetSizer(rows);
        rows->Add(new Label(tr("#Scenes")), -1, 0);
        auto* list = new ListBox(nullptr);
        list->SetDataProvider(&provider);
        provider.SetList(list);
        rows->Add(new ScrollPane(list), -1, 1);
        provider.RootAtFirstScene();
    }

private:
    SceneObjectsProvider provider;
};

} // namespace

Component* MakeSceneObjectsPage() {
    return new SceneObjectsPage();
}
