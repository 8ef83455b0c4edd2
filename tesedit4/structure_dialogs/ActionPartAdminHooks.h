#pragma once

// What the action-part administration asks of the editor's plug-ins, which
// sit above it: what they declared in the editor's tables stays out of the
// files it writes, and comes back when the tables are read back from the
// file. Registered at start-up; without a hook nothing is left out or
// declared again.

#include <functional>

struct TActionPartAdminHooks {
    // Runs write with the plug-ins' action parts and valid-link rules taken
    // out of the tables, and puts them back afterwards.
    std::function<void(const std::function<void()>& write)> withoutPluginDeclarations;
    // Runs after the tables were read back from the file, which holds none
    // of the plug-ins' declarations: the plug-ins declare them again.
    std::function<void()> declarePluginsAgain;
};

void SetActionPartAdminHooks(TActionPartAdminHooks hooks);
void WriteWithoutPluginDeclarations(const std::function<void()>& write);
void DeclarePluginsAgain();
