// The editor's start and end as the program's entry runs them: the data
// side's hooks into the commands, the language table and the main frame,
// then the data side itself. Until the editor has its window the entry
// starts the data, tears it down and ends.
#pragma once

void RegisterEditorStartHooks();
int RunEditor(int argc, char** argv);
