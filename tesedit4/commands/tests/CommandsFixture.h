// The editor's commands over a game root that is the editor's data root,
// with the log captured.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "lua/CommandSystem.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxString.h"

namespace cmdtest {

// Builds a fresh game root for the running test, hands it to the data layer and the command layer,
// and takes both down again. Tests create their starting objects straight on the root with Make,
// send command text through Run, and then look at the store, the queue or the captured log.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldLevel = GetLogLevel();
        SetLogLevel(2);
        root = std::make_unique<TTessarlineGame>();
        SetTessarline(root.get());
        InitEditorCommands(root.get());
    }
    // The commands shut down and pending link events go out while the root still exists. The
    // global pointer is cleared before the root is freed, so it never points at a dead object.
    void TearDown() override {
        ShutdownEditorCommands();
        DispatchLinkEvents();
        SetTessarline(nullptr);
        root.reset();
        SetLogLevel(m_oldLevel);
    }
    bool Run(const std::string& text) { return ExecuteCommandString(wxString::FromStdString(text), nullptr, 0, L""); }
    // Goes past the command queue, so starting objects add no undo steps and Queued() still reads
    // 0 after them.
    TTesObjRef Make(int32_t table, const char* name, const TTesObjRef& parent = TTesObjRef(), int32_t field = -1) {
        TTesObjRef object = root->CreateObject(table, parent, field, true);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }
    TTesObjRef Game() const { return root->GetGameObject(); }
    static size_t Queued() { return CommandQueue() ? CommandQueue()->Count() : 0; }
    bool Logged(const std::string& text) { return log.Text().find(text) != std::string::npos; }

    std::unique_ptr<TTessarlineGame> root;
    LogCapture log;

private:
    int m_oldLevel = 0;
};

} // namespace cmdtest
