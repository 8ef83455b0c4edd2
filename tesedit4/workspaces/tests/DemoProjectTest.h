// The workspace tests' common start: the demo project loaded as the editor
// loads it, the editor's commands on it and a root to show a page in; the
// end undoes what any page test may have set up process-wide.
#pragma once

#include "application/WorkspaceLayouts.h"
#include "application/WorkspacePages.h"
#include "commands/EditorCommands.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "platform/tests/LogCapture.h"
#include "ui/toolkit/BaseContainer.h"
#include "workspaces/ComponentControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DemoProjectTest : public ::testing::Test {
protected:
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();
    BaseContainer* root = nullptr;
    ShowObjectsFunction search;
    LogCapture log;

    void SetUp() override { OpenDemo(1600, 900); }

    void TearDown() override {
        delete root;
        root = nullptr;
        SetComponentControlFactory(nullptr);
        SetEditorStartHooks({});
        WorkspaceLayouts().Clear();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    void OpenDemo(float width, float height) {
        InstallProjectFormatHooks();
        SetTessarline(data.get());
        InitEditorCommands(data.get());
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(data.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr,
                                nullptr));
        WorkspaceLayouts().Clear();
        root = new BaseContainer();
        root->SetSize(width, height);
    }
};
