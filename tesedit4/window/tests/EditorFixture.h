/*
 * Gives the editor's tests a fresh game root for each test, installed as the global data root with
 * the command system on top. SetUp publishes the data before the commands start, and TearDown
 * undoes this in reverse after the widgets are gone. Helpers make objects, count queue entries and
 * search the captured log.
 */
#pragma once

// A game root as the editor's data root with the editor's commands over it,
// below a widget root with a monospaced skin; the log is captured.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include <memory>
#include <string>

class EditorDataTest : public WidgetTest {
protected:
    std::unique_ptr<TTessarlineGame> data;
    LogCapture log;

    void SetUp() override {
        WidgetTest::SetUp();
        oldLevel = GetLogLevel();
        SetLogLevel(2);
        data = std::make_unique<TTessarlineGame>();
        SetTessarline(data.get());
        InitEditorCommands(data.get());
    }

    void TearDown() override {
        // The widgets go first, so the notices delivered next find no controls. Commands shut down
        // and remaining notices are dropped while the data still exists; only then is the global
        // pointer cleared and the game freed.
        root.reset();
        DispatchLinkEvents();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
        data.reset();
        SetLogLevel(oldLevel);
        WidgetTest::TearDown();
    }

    TTesObjRef Make(int32_t table, const char* name) {
        TTesObjRef object = data->CreateObject(table, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }
    TTesObjRef Game() const { return data->GetGameObject(); }
    std::string GameName() const { return Game().GetString(xn::GameGameName).c_str(); }
    static size_t Queued() { return CommandQueue() != nullptr ? CommandQueue()->Count() : 0; }
    int CountLogged(const std::string& text) {
        const std::string all = log.Text();
        int count = 0;
        // Moves on by one character after a hit, so overlapping matches count too.
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++count;
        return count;
    }

private:
    int oldLevel = 0;
};
