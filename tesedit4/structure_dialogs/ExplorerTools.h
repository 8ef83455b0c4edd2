#pragma once

// The main frame's "CmdQueue", "Explorer" and "CommandConsole" entries (in
// the File drop-down until a Tools menu exists): a fresh command list each
// time, one explorer at a time and one console for the editor's life.

class BaseContainer;

void OpenCommandQueue(BaseContainer& root);
// Does nothing while an explorer is open.
void OpenExplorer(BaseContainer& root);
// The one console, shown again as it was; offered with "General/Debug" on.
void OpenConsole(BaseContainer& root);
void RegisterExplorerTools();
