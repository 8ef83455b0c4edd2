#pragma once

// The main frame's "CmdQueue" and "Explorer" entries (in the File drop-down
// until a Tools menu exists): a fresh command list each time, and one
// explorer at a time.

class BaseContainer;

void OpenCommandQueue(BaseContainer& root);
// Does nothing while an explorer is open.
void OpenExplorer(BaseContainer& root);
void RegisterExplorerTools();
