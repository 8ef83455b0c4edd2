// The component control as the pages get it: registered at start-up, made
// with the page's arguments, bound to the owner it is given; the Game page
// then has its components window on the game object.

#include "componenteditors/TesComponentControl.h"
#include "application/WorkspaceLayouts.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "window/DockManager.h"
#include "workspaces/GameWorkspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Both tests run against process-wide state: the current game, the command layer, the stored
// layouts and the control factory. SetUp fills it and TearDown takes the factory, the commands and
// the game away again, so a control or page must not outlive the test body.
class TesComponentControlTest : public ::testing::Test {
protected:
    // Freed with the fixture, after TearDown has cleared the global pointer to it.
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();

    void SetUp() override {
        InstallProjectFormatHooks();
        SetTessarline(data.get());
        InitEditorCommands(data.get());
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        // A failed load ends SetUp here; the test body is then skipped, but TearDown still runs.
        ASSERT_TRUE(LoadProject(data.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr,
                                nullptr));
        // Layouts left by an earlier test must not shape the page the next one builds.
        WorkspaceLayouts().Clear();
        RegisterComponentEditors();
    }

    void TearDown() override {
        SetComponentControlFactory(nullptr);
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
};

TEST_F(TesComponentControlTest, TheRegisteredMakerKeepsThePagesArgumentsAndTheControlEditsItsOwner) {
    TTesObjRef shown;
    // The maker returns the base type, so the cast below tells whether the registered maker built
    // a component control.
    std::unique_ptr<TesEditor> made(NewComponentControl(
        xn::ObjectComponents, "ObjectBehaviour", nullptr, [&shown](const TTesObjRef& owner) { shown = owner; },
        false));
    auto* control = dynamic_cast<TesComponentControl*>(made.get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetFieldId(), xn::ObjectComponents);
    EXPECT_EQ(control->GetBaseClass(), "ObjectBehaviour");
    EXPECT_EQ(control->GetToolBox(), nullptr);
    EXPECT_FALSE(control->IsScrollable());
    EXPECT_TRUE(control->GetObject().IsEmpty());
    control->SetObject(data->GetGameObject());
    EXPECT_TRUE(control->GetObject() == data->GetGameObject());
    control->SetObject(TTesObjRef());
    EXPECT_TRUE(control->GetObject().IsEmpty());
    EXPECT_TRUE(shown.IsEmpty()) << "the control shows no owner by itself";
}

TEST_F(TesComponentControlTest, TheGamePagesComponentsWindowEditsTheGamesBehaviours) {
    ShowObjectsFunction search;
    std::unique_ptr<DockManager> page(CreateGameWorkspace(search));
    auto* control = dynamic_cast<TesComponentControl*>(page->GetRegisteredWindow("game_comp"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetFieldId(), xn::GameBehaviours);
    EXPECT_EQ(control->GetBaseClass(), "GameBehaviour");
    EXPECT_EQ(control->GetToolBox(), nullptr);
    EXPECT_TRUE(control->IsScrollable());
    // Nothing here calls SetObject: the page bound the control to the game object while it was
    // built.
    EXPECT_TRUE(control->GetObject() == data->GetGameObject());
    const std::string layout = page->SaveLayout();
    // The closing bracket is part of the match: game_comp has to follow game_info directly and end
    // the list.
    EXPECT_NE(layout.find(R"("game_info","game_comp"])"), std::string::npos) << layout;
}

} // namespace
