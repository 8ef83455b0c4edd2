#pragma once

// The editor data layer's start-up and teardown as the editor calls them:
// the settings store of "teseditor.ini", the data root and the command
// layer over it. The full start-up (language file, definition tables, image
// lists) replaces the body of these two in EditorDataStandIn.cpp.

// Makes the settings store, the data root and the commands.
void StartEditorData();
// Writes the settings ("General/UsedActionParts" among them), releases the
// commands, the root and the store.
void StopEditorData();
