#pragma once

// Entries that higher libraries add to the end of the main frame's File
// drop-down (its tool windows until a Tools menu exists), registered at
// start-up. The action hears the main window's root container.

#include <functional>
#include <string>
#include <vector>

class BaseContainer;

struct TFileMenuEntry {
    std::string key; // looked up through the language file
    std::function<void(BaseContainer&)> action;
    // Empty: always enabled.
    std::function<bool()> enabled;
};

void AddFileMenuEntry(const std::string& key, std::function<void(BaseContainer&)> action,
                      std::function<bool()> enabled = {});
const std::vector<TFileMenuEntry>& FileMenuEntries();
