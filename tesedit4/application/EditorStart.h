// The hooks through which the editor's data side reaches the commands, the
// language table and the image list, registered before the data side starts.
#pragma once

void RegisterEditorStartHooks();
