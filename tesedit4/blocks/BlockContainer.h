#pragma once

// The canvas's load of one block container: its records, then (unless the
// container holds source text) the generated, checked code stored in its
// BlockContainerCode without a command. An unchanged code writes nothing.

#include "blocks/BlockEditor.h"

// True when the code was stored free of errors (or the container is a code
// container); the errors are in BlockErrorMap.
bool LoadContainer(BlocksEditor& editor, TTessarlineObject* container, bool watch);
