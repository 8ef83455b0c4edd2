#pragma once

// The pages of the main frame's workspaces come from the libraries above the
// application (workspaces): the program registers a factory at start-up.
// A page is a component the frame puts into its content area and owns.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Component;
// What a chosen search hit points at inside its object: the field (-2 the
// name, -1 none), the line of a Lua hit from 1 or a list element (-1 none),
// and a Lua file's name.
struct SearchInfo {
    int32_t field = -1;
    int32_t index = -1;
    std::string file;
};

// How a page brings a found object into view: the object first, then its
// owners (the game object last, or left out when the frame shows the
// workspace again); the hit's line in a script and a Lua name search text.
using ShowObjectsFunction =
    std::function<void(const std::vector<TTesObjRef>& chain, const SearchInfo* info, const std::string& text)>;

// The factory builds the workspace's page and stores the page's search in
// `search`, the tab's slot, replacing what the old page left there.
using WorkspacePageFactory = std::function<Component*(int32_t workspace, ShowObjectsFunction& search)>;
void SetWorkspacePageFactory(WorkspacePageFactory factory);
// Null when nothing is registered or the factory has no such page; the
// slot is emptied first, so that no search outlives the page it reaches.
Component* MakeWorkspacePage(int32_t workspace, ShowObjectsFunction& search);
