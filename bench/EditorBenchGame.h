#pragma once

// An empty game as the editor's data, with its commands, for the editor's
// benchmarks; the log stays quiet (the data layer traces every notice above
// level 2) and comes back as it was.

#include "commands/EditorCommands.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "platform/Log.h"

#include <memory>

struct EditorBenchGame {
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();
    int oldLevel = GetLogLevel();
    EditorBenchGame() {
        SetLogLevel(0);
        SetTessarline(data.get());
        InitEditorCommands(data.get());
    }
    ~EditorBenchGame() {
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
        SetLogLevel(oldLevel);
    }
    EditorBenchGame(const EditorBenchGame&) = delete;
    EditorBenchGame& operator=(const EditorBenchGame&) = delete;
};
