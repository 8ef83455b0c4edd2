#pragma once

// The engine API from the binding tables (NativeBindings.h), declared once
// after the basic kinds and before the built-in library is read; later calls
// do nothing.
void RegisterEngineBindings();

// The default bodies of GameBehaviour's hooks, by slot (the first two are
// the destructor's).
void* const* GameBehaviourDefaultTable();
